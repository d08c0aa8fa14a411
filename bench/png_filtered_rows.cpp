// The rows stb_image_write hands to its deflate, filtered as Glyphlens
// filters them, caught at its hook.
#include <cstring>

#include "png_bench.h"
#include "png_file.h"

namespace {

std::vector<unsigned char>* caught = nullptr;

unsigned char* catchRows(unsigned char* rows, int length, int*, int) {
    caught->assign(rows, rows + length);
    return nullptr;  // no file is wanted
}

}  // namespace

#define STBIW_ZLIB_COMPRESS catchRows
#include "stb_image_write_here.h"

std::vector<unsigned char> filteredRowsOf(int width, int height, const unsigned char* rgba) {
    std::vector<unsigned char> rows;
    caught = &rows;
    stbi_write_force_png_filter = kPngRowFilter;
    int length = 0;
    stbi_write_png_to_mem(rgba, width * 4, width, height, 4, &length);
    caught = nullptr;
    return rows;
}
