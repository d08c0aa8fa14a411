// Holds a file so that no other open of it can read it, as an editor or a
// virus scanner may: opened without sharing on Windows, made unreadable by
// its mode elsewhere (which only works for a user who is not root).
#pragma once
#include <string>

namespace testsupport {

class FileHold {
public:
    explicit FileHold(const std::string& path);
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // False when this user's opens are not kept from the file.
    bool holds() const { return holds_; }
    void release();

private:
    std::string path_;
    bool holds_;
    void* handle_;
};

}  // namespace testsupport
