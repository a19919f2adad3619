/*
 * Tests DecodePng and ZlibInflate against fixture PNG files whose pixels follow a known formula,
 * and against the shipped icons. Helpers read files, recompute the CRC-32 that PNG chunks carry
 * and locate chunks by type, so PatchChunk can alter one header or data byte and rewrite the
 * checksum; each rejection case then fails because of the altered field, not because of a stale
 * CRC. Decoded images are compared pixel by pixel with Pattern, and every prefix of a valid file
 * must be refused.
 */
#include "ui/png_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pulsello {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A missing file records a test failure and yields an empty vector, which the decoder then has to
// refuse.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Fixture(const std::string& name) {
    return ReadFile(std::string(PULSELLO_UI_TEST_DATA) + "/" + name);
}

// The pattern every fixture holds (see data/make_png_fixtures.py).
std::array<std::uint8_t, 4> Pattern(int x, int y) {
    // Each cast keeps only the low 8 bits, so values wrap; for x = 3, y = 2 red is 3 * 37 + 2 * 11
    // = 133, green 15 + 146 = 161, blue 9 + 6 = 15 and alpha 255 - 27 - 6 = 222.
    return {static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * 5 + y * 73),
            static_cast<std::uint8_t>(x * x + 3 * y),
            static_cast<std::uint8_t>((255 - x * 9 - y * 3) & 0xFF)};
}

// Bitwise CRC-32 as PNG uses it: reflected polynomial 0xEDB88320, register started at all ones and
// inverted at the end, one bit per step with no table.
std::uint32_t Crc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// Offset of the first chunk of that type (its length field), or 0.
std::size_t FindChunk(const Bytes& png, const std::string& type) {
    // Starts after the 8-byte signature; each chunk is 4 length bytes, 4 type bytes, its data and
    // a 4-byte CRC, hence the 12-byte minimum and the step of 12 + length. No chunk can start at
    // offset 0, so 0 doubles as not found.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        // The length field is big-endian: its first byte is the most significant.
        const std::size_t length =
            (std::size_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
        if (std::string(png.begin() + at + 4, png.begin() + at + 8) == type) {
            return at;
        }
        at += 12 + length;
    }
    return 0;
}

