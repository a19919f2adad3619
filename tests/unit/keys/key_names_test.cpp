/*
 * Checks the key-name table and its lookup. kAllNames is a separate copy of the 41 names in their
 * defined order, each with its virtual-key code, and the table test compares KeyNameTable with it
 * entry by entry. Find runs LookupKeyName with a callback that collects every report, so each test
 * can check both the returned ShiftedKey and how many errors one lookup raised.
 */
#include "keys/key_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pulsello {
namespace {

// Several names share a code, such as BS, BKSP and BACKSPACE, so codes repeat in the table.
struct NamedKey {
    const char* name;
    VirtualKey code;
};

// In the order the language defines them.
const NamedKey kAllNames[] = {
    {"BACKSPACE", 0x08}, {"BKSP", 0x08},    {"BREAK", 0x03},      {"BS", 0x08},
    {"CAPSLOCK", 0x14},  {"CLEAR", 0x0C},   {"DEL", 0x2E},        {"DELETE", 0x2E},
    {"DOWN", 0x28},      {"END", 0x23},     {"ENTER", 0x0D},      {"ESC", 0x1B},
    {"ESCAPE", 0x1B},    {"F1", 0x70},      {"F10", 0x79},        {"F11", 0x7A},
    {"F12", 0x7B},       {"F13", 0x7C},     {"F14", 0x7D},        {"F15", 0x7E},
    {"F16", 0x7F},       {"F2", 0x71},      {"F3", 0x72},         {"F4", 0x73},
    {"F5", 0x74},        {"F6", 0x75},      {"F7", 0x76},         {"F8", 0x77},
    {"F9", 0x78},        {"HELP", 0x2F},    {"HOME", 0x24},       {"INS", 0x2D},
    {"LEFT", 0x25},      {"NUMLOCK", 0x90}, {"PGDN", 0x22},       {"PGUP", 0x21},
    {"PRTSC", 0x2A},     {"RIGHT", 0x27},   {"SCROLLLOCK", 0x91}, {"TAB", 0x09},
    {"UP", 0x26},
};

struct Lookup {
    ShiftedKey key;
    std::vector<std::string> reports;
};

Lookup Find(std::string_view name) {
    Lookup result;
    // The lambda captures result by reference, so reports land in the same object whose key the
    // call then sets.
    result.key = LookupKeyName(name, [&](const char* text) { result.reports.emplace_back(text); });
    return result;
}

// The size is checked with ASSERT rather than EXPECT, so the loop never indexes past either table.
TEST(KeyNameTableTest, HoldsTheFortyOneNamesInOrder) {
    ASSERT_EQ(KeyNameTable.size(), std::size(kAllNames));
    for (std::size_t i = 0; i < KeyNameTable.size(); ++i) {
        // Traces a 1-based position.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(KeyNameTable[i].name, kAllNames[i].name);
        EXPECT_EQ(KeyNameTable[i].code, kAllNames[i].code);
    }
}

TEST(LookupKeyNameTest, FindsEveryNameWithoutModifiersOrReport) {
    for (const NamedKey& entry : kAllNames) {
        SCOPED_TRACE(entry.name);
        const Lookup found = Find(entry.name);
        EXPECT_EQ(found.key, entry.code); // high byte 0: no modifiers
        EXPECT_TRUE(found.reports.empty());
    }
}

// Every miss returns NoKey with exactly one Invalid Key Name report. Names are compared exactly,
// so a lower-case form, a prefix, a longer form, a trailing blank or extra bytes all miss.
TEST(LookupKeyNameTest, ReportsEachMissOnce) {
    const char* const misses[] = {
        "",       // empty
        "AAA",    // before every entry
        "ZZZ",    // after every entry
        "enter",  // no case folding here
        "Enter",  //
        "DELE",   // between "DEL" and "DELETE"
        "F17",    // past the last function key
        "F",      // prefix of the "F" block
        "INSERT", // only "INS"
        "SPACE",  //
        "PRTSCR", //
        "ENTER ", // the count is split off before the lookup
        "BACKSPACE\xE9",
        "\xFF",
    };
    for (const char* name : misses) {
        SCOPED_TRACE(name);
        const Lookup missed = Find(name);
        EXPECT_EQ(missed.key, NoKey);
        EXPECT_EQ(missed.reports, std::vector<std::string>{"Invalid Key Name"});
    }
}

} // namespace
} // namespace pulsello
