// Files and folders for tests: a fresh folder per test, whole-file reads and writes.
#pragma once
#include <filesystem>
#include <string>

namespace testsupport {

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// A new empty folder under the system's temporary folder, removed at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Counts occurrences of needle in text.
std::size_t countOf(const std::string& text, const std::string& needle);

}  // namespace testsupport
