#include "common/unique_handle.h"

#include <gtest/gtest.h>

#include <vector>

namespace pulsello {
namespace {

std::vector<int> closed;

struct RecordClose {
    void operator()(int handle) const { closed.push_back(handle); }
};

using Handle = UniqueHandle<int, RecordClose>;

// A kind whose creator reports failure as -1, so that 0 is a handle like any other.
struct MinusOneIsEmpty {
    static constexpr int Invalid() noexcept { return -1; }
};
using FileLikeHandle = UniqueHandle<int, RecordClose, MinusOneIsEmpty>;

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

TEST(UniqueHandle, AnEmptyValueOfItsOwnIsNeverClosedAndZeroIs) {
    closed.clear();
    {
        FileLikeHandle failed(-1);
        EXPECT_FALSE(failed);
        FileLikeHandle none;
        EXPECT_EQ(none.Get(), -1);
        FileLikeHandle zero(0);
        EXPECT_TRUE(zero);
        FileLikeHandle moved(std::move(zero));
        EXPECT_EQ(zero.Get(), -1); // a moved-from owner holds the empty value, not 0
        EXPECT_EQ(moved.Release(), 0);
        EXPECT_EQ(moved.Get(), -1);
        FileLikeHandle five(5);
        five.Reset(); // back to empty, not to 0
        EXPECT_FALSE(five);
        FileLikeHandle kept(0);
    }
    EXPECT_EQ(closed, (std::vector<int>{5, 0}));
}

} // namespace
} // namespace pulsello
