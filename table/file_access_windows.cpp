#include "file_access.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

const std::size_t kLongestPathBytes = MAX_PATH;

std::FILE* openRegularFile(const char* path, const char* mode) {
    // Device names (CON, NUL, COM1) and pipes open like files but never end.
    std::FILE* file = std::fopen(path, mode);
    if (file == nullptr) return nullptr;
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) {
        // fclose also closes the handle underneath, so CloseHandle must not be called on it.
        std::fclose(file);
        return nullptr;
    }
    return file;
}

bool fileSizeOf(std::FILE* file, std::uint64_t& size) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    LARGE_INTEGER length;
    // GetFileSizeEx fills 64 bits, where ftell would be bound to the 32-bit long of Windows.
    if (handle == INVALID_HANDLE_VALUE || GetFileSizeEx(handle, &length) == 0 || length.QuadPart < 0) return false;
    size = static_cast<std::uint64_t>(length.QuadPart);
    return true;
}

bool fileChangeTimeOf(std::FILE* file, std::int64_t& time) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    FILETIME written;
    if (handle == INVALID_HANDLE_VALUE || GetFileTime(handle, nullptr, nullptr, &written) == 0) return false;
    // 100 ns units since 1601, to nanoseconds since 1970.
    constexpr std::int64_t kFrom1601To1970 = 116444736000000000;
    const auto units = static_cast<std::int64_t>((static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime);
    time = (units - kFrom1601To1970) * 100;
    return true;
}

unsigned long processNumber() { return GetCurrentProcessId(); }

namespace {

// The backup flag lets folders be opened as well; without it CreateFileA refuses them.
bool identityOf(const char* path, BY_HANDLE_FILE_INFORMATION& identity) {
    // Attributes only, shared in every way: the file may be open elsewhere.
    HANDLE file = CreateFileA(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &identity) != 0;
    CloseHandle(file);
    return known;
}

}  // namespace

bool isSameFile(const char* first, const char* second) {
    BY_HANDLE_FILE_INFORMATION a;
    BY_HANDLE_FILE_INFORMATION b;
    // A file index is unique only within its volume, so the serial number is compared too. A path
    // that cannot be opened matches nothing, not even itself.
    return identityOf(first, a) && identityOf(second, b) && a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
}

// Nothing is opened, so a file another program holds exclusively still counts. Attributes that
// cannot be read for other reasons make it look absent.
bool pathExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }
