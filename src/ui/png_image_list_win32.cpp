#include "ui/png_image_list_win32.h"

#include <cstring>

#include "common/error.h"

namespace pulsello {
namespace {

std::span<const std::uint8_t> ResourceBytes(HMODULE module, const char* name) {
    HRSRC info = FindResourceA(module, name, kPngResourceType);
    if (info == nullptr) {
        return {};
    }
    HGLOBAL loaded = LoadResource(module, info);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return {};
    }
    // Resources live as long as the module: no release needed.
    return {static_cast<const std::uint8_t*>(data), SizeofResource(module, info)};
}

UniqueBitmap PremultipliedBitmap(const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0) {
        return {};
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap) {
        return {};
    }
    auto* out = static_cast<std::uint8_t*>(bits);
    const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &image.rgba[i * 4];
        const unsigned alpha = p[3];
        out[i * 4 + 0] = static_cast<std::uint8_t>((p[2] * alpha + 127) / 255);
        out[i * 4 + 1] = static_cast<std::uint8_t>((p[1] * alpha + 127) / 255);
        out[i * 4 + 2] = static_cast<std::uint8_t>((p[0] * alpha + 127) / 255);
        out[i * 4 + 3] = static_cast<std::uint8_t>(alpha);
    }
    return bitmap;
}

} // namespace

PngImageList::PngImageList(std::string name, int width, int height)
    : Component(std::move(name)), width_(width), height_(height) {}

void PngImageList::AddResource(HMODULE module, const char* resourceName) {
    // The images are built into the executable: one that is missing or unreadable is a broken
    // build, which must not start as a keypad with blank keys.
    auto decoded = DecodePng(ResourceBytes(module, resourceName));
    if (!decoded) {
        throw Error(std::string("Image resource ") + resourceName + " is missing or damaged");
    }
    Add(std::move(*decoded));
}

void PngImageList::Add(RgbaImage image) {
    Entry entry;
    entry.bitmap = PremultipliedBitmap(image);
    entry.image = std::move(image);
    entries_.push_back(std::move(entry));
}

void PngImageList::Draw(HDC dc, int index, int x, int y, int width, int height) const {
    if (index < 0 || index >= Count() || !entries_[index].bitmap) {
        return;
    }
    const Entry& entry = entries_[index];
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    if (!source) {
        // Out of GDI resources for this paint only: the key shows without its icon, and the
        // next paint tries again.
        return;
    }
    SelectionGuard selected(source.Get(), entry.bitmap.Get());
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // gdi32's own entry behind msimg32's AlphaBlend.
    GdiAlphaBlend(dc, x, y, width, height, source.Get(), 0, 0, entry.image.width,
                  entry.image.height, blend);
}

} // namespace pulsello
