#include "ui/unique_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace pulsello {
namespace {

std::vector<int> closed;

struct RecordClose {
    void operator()(int handle) const { closed.push_back(handle); }
};

using Handle = UniqueHandle<int, RecordClose>;

TEST(UniqueHandle, ClosesEachHandleExactlyOnce) {
    closed.clear();
    {
        Handle a(1);
        Handle b(std::move(a)); // ownership moves: nothing closed
        EXPECT_FALSE(a);
        EXPECT_EQ(b.Get(), 1);
        Handle c(2);
        c = std::move(b); // the handle c held is closed, 1 moves over
        EXPECT_EQ(closed, std::vector<int>{2});
        c = std::move(c); // self-move keeps it
        EXPECT_EQ(c.Get(), 1);
        c.Reset(3);
        EXPECT_EQ(closed, (std::vector<int>{2, 1}));
        EXPECT_EQ(c.Release(), 3); // given up, never closed
        Handle empty;
        Handle d(4);
    }
    EXPECT_EQ(closed, (std::vector<int>{2, 1, 4}));
}

} // namespace
} // namespace pulsello
