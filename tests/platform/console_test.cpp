#include "platform/graphics/console.h"

#include <gtest/gtest.h>

#include "platform/graphics/graphics.h"
#include "screen/panels.h"
#include "support/test_support.h"

namespace {

TEST(Console, ExtendedKeysArriveAsZeroAndScanCode) {
    fwk_test::start({}, "<up>a<f10>");
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(getch(), 72);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 0);
    EXPECT_EQ(kbhit(), 1);  // the scan code is still waiting
    EXPECT_EQ(getch(), 68);
    EXPECT_EQ(kbhit(), 0);
}

TEST(Console, UngetchComesFirst) {
    fwk_test::start({}, "b");
    ungetch('a');
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 'a');
    EXPECT_EQ(getch(), 'b');
}

TEST(Console, IdleHoldsKeysUntilTheNextKeyRead) {
    fwk_test::start({}, "<idle>x");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(getch(), 'x');
}

TEST(Console, PollHoldsKeysForThatManyKbhitCalls) {
    fwk_test::start({}, "<poll 3>x");
    EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(kbhit(), 0);
    EXPECT_EQ(kbhit(), 1);
    EXPECT_EQ(getch(), 'x');
}

TEST(Console, DelayMovesTheVirtualClockOnly) {
    fwk_test::start();
    const uint64_t before = fwk_test::backend().now_ms();
    delay(125);
    EXPECT_EQ(fwk_test::backend().now_ms() - before, 125u);
}

TEST(Console, QvGetkeySwallowsTheScanCode) {
    fwk_test::start({}, "<left>x<pgdn>");
    EXPECT_EQ(qv_getkey(), 0);
    EXPECT_EQ(qv_getkey(), 'x');
    EXPECT_EQ(qv_getkey(), 0);
    EXPECT_TRUE(fwk::console_script_empty());
}

TEST(Console, QvGetkeyWidensWithSign) {
    fwk_test::start({}, "\xe9");
    EXPECT_EQ(qv_getkey(), static_cast<signed char>(0xe9));
}

// A loop that only polls (a paused slide) while the script holds its keys
// back until a key read would otherwise wait forever.
void poll_forever() {
    for (;;) {
        if (kbhit()) getch();
        delay(10);
    }
}

TEST(Console, PollingInVainEndsTheRunToo) {
    // The keys behind <idle> are never released by a loop that only polls;
    // the message says so.
    fwk_test::start({}, "<idle>xy");
    EXPECT_EXIT(poll_forever(), testing::ExitedWithCode(3),
                "faltwerk: key script cannot go on: 2 keys held back by <idle> while the "
                "program only polls");
    fwk_test::start();
    EXPECT_EXIT(poll_forever(), testing::ExitedWithCode(3), "faltwerk: key script ended");
}

TEST(Console, ScriptEndInAKeyReadEndsTheRun) {
    fwk_test::start();
    EXPECT_EXIT(getch(), testing::ExitedWithCode(3), "faltwerk: key script ended");
}

}  // namespace
