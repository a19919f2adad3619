#include "app/in_out_error.h"
#include "app/unhandled_error.h"
#include "common/error.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace pulsello {
namespace {

// An InOutError built with an address (0xA1B2 here) shows that address, not the fallback 0x1234.
// Codes 2 to 5 have their own message, and any other code gets "I/O error" followed by the number.
TEST(UnhandledErrorTest, InOutErrorBoxTextForEachSystemCode) {
    struct Row {
        std::uint32_t code;
        const char* text;
    };
    const Row rows[] = {
        {2, "Exception EInOutError in module Pulsello.exe at 0000A1B2.\r\nFile not found.\r\n"},
        {3, "Exception EInOutError in module Pulsello.exe at 0000A1B2.\r\nInvalid filename.\r\n"},
        {4,
         "Exception EInOutError in module Pulsello.exe at 0000A1B2.\r\nToo many open files.\r\n"},
        {5, "Exception EInOutError in module Pulsello.exe at 0000A1B2.\r\nFile access denied.\r\n"},
        {206, "Exception EInOutError in module Pulsello.exe at 0000A1B2.\r\nI/O error 206.\r\n"},
        {1, "Exception EInOutError in module Pulsello.exe at 0000A1B2.\r\nI/O error 1.\r\n"},
        {6, "Exception EInOutError in module Pulsello.exe at 0000A1B2.\r\nI/O error 6.\r\n"},
        // The run-time library keeps the code as a signed number.
        {0xFFFFFFFF,
         "Exception EInOutError in module Pulsello.exe at 0000A1B2.\r\nI/O error -1.\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        const InOutError error(row.code, 0xA1B2);
        EXPECT_EQ(UnhandledErrorText(error, "C:\\Programmi\\Ombrivela\\Pulsello.exe", 0x1234),
                  row.text);
    }
}

// A message is left alone only when its last character is already a full stop. "Why?" and "Ends. "
// end in other characters, so a full stop is appended, and an empty message becomes a lone ".".
TEST(UnhandledErrorTest, FullStopOnlyWhenTheTextHasNone) {
    struct Row {
        const char* message;
        const char* text;
    };
    const Row rows[] = {
        {"Disk full", "Exception E in module m.exe at 00000000.\r\nDisk full.\r\n"},
        {"Disk full.", "Exception E in module m.exe at 00000000.\r\nDisk full.\r\n"},
        {"Why?", "Exception E in module m.exe at 00000000.\r\nWhy?.\r\n"},
        {"Dots...", "Exception E in module m.exe at 00000000.\r\nDots...\r\n"},
        {"Ends. ", "Exception E in module m.exe at 00000000.\r\nEnds. .\r\n"},
        {"", "Exception E in module m.exe at 00000000.\r\n.\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(FormatUnhandledErrorText("E", "m.exe", 0, row.message), row.text);
    }
}

// The address is zero-padded to eight digits with upper-case letters, so 0x1A2B gives 00001A2B and
// 0xFFFFFFFF fills all eight.
TEST(UnhandledErrorTest, AddressIsEightUpperCaseHexDigits) {
    struct Row {
        std::uint32_t address;
        const char* digits;
    };
    const Row rows[] = {
        {0, "00000000"}, {0x1A2B, "00001A2B"}, {0xDEADBEEF, "DEADBEEF"}, {0xFFFFFFFF, "FFFFFFFF"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.digits);
        EXPECT_EQ(FormatUnhandledErrorText("EInOutError", "Pulsello.exe", row.address, "x."),
                  std::string("Exception EInOutError in module Pulsello.exe at ") + row.digits +
                      ".\r\nx.\r\n");
    }
}

// The module is whatever follows the last backslash, with "%s" passed through as plain characters.
// A path with no backslash is used whole.
TEST(UnhandledErrorTest, ModuleIsTheFileNameWithoutItsFolder) {
    const InOutError error(2, 0x10);
    EXPECT_EQ(UnhandledErrorText(error, "Z:\\a b\\c.d\\P%s.exe", 0),
              "Exception EInOutError in module P%s.exe at 00000010.\r\nFile not found.\r\n");
    EXPECT_EQ(UnhandledErrorText(error, "Pulsello.exe", 0),
              "Exception EInOutError in module Pulsello.exe at 00000010.\r\nFile not found.\r\n");
}

// Errors with no address of their own fall back to the address passed in: another error class, a
// std::runtime_error shown under the class name Exception, and an InOutError built with a code
// alone.
TEST(UnhandledErrorTest, OtherErrorsUseTheirClassAndTheFallbackAddress) {
    EXPECT_EQ(UnhandledErrorText(ConvertError("'x' is not a valid integer value"),
                                 "C:\\P\\Pulsello.exe", 0xBEEF),
              "Exception EConvertError in module Pulsello.exe at 0000BEEF.\r\n"
              "'x' is not a valid integer value.\r\n");
    EXPECT_EQ(UnhandledErrorText(std::runtime_error("boom"), "C:\\P\\Pulsello.exe", 0x20),
              "Exception Exception in module Pulsello.exe at 00000020.\r\nboom.\r\n");
    // An I/O error raised without a known place falls back like any other.
    EXPECT_EQ(UnhandledErrorText(InOutError(5), "C:\\P\\Pulsello.exe", 0x30),
              "Exception EInOutError in module Pulsello.exe at 00000030.\r\n"
              "File access denied.\r\n");
}

} // namespace
} // namespace pulsello
