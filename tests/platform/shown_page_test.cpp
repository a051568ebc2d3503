/*
 * Checks that ShownPage keeps the last page given to update and reports the first and last rows
 * that differ from it, answering false when none do; after forget the next page counts as wholly
 * new.
 */
#include "platform/backends/shown_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/graphics/graphics.h"

namespace {

TEST(ShownPage, TakesOnlyTheRowsThatChanged) {
    fwk::ShownPage shown;
    std::vector<uint8_t> page(kScreenWidth * kScreenHeight, 0);
    int top = -1, bottom = -1;
    ASSERT_TRUE(shown.update(page.data(), &top, &bottom));  // the first page is all new
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, kScreenHeight - 1);
    EXPECT_FALSE(shown.update(page.data(), &top, &bottom));

    // Two changed pixels on rows 5 and 9 give one span, rows 5 to 9, the unchanged rows between
    // included.
    page[5 * kScreenWidth + 639] = 3;
    page[9 * kScreenWidth] = 4;
    ASSERT_TRUE(shown.update(page.data(), &top, &bottom));
    EXPECT_EQ(top, 5);
    EXPECT_EQ(bottom, 9);
    EXPECT_EQ(shown.data()[9 * kScreenWidth], 4);
    EXPECT_FALSE(shown.update(page.data(), &top, &bottom));

    shown.forget();
    ASSERT_TRUE(shown.update(page.data(), &top, &bottom));
    EXPECT_EQ(top, 0);
    EXPECT_EQ(bottom, kScreenHeight - 1);
}

}  // namespace
