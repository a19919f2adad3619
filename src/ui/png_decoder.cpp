/*
 * Turns PNG bytes into a straight-alpha RGBA picture. DecodePng walks the chunks, checks each CRC,
 * reads the header and joins the IDAT bodies. ZlibInflate then decompresses them, capped at the
 * exact size the header implies, and Unfilter undoes the per-row prediction. ZlibInflate checks
 * the zlib header, decodes stored, fixed-Huffman and dynamic-Huffman blocks through a BitReader,
 * and verifies the Adler-32 checksum. Any failure at any step returns nullopt.
 */
#include "ui/png_decoder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace pulsello {
namespace {

// --- Inflate (RFC 1951) ---------------------------------------------------------------------

class BitReader {
public:
    // Reads the data least significant bit first within each byte, the order deflate packs its
    // fields in.
    explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

    // False once the input is exhausted; the value is then meaningless and the caller stops.
    bool Bits(int count, unsigned& value) {
        // The first bit read becomes bit 0 of value: bits 1, 0, 1 in that order give 5.
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (position_ >= data_.size()) {
                return false;
            }
            const unsigned bit = (data_[position_] >> bitInByte_) & 1u;
            value |= bit << i;
            if (++bitInByte_ == 8) {
                bitInByte_ = 0;
                ++position_;
            }
        }
        return true;
    }

    // Stored blocks and the trailing checksum start on a byte boundary, so the unread rest of a
    // partly read byte is skipped; an aligned reader stays where it is.
    void AlignToByte() {
        if (bitInByte_ != 0) {
            bitInByte_ = 0;
            ++position_;
        }
    }

    bool Bytes(std::size_t count, std::span<const std::uint8_t>& out) {
        // The subtraction is reached only when position_ is within the data, and count is compared
        // with what remains rather than added to position_, so neither side can wrap.
        if (position_ > data_.size() || data_.size() - position_ < count) {
            return false;
        }
        out = data_.subspan(position_, count);
        position_ += count;
        return true;
    }

    std::size_t BytePosition() const { return position_; }

private:
    std::span<const std::uint8_t> data_;
    std::size_t position_ = 0;
    int bitInByte_ = 0;
};

// Deflate codes are at most 15 bits long.
constexpr int kMaxCodeBits = 15;

// A canonical Huffman code as code-length counts and symbols sorted by code.
struct Huffman {
    // counts[len] is the number of symbols with a code of that length; counts[0] counts the
    // symbols left unused.
    std::array<std::uint16_t, kMaxCodeBits + 1> counts{};
    // 320 entries hold the largest alphabet built here, the 288 fixed literal/length symbols.
    std::array<std::uint16_t, 320> symbols{};
};

// False for an over-subscribed set of lengths (an incomplete set is allowed, as zlib does for
// the single-distance-code case).
bool BuildHuffman(Huffman& h, const std::uint8_t* lengths, int count) {
    h.counts.fill(0);
    for (int i = 0; i < count; ++i) {
        ++h.counts[lengths[i]];
    }
    if (h.counts[0] == count) {
        return true; // no codes: any attempt to decode with it fails
    }
    // left is the number of bit patterns still free at each length: it starts at 1, doubles per
    // extra bit and loses the codes used. Lengths {1, 1, 1} give 2 - 3 = -1 at length 1, which is
    // refused.
    int left = 1;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
        left <<= 1;
        left -= h.counts[len];
        if (left < 0) {
            return false;
        }
    }
    // offsets[len] is where codes of length len start in symbols. Symbols are sorted by length and
    // then by value, which is canonical code order.
    std::array<std::uint16_t, kMaxCodeBits + 2> offsets{};
    for (int len = 1; len <= kMaxCodeBits; ++len) {
        offsets[len + 1] = static_cast<std::uint16_t>(offsets[len] + h.counts[len]);
    }
    for (int symbol = 0; symbol < count; ++symbol) {
        if (lengths[symbol] != 0) {
            h.symbols[offsets[lengths[symbol]]++] = static_cast<std::uint16_t>(symbol);
        }
    }
    return true;
}

// The next symbol, or -1 for running out of input or an unused code.
int Decode(BitReader& in, const Huffman& h) {
    int code = 0;
    int first = 0;
    int index = 0;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
        unsigned bit = 0;
        if (!in.Bits(1, bit)) {
            return -1;
        }
        code |= static_cast<int>(bit);
        const int count = h.counts[len];
        if (code - count < first) {
            return h.symbols[index + (code - first)];
        }
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    return -1;
}

