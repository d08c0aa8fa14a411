// How much work an OpenType font's CFF or CFF2 glyph asks of FreeType: its
// charstring walked as FreeType's interpreter walks it (numbers, operators,
// subroutine calls and returns, hint masks), counting each step and stopping
// just past a cap. Subroutines that call each other can make a few KB run
// FreeType's own limit of 20 million steps a glyph; the walk costs at most
// the cap, so a glyph is refused before FreeType runs it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Steps (numbers and operators) one glyph's charstring may run; real glyphs
// run a few hundred, the largest ideographs a few thousand.
constexpr long kMostCharstringSteps = 20000;

// The programs of a CFF or CFF2 table: charstrings by glyph, the global
// subroutines, each font dictionary's local ones.
struct CffPrograms {
    struct Span {
        std::size_t at, size;
    };
    bool cff2 = false;
    std::vector<unsigned char> table;
    std::vector<Span> charstrings, globalSubrs;
    std::vector<std::vector<Span>> localSubrs;  // by font dictionary
    std::vector<unsigned> defaultVsindex;       // by font dictionary (CFF2)
    std::vector<std::uint16_t> dictOfGlyph;     // empty: every glyph uses dictionary 0
    std::vector<unsigned> regions;              // by vsindex: the blend's regions (CFF2)
    mutable int everyGlyphWithin = 0;  // for seac, found once: 0 not yet walked, 1 yes, -1 no
};

// Reads the table's programs; false when it is too broken to read (FreeType
// then refuses its glyphs itself).
bool readCffPrograms(std::vector<unsigned char> table, bool cff2, CffPrograms& programs);

// The steps glyph's charstring runs, up to just past kMostCharstringSteps;
// more than it too when it computes the number of a subroutine it calls (no
// real font does). A glyph FreeType will refuse counts what it ran so far.
long charstringSteps(const CffPrograms& programs, unsigned glyph);
