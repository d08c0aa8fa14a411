// The entries of a folder and the process's working folder; per platform
// in folder_listing_posix.cpp and folder_listing_windows.cpp.
#pragma once
#include <string>
#include <vector>

struct FolderEntry {
    std::string name;
    bool isFolder;
    bool isRegularFile;  // after following a link
    bool isLink;         // a symbolic link (on Windows a reparse point) to elsewhere
};

// The entries of folder but "." and "..", in no particular order; false when
// it cannot be read.
bool listFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// The regular files among entries, links left out, that keep accepts (given
// the name and the path prefix + name), as prefix + name.
std::vector<std::string> keptFiles(const std::vector<FolderEntry>& entries, const std::string& prefix,
                                   bool (*keep)(const std::string& name, const std::string& path));

// Makes folder the working folder, so that the names the target list gives
// are relative to it as they are for the editor; absolute gets its full path.
bool enterFolder(const std::string& folder, std::string& absolute);
