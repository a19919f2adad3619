#include "keys/key_names.h"

#include "common/texts.h"

#include <algorithm>
#include <functional>

namespace pulsello {

// std::string_view orders by bytes compared as unsigned, a prefix before the longer name: the
// table's order.
static_assert(std::ranges::adjacent_find(KeyNameTable, std::ranges::greater_equal{},
                                         &KeyNameEntry::name) == KeyNameTable.end(),
              "the lookup halves the table, so the names must be strictly ascending");

ShiftedKey LookupKeyName(std::string_view name, const std::function<void(const char*)>& report) {
    const auto entry = std::ranges::lower_bound(KeyNameTable, name, {}, &KeyNameEntry::name);
    if (entry != KeyNameTable.end() && entry->name == name)
        return MakeShiftedKey(entry->code, 0);
    report(texts::kInvalidKeyName);
    return NoKey;
}

} // namespace pulsello
