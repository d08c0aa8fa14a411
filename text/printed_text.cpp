#include "printed_text.h"

#include <algorithm>
#include <cstring>

namespace {

using Codes = std::vector<std::uint16_t>;

constexpr std::size_t kMessageCopy = 256;
constexpr std::size_t kBigMessageCopy = 128;

Codes asciiOf(const std::string& text) { return Codes(text.begin(), text.end()); }

void append(Codes& to, const Codes& more) { to.insert(to.end(), more.begin(), more.end()); }

// An entry's text, or what the game shows for a key it lacks.
Codes entryText(const GxtText& words, const std::string& key) {
    const GxtEntry* entry = findGxtEntry(words, key);
    return entry != nullptr ? Codes(entry->codes) : asciiOf(key + " missing");
}

bool tokenAt(const Codes& codes, std::size_t at, char letter) {
    return at + 2 < codes.size() && codes[at] == '~' && codes[at + 1] == static_cast<std::uint16_t>(letter) &&
           codes[at + 2] == '~';
}

bool startsWith(const Codes& codes, std::size_t at, const char* name) {
    const std::size_t length = std::strlen(name);
    if (codes.size() - at < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        if (codes[at + i] != static_cast<unsigned char>(name[i])) return false;
    }
    return true;
}

// Each ~a~ replaced by inserted; the game keeps only as many characters as
// the text and one inserted text hold together.
Codes withInserted(const Codes& codes, const Codes& inserted) {
    Codes out;
    for (std::size_t i = 0; i < codes.size();) {
        if (tokenAt(codes, i, 'a')) {
            append(out, inserted);
            i += 3;
        } else {
            out.push_back(codes[i++]);
        }
    }
    out.resize(std::min(out.size(), codes.size() + inserted.size()));
    return out;
}

// At ~k~ four characters go, whatever the fourth is; then the first action
// whose name begins the rest gives its keys, and its name and one character
// more go. An unknown name stays, its closing ~ opening a token.
Codes withControlKeys(const Codes& codes, const GxtText& keyWords, const std::vector<ControlAction>& controls) {
    Codes out;
    for (std::size_t i = 0; i < codes.size();) {
        if (!tokenAt(codes, i, 'k')) {
            out.push_back(codes[i++]);
            continue;
        }
        i = std::min(codes.size(), i + 4);
        for (const ControlAction& action : controls) {
            if (!startsWith(codes, i, action.name)) continue;
            append(out, controlKeysText(action, keyWords));
            i = std::min(codes.size(), i + std::strlen(action.name) + 1);
            break;
        }
    }
    return out;
}

// Every ~…~ token left out.
Codes withoutTokens(const Codes& codes) {
    Codes out;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != '~') {
            out.push_back(codes[i]);
            continue;
        }
        std::size_t closing = i + 1;
        while (closing < codes.size() && codes[closing] != '~') ++closing;
        i = closing;
    }
    return out;
}

void cutTo(Codes& codes, std::size_t most) { codes.resize(std::min(codes.size(), most)); }

}  // namespace

PrintValues noValues() { return valuesOfNumber(kNoNumber); }

PrintValues valuesOfNumber(int number) {
    PrintValues values{};
    std::fill(std::begin(values.numbers), std::end(values.numbers), number);
    values.inserted = nullptr;
    return values;
}

Codes withNumbers(const Codes& codes, const int (&numbers)[kNumbersOfAMessage]) {
    Codes out;
    int n = 0;
    for (std::size_t i = 0; i < codes.size();) {
        if (tokenAt(codes, i, '1')) {
            append(out, asciiOf(std::to_string(numbers[std::min(n, kNumbersOfAMessage - 1)])));
            ++n;
            i += 3;
        } else {
            out.push_back(codes[i++]);
        }
    }
    return out;
}

Codes controlKeysText(const ControlAction& action, const GxtText& keyWords) {
    const std::size_t count = action.bindings.size();
    Codes out;
    std::size_t named = 0;
    for (const KeyBinding& binding : action.bindings) {
        if (binding.kind == KeyBinding::unnamed) continue;
        if (binding.kind == KeyBinding::character) {
            if (binding.name[0] == ' ') append(out, entryText(keyWords, "FEC_SPC"));
            else out.push_back(static_cast<unsigned char>(binding.name[0]));
        } else {
            const Codes text = entryText(keyWords, std::string("FEC_") + binding.name);
            append(out, binding.kind == KeyBinding::numbered ? withNumbers(text, valuesOfNumber(binding.number).numbers) : text);
        }
        if (named + 1 < count) {
            if (named + 2 == count) {
                out.push_back(' ');
                append(out, entryText(keyWords, "FEC_ORR"));
                out.push_back(' ');
            } else {
                append(out, asciiOf(", "));
            }
        }
        ++named;
    }
    return out;
}

PrintedText textAsPrinted(const Codes& codes, Printing printing, const PrintValues& values, const GxtText& keyWords,
                          const std::vector<ControlAction>& controls) {
    PrintedText printed{codes, false};
    Codes& text = printed.codes;
    const auto step = [&](Codes next) {
        printed.overflows = printed.overflows || next.size() > kGameBufferCharacters;
        text = std::move(next);
    };
    switch (printing) {
        case Printing::asStored:
            break;
        case Printing::help:
            cutTo(text, kGameBufferCharacters);
            step(withControlKeys(text, keyWords, controls));
            break;
        case Printing::numbers:
            step(withNumbers(text, values.numbers));
            break;
        case Printing::message:
        case Printing::bigMessage:
        case Printing::briefs:
            step(withNumbers(text, values.numbers));
            if (values.inserted != nullptr) step(withInserted(text, *values.inserted));
            step(withControlKeys(text, keyWords, controls));
            if (printing == Printing::briefs) text = withoutTokens(text);
            cutTo(text, printing == Printing::bigMessage ? kBigMessageCopy : kMessageCopy);
            break;
    }
    return printed;
}
