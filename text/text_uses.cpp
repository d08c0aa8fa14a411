#include "text_uses.h"

#include "plain_text.h"
#include "whole_file_read.h"

namespace {

// Uses files are a few thousand lines.
constexpr std::uint64_t kLargestUsesFile = 4 * 1024 * 1024;

bool useOfWord(const std::string& word, TextUse& use) {
    std::string base = word;
    use = TextUse{word, nullptr, false, false};
    const std::size_t plus = word.find('+');
    if (plus != std::string::npos) {
        const std::string extra = word.substr(plus + 1);
        if (extra == "number") use.number = true;
        else if (extra == "string") use.string = true;
        else return false;
        base = word.substr(0, plus);
    }
    for (int i = 0; i < kTextUseKindCount; ++i) {
        if (base == kTextUseKinds[i].word) use.kind = &kTextUseKinds[i];
    }
    return use.kind != nullptr;
}

}  // namespace

bool parseTextUses(const std::string& text, TextUses& uses, std::string& why) {
    for (const SettingLine& setting : settingLinesOf(text)) {
        const std::vector<std::string>& words = setting.words;
        const int number = setting.number;
        const std::string where = "line " + std::to_string(number) + ": ";
        TextUseRule rule{words[0], false, {}};
        if (!rule.key.empty() && rule.key.back() == '*') {
            rule.prefix = true;
            rule.key.pop_back();
        }
        if (rule.key.size() > 8) {
            why = where + words[0] + " is longer than a key's 8 characters";
            return false;
        }
        if (words.size() < 2) {
            why = where + words[0] + " names no use";
            return false;
        }
        for (std::size_t i = 1; i < words.size(); ++i) {
            TextUse use{};
            if (!useOfWord(words[i], use)) {
                why = where + "not a use: " + words[i] + " (see the README's uses files)";
                return false;
            }
            rule.uses.push_back(use);
        }
        uses.rules.push_back(std::move(rule));
    }
    return true;
}

bool readTextUsesFile(const char* path, TextUses& uses, std::string& why) {
    std::vector<unsigned char> bytes;
    if (!readWholeInput(path, kLargestUsesFile, "is larger than any uses file (4 MiB)", bytes, why)) return false;
    return parseTextUses(std::string(bytes.begin(), bytes.end()), uses, why);
}

std::vector<TextUse> usesOfKey(const TextUses& uses, const std::string& key) {
    std::vector<TextUse> found;
    for (const TextUseRule& rule : uses.rules) {
        const bool matches = rule.prefix ? key.compare(0, rule.key.size(), rule.key) == 0 : key == rule.key;
        if (!matches) continue;
        for (const TextUse& use : rule.uses) {
            bool known = false;
            for (const TextUse& other : found) known = known || other.name == use.name;
            if (!known) found.push_back(use);
        }
    }
    return found;
}
