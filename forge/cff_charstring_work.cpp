#include "cff_charstring_work.h"

#include <map>
#include <utility>

namespace {

using Span = CffPrograms::Span;
using Bytes = std::vector<unsigned char>;

bool readUnsigned(const Bytes& t, std::size_t at, unsigned size, std::uint32_t& value) {
    if (at > t.size() || size > t.size() - at) return false;
    value = 0;
    for (unsigned i = 0; i < size; ++i) value = value << 8 | t[at + i];
    return true;
}

// An INDEX (a count, then offsets, then the items): its items, and where it ends.
bool readIndex(const Bytes& t, std::size_t at, bool cff2, std::vector<Span>& items, std::size_t& end) {
    items.clear();
    std::uint32_t count = 0, offSize = 0;
    const unsigned countSize = cff2 ? 4 : 2;
    if (!readUnsigned(t, at, countSize, count)) return false;
    std::size_t p = at + countSize;
    if (count == 0) {
        end = p;
        return true;
    }
    if (!readUnsigned(t, p, 1, offSize) || offSize < 1 || offSize > 4) return false;
    ++p;
    if (count >= (t.size() - p) / offSize) return false;
    const std::size_t dataBase = p + (static_cast<std::size_t>(count) + 1) * offSize - 1;
    if (dataBase > t.size()) return false;
    std::uint32_t previous = 0;
    if (!readUnsigned(t, p, offSize, previous) || previous < 1) return false;
    items.reserve(count);
    for (std::uint32_t i = 1; i <= count; ++i) {
        std::uint32_t offset = 0;
        if (!readUnsigned(t, p + i * offSize, offSize, offset) || offset < previous) return false;
        if (offset > t.size() - dataBase) return false;
        items.push_back(Span{dataBase + previous, offset - previous});
        previous = offset;
    }
    end = dataBase + previous;
    return true;
}

// A DICT's operators with their whole-number operands (reals read as 0);
// escaped operators as 1200 + their second byte.
bool readDict(const Bytes& t, std::size_t at, std::size_t size, std::map<int, std::vector<long>>& entries) {
    if (at > t.size() || size > t.size() - at) return false;
    std::vector<long> operands;
    const std::size_t end = at + size;
    for (std::size_t p = at; p < end;) {
        const unsigned b0 = t[p++];
        if (b0 <= 21) {
            int key = static_cast<int>(b0);
            if (b0 == 12) {
                if (p >= end) return false;
                key = 1200 + t[p++];
            }
            entries[key] = operands;
            operands.clear();
        } else if (b0 == 28 || b0 == 29) {
            std::uint32_t v = 0;
            const unsigned n = b0 == 28 ? 2 : 4;
            if (p + n > end || !readUnsigned(t, p, n, v)) return false;
            p += n;
            operands.push_back(n == 2 ? static_cast<std::int16_t>(v) : static_cast<std::int32_t>(v));
        } else if (b0 == 30) {
            while (p < end && (t[p] & 0x0F) != 0x0F && (t[p] >> 4) != 0x0F) ++p;
            if (p++ >= end) return false;
            operands.push_back(0);
        } else if (b0 >= 32 && b0 <= 246) {
            operands.push_back(static_cast<long>(b0) - 139);
        } else if (b0 >= 247 && b0 <= 254) {
            if (p >= end) return false;
            const long w = (static_cast<long>(b0 & 3) << 8) + t[p++] + 108;
            operands.push_back(b0 <= 250 ? w : -w);
        } else if (b0 == 23) {  // CFF2's blend in a Private DICT: its operands are not ours
            operands.clear();
        } else {
            return false;
        }
    }
    return true;
}

long entry(const std::map<int, std::vector<long>>& entries, int key, std::size_t index, long otherwise) {
    const auto found = entries.find(key);
    if (found == entries.end() || index >= found->second.size()) return otherwise;
    return found->second[index];
}

bool validOffset(long offset, const Bytes& t) { return offset >= 0 && static_cast<unsigned long>(offset) < t.size(); }

// A Private DICT's local subroutines and default vsindex.
bool readPrivate(const Bytes& t, bool cff2, long size, long offset, std::vector<Span>& subrs, unsigned& vsindex) {
    subrs.clear();
    vsindex = 0;
    if (size <= 0 || !validOffset(offset, t)) return true;
    std::map<int, std::vector<long>> entries;
    if (!readDict(t, static_cast<std::size_t>(offset), static_cast<std::size_t>(size), entries)) return false;
    vsindex = static_cast<unsigned>(entry(entries, 22, 0, 0));
    const long subrsAt = entry(entries, 19, 0, 0);
    if (subrsAt <= 0 || subrsAt > static_cast<long>(t.size()) - offset) return true;
    std::size_t end = 0;
    return readIndex(t, static_cast<std::size_t>(offset + subrsAt), cff2, subrs, end);
}

bool readFdSelect(const Bytes& t, long at, std::size_t glyphs, std::vector<std::uint16_t>& dicts) {
    std::uint32_t format = 0;
    if (!validOffset(at, t) || !readUnsigned(t, static_cast<std::size_t>(at), 1, format)) return false;
    dicts.assign(glyphs, 0);
    std::size_t p = static_cast<std::size_t>(at) + 1;
    if (format == 0) {
        for (std::size_t g = 0; g < glyphs; ++g) {
            std::uint32_t fd = 0;
            if (!readUnsigned(t, p + g, 1, fd)) return false;
            dicts[g] = static_cast<std::uint16_t>(fd);
        }
        return true;
    }
    if (format != 3 && format != 4) return false;
    const unsigned glyphSize = format == 3 ? 2 : 4, fdSize = format == 3 ? 1 : 2;
    std::uint32_t ranges = 0, first = 0;
    if (!readUnsigned(t, p, glyphSize, ranges)) return false;
    p += glyphSize;
    if (!readUnsigned(t, p, glyphSize, first)) return false;
    for (std::uint32_t r = 0; r < ranges; ++r) {
        std::uint32_t fd = 0, next = 0;
        if (!readUnsigned(t, p + glyphSize, fdSize, fd) || !readUnsigned(t, p + glyphSize + fdSize, glyphSize, next)) {
            return false;
        }
        // Ranges in order, as the format has them: each glyph is set once.
        if (next <= first) return false;
        for (std::uint32_t g = first; g < next && g < glyphs; ++g) dicts[g] = static_cast<std::uint16_t>(fd);
        p += glyphSize + fdSize;
        first = next;
    }
    return true;
}

// CFF2's variation store: how many regions each of its data sets blends.
bool readRegions(const Bytes& t, long at, std::vector<unsigned>& regions) {
    regions.clear();
    if (at <= 0) return true;
    const std::size_t store = static_cast<std::size_t>(at) + 2;  // after its length
    std::uint32_t format = 0, sets = 0;
    if (!readUnsigned(t, store, 2, format) || !readUnsigned(t, store + 6, 2, sets)) return false;
    for (std::uint32_t i = 0; i < sets; ++i) {
        std::uint32_t offset = 0, count = 0;
        if (!readUnsigned(t, store + 8 + 4 * i, 4, offset) || !readUnsigned(t, store + offset + 4, 2, count)) return false;
        regions.push_back(count);
    }
    return true;
}

// Subroutine numbers are biased by the count of subroutines.
long biasOf(std::size_t count) { return count < 1240 ? 107 : count < 33900 ? 1131 : 32768; }

// One walk: FreeType's interpreter loop, without the drawing. Values are kept
// only where they are numbers as written (or copies of them): a subroutine
// number computed otherwise ends the walk as too much.
struct Walk {
    const CffPrograms& p;
    const std::vector<Span>& locals;
    unsigned regions;
    long steps = 0;
    bool seac = false;
    struct Value {
        long number;
        bool written;
    };
    std::vector<Value> stack;
    std::size_t stems = 0;
    bool maskRead = false;
    // FreeType may take the mask as set at a move: stems declared after one,
    // or a mask with arguments after one, are read one way or another there.
    bool moved = false, stemsAfterMove = false;
};

constexpr std::size_t kDeepestSubroutines = 16;  // FreeType's nesting
constexpr std::size_t kMostHints = 96;           // FreeType's, for a mask

long walkCharstring(Walk& w, const Span& top) {
    struct Frame {
        std::size_t at, end;
    };
    std::vector<Frame> frames{Frame{top.at, top.at + top.size}};
    const Bytes& t = w.p.table;
    const std::size_t stackSize = w.p.cff2 ? 513 : 48;
    const auto push = [&](long n, bool written) {
        if (w.stack.size() >= stackSize) return false;
        w.stack.push_back(Walk::Value{n, written});
        return true;
    };
    const auto pop = [&](Walk::Value& v) {
        if (w.stack.empty()) return false;
        v = w.stack.back();
        w.stack.pop_back();
        return true;
    };
    while (w.steps <= kMostCharstringSteps) {
        Frame& f = frames.back();
        unsigned op;
        if (f.at >= f.end) {
            op = frames.size() > 1 ? 11 : 14;
        } else {
            op = t[f.at++];
            if (w.p.cff2 && (op == 11 || op == 14)) op = 0;
        }
        ++w.steps;
        if (op >= 32 || op == 28) {
            long n = 0;
            std::uint32_t v = 0;
            bool written = true;
            if (op <= 246 && op != 28) {
                n = static_cast<long>(op) - 139;
            } else if (op <= 254 && op != 28) {
                if (f.at >= f.end) return w.steps;
                const long m = (static_cast<long>(op & 3) << 8) + t[f.at++] + 108;
                n = op <= 250 ? m : -m;
            } else {
                const unsigned size = op == 28 ? 2 : 4;
                if (f.end - f.at < size || !readUnsigned(t, f.at, size, v)) return w.steps;
                f.at += size;
                n = op == 28 ? static_cast<std::int16_t>(v) : static_cast<std::int32_t>(v) / 65536;
                written = op == 28;
            }
            if (!push(n, written)) return w.steps;
            continue;
        }
        switch (op) {
            case 10:
            case 29: {
                Walk::Value index{};
                if (frames.size() - 1 > kDeepestSubroutines || !pop(index)) return w.steps;
                if (!index.written) return kMostCharstringSteps + 1;
                const std::vector<Span>& subrs = op == 29 ? w.p.globalSubrs : w.locals;
                const long number = index.number + biasOf(subrs.size());
                if (number < 0 || number >= static_cast<long>(subrs.size())) return w.steps;
                const Span& s = subrs[static_cast<std::size_t>(number)];
                frames.push_back(Frame{s.at, s.at + s.size});
                continue;
            }
            case 11:
                if (frames.size() < 2) return w.steps;
                frames.pop_back();
                continue;
            case 14:
                w.seac = !w.p.cff2 && w.stack.size() > 1;
                return w.steps;
            case 15:
            case 16: {
                Walk::Value n{};
                if (!w.p.cff2 || !pop(n) || n.number < 0) return w.steps;
                if (op == 15) {
                    if (static_cast<unsigned long>(n.number) >= w.p.regions.size()) return w.steps;
                    w.regions = w.p.regions[static_cast<std::size_t>(n.number)];
                    w.stack.clear();
                    continue;
                }
                const std::size_t used = static_cast<std::size_t>(n.number) * (w.regions + 1);
                if (static_cast<unsigned long>(n.number) > w.stack.size() || used > w.stack.size()) return w.steps;
                w.stack.resize(w.stack.size() - used + static_cast<std::size_t>(n.number), Walk::Value{0, false});
                for (std::size_t i = w.stack.size() - static_cast<std::size_t>(n.number); i < w.stack.size(); ++i) {
                    w.stack[i].written = false;
                }
                continue;
            }
            case 1:
            case 3:
            case 18:
            case 23:
                if (w.maskRead) break;
                w.stemsAfterMove = w.stemsAfterMove || w.moved;
                w.stems += w.stack.size() / 2;
                break;
            case 4:
            case 21:
            case 22:
                w.moved = true;
                break;
            case 19:
            case 20: {
                if (w.stemsAfterMove || (w.stack.size() > 1 && w.moved)) return kMostCharstringSteps + 1;
                if (w.stack.size() > 1 && w.maskRead) break;
                w.stems += w.stack.size() / 2;
                w.stack.clear();
                if (w.stems > kMostHints) return w.steps;
                if (w.stems == 0) break;
                const std::size_t bytes = (w.stems + 7) / 8;
                if (f.end - f.at < bytes) return w.steps;
                f.at += bytes;
                w.maskRead = w.maskRead || op == 19;
                break;
            }
            case 12: {
                if (f.at >= f.end) return w.steps;
                const unsigned op2 = t[f.at++];
                if (w.p.cff2 || op2 >= 38) break;
                Walk::Value a{}, b{};
                switch (op2) {
                    case 3: case 4: case 10: case 11: case 12: case 15: case 24:  // and or add sub div eq mul
                        if (!pop(a) || !pop(b) || !push(0, false)) return w.steps;
                        continue;
                    case 5: case 9: case 14: case 21: case 26:  // not abs neg get sqrt
                        if (!pop(a) || !push(0, false)) return w.steps;
                        continue;
                    case 18:  // drop
                        if (!pop(a)) return w.steps;
                        continue;
                    case 20:  // put
                        if (!pop(a) || !pop(b)) return w.steps;
                        continue;
                    case 22:  // ifelse
                        for (int i = 0; i < 4; ++i) {
                            if (!pop(a)) return w.steps;
                        }
                        if (!push(0, false)) return w.steps;
                        continue;
                    case 23:  // random
                        if (!push(0, false)) return w.steps;
                        continue;
                    case 27:  // dup
                        if (w.stack.empty()) return w.steps;
                        if (!push(w.stack.back().number, w.stack.back().written)) return w.steps;
                        continue;
                    case 28:  // exch
                        if (!pop(a) || !pop(b) || !push(a.number, a.written) || !push(b.number, b.written)) return w.steps;
                        continue;
                    case 29:  // index
                        if (!pop(a)) return w.steps;
                        if (!w.stack.empty() && !push(0, false)) return w.steps;
                        continue;
                    case 30: {  // roll: what moves where is not followed
                        if (!pop(a) || !pop(b)) return w.steps;
                        if (b.number > static_cast<long>(w.stack.size())) return w.steps;
                        for (Walk::Value& v : w.stack) v.written = false;
                        continue;
                    }
                    default:
                        break;
                }
                break;
            }
            default:
                break;
        }
        w.stack.clear();
    }
    return w.steps;
}

long walkGlyph(const CffPrograms& p, unsigned glyph, bool& seac) {
    seac = false;
    if (glyph >= p.charstrings.size()) return 0;
    const std::size_t dict = p.dictOfGlyph.empty() ? 0 : p.dictOfGlyph[glyph];
    static const std::vector<Span> none;
    const std::vector<Span>& locals = dict < p.localSubrs.size() ? p.localSubrs[dict] : none;
    const unsigned vsindex = dict < p.defaultVsindex.size() ? p.defaultVsindex[dict] : 0;
    Walk w{p, locals, vsindex < p.regions.size() ? p.regions[vsindex] : 0, 0, false, {}, 0, false, false, false};
    const long steps = walkCharstring(w, p.charstrings[glyph]);
    seac = w.seac;
    return steps;
}

}  // namespace

