// The version reader that the version fuzz target runs natively, here as the programs build it:
// against this C library's own atof.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/version_number.h"

namespace {

TEST(VersionNumber, ReadsWhatTheWindowsCLibrarysAtofReads) {
    const char* const texts[] = {
        "3.18", "3.2", "03.180", "  3.5xyz", "\t\r\n\v\f3.5", "+3.5", "-3.5", ".5", "5.", "-.5", "+", "-", ".", "",
        "abc", "3,5", "3.2.1", "1e2", "1E+2", "1e-2", "1d2", "1D-2", "2.5e", "2.5e+", "2.5d-", "1e400", "-1e400",
        "1e-400", "inf", "-infinity", "nan", "NaN(1)", "0x10", "0X1p3", "- 3", "3 .5", "\xa1\xa1" "3", "12345678901234567890.5",
        "0.0000001", "3.1800002",
    };
    for (const char* text : texts) EXPECT_DOUBLE_EQ(common::VersionNumber(text), std::atof(text)) << "\"" << text << "\"";
}

TEST(VersionNumber, IsNoNumberForTheCLibrarysOwnWords) {
    // glibc's atof would read these as infinity, NaN and 16; Windows' does not, nor do we anywhere.
    for (const char* text : {"inf", "infinity", "nan", "0x10"}) EXPECT_EQ(common::VersionNumber(text), 0) << text;
    EXPECT_TRUE(common::IsNewerVersion("1d2", "99.5"));  // the exponent mark of Windows' atof
    EXPECT_FALSE(common::IsNewerVersion("inf", "3.18"));
}

}  // namespace
