#include "png_read.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

#include "whole_file_read.h"

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint64_t kLargestPngFile = 256ull * 1024 * 1024;

std::uint32_t bigEndian32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | p[3];
}

bool refuse(std::string& why, const char* what) {
    why = what;
    return false;
}

int channelsOf(int colourType) {
    switch (colourType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

bool inflateAll(const std::vector<unsigned char>& packed, std::vector<unsigned char>& rows, std::string& why) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return refuse(why, "zlib could not start");
    stream.next_in = const_cast<unsigned char*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = rows.data();
    stream.avail_out = static_cast<uInt>(rows.size());
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = result == Z_STREAM_END && stream.avail_out == 0;
    inflateEnd(&stream);
    return whole || refuse(why, "its pixel data is damaged or not the picture's size");
}

}  // namespace

bool decodePng(const ByteSpan& bytes, Canvas& image, std::string& why) {
    const unsigned char* data = bytes.data;
    const std::size_t size = bytes.size;
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return refuse(why, "no PNG picture");
    std::size_t at = 8;
    std::uint32_t width = 0, height = 0;
    int colourType = -1;
    std::vector<unsigned char> palette;  // RGBA
    std::vector<unsigned char> packed;
    bool ended = false;
    while (!ended) {
        if (size - at < 12) return refuse(why, "the PNG picture is truncated");
        const std::uint32_t length = bigEndian32(data + at);
        if (length > size - at - 12) return refuse(why, "a PNG chunk runs past the end of the file");
        const unsigned char* type = data + at + 4;
        const unsigned char* body = data + at + 8;
        if (colourType < 0 && std::memcmp(type, "IHDR", 4) != 0) return refuse(why, "the PNG picture starts with no header");
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (length != 13 || colourType >= 0) return refuse(why, "a damaged PNG header");
            width = bigEndian32(body);
            height = bigEndian32(body + 4);
            colourType = body[9];
            if (body[8] != 8 || channelsOf(colourType) == 0 || body[10] != 0 || body[11] != 0 || body[12] != 0) {
                return refuse(why, "only PNG pictures of 8 bits a sample, not interlaced, are read");
            }
            if (width < 1 || height < 1 || width > kLargestPictureSide || height > kLargestPictureSide) {
                return refuse(why, "the picture is larger than 8192 pixels a side");
            }
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            if (length % 3 != 0 || length > 768) return refuse(why, "a damaged PNG palette");
            palette.assign(256 * 4, 0);
            for (std::uint32_t i = 0; i < length / 3; ++i) {
                std::memcpy(&palette[i * 4], body + i * 3, 3);
                palette[i * 4 + 3] = 255;
            }
        } else if (std::memcmp(type, "tRNS", 4) == 0 && colourType == 3) {
            if (palette.empty() || length > 256) return refuse(why, "a damaged PNG transparency");
            for (std::uint32_t i = 0; i < length; ++i) palette[i * 4 + 3] = body[i];
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            packed.insert(packed.end(), body, body + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    if (colourType == 3 && palette.empty()) return refuse(why, "a PNG picture of a palette without one");
    const int channels = channelsOf(colourType);
    const std::size_t stride = static_cast<std::size_t>(width) * channels;
    std::vector<unsigned char> rows((stride + 1) * height);
    if (!inflateAll(packed, rows, why)) return false;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
    std::vector<unsigned char> previous(stride, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = &rows[y * (stride + 1)];
        const int filter = row[0];
        unsigned char* line = row + 1;
        if (filter > 4) return refuse(why, "a PNG row of an unknown filter");
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= static_cast<std::size_t>(channels) ? line[i - channels] : 0;
            const int b = previous[i];
            const int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paeth(a, b, c) : 0;
            line[i] = static_cast<unsigned char>(line[i] + predicted);
        }
        std::memcpy(previous.data(), line, stride);
        for (std::uint32_t x = 0; x < width; ++x) {
            unsigned char* out = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const unsigned char* in = line + static_cast<std::size_t>(x) * channels;
            switch (colourType) {
                case 0: out[0] = out[1] = out[2] = in[0]; break;
                case 2: std::memcpy(out, in, 3); break;
                case 3: std::memcpy(out, &palette[in[0] * 4], 4); break;
                case 4: out[0] = out[1] = out[2] = in[0]; out[3] = in[1]; break;
                default: std::memcpy(out, in, 4); break;
            }
        }
    }
    return true;
}

bool readPngFile(const char* path, Canvas& image, std::string& why) {
    std::vector<unsigned char> bytes;
    if (!readWholeInput(path, kLargestPngFile, "is larger than any picture for a ground (256 MiB)", bytes, why)) return false;
    return decodePng(ByteSpan{bytes.data(), bytes.size()}, image, why);
}
