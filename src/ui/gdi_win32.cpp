#include "ui/gdi_win32.h"

#include <array>
#include <cstring>
#include <map>
#include <system_error>
#include <span>
#include <tuple>

#include "common/scale.h"

namespace pulsello {

Canvas::Canvas(int width, int height)
    : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1),
      dc_(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    info.bmiHeader.biHeight = -height_; // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (dc_ && bitmap_) {
        bits_ = static_cast<std::uint32_t*>(bits);
        oldBitmap_ = SelectObject(dc_.Get(), bitmap_.Get());
    }
}

Canvas::~Canvas() {
    if (oldBitmap_ != nullptr) {
        SelectObject(dc_.Get(), oldBitmap_);
    }
}

PixelSurface Canvas::Surface() {
    GdiFlush();
    if (bits_ == nullptr) {
        return {};
    }
    return {std::span<std::uint32_t>(bits_, static_cast<std::size_t>(width_) * height_), width_,
            height_};
}

void Canvas::CopyTo(HDC target, int x, int y) const {
    BitBlt(target, x, y, width_, height_, dc_.Get(), 0, 0, SRCCOPY);
}

void FillVerticalGradient(HDC dc, const RECT& rect, Colour top, Colour bottom) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) {
        return;
    }
    std::array<TRIVERTEX, 2> vertices{};
    vertices[0].x = rect.left;
    vertices[0].y = rect.top;
    vertices[0].Red = static_cast<COLOR16>(RedOf(top) << 8);
    vertices[0].Green = static_cast<COLOR16>(GreenOf(top) << 8);
    vertices[0].Blue = static_cast<COLOR16>(BlueOf(top) << 8);
    vertices[1].x = rect.right;
    vertices[1].y = rect.bottom;
    vertices[1].Red = static_cast<COLOR16>(RedOf(bottom) << 8);
    vertices[1].Green = static_cast<COLOR16>(GreenOf(bottom) << 8);
    vertices[1].Blue = static_cast<COLOR16>(BlueOf(bottom) << 8);
    GRADIENT_RECT gradient{0, 1};
    // gdi32's own entry, which msimg32's GradientFill only forwards to: one DLL fewer to load
    // at every start.
    GdiGradientFill(dc, vertices.data(), 2, &gradient, 1, GRADIENT_FILL_RECT_V);
}

namespace {

int CALLBACK NoteFaceFound(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(const std::string& face) {
    LOGFONTA query{};
    query.lfCharSet = DEFAULT_CHARSET;
    if (face.size() >= sizeof(query.lfFaceName)) {
        return false;
    }
    std::memcpy(query.lfFaceName, face.c_str(), face.size() + 1);
    bool found = false;
    const WindowDc screen(nullptr);
    EnumFontFamiliesExA(screen.Dc(), &query, NoteFaceFound, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

struct Substitutes {
    std::string_view wanted;
    std::array<std::string_view, 5> candidates;
};

// Closest shapes first: Verdana and Tahoma share their design; "Microsoft Sans Serif" is the
// outline successor of the bitmap "MS Sans Serif".
constexpr std::array<Substitutes, 4> kSubstitutes = {{
    {"Tahoma", {"Tahoma", "Verdana", "Segoe UI", "DejaVu Sans", "Arial"}},
    {"Verdana", {"Verdana", "Tahoma", "DejaVu Sans", "Segoe UI", "Arial"}},
    {"MS Sans Serif", {"MS Sans Serif", "Microsoft Sans Serif", "Tahoma", "Arial", ""}},
    {"Marlett", {"Marlett", "", "", "", ""}},
}};

} // namespace

std::string ResolveFontFace(std::string_view wanted) {
    // Enumerating fonts is slow and the answer does not change while the program runs.
    static std::map<std::string, std::string, std::less<>> cache;
    if (auto it = cache.find(wanted); it != cache.end()) {
        return it->second;
    }
    std::string resolved;
    bool known = false;
    for (const Substitutes& entry : kSubstitutes) {
        if (entry.wanted != wanted) {
            continue;
        }
        known = true;
        for (std::string_view candidate : entry.candidates) {
            if (!candidate.empty() && FaceInstalled(std::string(candidate))) {
                resolved = candidate;
                break;
            }
        }
    }
    if (!known) {
        // Not a face the design uses: let GDI's own font mapping choose.
        resolved = wanted;
    }
    cache.emplace(std::string(wanted), resolved);
    return resolved;
}

UniqueFont CreateDesignFont(std::string_view face, int height, bool bold) {
    std::string resolved = ResolveFontFace(face);
    const bool symbol = face == "Marlett";
    return UniqueFont(CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                                  symbol ? SYMBOL_CHARSET : DEFAULT_CHARSET, OUT_TT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, resolved.c_str()));
}

SharedFont AcquireDesignFont(const FontDesign& design, int dpi) {
    using FontKey = std::tuple<std::string, int, bool>;
    // Weak references only: the fonts belong to the windows that use them, and none is left
    // for static destruction to delete after the GDI has gone.
    // Fonts are made on the GUI thread only, so nothing here is locked.
    static std::map<FontKey, std::weak_ptr<const UniqueFont>> fonts;
    const int height = Scale(design.height, dpi);
    FontKey key{design.name, height, design.bold};
    std::weak_ptr<const UniqueFont>& entry = fonts[std::move(key)];
    if (SharedFont font = entry.lock()) {
        return font;
    }
    auto font =
        std::make_shared<const UniqueFont>(CreateDesignFont(design.name, height, design.bold));
    if (!*font) {
        // The system has run out of GDI objects: a key without its font would silently draw
        // in the system font, so the window being built fails instead.
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateFont " + design.name);
    }
    entry = font;
    return font;
}

} // namespace pulsello
