/*
 * Table-driven check of ErrorBoxText: a message gains one full stop unless it already ends with
 * one, so a question mark still gets one and an empty message becomes a lone full stop.
 */
#include "ui/error_box_text.h"

#include <gtest/gtest.h>

namespace pulsello {
namespace {

TEST(ErrorBoxText, EndsWithExactlyOneFullStop) {
    const struct {
        const char* message;
        const char* shown;
    } cases[] = {
        {"Unable to write to C:\\Pulsello\\Pulsello.ini",
         "Unable to write to C:\\Pulsello\\Pulsello.ini."},
        {"Done.", "Done."},
        {"Why?", "Why?."},
        {"", "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorBoxText(c.message), c.shown);
    }
}

} // namespace
} // namespace pulsello
