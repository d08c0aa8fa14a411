// A picture of RGBA pixels: a preview drawn, or a PNG read.
#pragma once
#include <vector>

struct Canvas {
    int width;
    int height;
    std::vector<unsigned char> rgba;
    long long cutFrom;  // 0, or the width the preview would have had: it is cut at width
};
