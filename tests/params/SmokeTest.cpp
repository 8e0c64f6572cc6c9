/*
 * Checks that appendSuffix pads a one-digit index to two digits.
 */
#include <gtest/gtest.h>
#include "params/ParamDefs.h"
TEST (Smoke, Suffix) { EXPECT_EQ (qvp::appendSuffix ("freq", 3), "freq03"); }
