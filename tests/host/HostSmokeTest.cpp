/*
 * A test that always passes, showing the host test binary builds and runs.
 */
#include <gtest/gtest.h>
TEST (HostSmoke, Nothing) { SUCCEED(); }
