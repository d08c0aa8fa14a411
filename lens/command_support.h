// What Glyphlens's commands share: their errors, options and inputs.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "prop_table.h"
#include "txd_reader.h"

// The usage of every command, for --help and for a wrong command line.
extern const char kLensUsage[];

// One "[Error] FILE: WHAT" line; returns 1.
int failed(const std::string& file, const std::string& what);

// One "[Error] WHAT" line and the usage; returns 2.
int usage(const std::string& what);

// The options after a command's file arguments: --name value pairs, and
// flags without a value (their value "").
struct Options {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<int> valueAt;  // where each value is in argv; 0 for a flag
    const char* get(const char* name) const;  // the first value given, or nullptr
};

bool parseOptions(int argc, char** argv, int first, const std::vector<std::string>& allowed, Options& options,
                  std::string& why, const std::vector<std::string>& flags = {});

// The first value of the option as UTF-8 text, also where a Windows
// program's argv cannot hold it; "" when it is not given.
std::string utf8Option(int argc, char** argv, const Options& options, const char* name);

// A table text into table; false after the error line.
bool readTable(const char* path, PropTable& table);

// An input of a command and what the command takes it for.
struct Input {
    const char* path;  // nullptr for an option not given
    const char* role;
};

// True, after one line naming both, when output is one of the inputs: the
// command then reads and writes nothing.
bool outputIsAnInput(const std::string& output, std::initializer_list<Input> inputs);

// The textures of the fonts, decoded from the dictionary; false, with why,
// when one cannot be or the dictionary has none for a font (in the
// missing-texture words).
bool decodeFontTextures(const DictionaryFile& dictionary, TextureDictionary& textures, const std::vector<int>& fonts,
                        std::string& why);
