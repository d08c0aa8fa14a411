#include "gxt_keys.h"

#include <set>

#include "gxt_text_lines.h"

std::vector<KeyFinding> keyFindingsOf(const GxtText& text) {
    std::vector<KeyFinding> findings;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < text.entries.size(); ++i) {
        const std::string& key = text.entries[i].key;
        if (i > 0 && key < text.entries[i - 1].key) {
            findings.push_back(KeyFinding{KeyFindingKind::unsorted, key, text.entries[i - 1].key});
        }
        if (!seen.insert(key).second) findings.push_back(KeyFinding{KeyFindingKind::duplicate, key, {}});
        for (char c : key) {
            if (static_cast<unsigned char>(c) < 0x80) continue;
            findings.push_back(KeyFinding{KeyFindingKind::notAscii, key, {}});
            break;
        }
    }
    return findings;
}

std::string keyFindingsText(const std::vector<KeyFinding>& findings) {
    std::string out;
    for (const KeyFinding& finding : findings) {
        switch (finding.kind) {
            case KeyFindingKind::unsorted:
                out += "unsorted " + gxtKeyText(finding.key) + " after " + gxtKeyText(finding.before) + "\n";
                break;
            case KeyFindingKind::duplicate: out += "duplicate " + gxtKeyText(finding.key) + "\n"; break;
            case KeyFindingKind::notAscii: out += "not-ascii " + gxtKeyText(finding.key) + "\n"; break;
        }
    }
    return out;
}
