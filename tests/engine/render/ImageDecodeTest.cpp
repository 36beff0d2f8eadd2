/*
 * Encodes tiny images to PNG in memory with libpng, decodes them again and compares the pixels
 * with words written out by hand. One table takes the same six colours through several colour
 * types and bit depths, another feeds in broken or too large files. The last test decodes a batch
 * that includes a junk entry and a null one, and checks each result by its position.
 */
#include "engine/render/ImageDecode.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <png.h>
#include <string>
#include <vector>

using namespace eng;

namespace {

// A PNG of the given layout, written with libpng: `samples` holds the
// channels of each pixel row by row (8 or 16 bits each, or palette indices).
struct PngLayout {
    const char* name;
    // Depth is in bits per sample, not per pixel. Below 8 bits an entry of samples is a whole
    // packed byte, which may hold several pixels.
    int colourType, depth;
    bool interlaced;
    std::vector<std::uint16_t> samples;
    std::vector<png_color> palette = {};
    // May be shorter than the palette; PNG treats the entries beyond its end as opaque.
    std::vector<png_byte> paletteAlpha = {};
    std::vector<std::uint32_t> expected = {}; // ARGB words
};

// The sides differ, so swapped width and height would show up.
constexpr int kW = 3, kH = 2;

// Returns the encoded file, or an empty vector if libpng reports an error; callers check for that
// where they need a valid file.
std::vector<std::uint8_t> writePng(const PngLayout& layout)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, where setjmp then returns non-zero. It has to be
    // set before the calls below, any of which may fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            // The pointer is the &out handed over with this callback. libpng delivers the file in
            // pieces, so each is appended.
            auto* v = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, kW, kH, layout.depth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alpha belong to the header part of the file, so both must be set before
    // png_write_info.
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(), int(layout.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    // Counts entries, not pixels: 18 samples of RGB give 9 a row, the 2 packed bytes of the 1-bit
    // case give 1.
    const std::size_t perRow = layout.samples.size() / kH;
    std::vector<std::vector<png_byte>> rows(kH);
    for (int y = 0; y < kH; ++y) {
        for (std::size_t i = 0; i < perRow; ++i) {
            const std::uint16_t s = layout.samples[y * perRow + i];
            if (layout.depth == 16) {
                // PNG stores 16-bit samples high byte first: 0x107f is written as 0x10, 0x7f.
                rows[y].push_back(png_byte(s >> 8));
                rows[y].push_back(png_byte(s));
            } else {
                rows[y].push_back(png_byte(s));
            }
        }
    }
    // Gathered only after the rows are filled, since a push_back could move a row's bytes.
    // png_write_image also makes the passes an interlaced file needs, so both kinds share this
    // path.
    std::vector<png_bytep> pointers;
    for (auto& r : rows)
        pointers.push_back(r.data());
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

} // namespace

// Every PNG layout comes out as straight-alpha ARGB words, the pixels the
// rasterizer draws.
TEST(ImageDecode, EveryPngLayoutBecomesArgb)
{
    // The half-transparent 0x80405060 keeps its colour channels as they are; multiplied by alpha
    // they would come out about half as large.
    const std::vector<std::uint32_t> colours = {0xff102030, 0x80405060, 0x00000000, 0xffffffff, 0x40ff0000, 0xff00ff00};
    // The same colours for layouts that carry no alpha, where the decoder has to fill in 0xff.
    const std::vector<std::uint32_t> opaque = {0xff102030, 0xff405060, 0xff000000, 0xffffffff, 0xffff0000, 0xff00ff00};
    const std::vector<std::uint16_t> rgba = {0x10, 0x20, 0x30, 0xff, 0x40, 0x50, 0x60, 0x80, 0, 0,    0, 0,
                                             0xff, 0xff, 0xff, 0xff, 0xff, 0,    0,    0x40, 0, 0xff, 0, 0xff};
    std::vector<std::uint16_t> rgb, rgb16;
    for (std::size_t i = 0; i < rgba.size(); ++i)
        if (i % 4 != 3) {
            rgb.push_back(rgba[i]);
            // The low byte 0x7f must leave no trace in the result: 0x107f has to come out as 0x10.
            rgb16.push_back(std::uint16_t(rgba[i] << 8 | 0x7f));
        }
    // Six colours but, in the palette case, five alpha values: the last colour, green, must come
    // out opaque.
    const std::vector<png_color> palette = {{0x10, 0x20, 0x30}, {0x40, 0x50, 0x60}, {0, 0, 0},
                                            {0xff, 0xff, 0xff}, {0xff, 0, 0},       {0, 0xff, 0}};
    // In the 1-bit case the leftmost pixel is the highest bit. 0xa0 is 1010 0000, so its three
    // pixels are white, black, white; 0x40 gives black, white, black. The five spare bits of each
    // byte are padding.
    const PngLayout cases[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, 8, false, rgba, {}, {}, colours},
        {"rgba interlaced", PNG_COLOR_TYPE_RGBA, 8, true, rgba, {}, {}, colours},
        {"rgb", PNG_COLOR_TYPE_RGB, 8, false, rgb, {}, {}, opaque},
        {"rgb 16-bit", PNG_COLOR_TYPE_RGB, 16, false, rgb16, {}, {}, opaque},
        {"palette with alpha",
         PNG_COLOR_TYPE_PALETTE,
         8,
         false,
         {0, 1, 2, 3, 4, 5},
         palette,
         {0xff, 0x80, 0x00, 0xff, 0x40},
         colours},
        {"grey",
         PNG_COLOR_TYPE_GRAY,
         8,
         false,
         {0, 0x80, 0xff, 0x10, 0x20, 0x30},
         {},
         {},
         {0xff000000, 0xff808080, 0xffffffff, 0xff101010, 0xff202020, 0xff303030}},
        {"grey and alpha",
         PNG_COLOR_TYPE_GRAY_ALPHA,
         8,
         false,
         {0x80, 0xff, 0x80, 0x40, 0, 0, 0xff, 0xff, 1, 2, 3, 4},
         {},
         {},
         {0xff808080, 0x40808080, 0x00000000, 0xffffffff, 0x02010101, 0x04030303}},
        {"grey 1-bit",
         PNG_COLOR_TYPE_GRAY,
         1,
         false,
         {0xa0, 0x40},
         {},
         {},
         {0xffffffff, 0xff000000, 0xffffffff, 0xff000000, 0xffffffff, 0xff000000}},
    };
    for (const PngLayout& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> bytes = writePng(c);
        ASSERT_FALSE(bytes.empty());
        const DecodedImage image = decodeImage(bytes.data(), bytes.size(), 64);
        ASSERT_TRUE(image.ok()) << image.error;
        EXPECT_EQ(image.width, kW);
        EXPECT_EQ(image.height, kH);
        EXPECT_EQ(image.argb, c.expected);
    }
}

