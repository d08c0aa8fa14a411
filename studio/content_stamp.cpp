#include "content_stamp.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "file_access.h"
#include "file_bytes.h"

namespace {

// A multiply-rotate hash over 8-byte words: fast on a dictionary of
// megabytes, and any changed byte changes it.
std::uint64_t hashOf(const std::string& bytes) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ bytes.size();
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        hash = (hash << 29) | (hash >> 35);
    }
    // The last 0 to 7 bytes go in singly: 13 bytes make one word and five single steps.
    for (; at < bytes.size(); ++at) {
        hash = (hash ^ static_cast<unsigned char>(bytes[at])) * 0xC4CEB9FE1A85EC53ull;
    }
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return hash;
}

}  // namespace

std::string stampOfBytes(const std::string& bytes) {
    // The longest stamp is 20 digits, the dash, 16 digits and the terminator: 38 characters.
    char text[48];
    std::snprintf(text, sizeof text, "%llu-%016llx", static_cast<unsigned long long>(bytes.size()),
                  static_cast<unsigned long long>(hashOf(bytes)));
    return text;
}

WholeFileRead readWholeFile(const char* path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    std::FILE* file = openRegularFile(path, "rb");
    if (file == nullptr) return WholeFileRead::missing;
    const FileBytes content = fileBytesOf(file);
    WholeFileRead result = WholeFileRead::read;
    if (content.size > limit) {
        result = WholeFileRead::tooLarge;
    } else {
        bytes.resize(static_cast<std::size_t>(content.size));
        if (std::fseek(file, 0, SEEK_SET) != 0 || std::fread(&bytes[0], 1, bytes.size(), file) != bytes.size() ||
            std::fgetc(file) != EOF) {
            result = WholeFileRead::unreadable;
        }
    }
    std::fclose(file);
    // A failed read hands over no partial content.
    if (result != WholeFileRead::read) bytes.clear();
    return result;
}

bool stampOfFile(const char* path, std::string& stamp) {
    std::string bytes;
    if (readWholeFile(path, kLargestStampedFile, bytes) != WholeFileRead::read) return false;
    stamp = stampOfBytes(bytes);
    return true;
}

bool fileSizeAndTimeOf(const std::string& path, std::uint64_t& size, std::int64_t& time) {
    std::FILE* file = openRegularFile(path.c_str(), "rb");
    if (file == nullptr) return false;
    const bool told = fileSizeOf(file, size) && fileChangeTimeOf(file, time);
    std::fclose(file);
    return told;
}

bool isRecentChange(std::int64_t time) {
    constexpr std::int64_t kRecentNanoseconds = 2000000000;
    const std::int64_t now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    return now - time < kRecentNanoseconds;
}
