// The define screens under a rain of keys, run as the real program: every
// menu, every entry and the checks see keys in any order, and the program
// only ever ends as the key script runs out.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "support/test_support.h"

namespace {

TEST(DefineSoak, RandomKeysNeverBreakTheProgram) {
    // Weighted towards what the define screens take; no Q, so the runs go on
    // until their keys are used up.
    const std::string singles = "sSxXhHirtulesmMcCaAfFdDtTgG0123456789.--+ 7k";
    const char* named[] = {"<enter>", "<enter>", "<enter>", "<esc>", "<esc>", "<bs>",
                           "<up>",    "<left>",  "<f1>",    "<del>", "<lt>"};
    const std::string dir = fwk_test::fresh_dir("soak");
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        std::string keys;
        for (int i = 0; i < 2500; ++i) {
            const unsigned pick = rng() % 100;
            if (pick < 75)
                keys += singles[rng() % singles.size()];
            else
                keys += named[rng() % (sizeof named / sizeof named[0])];
        }
        const std::string file = dir + "/keys" + std::to_string(seed);
        std::FILE* f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(keys.c_str(), f);
        std::fclose(f);
        const auto r = fwk_test::run_program({"--headless", "-md", "--keys-file", file});
        EXPECT_EQ(r.status, 3) << "seed " << seed << ": " << r.err;
        EXPECT_EQ(r.err, "faltwerk: key script ended\n") << "seed " << seed;
    }
}

}  // namespace
