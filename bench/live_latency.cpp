// live_latency FOLDER COMMAND: starts a substitute game with Glyphlive in a
// copy of FOLDER (COMMAND is the shell command that starts it there), saves
// 20 edits of fontsLIVE.dat in each of two ways (a new file renamed over the
// old one; the old file truncated and rewritten in place) and measures for
// each the time from the finished save until the game's memory holds it;
// then the game's CPU time over 10 idle seconds.
// Prints "RENAMED_MEDIAN_MS RENAMED_MAX_MS IN_PLACE_MEDIAN_MS IN_PLACE_MAX_MS IDLE_CPU_PERCENT".
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "prop_text_writer.h"
#include "running_game.h"
#include "scratch.h"

using namespace testsupport;
namespace fs = std::filesystem;

namespace {

// CPU seconds the process has used, all its threads.
double cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) return 0;
    // After the name: state, then fields 4 to 13; utime and stime are fields 14 and 15.
    std::vector<std::string> fields;
    std::string field;
    for (std::size_t i = end + 2; i < text.size(); ++i) {
        if (text[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += text[i];
        }
    }
    if (fields.size() < 13) return 0;
    return (std::stod(fields[11]) + std::stod(fields[12])) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

constexpr int kEdits = 20;  // of each save style

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double maximum(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

PropTable tableWith(const PropTable& start, int edit) {
    PropTable table = start;
    table.font[0].prop[33] = static_cast<std::uint16_t>(100 + edit);
    return table;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: live_latency FOLDER COMMAND\n");
        return 2;
    }
    // The game runs in a scratch copy of FOLDER.
    ScratchDir scratch;
    for (const auto& entry : fs::directory_iterator(argv[1])) fs::copy(entry.path(), scratch.path() / entry.path().filename());
    RunningGame game(scratch, argv[2]);
    if (game.tableNow().empty()) {
        std::fprintf(stderr, "the game did not answer\n");
        return 1;
    }
    PropTable start{};
    std::string text;
    std::vector<double> renamed;
    std::vector<double> inPlace;
    for (int edit = 0; edit < 2 * kEdits; ++edit) {
        const bool rename = edit % 2 == 0;
        const PropTable table = tableWith(start, edit);
        const std::string wanted = hexOfTable(table);
        if (rename) {
            writePropText(scratch.file(".saving").c_str(), "fontsLIVE.dat", tableSourceOf(table));
        } else {
            writePropText(scratch.file(".edit").c_str(), "fontsLIVE.dat", tableSourceOf(table));
            text = readFile(scratch.file(".edit"));
        }
        std::chrono::steady_clock::time_point saved;
        if (rename) {
            fs::rename(scratch.file(".saving"), scratch.file("fontsLIVE.dat"));
            saved = std::chrono::steady_clock::now();
        } else {
            {
                std::ofstream out(scratch.file("fontsLIVE.dat"), std::ios::binary | std::ios::trunc);
                out.write(text.data(), static_cast<std::streamsize>(text.size()));
            }
            saved = std::chrono::steady_clock::now();
        }
        for (;;) {
            const double elapsed =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - saved).count();
            if (game.tableNow() == wanted) {
                (rename ? renamed : inPlace).push_back(elapsed);
                break;
            }
            if (elapsed > 5000) {
                std::fprintf(stderr, "edit %d did not arrive\n", edit);
                return 1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A hand that moves on: the next save a little later.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    const double before = cpuSeconds(game.pid());
    std::this_thread::sleep_for(std::chrono::seconds(10));
    const double idle = (cpuSeconds(game.pid()) - before) / 10.0 * 100.0;
    game.stop();
    std::printf("%.0f %.0f %.0f %.0f %.3f\n", median(renamed), maximum(renamed), median(inPlace), maximum(inPlace),
                idle);
    return 0;
}
