#include "keys/key_names.h"

#include "common/texts.h"

#include <algorithm>

namespace pulsello {

namespace {

// Negative, zero or positive as a sorts before, equal to or after b: unsigned bytes, and a
// prefix before the longer name.
constexpr int CompareNames(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

constexpr bool IsStrictlySorted() {
    for (std::size_t i = 1; i < KeyNameTable.size(); ++i) {
        if (CompareNames(KeyNameTable[i - 1].name, KeyNameTable[i].name) >= 0)
            return false;
    }
    return true;
}

static_assert(IsStrictlySorted(), "the binary search needs the names in ascending order");

} // namespace

ShiftedKey LookupKeyName(std::string_view name, const std::function<void(const char*)>& report) {
    int low = 0;
    int high = static_cast<int>(KeyNameTable.size()) - 1;
    while (low <= high) {
        const int probe = (low + high) / 2;
        const KeyNameEntry& entry = KeyNameTable[static_cast<std::size_t>(probe)];
        const int order = CompareNames(name, entry.name);
        if (order == 0)
            return MakeShiftedKey(entry.code, 0);
        if (order < 0)
            high = probe - 1;
        else
            low = probe + 1;
    }
    report(texts::kInvalidKeyName);
    return NoKey;
}

} // namespace pulsello