// Length symbols 257 to 285 map to a base plus extra bits. For example, symbol 266 is index 9:
// base 13 and 1 extra bit, so 13 or 14. Distance symbol 4 is base 5 with 1 extra bit, so 5 or 6.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Appends to out, which already holds earlier blocks, so a back-reference may reach into them.
// Returns true at the end-of-block symbol 256 and false once output would pass maxSize.
bool InflateBlock(BitReader& in, std::vector<std::uint8_t>& out, std::size_t maxSize,
                  const Huffman& lengths, const Huffman& distances) {
    for (;;) {
        const int symbol = Decode(in, lengths);
        if (symbol < 0) {
            return false;
        }
        if (symbol < 256) {
            if (out.size() >= maxSize) {
                return false;
            }
            out.push_back(static_cast<std::uint8_t>(symbol));
            continue;
        }
        if (symbol == 256) {
            return true;
        }
        const int lengthIndex = symbol - 257;
        // Symbols 286 and 287 have codes in the fixed table but no length, so they are refused.
        if (lengthIndex >= static_cast<int>(kLengthBase.size())) {
            return false;
        }
        unsigned extra = 0;
        if (!in.Bits(kLengthExtra[lengthIndex], extra)) {
            return false;
        }
        const std::size_t length = kLengthBase[lengthIndex] + extra;
        const int distanceSymbol = Decode(in, distances);
        if (distanceSymbol < 0 || distanceSymbol >= static_cast<int>(kDistanceBase.size())) {
            return false;
        }
        if (!in.Bits(kDistanceExtra[distanceSymbol], extra)) {
            return false;
        }
        const std::size_t distance = kDistanceBase[distanceSymbol] + extra;
        // A distance may not reach before the first output byte. out.size() never exceeds maxSize,
        // so the room check cannot wrap.
        if (distance > out.size() || length > maxSize - out.size()) {
            return false;
        }
        // Byte by byte: a copy may overlap what it produces (distance < length).
        for (std::size_t i = 0; i < length; ++i) {
            // After "a", distance 1 and length 4 append "aaaa".
            out.push_back(out[out.size() - distance]);
        }
    }
}

// The fixed code lengths: 8 bits for 0 to 143, 9 for 144 to 255, 7 for 256 to 279, 8 for 280 to
// 287, and 5 bits for all 30 distance symbols.
bool FixedTables(Huffman& lengths, Huffman& distances) {
    std::array<std::uint8_t, 288> l{};
    for (int i = 0; i < 144; ++i) {
        l[i] = 8;
    }
    for (int i = 144; i < 256; ++i) {
        l[i] = 9;
    }
    for (int i = 256; i < 280; ++i) {
        l[i] = 7;
    }
    for (int i = 280; i < 288; ++i) {
        l[i] = 8;
    }
    std::array<std::uint8_t, 30> d{};
    d.fill(5);
    return BuildHuffman(lengths, l.data(), 288) && BuildHuffman(distances, d.data(), 30);
}

// Literal and distance lengths are decoded as one sequence in all, because a repeat may run from
// one into the other; they are split at literalCount at the end.
bool DynamicTables(BitReader& in, Huffman& lengths, Huffman& distances) {
    unsigned hlit = 0;
    unsigned hdist = 0;
    unsigned hclen = 0;
    if (!in.Bits(5, hlit) || !in.Bits(5, hdist) || !in.Bits(4, hclen)) {
        return false;
    }
    const int literalCount = static_cast<int>(hlit) + 257;
    const int distanceCount = static_cast<int>(hdist) + 1;
    // The 5-bit fields can ask for up to 288 and 32 codes; anything above 286 and 30 is refused,
    // so hlit = 31 fails.
    if (literalCount > 286 || distanceCount > 30) {
        return false;
    }
    // The code-length code's lengths arrive in this fixed order, 3 bits each.
    static constexpr std::array<std::uint8_t, 19> kOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                            11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<std::uint8_t, 19> codeLengths{};
    // hclen + 4 is 4 to 19, within kOrder; lengths that are not sent stay 0.
    for (unsigned i = 0; i < hclen + 4; ++i) {
        unsigned v = 0;
        if (!in.Bits(3, v)) {
            return false;
        }
        codeLengths[kOrder[i]] = static_cast<std::uint8_t>(v);
    }
    Huffman codeLengthCode;
    if (!BuildHuffman(codeLengthCode, codeLengths.data(), 19)) {
        return false;
    }
    std::array<std::uint8_t, 286 + 30> all{};
    int index = 0;
    while (index < literalCount + distanceCount) {
        const int symbol = Decode(in, codeLengthCode);
        if (symbol < 0) {
            return false;
        }
        if (symbol < 16) {
            all[index++] = static_cast<std::uint8_t>(symbol);
            continue;
        }
        std::uint8_t value = 0;
        unsigned repeat = 0;
        // 16 repeats the previous length 3 to 6 times. 17 repeats zero 3 to 10 times and 18
        // repeats zero 11 to 138 times, with value left at 0.
        if (symbol == 16) {
            if (index == 0 || !in.Bits(2, repeat)) {
                return false;
            }
            value = all[index - 1];
            repeat += 3;
        } else if (symbol == 17) {
            if (!in.Bits(3, repeat)) {
                return false;
            }
            repeat += 3;
        } else {
            if (!in.Bits(7, repeat)) {
                return false;
            }
            repeat += 11;
        }
        if (index + static_cast<int>(repeat) > literalCount + distanceCount) {
            return false;
        }
        while (repeat-- > 0) {
            all[index++] = value;
        }
    }
    // Without a code for symbol 256 no block could ever end.
    if (all[256] == 0) {
        return false; // no end-of-block code
    }
    return BuildHuffman(lengths, all.data(), literalCount) &&
           BuildHuffman(distances, all.data() + literalCount, distanceCount);
}

