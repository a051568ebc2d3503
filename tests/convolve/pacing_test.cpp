#include "convolve/pacing.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/graphics/console.h"
#include "support/test_support.h"

namespace {

// Steps are due one pace after another, however long each took to draw: the
// clock after the last wait is where the deadlines put it.
TEST(Pacing, StepsKeepTheirDueTimes) {
    fwk_test::start();
    display_level = QV_NOVICE;
    const uint64_t pace_ms = step_pace_us(QV_NOVICE, 0) / 1000;
    ASSERT_EQ(pace_ms, 18u);

    struct Case {
        int draw_ms;        // time each step takes to draw
        uint64_t after_10;  // clock after ten steps, from the slide's start
    };
    const Case cases[] = {
        {0, 10 * pace_ms},
        {7, 10 * pace_ms},  // drawing time is taken out of the wait
        {17, 10 * pace_ms},
        {25, 10 * 25},  // slower than the pace: never waits at all
    };
    for (const Case& c : cases) {
        run_state r;
        pace_start(r);
        const uint64_t start = fwk::clock_ms();
        for (int i = 0; i < 10; ++i) {
            fwk_test::backend().sleep_ms(c.draw_ms);
            pace_step(r);
        }
        EXPECT_EQ(fwk::clock_ms() - start, c.after_10) << "drawing " << c.draw_ms << " ms";
        EXPECT_EQ(r.paced_steps, 10);
        EXPECT_EQ(r.intended_us, 10 * pace_ms * 1000);
    }

    // Held up (a pause, a menu): the next step waits a whole pace again
    // instead of hurrying after the lost time.
    run_state r;
    pace_start(r);
    pace_step(r);
    fwk_test::backend().sleep_ms(400);
    const uint64_t resumed = fwk::clock_ms();
    pace_step(r);
    EXPECT_EQ(fwk::clock_ms() - resumed, pace_ms);

    // Fractions of a millisecond add up over the steps (Advanced: 4.5 ms).
    display_level = QV_ADVANCED;
    pace_start(r);
    const uint64_t start = fwk::clock_ms();
    for (int i = 0; i < 10; ++i) pace_step(r);
    EXPECT_EQ(fwk::clock_ms() - start, 45u);
}

TEST(Pacing, ReportTellsTheSlidesTime) {
    const fwk_test::RunResult res = fwk_test::run_program(
        {"--headless", "--report-pace", "--keys", "  <idle> <idle>  qq", "-dn", "-me",
         std::string(FWK_EXAMPLES_DIR) + "/rectangular_pulse.fwk"});
    EXPECT_EQ(res.status, 0);
    EXPECT_NE(res.err.find("Faltwerk: slide of 650 steps: meant 11700 ms, took 11700 ms (+0.0%)\n"),
              std::string::npos)
        << res.err;
}

}  // namespace
