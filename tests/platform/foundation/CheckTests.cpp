/*
 * Death tests for VELMORA_CHECK. A false condition aborts with the file, line, condition text and
 * reason. A true condition is evaluated exactly once and execution goes on.
 */
#include "platform/foundation/Check.h"

#include <gtest/gtest.h>

TEST(CheckDeathTest, AFalseConditionAbortsNamingTheConditionAndTheReason) {
    const int cells = 3;
    EXPECT_DEATH(VELMORA_CHECK(cells == 4, "the strip has four cells"),
                 "CheckTests.cpp:[0-9]+: check failed: cells == 4 \\(the strip has four cells\\)");
}

TEST(CheckDeathTest, ATrueConditionIsEvaluatedOnceAndTheProgramGoesOn) {
    int evaluations = 0;
    VELMORA_CHECK(++evaluations == 1, "evaluated once");
    EXPECT_EQ(evaluations, 1);
}
