// One glyph drawn on the game's screen at a fractional position and scale,
// against bilinear sampling worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "screen_drawing.h"
#include "text_layout.h"
#include "text_style.h"

namespace {

// font2 of 64 × 64: cells of 4 × 5 texels. Alpha 0 left of column 6, 255
// from it; red 0 above row 12, 200 from it; green 100, blue 50 everywhere.
Texture gradientTexture() {
    Texture texture{};
    texture.width = 64;
    texture.height = 64;
    texture.rgba.resize(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            unsigned char* p = &texture.rgba[(y * 64 + x) * 4];
            p[0] = y >= 12 ? 200 : 0;
            p[1] = 100;
            p[2] = 50;
            p[3] = x >= 6 ? 255 : 0;
        }
    }
    return texture;
}

TextStyle quarterStyle() {
    TextStyle style = *builtInStyle("plain");
    style.scaleX = 0.25;  // a quad of 8 × 5
    style.scaleY = 0.25;
    style.x = {100.25, 0};
    style.y = {50.5, 0};
    style.colour = {255, 128, 255, 255};
    return style;
}

std::vector<int> pixel(const Canvas& canvas, int x, int y) {
    const unsigned char* p = &canvas.rgba[(y * canvas.width + x) * 4];
    return {p[0], p[1], p[2]};
}

const std::vector<int> kGround = {38, 44, 60};

}  // namespace

// 'A' (index 33) sits in column 1, row 2: u from 1/16 to 2/16 − 0.001 (texels
// 4 to 7.936), v from 2/12.8 to 3/12.8 − 0.002 (texels 10 to 14.872). The quad
// covers pixel centres 100.5 … 107.5 and 50.5 … 54.5, so the texel sampled at
// pixel (px, py) is tx = 3.5 + (px − 99.75) × 0.492, ty = 9.5 + (py − 50) × 0.9744
// (texel centres at i + 0.5).
TEST(ScreenDrawing, AGlyphIsSampledBilinearlyWithTheGamesTextureCoordinates) {
    PropTable table{};
    table.font[0].prop['A' - 32] = 20;
    const TextStyle style = quarterStyle();
    Canvas canvas{};
    fillGround(canvas, 640, 448, kStreetGround);
    drawTextLayout(layoutText({'A'}, style, table, pixelSizeOf(640, 448)), style, table, gradientTexture(), canvas);
    // (104, 52): tx 5.591 → alpha 0.591 × 255 = 150.7 → 151; ty 11.4488 → red 89.76 → 90;
    // green 100 × 128/255 → 50. Over the ground: (90·151 + 38·104 + 127) / 255 = 69, …
    EXPECT_EQ(pixel(canvas, 104, 52), (std::vector<int>{69, 48, 54}));
    // (103, 53): tx 5.099 → alpha 25.2 → 25; ty 12.42 → red 200.
    EXPECT_EQ(pixel(canvas, 103, 53), (std::vector<int>{54, 45, 59}));
    // (105, 51): alpha 255, ty 10.47 → red 0.
    EXPECT_EQ(pixel(canvas, 105, 51), (std::vector<int>{0, 50, 50}));
    // (102, 52): tx 4.607, alpha 0: dropped. Outside the quad: 99, 108, row 49 and 55.
    for (const auto& at : std::vector<std::pair<int, int>>{{102, 52}, {99, 52}, {108, 52}, {105, 49}, {105, 55}}) {
        EXPECT_EQ(pixel(canvas, at.first, at.second), kGround) << at.first << "," << at.second;
    }
}

TEST(ScreenDrawing, FragmentsOfAlphaTwoOrLessAreDroppedAndTheShadowGoesFirst) {
    PropTable table{};
    table.font[0].prop['A' - 32] = 20;
    TextStyle style = quarterStyle();
    const Texture texture = gradientTexture();
    Canvas canvas{};
    style.colour.a = 2;  // 255 × 2/255 = 2 at full texture alpha
    fillGround(canvas, 640, 448, kStreetGround);
    drawTextLayout(layoutText({'A'}, style, table), style, table, texture, canvas);
    EXPECT_EQ(pixel(canvas, 107, 53), kGround);
    style.colour.a = 3;  // drawn: red (200·3 + 38·252 + 127) / 255 = 40
    drawTextLayout(layoutText({'A'}, style, table), style, table, texture, canvas);
    EXPECT_EQ(pixel(canvas, 107, 53)[0], 40);

    // A shadow 2 px down and right in black, then the glyph over it: (107, 56)
    // is the shadow's alone (ty of its row 54: 13.40, alpha 255: black).
    style.colour.a = 255;
    style.shadowPx = 2;
    style.shadowColour = {0, 0, 0, 255};
    fillGround(canvas, 640, 448, kStreetGround);
    drawTextLayout(layoutText({'A'}, style, table), style, table, texture, canvas);
    EXPECT_EQ(pixel(canvas, 109, 56), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pixel(canvas, 107, 53), (std::vector<int>{200, 50, 50}));
}

