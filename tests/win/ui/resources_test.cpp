// The executable's own resources, as this test executable carries the same ones.
#include <gtest/gtest.h>

#include "common/error.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "ui/gdi_win32.h"
#include "ui/image_list_win32.h"

namespace pulsello {
namespace {

// Looks up a named resource of the given type in the executable's own module and returns its
// bytes. When no such resource exists, the span is empty.
std::span<const std::uint8_t> Resource(const char* name, const char* type) {
    HRSRC info = FindResourceA(nullptr, name, type);
    if (info == nullptr) {
        return {};
    }
    const void* data = LockResource(LoadResource(nullptr, info));
    return {static_cast<const std::uint8_t*>(data), SizeofResource(nullptr, info)};
}

std::uint32_t Le32(const std::uint8_t* p) {
    // The top byte is widened to 32 bits before the shift by 24, so a byte of 0x80 or more is
    // never shifted into int's sign bit. For example, the bytes 22 56 00 00 give 0x5622, which is
    // 22050.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The format fields come from the "fmt " chunk and dataSize from the "data" chunk. sizesConsistent
// stays false unless the RIFF header fits the file.
struct WaveFormat {
    std::uint16_t format = 0;
    std::uint16_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t byteRate = 0;
    std::uint16_t blockAlign = 0;
    std::uint16_t bits = 0;
    std::uint32_t dataSize = 0;
    bool sizesConsistent = false;
};

WaveFormat ReadWave(std::span<const std::uint8_t> file) {
    WaveFormat wave;
    // Anything shorter than the 12-byte "RIFF" size "WAVE" header gives an all-zero result.
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        return wave;
    }
    // The RIFF size counts everything after the first 8 bytes, so a whole file of N bytes declares
    // N - 8.
    wave.sizesConsistent = Le32(file.data() + 4) + 8 == file.size();
    // Each chunk has an 8-byte header, a four-letter id and a little-endian size, followed by its
    // body. The loop stops when fewer than 8 bytes remain.
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::uint32_t size = Le32(file.data() + at + 4);
        const std::uint8_t* body = file.data() + at + 8;
        // A chunk that runs past the end of the file marks the file inconsistent and stops the
        // walk, so no body is read out of bounds.
        if (at + 8 + size > file.size()) {
            wave.sizesConsistent = false;
            break;
        }
        // A "fmt " chunk of at least 16 bytes is needed to hold all six PCM fields read below.
        if (std::memcmp(file.data() + at, "fmt ", 4) == 0 && size >= 16) {
            wave.format = Le16(body);
            wave.channels = Le16(body + 2);
            wave.rate = Le32(body + 4);
            wave.byteRate = Le32(body + 8);
            wave.blockAlign = Le16(body + 12);
            wave.bits = Le16(body + 14);
        } else if (std::memcmp(file.data() + at, "data", 4) == 0) {
            wave.dataSize = size;
        }
        // Chunk bodies are padded to an even length. A chunk of size 2517 therefore advances 8 +
        // 2517 + 1 = 2526 bytes.
        at += 8 + size + (size & 1);
    }
    return wave;
}

TEST(Resources, ClickSoundsAreWaveResourcesInTheirFormats) {
    const struct {
        const char* name;
        std::uint16_t channels;
        std::uint32_t rate;
        std::uint32_t dataSize;
    } cases[] = {{"BEEP1", 1, 22050, 2516}, {"BEEP2", 2, 48000, 8592}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = Resource(c.name, "WAVE");
        ASSERT_FALSE(file.empty());
        const WaveFormat wave = ReadWave(file);
        EXPECT_TRUE(wave.sizesConsistent);
        EXPECT_EQ(wave.format, 1) << "PCM";
        EXPECT_EQ(wave.channels, c.channels);
        EXPECT_EQ(wave.rate, c.rate);
        EXPECT_EQ(wave.bits, 16);
        EXPECT_EQ(wave.blockAlign, c.channels * 2);
        // 16-bit samples take 2 bytes per channel. For BEEP2 that gives 48000 * 2 * 2 = 192000
        // bytes per second.
        EXPECT_EQ(wave.byteRate, c.rate * c.channels * 2);
        EXPECT_EQ(wave.dataSize, c.dataSize);
    }
}

// Each name is joined with a size from kIconPixels to form a bitmap resource name, such as
// "Enter48".
constexpr const char* kIconNames[] = {"Tastiera", "Backspace", "Enter", "Esc"};
// The picture sizes, in pixels, for 100, 125, 150 and 200 %.
constexpr int kIconPixels[] = {32, 40, 48, 64};

// A BITMAP resource's header and its pixels as top-down rows (0xAARRGGBB).
struct BitmapResource {
    BITMAPINFOHEADER header{};
    std::vector<std::uint32_t> pixels;
};

BitmapResource ReadBitmap(const std::string& name) {
    BitmapResource bitmap;
    const auto data = Resource(name.c_str(), MAKEINTRESOURCEA(2)); // RT_BITMAP
    if (data.size() < sizeof(BITMAPINFOHEADER)) {
        return bitmap;
    }
    // A BITMAP resource has no file header, so it starts directly with the BITMAPINFOHEADER.
    std::memcpy(&bitmap.header, data.data(), sizeof(bitmap.header));
    const BITMAPINFOHEADER& h = bitmap.header;
    const int width = h.biWidth;
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    // Only 32-bit pictures with no colour table or masks are accepted: the size must be exactly
    // the header plus 4 bytes per pixel. Rows of 32-bit pixels need no padding. Any other picture
    // gives empty pixels.
    if (h.biBitCount != 32 || width <= 0 || data.size() != h.biSize + bytes) {
        return bitmap;
    }
    bitmap.pixels.resize(static_cast<std::size_t>(width) * height);
    const std::uint8_t* rows = data.data() + h.biSize;
    for (int y = 0; y < height; ++y) {
        // A positive height means rows are stored bottom-up. For a height of 32, output row 0
        // comes from stored row 31.
        const int stored = h.biHeight < 0 ? y : height - 1 - y;
        std::memcpy(&bitmap.pixels[static_cast<std::size_t>(y) * width],
                    rows + static_cast<std::size_t>(stored) * width * 4,
                    static_cast<std::size_t>(width) * 4);
    }
    return bitmap;
}

std::vector<std::uint32_t> Pixels(Canvas& canvas) {
    const PixelSurface surface = canvas.Surface();
    return {surface.pixels.begin(), surface.pixels.end()};
}

// What the list draws at that size onto transparent black: a premultiplied picture blended
// over nothing leaves exactly its own pixels.
std::vector<std::uint32_t> Drawn(const ImageList& list, int index, int width, int height) {
    // The canvas starts transparent black, so with premultiplied alpha the pixels read back are
    // exactly what the list drew.
    Canvas canvas(width, height);
    list.Draw(canvas.Dc(), index, 0, 0, width, height);
    return Pixels(canvas);
}

// A square picture's pixels blended at another size, as the platform scales them.
std::vector<std::uint32_t> Resized(const std::vector<std::uint32_t>& pixels, int pixelSize,
                                   int width, int height) {
    Canvas source(pixelSize, pixelSize);
    const PixelSurface surface = source.Surface();
    // The picture's top-down rows are copied unchanged into the source canvas's pixels.
    std::copy(pixels.begin(), pixels.end(), surface.pixels.begin());
    Canvas target(width, height);
    // AC_SRC_ALPHA with a constant alpha of 255 blends each pixel by its own premultiplied alpha.
    // GdiAlphaBlend stretches or shrinks the picture to width by height.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(target.Dc(), 0, 0, width, height, source.Dc(), 0, 0, pixelSize, pixelSize, blend);
    return Pixels(target);
}

TEST(Resources, KeyIconsAreDrawnForEveryScaleAsPremultiplied32BitBitmaps) {
    for (const char* name : kIconNames) {
        for (int pixels : kIconPixels) {
            // Four names times four sizes gives 16 bitmaps, each checked separately.
            const std::string resource = name + std::to_string(pixels);
            SCOPED_TRACE(resource);
            const BitmapResource bitmap = ReadBitmap(resource);
            EXPECT_EQ(bitmap.header.biWidth, pixels);
            EXPECT_EQ(bitmap.header.biHeight < 0 ? -bitmap.header.biHeight : bitmap.header.biHeight,
                      pixels);
            EXPECT_EQ(bitmap.header.biPlanes, 1);
            EXPECT_EQ(bitmap.header.biBitCount, 32);
            EXPECT_EQ(bitmap.header.biCompression, static_cast<DWORD>(BI_RGB));
            ASSERT_EQ(bitmap.pixels.size(), static_cast<std::size_t>(pixels) * pixels);
            int opaque = 0;
            int clear = 0;
            int overflowing = 0;
            for (std::uint32_t p : bitmap.pixels) {
                // In 0xAARRGGBB the alpha is the top byte.
                const std::uint32_t alpha = p >> 24;
                opaque += alpha == 255;
                clear += alpha == 0;
                // Premultiplied: no colour above its alpha, or AlphaBlend would overflow.
                overflowing +=
                    ((p >> 16) & 0xFF) > alpha || ((p >> 8) & 0xFF) > alpha || (p & 0xFF) > alpha;
            }
            EXPECT_EQ(overflowing, 0);
            EXPECT_GT(opaque, 0) << "a solid shape";
            // At least one fully opaque pixel and at least one fully clear pixel are both
            // required.
            EXPECT_GT(clear, 0) << "on a transparent ground";
        }
    }
}

TEST(Resources, ImageListDrawsThePictureMadeForTheSizeAsked) {
    // The list's nominal size is 32, and the drawings for the other sizes come with each resource
    // added below.
    ImageList list("PngImageList1", 32, 32);
    for (const char* name : kIconNames) {
        // List indices follow the order of kIconNames, so index i is checked against
        // kIconNames[i].
        list.AddResource(GetModuleHandleA(nullptr), name);
    }
    ASSERT_EQ(list.Count(), 4);
    for (int index = 0; index < list.Count(); ++index) {
        std::vector<std::vector<std::uint32_t>> own;
        for (int pixels : kIconPixels) {
            own.push_back(ReadBitmap(kIconNames[index] + std::to_string(pixels)).pixels);
            SCOPED_TRACE(std::string(kIconNames[index]) + " at " + std::to_string(pixels));
            // At a size that has its own drawing, the output must match that bitmap pixel for
            // pixel.
            EXPECT_TRUE(Drawn(list, index, pixels, pixels) == own.back());
        }
        // Sizes with no drawing of their own: the nearest larger one shrunk, or the largest
        // stretched. Each result is told apart from what the other drawings would give.
        const struct {
            int size;
            int from; // index into kIconPixels
        } others[] = {{20, 0}, {36, 1}, {44, 2}, {56, 3}, {96, 3}};
        for (const auto& other : others) {
            SCOPED_TRACE(std::string(kIconNames[index]) + " at " + std::to_string(other.size));
            const auto drawn = Drawn(list, index, other.size, other.size);
            for (int from = 0; from < 4; ++from) {
                const bool same =
                    drawn == Resized(own[from], kIconPixels[from], other.size, other.size);
                // Only the expected source's blend may match the list's output exactly. This shows
                // which drawing the list chose.
                EXPECT_EQ(same, from == other.from) << "from the " << kIconPixels[from];
            }
        }
    }
    // A missing picture is a broken build: it is reported, not drawn as a blank key.
    EXPECT_THROW(list.AddResource(GetModuleHandleA(nullptr), "NoSuchPicture"), Error);
    // The failed add leaves the list's count unchanged.
    EXPECT_EQ(list.Count(), 4);
}

std::string VersionString(const std::vector<char>& block, const char* key) {
    char* value = nullptr;
    UINT length = 0;
    // 041004E4 is language 0x0410 with code page 0x04E4, which is 1252, the same pair the
    // translation check below expects.
    const std::string path = std::string("\\StringFileInfo\\041004E4\\") + key;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr) {
        // A missing key, or one with no value, gives an empty string.
        return {};
    }
    return value;
}

TEST(Resources, VersionInformationIsItalianWindows1252) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));
    EXPECT_EQ(VersionString(block, "ProductName"), "Pulsello");
    EXPECT_EQ(VersionString(block, "OriginalFilename"), "Pulsello.exe");
    // rfind with a start position of 0 succeeds only when the version begins with "1.".
    EXPECT_EQ(VersionString(block, "FileVersion").rfind("1.", 0), 0u);
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The translation entry is a pair of WORDs, language then code page, which takes at least 4
    // bytes.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0410);
    EXPECT_EQ(translation[1], 1252);
}

TEST(Resources, ManifestAsksForCommonControlsSixAsInvokerAndPerMonitorDpi) {
    // The manifest is resource 1 of type 24, RT_MANIFEST. If it is missing, the text is empty and
    // every find below fails.
    const auto manifest = Resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    const std::string text(manifest.begin(), manifest.end());
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
    // Per-monitor v2 first, then the older per-monitor and system-aware forms.
    EXPECT_NE(text.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    // The dpiAware element serves systems that do not read dpiAwareness.
    EXPECT_NE(text.find(">true/pm</dpiAware>"), std::string::npos);
}

} // namespace
} // namespace pulsello
