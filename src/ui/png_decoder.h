// Decodes the PNG images that the program carries as resources. Only what those use is
// supported: 8 bits per channel, RGBA or RGB, not interlaced. Anything else, and any damaged
// or truncated input, gives nullopt rather than a partial picture.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pulsello {

struct RgbaImage {
    int width = 0;
    int height = 0;
    // Top-down rows of red, green, blue, alpha bytes; alpha is straight (not premultiplied).
    std::vector<std::uint8_t> rgba;
};

// Pictures larger than this in either direction are refused, so a damaged header cannot ask
// for an enormous allocation.
inline constexpr int kMaxPngSide = 4096;

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> data);

// The zlib stream inside a PNG, exposed for tests: nullopt on any error, including a wrong
// Adler-32 checksum or a result longer than maxSize.
std::optional<std::vector<std::uint8_t>> ZlibInflate(std::span<const std::uint8_t> data,
                                                     std::size_t maxSize);

} // namespace pulsello