TEST(ScreenDrawing, AGlyphWhosePenIsAtOrLeftOfTheScreensEdgeIsNotDrawn) {
    PropTable table{};
    TextStyle style = quarterStyle();
    style.x = {0, 0};
    style.colour.a = 255;
    Canvas canvas{};
    fillGround(canvas, 64, 64, kStreetGround);
    drawTextLayout(layoutText({'A'}, style, table), style, table, gradientTexture(), canvas);
    for (std::size_t i = 0; i < canvas.rgba.size(); i += 4) {
        ASSERT_EQ(canvas.rgba[i], kGround[0]) << i;
    }
}

TEST(ScreenDrawing, TheBoxLiesBeneathTheTextStretchedToTheScreen) {
    PropTable table{};
    TextStyle style = quarterStyle();
    style.background = true;
    style.backgroundColour = {255, 255, 255, 255};
    style.wrapX = {160, 0};
    Canvas canvas{};
    fillGround(canvas, 1280, 896, kStreetGround);  // twice the design space
    const TextLayout layout = layoutText({'B'}, style, table, pixelSizeOf(1280, 896));
    // From 100.25 − 4 px (2 units) to 160, from 50.5 to 50.5 + 4.5 + 4 px: on the screen 196.5 … 320, 101 … 114.
    EXPECT_DOUBLE_EQ(layout.box[0], 98.25);
    drawTextLayout(layout, style, table, gradientTexture(), canvas);
    EXPECT_EQ(pixel(canvas, 196, 101), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(pixel(canvas, 195, 101), kGround);
    EXPECT_EQ(pixel(canvas, 319, 113), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(pixel(canvas, 320, 113), kGround);
    EXPECT_EQ(pixel(canvas, 319, 114), kGround);
}

TEST(ScreenDrawing, TextInAPanelShowsOnlyInsideIt) {
    PropTable table{};
    table.font[0].prop['A' - 32] = 20;
    TextStyle style = quarterStyle();  // A's quad: 100.25 … 108.25
    style.panel = {true, 90, 40, 105, 60, {0, 0, 0, 255}};
    Canvas canvas{};
    fillGround(canvas, 640, 448, kStreetGround);
    drawTextLayout(layoutText({'A'}, style, table), style, table, gradientTexture(), canvas);
    EXPECT_EQ(pixel(canvas, 104, 51), (std::vector<int>{0, 30, 30}));  // alpha 151 over black: 50 × 151 / 255
    EXPECT_EQ(pixel(canvas, 105, 51), (std::vector<int>{38, 44, 60}));  // past the panel: the ground
    EXPECT_EQ(pixel(canvas, 95, 45), (std::vector<int>{0, 0, 0}));
}

// The pager's texture is black ink, tinted by the text's green: its letters
// must stand out from the pager's screen beneath them, as in the game.
TEST(ScreenDrawing, PagerLettersAreDarkOnThePagersLitScreen) {
    PropTable table{};
    table.font[1].unprop = 32;
    const TextStyle style = *builtInStyle("pager");
    Texture ink{};
    ink.width = 64;
    ink.height = 64;
    ink.rgba.assign(64 * 64 * 4, 0);
    for (std::size_t i = 3; i < ink.rgba.size(); i += 4) ink.rgba[i] = 255;  // black, fully covered
    Canvas canvas{};
    fillGround(canvas, 640, 448, kStreetGround);
    drawTextLayout(layoutText({'H'}, style, table), style, table, ink, canvas);
    const auto luma = [](const std::vector<int>& p) { return (299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000; };
    const std::vector<int> letter = pixel(canvas, 60, 60);  // inside the glyph's quad at (52, 54)
    const std::vector<int> screen = pixel(canvas, 150, 100);  // the panel, no text
    EXPECT_LT(luma(letter), 60);
    EXPECT_GT(luma(screen) - luma(letter), 80);
}

// Positions and sizes far beyond any int (billions of pixels off the screen,
// a box from minus to plus infinity) are clipped, never converted as they are.
TEST(ScreenDrawing, CoordinatesBeyondAnyIntAreClipped) {
    PropTable table{};
    table.font[0].prop['A' - 32] = 20;
    const Texture texture = gradientTexture();
    const double distant = 4e9;
    struct Case {
        const char* what;
        double y, scale, panelBottom, boxFrom, boxTo;
        bool drawsAnything;
    };
    const Case cases[] = {
        {"a glyph billions of pixels down", distant, 0.25, 0, 0, 0, false},
        {"a glyph billions of pixels up", -distant, 0.25, 0, 0, 0, false},
        // Stretched so distant that every pixel samples the cell's left edge, of alpha 0.
        {"a glyph billions of pixels large", 50.5, distant, 0, 0, 0, false},
        {"a panel to billions of pixels", 50.5, 0.25, distant, 0, 0, true},
        {"a box over all the doubles", 50.5, 0.25, 0, -HUGE_VAL, HUGE_VAL, true},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.what);
        TextStyle style = quarterStyle();
        style.y = {item.y, 0};
        style.scaleX = item.scale;
        style.scaleY = item.scale;
        if (item.panelBottom != 0) style.panel = {true, -distant, -distant, distant, item.panelBottom, {0, 0, 0, 255}};
        TextLayout layout = layoutText({'A'}, style, table);
        if (item.boxTo != 0) {
            layout.hasBox = true;
            layout.box[0] = layout.box[1] = item.boxFrom;
            layout.box[2] = layout.box[3] = item.boxTo;
        }
        Canvas canvas{};
        fillGround(canvas, 64, 64, kStreetGround);
        drawTextLayout(layout, style, table, texture, canvas);
        bool changed = false;
        for (std::size_t i = 0; i < canvas.rgba.size(); i += 4) changed = changed || canvas.rgba[i + 2] != kGround[2];
        EXPECT_EQ(changed, item.drawsAnything);
    }
}

TEST(ScreenDrawing, ScreenSizesAndGroundColoursAreRead) {
    int w = 0, h = 0;
    EXPECT_TRUE(parseScreenSize("1920x1080", w, h));
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    for (const char* bad : {"0x480", "640", "640x", "x480", "640x480x", "9000x10", "-5x5", "640x 480"}) {
        EXPECT_FALSE(parseScreenSize(bad, w, h)) << bad;
    }
    TextColour colour{};
    EXPECT_TRUE(parseGroundColour("#0a1B2c", colour));
    EXPECT_EQ(colour.b, 0x2c);
    EXPECT_TRUE(parseGroundColour("1,2,3", colour));
    EXPECT_EQ(colour.g, 2);
    for (const char* bad : {"#12345", "1,2", "1,2,256", "1,,3", "red", "1,2,3,", "1,2,3,4"}) {
        EXPECT_FALSE(parseGroundColour(bad, colour)) << bad;
    }
}

TEST(ScreenDrawing, ANegativeShadowLiesUpAndLeftOfItsGlyph) {
    // The menu item's black layer: the shadow quad 2 px up and left, 98.25 … 106.25 × 48.5 … 53.5.
    // (104, 49) is the shadow's alone: its glyph's (106, 51), alpha 255, in black.
    PropTable table{};
    table.font[0].prop['A' - 32] = 20;
    TextStyle style = quarterStyle();
    style.colour.a = 255;
    style.shadowPx = -2;
    style.shadowColour = {0, 0, 0, 255};
    Canvas canvas{};
    fillGround(canvas, 640, 448, kStreetGround);
    drawTextLayout(layoutText({'A'}, style, table), style, table, gradientTexture(), canvas);
    EXPECT_EQ(pixel(canvas, 104, 49), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(pixel(canvas, 105, 51), (std::vector<int>{0, 50, 50}));  // the glyph over it
    EXPECT_EQ(pixel(canvas, 108, 55), kGround);
}

TEST(ScreenDrawing, AGlyphBelowTheScreensWidthInYIsNotDrawn) {
    // The game's cull compares a glyph's y with the screen's width: on a screen 640 wide and
    // 1000 high, y 250 (558 px) is drawn, y 300 (669.6 px) not, though the screen is taller.
    PropTable table{};
    table.font[0].prop['A' - 32] = 20;
    TextStyle style = quarterStyle();
    style.colour.a = 255;
    const auto drawnAt = [&](double y) {
        style.y = {y, 0};
        Canvas canvas{};
        fillGround(canvas, 640, 1000, kStreetGround);
        drawTextLayout(layoutText({'A'}, style, table, pixelSizeOf(640, 1000)), style, table, gradientTexture(), canvas);
        for (std::size_t i = 0; i < canvas.rgba.size(); i += 4) {
            if (canvas.rgba[i + 1] != kGround[1]) return true;
        }
        return false;
    };
    EXPECT_TRUE(drawnAt(250));
    EXPECT_FALSE(drawnAt(300));
    EXPECT_FALSE(drawnAt(0));
}
