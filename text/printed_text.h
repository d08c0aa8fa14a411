// A text made what the game draws: before it lays a text out, the game puts
// numbers into `~1~`, a second text into `~a~` and the player's key names
// into `~k~~ACTION~`, and copies the result into its HUD's buffers, each
// print command its own way.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game_controls.h"
#include "gxt_reader.h"

// What a print command does to its text.
enum class Printing {
    asStored,    // names, menus, timer labels: the text as it is
    message,     // subtitles: ~1~, ~a~, ~k~, then copied to 256 characters
    bigMessage,  // big messages: as message, copied to 128 characters
    help,        // the help box: copied to 255 characters, then ~k~ only
    numbers,     // the pager, garage messages: ~1~ only
    briefs,      // the briefs page: ~1~, ~a~, ~k~, then every ~…~ token removed
};

// The game's buffers hold 256 characters, the last one its 0.
constexpr std::size_t kGameBufferCharacters = 255;
constexpr int kNumbersOfAMessage = 6;
// What a message without numbers holds in each of its six.
constexpr int kNoNumber = -1;

struct PrintValues {
    int numbers[kNumbersOfAMessage];      // the n-th ~1~ gets the n-th; the 7th on the 6th
    const std::vector<std::uint16_t>* inserted;  // ~a~'s text, or nullptr: ~a~ stays a token
};

// Six times kNoNumber, nothing inserted.
PrintValues noValues();
// Six times number, nothing inserted.
PrintValues valuesOfNumber(int number);

struct PrintedText {
    std::vector<std::uint16_t> codes;
    bool overflows;  // a step's result passed the game's 255 characters: it writes past its buffer
};

// codes as the game draws them when printed that way; the key names from
// controls, in the words of keyWords (its FEC_ entries).
PrintedText textAsPrinted(const std::vector<std::uint16_t>& codes, Printing printing, const PrintValues& values,
                          const GxtText& keyWords, const std::vector<ControlAction>& controls);

// The keys of action named as the game names them: each binding's name, `, `
// between them and ` ` FEC_ORR ` ` before the last; empty when none is bound.
std::vector<std::uint16_t> controlKeysText(const ControlAction& action, const GxtText& keyWords);

// Each `~1~` of codes replaced by its number, in decimal.
std::vector<std::uint16_t> withNumbers(const std::vector<std::uint16_t>& codes, const int (&numbers)[kNumbersOfAMessage]);