std::size_t ChunkLength(const Bytes& png, std::size_t at) {
    return (std::size_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
}

// Changes one byte of a chunk (offset 0 is the first byte of its type, 4 the first of its
// body) and puts a matching CRC back, so that the change itself is tested, not the checksum.
Bytes PatchChunk(Bytes png, const std::string& type, std::size_t offset,
                 std::uint8_t (*change)(std::uint8_t)) {
    const std::size_t at = FindChunk(png, type);
    // A failure here names the chunk type that was not found.
    EXPECT_NE(at, 0u) << type;
    const std::size_t length = ChunkLength(png, at);
    png[at + 4 + offset] = change(png[at + 4 + offset]);
    // The CRC covers the type and the data (4 + length bytes) but not the length field, and is
    // stored big-endian straight after the data.
    const std::uint32_t crc = Crc(&png[at + 4], 4 + length);
    for (int i = 0; i < 4; ++i) {
        png[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    }
    return png;
}

// A fixed-value replacement that fits PatchChunk's function-pointer parameter, e.g. Set<16> writes
// 16 whatever byte was there.
template <std::uint8_t kValue> std::uint8_t Set(std::uint8_t) {
    return kValue;
}

// XOR with 0x55 changes four bits of the byte, which corrupts compressed data while PatchChunk
// keeps the CRC valid.
std::uint8_t Flip(std::uint8_t value) {
    return value ^ 0x55;
}

TEST(PngDecoder, DecodesEveryFilterAndBlockKind) {
    struct Case {
        const char* file;
        int width;
        int height;
        bool alpha;
    };
    // dynamic: dynamic Huffman codes, data split over three IDAT chunks; fixed: fixed codes;
    // stored: uncompressed blocks and RGB. Each cycles through all five row filters.
    const Case cases[] = {{"dynamic_rgba.png", 96, 80, true},
                          {"fixed_rgba.png", 23, 17, true},
                          {"stored_rgb.png", 23, 17, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto image = DecodePng(Fixture(c.file));
        ASSERT_TRUE(image.has_value());
        ASSERT_EQ(image->width, c.width);
        ASSERT_EQ(image->height, c.height);
        // Output is always four bytes per pixel, RGBA, even for the RGB fixture.
        ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                auto expected = Pattern(x, y);
                if (!c.alpha) {
                    // The RGB fixture stores no alpha, so the decoder must supply a fully opaque
                    // 255.
                    expected[3] = 0xFF;
                }
                const std::uint8_t* got =
                    &image->rgba[(static_cast<std::size_t>(y) * c.width + x) * 4];
                // Every mismatch is counted, but only the first three get their own failure
                // message, so a broken decoder does not flood the log.
                if (!std::equal(expected.begin(), expected.end(), got) && wrong++ < 3) {
                    ADD_FAILURE() << "pixel " << x << "," << y;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PngDecoder, EveryTruncationIsRefused) {
    const Bytes whole = Fixture("fixed_rgba.png");
    ASSERT_TRUE(DecodePng(whole).has_value());
    // Covers every proper prefix, from empty to one byte short, so cuts fall inside the signature,
    // chunk headers, chunk data and CRCs alike.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(DecodePng(cut).has_value()) << "length " << length;
    }
}

TEST(PngDecoder, RefusesWhatItDoesNotSupportOrCannotTrust) {
    const Bytes good = Fixture("fixed_rgba.png");
    Bytes badCrc = good;
    // Ten bytes past the length field is the third byte of the IDAT data; the stored CRC no longer
    // matches it.
    badCrc[FindChunk(good, "IDAT") + 10] ^= 0x01;
    Bytes badSignature = good;
    badSignature[1] = 'p';
    // IHDR body (from offset 4): width 4..7, height 8..11, depth 12, colour type 13,
    // compression 14, filter 15, interlace 16.
    const struct {
        const char* what;
        // Each png is a full copy with one change. IHDR offset 7 is the low byte of the width, so
        // 0 gives zero width and 24 gives one column more than the 23 the data holds; offset 9
        // with 0x20 lifts the height to at least 0x200000 rows. Upper-casing the first letter of
        // tEXt makes the chunk critical under PNG's naming rule.
        Bytes png;
    } cases[] = {
        {"checksum of a chunk", badCrc},
        {"signature", badSignature},
        {"16 bits per channel", PatchChunk(good, "IHDR", 12, Set<16>)},
        {"palette colours", PatchChunk(good, "IHDR", 13, Set<3>)},
        {"grey with alpha", PatchChunk(good, "IHDR", 13, Set<4>)},
        {"unknown compression method", PatchChunk(good, "IHDR", 14, Set<1>)},
        {"unknown filter method", PatchChunk(good, "IHDR", 15, Set<1>)},
        {"interlaced", PatchChunk(good, "IHDR", 16, Set<1>)},
        {"zero width", PatchChunk(good, "IHDR", 7, Set<0>)},
        {"huge height", PatchChunk(good, "IHDR", 9, Set<0x20>)},
        {"width that does not match the data", PatchChunk(good, "IHDR", 7, Set<24>)},
        {"damaged compressed data", PatchChunk(good, "IDAT", 44, Flip)},
        {"unknown critical chunk", PatchChunk(good, "tEXt", 0, Set<'X'>)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(DecodePng(c.png).has_value());
    }
}

TEST(PngDecoder, ShippedIconsAreRgbaPicturesWithTransparency) {
    for (const char* name : {"tastiera.png", "backspace.png", "enter.png", "esc.png"}) {
        SCOPED_TRACE(name);
        const auto image = DecodePng(ReadFile(std::string(PULSELLO_RESOURCES_DIR) + "/" + name));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 32);
        EXPECT_EQ(image->height, 32);
        int transparent = 0;
        int opaque = 0;
        int partial = 0;
        // Alpha is every fourth byte, starting at index 3.
        for (std::size_t i = 3; i < image->rgba.size(); i += 4) {
            const int alpha = image->rgba[i];
            transparent += alpha == 0;
            opaque += alpha == 255;
            partial += alpha > 0 && alpha < 255;
        }
        // A picture on a clear background with anti-aliased edges.
        EXPECT_GT(transparent, 50);
        EXPECT_GT(opaque, 100);
        EXPECT_GT(partial, 10);
    }
}

TEST(ZlibInflate, StopsAtTheSizeLimit) {
    const Bytes good = Fixture("fixed_rgba.png");
    const std::size_t at = FindChunk(good, "IDAT");
    const std::size_t length = ChunkLength(good, at);
    // The body of the fixed fixture's first IDAT chunk, which holds the whole zlib stream.
    const Bytes stream(good.begin() + at + 8, good.begin() + at + 8 + length);
    // 17 rows of 23 RGBA pixels, each row led by one filter-type byte: 17 * 93 = 1581 bytes.
    const std::size_t raw = 17 * (23 * 4 + 1);
    ASSERT_TRUE(ZlibInflate(stream, raw).has_value());
    EXPECT_EQ(ZlibInflate(stream, raw)->size(), raw);
    // A limit one byte under the real output size must give no result rather than truncated data.
    EXPECT_FALSE(ZlibInflate(stream, raw - 1).has_value());
}

} // namespace
} // namespace pulsello