// A failed decode must return no pixels at all, even where part of the image could have been read.
TEST(ImageDecode, DamagedOrOversizedFilesGiveAReasonAndNoPixels)
{
    PngLayout layout{"rgb", PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::uint16_t>(kW * kH * 3, 7)};
    const std::vector<std::uint8_t> good = writePng(layout);
    const std::vector<std::uint8_t> cut(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2));
    std::vector<std::uint8_t> corrupt = good;
    // Counted from the end, the closing IEND chunk takes 12 bytes and the checksum of the data
    // chunk 4, so this byte is among the last four of the compressed data.
    corrupt[corrupt.size() - 20] ^= 0xff; // inside the pixel data: a checksum fault
    // "too wide" reuses the sound file: its width of 3 exceeds the limit of 2, while its height of
    // 2 does not.
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int maxSide;
    } cases[] = {{"cut short", cut, 64}, {"corrupt", corrupt, 64}, {"too wide", good, 2}, {"junk", {1, 2, 3, 4}, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedImage image = decodeImage(c.bytes.data(), c.bytes.size(), c.maxSide);
        EXPECT_FALSE(image.ok());
        EXPECT_TRUE(image.argb.empty());
    }
}

// Many files decode on several threads; each result lands at its own file's
// place, and a failure stays with its file.
TEST(ImageDecode, ParallelDecodingKeepsTheOrderOfTheFiles)
{
    std::vector<std::vector<std::uint8_t>> files;
    for (int k = 0; k < 12; ++k) {
        // Each file has its own grey, so a result in the wrong place is noticed. The largest, 11 *
        // 20 = 220, still fits 8 bits.
        PngLayout layout{"grey", PNG_COLOR_TYPE_GRAY, 8, false,
                         std::vector<std::uint16_t>(kW * kH, std::uint16_t(k * 20))};
        files.push_back(writePng(layout));
    }
    files[5] = {9, 9, 9};
    std::vector<const std::vector<std::uint8_t>*> inputs;
    // These point into files, which must not grow or be freed until decoding is done.
    for (const auto& f : files)
        inputs.push_back(&f);
    // A null entry takes up a place in the output as well and must come back as a failure.
    inputs.push_back(nullptr);
    const std::vector<DecodedImage> out = decodeImages(inputs, 64, 4);
    ASSERT_EQ(out.size(), inputs.size());
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        if (k == 5) {
            EXPECT_FALSE(out[k].ok());
            continue;
        }
        ASSERT_TRUE(out[k].ok()) << out[k].error;
        const std::uint32_t g = std::uint32_t(k * 20);
        // For k = 3 the grey is 60, or 0x3c, and the expected word 0xff3c3c3c.
        EXPECT_EQ(out[k].argb.front(), 0xff000000u | g << 16 | g << 8 | g);
    }
    EXPECT_FALSE(out.back().ok());
}
