// Whether a file of the game folder can be opened, telling its absence apart
// from trouble of the system (no descriptors left, no permission), which the
// page reports as such instead of as a missing file. Per platform in
// file_opening_posix.cpp and file_opening_windows.cpp.
#pragma once
#include <string>

enum class FileOpening {
    opened,  // a regular file, opened for reading and closed again
    absent,  // no such file; also a symbolic link, a folder or a device, which are no files of the folder
    failed,  // something is there but cannot be opened: why holds the system's reason
};

// Tries name, relative to the working folder, without following a link.
FileOpening tryOpeningFolderFile(const std::string& name, std::string& why);

// True when one more file can be opened now; false, with the system's reason
// in why, when none can (the process's descriptors are used up, say).
bool aFileCanBeOpened(std::string& why);
