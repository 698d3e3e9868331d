#pragma once

// Every skip says why, behind one of two fixed prefixes that tools/check-skips.py reads from the
// test output: a skip for a missing tool or data file fails CI (tools/setup.sh installs all the
// suite uses), a skip for a feature this processor lacks does not. A skip with neither prefix
// counts as missing. Tests that are not GoogleTest print the same prefix at the start of a line.
#include <gtest/gtest.h>

namespace tonaro::test {

inline constexpr char kSkipMissing[] = "missing tool or data: ";
inline constexpr char kSkipProcessor[] = "processor lacks: ";

}  // namespace tonaro::test

// Skip the running test because `what` (a program, a package or a file) is not installed.
#define TONARO_SKIP_MISSING(what) GTEST_SKIP() << ::tonaro::test::kSkipMissing << (what)
// Skip the running test because the processor lacks `feature` (an instruction set).
#define TONARO_SKIP_PROCESSOR(feature) GTEST_SKIP() << ::tonaro::test::kSkipProcessor << (feature)
