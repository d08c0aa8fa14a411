#include "replaced_output.h"

#include <vector>

#include "command_support.h"
#include "file_access.h"
#include "whole_file.h"
#include "whole_file_read.h"

namespace {

// Larger files are no output of these commands; one is not copied whole.
constexpr std::uint64_t kLargestReplaced = 256ull * 1024 * 1024;

}  // namespace

bool writeCommandOutput(const std::string& path, const std::string& bytes, bool replace) {
    std::string why;
    if (pathExists(path.c_str())) {
        if (!replace) {
            failed(path, "exists already: nothing is written (--replace replaces it, keeping it as " + path + ".bak)");
            return false;
        }
        std::vector<unsigned char> old;
        if (!readWholeInput(path.c_str(), kLargestReplaced, "is larger than 256 MiB: not replaced", old, why)) {
            failed(path, why);
            return false;
        }
        const std::string backup = path + ".bak";
        if (!writeWholeFile(backup.c_str(), old.data(), old.size(), why)) {
            failed(backup, "cannot be written, so " + path + " is not replaced: " + why);
            return false;
        }
    }
    if (!writeWholeFile(path.c_str(), bytes.data(), bytes.size(), why)) {
        failed(path, "cannot be written: " + why);
        return false;
    }
    return true;
}
