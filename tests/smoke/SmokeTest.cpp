/*
 * Checks that the test program starts and has a module handle.
 */
#include "../../framework/Platform.h"
#include <gtest/gtest.h>
TEST(Smoke, RunsUnderWine) {
    EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
}