bool readCffPrograms(std::vector<unsigned char> table, bool cff2, CffPrograms& programs) {
    programs = CffPrograms{};
    programs.cff2 = cff2;
    programs.table = std::move(table);
    const Bytes& t = programs.table;
    std::uint32_t headerSize = 0;
    if (!readUnsigned(t, 2, 1, headerSize)) return false;
    std::map<int, std::vector<long>> top;
    std::size_t globalsAt = 0;
    if (cff2) {
        std::uint32_t topSize = 0;
        if (!readUnsigned(t, 3, 2, topSize) || !readDict(t, headerSize, topSize, top)) return false;
        globalsAt = headerSize + topSize;
    } else {
        std::vector<Span> names, tops, strings;
        std::size_t end = 0;
        if (!readIndex(t, headerSize, false, names, end) || !readIndex(t, end, false, tops, end) || tops.empty() ||
            !readIndex(t, end, false, strings, end) || !readDict(t, tops[0].at, tops[0].size, top)) {
            return false;
        }
        globalsAt = end;
    }
    std::size_t end = 0;
    if (!readIndex(t, globalsAt, cff2, programs.globalSubrs, end)) return false;
    const long charstringsAt = entry(top, 17, 0, 0);
    if (!validOffset(charstringsAt, t) ||
        !readIndex(t, static_cast<std::size_t>(charstringsAt), cff2, programs.charstrings, end)) {
        return false;
    }
    if (cff2 && !readRegions(t, entry(top, 24, 0, 0), programs.regions)) return false;
    const long fdArrayAt = entry(top, 1236, 0, 0);
    if (fdArrayAt > 0 && validOffset(fdArrayAt, t)) {
        std::vector<Span> dicts;
        if (!readIndex(t, static_cast<std::size_t>(fdArrayAt), cff2, dicts, end)) return false;
        for (const Span& d : dicts) {
            std::map<int, std::vector<long>> fontDict;
            if (!readDict(t, d.at, d.size, fontDict)) return false;
            programs.localSubrs.emplace_back();
            programs.defaultVsindex.push_back(0);
            if (!readPrivate(t, cff2, entry(fontDict, 18, 0, 0), entry(fontDict, 18, 1, 0), programs.localSubrs.back(),
                             programs.defaultVsindex.back())) {
                return false;
            }
        }
        const long fdSelectAt = entry(top, 1237, 0, 0);
        if (fdSelectAt > 0 && !readFdSelect(t, fdSelectAt, programs.charstrings.size(), programs.dictOfGlyph)) return false;
    } else {
        programs.localSubrs.emplace_back();
        programs.defaultVsindex.push_back(0);
        if (!readPrivate(t, cff2, entry(top, 18, 0, 0), entry(top, 18, 1, 0), programs.localSubrs.back(),
                         programs.defaultVsindex.back())) {
            return false;
        }
    }
    return true;
}

long charstringSteps(const CffPrograms& programs, unsigned glyph) {
    bool seac = false;
    const long steps = walkGlyph(programs, glyph, seac);
    if (!seac || steps > kMostCharstringSteps) return steps;
    // An accented glyph made of two others (found by their standard codes):
    // each may be any glyph, so every glyph must be within the cap, and the
    // whole font within a bound of its own.
    if (programs.everyGlyphWithin == 0) {
        constexpr long kMostFontSteps = 4000000;
        long all = 0;
        programs.everyGlyphWithin = 1;
        for (unsigned g = 0; g < programs.charstrings.size(); ++g) {
            bool inner = false;
            const long s = walkGlyph(programs, g, inner);
            all += s;
            if (s > kMostCharstringSteps || all > kMostFontSteps) {
                programs.everyGlyphWithin = -1;
                break;
            }
        }
    }
    return programs.everyGlyphWithin > 0 ? steps : kMostCharstringSteps + 1;
}
