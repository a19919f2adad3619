// The executable's own resources, as this test executable carries the same ones.
#include <gtest/gtest.h>

#include "common/error.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "ui/png_decoder.h"
#include "ui/png_image_list_win32.h"

namespace pulsello {
namespace {

std::span<const std::uint8_t> Resource(const char* name, const char* type) {
    HRSRC info = FindResourceA(nullptr, name, type);
    if (info == nullptr) {
        return {};
    }
    const void* data = LockResource(LoadResource(nullptr, info));
    return {static_cast<const std::uint8_t*>(data), SizeofResource(nullptr, info)};
}

std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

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
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        return wave;
    }
    wave.sizesConsistent = Le32(file.data() + 4) + 8 == file.size();
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::uint32_t size = Le32(file.data() + at + 4);
        const std::uint8_t* body = file.data() + at + 8;
        if (at + 8 + size > file.size()) {
            wave.sizesConsistent = false;
            break;
        }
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
        EXPECT_EQ(wave.byteRate, c.rate * c.channels * 2);
        EXPECT_EQ(wave.dataSize, c.dataSize);
    }
}

TEST(Resources, KeyIconsAre32By32RgbaPngs) {
    PngImageList list("PngImageList1", 32, 32);
    for (const char* name : {"Tastiera", "Backspace", "Enter", "Esc"}) {
        SCOPED_TRACE(name);
        const auto file = Resource(name, kPngResourceType);
        ASSERT_GE(file.size(), 33u);
        EXPECT_EQ(std::memcmp(file.data(), "\x89PNG\r\n\x1A\n", 8), 0);
        EXPECT_EQ(std::memcmp(file.data() + 12, "IHDR", 4), 0);
        EXPECT_EQ(Be32(file.data() + 16), 32u) << "width";
        EXPECT_EQ(Be32(file.data() + 20), 32u) << "height";
        EXPECT_EQ(file[24], 8) << "bits per channel";
        EXPECT_EQ(file[25], 6) << "RGBA";
        EXPECT_EQ(file[28], 0) << "not interlaced";
        list.AddResource(GetModuleHandleA(nullptr), name);
        EXPECT_EQ(list.Image(list.Count() - 1).width, 32) << "decoded from the resource";
    }
    // A missing picture is a broken build: it is reported, not drawn as a blank key.
    EXPECT_THROW(list.AddResource(GetModuleHandleA(nullptr), "NoSuchPicture"), Error);
    EXPECT_EQ(list.Count(), 4);
}

std::string VersionString(const std::vector<char>& block, const char* key) {
    char* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\041004E4\\") + key;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr) {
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
    EXPECT_EQ(VersionString(block, "FileVersion").rfind("1.", 0), 0u);
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0410);
    EXPECT_EQ(translation[1], 1252);
}

TEST(Resources, ManifestAsksForCommonControlsSixAsInvokerAndPerMonitorDpi) {
    const auto manifest = Resource(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    const std::string text(manifest.begin(), manifest.end());
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos);
    // Per-monitor v2 first, then the older per-monitor and system-aware forms.
    EXPECT_NE(text.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(text.find(">true/pm</dpiAware>"), std::string::npos);
}

} // namespace
} // namespace pulsello
