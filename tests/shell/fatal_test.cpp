/*
 * Death tests for the fatal-error paths: qv1_alloc's zero-filled blocks and its refusals,
 * Control-Break read by getch, and qv1_crash. Each fatal path runs through fwk_test::run_as_main
 * inside EXPECT_EXIT. It first points standard output at standard error so that the matcher sees
 * the message, and it must exit with code 1.
 */
#include "shell/fatal.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace {

// The fatal messages go to standard output; death tests read standard error.
void to_stderr() {
    // After dup2, descriptor 1 refers to the same open file as descriptor 2.
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

TEST(Fatal, AllocGivesZeroFilledBlocks) {
    // A length of 0 must still give a non-null block.
    for (int32_t length : {0, 1, 255, 20840}) {
        auto* block = static_cast<unsigned char*>(qv1_alloc(length));
        ASSERT_NE(block, nullptr);
        for (int32_t i = 0; i < length; ++i) ASSERT_EQ(block[i], 0) << length;
    }
}

TEST(Fatal, NegativeRequestIsFatal) {
    // The comma operator runs the redirect and the allocation in one expression statement.
    EXPECT_EXIT(fwk_test::run_as_main([] { to_stderr(), qv1_alloc(-1); }),
                testing::ExitedWithCode(1),
                "\n\nFatal Error in program: Faltwerk\nRequested a negative amount of memory");
}

#if !defined(__SANITIZE_ADDRESS__)
void alloc_with_little_memory() {
    to_stderr();
    // A 256 MiB address-space limit, so the 1 GiB request below cannot be met.
    const rlimit small{256L << 20, 256L << 20};
    setrlimit(RLIMIT_AS, &small);
    qv1_alloc(1 << 30);
}

TEST(Fatal, ExhaustedMemoryIsFatal) {
    EXPECT_EXIT(fwk_test::run_as_main(alloc_with_little_memory), testing::ExitedWithCode(1),
                "Fatal Error in program: Faltwerk\nOut of Memory");
}
#endif

TEST(Fatal, ControlBreakEndsTheProgram) {
    fwk_test::start({}, "<break>");
    EXPECT_EXIT(fwk_test::run_as_main([] { to_stderr(), getch(); }), testing::ExitedWithCode(1),
                "Fatal Error in program: Faltwerk\nUser pressed Control-Break");
}

// Runs from atexit after qv1_crash. It prints whether graphics are still started, the total number
// of sounds and the number at 3000 Hz for 75 ms, between bars that the regex can match.
void report_at_exit() {
    const fwk::HeadlessBackend& b = fwk_test::backend();
    std::fprintf(stderr, "|graphics %d, sounds %llu: %llu of 3000 Hz for 75 ms|",
                 graphics_started() ? 1 : 0, static_cast<unsigned long long>(b.sounds()),
                 static_cast<unsigned long long>(b.sounds(3000, 75)));
}

void crash_and_report() {
    to_stderr();
    std::atexit(report_at_exit);
    qv1_crash(nullptr);
}

// With ^ and $, standard error must hold exactly the crash header followed by the report: graphics
// already ended and a single beep of 3000 Hz for 75 ms.
TEST(Fatal, CrashEndsGraphicsBeepsAndSaysSo) {
    fwk_test::start();
    EXPECT_EXIT(fwk_test::run_as_main(crash_and_report), testing::ExitedWithCode(1),
                "^\n\nFatal Error in program: Faltwerk\n\\|graphics 0, sounds 1: 1 of 3000 Hz for "
                "75 ms\\|$");
}

}  // namespace
