// A fixture for tests whose graphics run on a backend of their own (a fake
// the test defines, to see what the console layer asks of it): a fresh
// console, the graphics started on that backend, and the headless backend
// the other tests use put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include "platform/graphics/console.h"
#include "platform/graphics/graphics.h"
#include "support/test_support.h"

namespace fwk_test {

template <class TestBackend>
class OwnBackendTest : public ::testing::Test {
   protected:
    void SetUp() override {
        fwk::console_reset();
        set_graphics_backend(&backend_);
        int driver = EGA, mode = EGAHI;
        initgraph(&driver, &mode, "");
    }
    void TearDown() override {
        restorecrtmode();
        start();  // the other tests' backend again
    }

    TestBackend backend_;
};

}  // namespace fwk_test
