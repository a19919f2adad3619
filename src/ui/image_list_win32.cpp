#include "ui/image_list_win32.h"

#include "common/error.h"
#include "common/scale.h"

namespace pulsello {

ImageList::ImageList(std::string name, int width, int height)
    : Component(std::move(name)), width_(width), height_(height) {}

void ImageList::AddResource(HMODULE module, const char* resourceName) {
    // LoadImage reads a null module as "the system's own images", where FindResource reads it
    // as the program: settle on the program for both.
    Entry entry;
    entry.module = module != nullptr ? module : GetModuleHandleA(nullptr);
    for (std::size_t i = 0; i < kImageDpis.size(); ++i) {
        Picture& picture = entry.pictures[i];
        picture.width = Scale(width_, kImageDpis[i]);
        picture.height = Scale(height_, kImageDpis[i]);
        picture.resourceName = resourceName + std::to_string(picture.width);
        // The images are built into the executable: one that is missing is a broken build,
        // which must not start as a keypad with blank keys at some scale.
        if (FindResourceA(entry.module, picture.resourceName.c_str(), RT_BITMAP) == nullptr) {
            throw Error("Image resource " + picture.resourceName + " is missing");
        }
    }
    entries_.push_back(std::move(entry));
}

const ImageList::Picture& ImageList::PictureFor(const Entry& entry, int width, int height) {
    for (const Picture& picture : entry.pictures) {
        if (picture.width >= width && picture.height >= height) {
            return picture;
        }
    }
    return entry.pictures.back();
}

void ImageList::Draw(HDC dc, int index, int x, int y, int width, int height) const {
    if (index < 0 || index >= Count() || width <= 0 || height <= 0) {
        return;
    }
    const Entry& entry = entries_[index];
    const Picture& picture = PictureFor(entry, width, height);
    if (!picture.bitmap) {
        // A DIB section keeps the resource's pixels as they are, alpha included; a
        // device-dependent bitmap would take the screen's format. Failing (out of GDI
        // resources), the key shows without its icon this once and the next paint tries again.
        picture.bitmap.Reset(static_cast<HBITMAP>(LoadImageA(
            entry.module, picture.resourceName.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
        if (!picture.bitmap) {
            return;
        }
    }
    UniqueMemoryDc source(CreateCompatibleDC(dc));
    if (!source) {
        return;
    }
    SelectionGuard selected(source.Get(), picture.bitmap.Get());
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    // gdi32's own entry behind msimg32's AlphaBlend.
    GdiAlphaBlend(dc, x, y, width, height, source.Get(), 0, 0, picture.width, picture.height,
                  blend);
}

} // namespace pulsello
