/*
 * Checks that the text's name is the executable's name without its folder or drive, with .txt in
 * place of the last extension, and that the longest name still fits the buffer.
 */
#include <gtest/gtest.h>

#include <string>

#include "text_file_name.h"

TEST(TextFileName, IsTheExecutablesBaseNameWithTxt) {
    // Only a dot after the last separator starts an extension, so dir.d/game gives game.txt. Of
    // several colons just the first ends a drive.
    const struct {
        const char* executable;
        const char* text;
    } cases[] = {
        {"C:\\Games\\game.exe", "game.txt"},
        {"data/game.old.exe", "game.old.txt"},
        {"data\\game.exe", "game.txt"},
        {"game.exe", "game.txt"},
        {"game", "game.txt"},
        {".exe", ".txt"},
        {"C:game.exe", "game.txt"},
        {"x", "x.txt"},
        {"", ".txt"},
        {"dir.d/game", "game.txt"},
        {"/abs/path/", ".txt"},
        {"a:b:c.exe", "b:c.txt"},
    };
    for (const auto& c : cases) {
        char text[kTextFileNameBytes];
        deriveTextFileName(c.executable, text);
        EXPECT_STREQ(text, c.text) << c.executable;
    }
}

TEST(TextFileName, FitsForTheLongestFileName) {
    // 251 characters and ".exe" make 255, the longest file name a list entry holds.
    const std::string executable = std::string(251, 'g') + ".exe";
    char text[kTextFileNameBytes];
    deriveTextFileName(executable.c_str(), text);
    EXPECT_EQ(std::string(text), std::string(251, 'g') + ".txt");
}
