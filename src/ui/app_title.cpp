/*
 * Builds a program's default title from its executable path, lowering each character after the
 * first by Windows-1252 rules.
 */
#include "ui/app_title.h"

namespace pulsello {

namespace {

// For example, 0xC9 becomes 0xE9 and 0x8A becomes 0x9A; other bytes, such as 0xD7, stay as they
// are.
unsigned char ToLower1252(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<unsigned char>(c + 0x20);
    switch (c) {
    case 0x8A: // S caron
    case 0x8C: // OE ligature
    case 0x8E: // Z caron
        return static_cast<unsigned char>(c + 0x10);
    case 0x9F: // Y diaeresis
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

std::string DefaultApplicationTitle(std::string_view exePath) {
    const std::size_t separator = exePath.find_last_of("\\/:");
    std::string_view name =
        separator == std::string_view::npos ? exePath : exePath.substr(separator + 1);
    // A name without a dot is kept whole, because find gives npos.
    name = name.substr(0, name.find('.'));

    std::string title(name);
    // Starting at 1 leaves the first character in its given case.
    for (std::size_t i = 1; i < title.size(); ++i)
        title[i] = static_cast<char>(ToLower1252(static_cast<unsigned char>(title[i])));
    return title;
}

} // namespace pulsello