// a is one plus the byte sum and b the sum of the successive a values, both modulo 65521, with b
// in the high half. Empty input gives 1.
std::uint32_t Adler32(std::span<const std::uint8_t> data) {
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : data) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// --- PNG (ISO/IEC 15948) --------------------------------------------------------------------

std::uint32_t Crc32(std::span<const std::uint8_t> data) {
    // The table is built once, on the first call, from the reflected CRC-32 polynomial; the
    // register starts and ends inverted.
    static const auto kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::uint8_t byte : data) {
        crc = kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// PNG stores its integers most significant byte first.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

// Picks whichever of left a, up b and upper-left c is nearest to a + b - c, with ties going to a,
// then b. For a = 10, b = 20, c = 15: p = 15, distances 5, 5, 0, so c.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) {
        return static_cast<std::uint8_t>(a);
    }
    return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// Undoes the per-row filters in place; false for an unknown filter type.
bool Unfilter(std::vector<std::uint8_t>& raw, int width, int height, int bytesPerPixel,
              std::vector<std::uint8_t>& pixels) {
    const std::size_t stride = static_cast<std::size_t>(width) * bytesPerPixel;
    pixels.assign(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* in = &raw[y * (stride + 1) + 1];
        std::uint8_t* row = &pixels[y * stride];
        const std::uint8_t* up = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= static_cast<std::size_t>(bytesPerPixel) ? row[i - bytesPerPixel] : 0;
            const int b = up ? up[i] : 0;
            const int c =
                up && i >= static_cast<std::size_t>(bytesPerPixel) ? up[i - bytesPerPixel] : 0;
            int predictor = 0;
            switch (filter) {
            case 0:
                break;
            case 1:
                predictor = a;
                break;
            case 2:
                predictor = b;
                break;
            case 3:
                // Computed in int, so a + b up to 510 does not wrap before halving; the average
                // rounds down.
                predictor = (a + b) / 2;
                break;
            case 4:
                predictor = Paeth(a, b, c);
                break;
            default:
                return false;
            }
            row[i] = static_cast<std::uint8_t>(in[i] + predictor);
        }
    }
    return true;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ZlibInflate(std::span<const std::uint8_t> data,
                                                     std::size_t maxSize) {
    // Two header bytes and four checksum bytes are the least a stream can have.
    if (data.size() < 6) {
        return std::nullopt;
    }
    const unsigned cmf = data[0];
    const unsigned flg = data[1];
    // Deflate only, window at most 32 KiB, header check, and no preset dictionary.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20)) {
        return std::nullopt;
    }
    BitReader in(data.subspan(2));
    std::vector<std::uint8_t> out;
    unsigned last = 0;
    // Each block starts with a last-block bit and a 2-bit type; blocks follow one another until
    // one marked last.
    do {
        unsigned type = 0;
        if (!in.Bits(1, last) || !in.Bits(2, type)) {
            return std::nullopt;
        }
        if (type == 0) {
            in.AlignToByte();
            std::span<const std::uint8_t> header;
            if (!in.Bytes(4, header)) {
                return std::nullopt;
            }
            // The stored length is little-endian and followed by its ones' complement.
            const unsigned length = header[0] | (header[1] << 8);
            const unsigned complement = header[2] | (header[3] << 8);
            if ((length ^ 0xFFFFu) != complement || length > maxSize - out.size()) {
                return std::nullopt;
            }
            std::span<const std::uint8_t> stored;
            if (!in.Bytes(length, stored)) {
                return std::nullopt;
            }
            out.insert(out.end(), stored.begin(), stored.end());
        } else if (type == 1 || type == 2) {
            Huffman lengths;
            Huffman distances;
            const bool tables =
                type == 1 ? FixedTables(lengths, distances) : DynamicTables(in, lengths, distances);
            if (!tables || !InflateBlock(in, out, maxSize, lengths, distances)) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    } while (!last);
    // The Adler-32 of the output follows the deflate data, big-endian and on a byte boundary.
    in.AlignToByte();
    std::span<const std::uint8_t> checksum;
    if (!in.Bytes(4, checksum) || BigEndian32(checksum.data()) != Adler32(out)) {
        return std::nullopt;
    }
    return out;
}

std::optional<RgbaImage> DecodePng(std::span<const std::uint8_t> data) {
    static constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P',  'N',  'G',
                                                               '\r', '\n', 0x1A, '\n'};
    if (data.size() < kSignature.size() ||
        !std::equal(kSignature.begin(), kSignature.end(), data.begin())) {
        return std::nullopt;
    }
    std::size_t position = kSignature.size();
    int width = 0;
    int height = 0;
    int channels = 0;
    bool sawHeader = false;
    bool sawEnd = false;
    std::vector<std::uint8_t> compressed;
    while (!sawEnd) {
        // A chunk is a 4-byte length, a 4-byte type, the body and a 4-byte CRC, so at least 12
        // bytes.
        if (data.size() - position < 12) {
            return std::nullopt;
        }
        const std::uint32_t length = BigEndian32(&data[position]);
        // The length is checked against what remains after those 12 bytes, so the sum cannot
        // overflow.
        if (length > data.size() - position - 12) {
            return std::nullopt;
        }
        const auto typeAndBody = data.subspan(position + 4, 4 + std::size_t{length});
        const std::uint32_t crc = BigEndian32(&data[position + 8 + length]);
        // The CRC covers the type and body, not the length.
        if (Crc32(typeAndBody) != crc) {
            return std::nullopt;
        }
        const std::string_view type(reinterpret_cast<const char*>(typeAndBody.data()), 4);
        const auto body = typeAndBody.subspan(4);
        position += 12 + std::size_t{length};
        // IHDR must be the first chunk.
        if (!sawHeader && type != "IHDR") {
            return std::nullopt;
        }
        if (type == "IHDR") {
            if (sawHeader || length != 13) {
                return std::nullopt;
            }
            sawHeader = true;
            const std::uint32_t w = BigEndian32(&body[0]);
            const std::uint32_t h = BigEndian32(&body[4]);
            const int bitDepth = body[8];
            const int colourType = body[9];
            // Only bit depth 8 with colour type 6 (RGBA) or 2 (RGB) is taken; the compression,
            // filter and interlace methods must all be 0.
            if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide || bitDepth != 8 ||
                (colourType != 6 && colourType != 2) || body[10] != 0 || body[11] != 0 ||
                body[12] != 0) {
                return std::nullopt;
            }
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            channels = colourType == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            compressed.insert(compressed.end(), body.begin(), body.end());
        } else if (type == "IEND") {
            sawEnd = true;
        } else if ((type[0] & 0x20) == 0) {
            return std::nullopt; // a critical chunk this decoder does not know (PLTE, ...)
        }
    }
    // Each row is one filter byte plus width × channels bytes: 32 × 32 RGBA gives 32 × 129 = 4128.
    const std::size_t rawSize = static_cast<std::size_t>(height) * (width * channels + 1);
    auto raw = ZlibInflate(compressed, rawSize);
    // The size must match exactly; a short stream is refused as well as a long one.
    if (!raw || raw->size() != rawSize) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> pixels;
    if (!Unfilter(*raw, width, height, channels, pixels)) {
        return std::nullopt;
    }
    RgbaImage image{width, height, {}};
    if (channels == 4) {
        image.rgba = std::move(pixels);
    } else {
        image.rgba.reserve(static_cast<std::size_t>(width) * height * 4);
        // RGB pixels are widened to RGBA with alpha 255, fully opaque.
        for (std::size_t i = 0; i < pixels.size(); i += 3) {
            image.rgba.insert(image.rgba.end(), {pixels[i], pixels[i + 1], pixels[i + 2], 0xFF});
        }
    }
    return image;
}

} // namespace pulsello
