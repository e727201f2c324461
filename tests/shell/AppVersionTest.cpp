/*
 * Checks how the start of a version string is read as a number, for odd texts as well as for the
 * build's own version. The launch stores such a number as "CurrentAppVersion".
 */
#include "shell/startup/AppVersion.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase
{
    const char* text;
    double number;
};

class AppVersionTest : public ::testing::TestWithParam<VersionCase>
{
};

TEST_P(AppVersionTest, ReadsTheNumberTheVersionStartsWith)
{
    EXPECT_DOUBLE_EQ(AppVersion::leadingNumber(QString::fromUtf8(GetParam().text)), GetParam().number);
}

// Reading stops at the first character that cannot continue a plain decimal: "4.8.1" gives 4.8,
// and "+2e3" gives 2 because exponents are not taken. "3.10" equals 3.1, so a minor number of two
// digits does not sort after 3.9. Text without digits gives 0.
INSTANTIATE_TEST_SUITE_P(Versions,
                         AppVersionTest,
                         ::testing::Values(VersionCase {"4.0.0", 4.0},
                                           VersionCase {"4.8.1", 4.8},
                                           VersionCase {"12", 12.0},
                                           VersionCase {"3.10", 3.1},
                                           VersionCase {" 5.2beta", 5.2},
                                           VersionCase {"4.", 4.0},
                                           VersionCase {".5", 0.5},
                                           VersionCase {"\t-1.5rc", -1.5},
                                           VersionCase {"+2e3", 2.0},
                                           VersionCase {"+.", 0.0},
                                           VersionCase {"beta", 0.0},
                                           VersionCase {"", 0.0}));

TEST(AppVersion, TheBuildsVersionReadsAsItsMajorAndMinorNumber)
{
    EXPECT_DOUBLE_EQ(AppVersion::leadingNumber(AppVersion::shortVersionString()), 4.0);
}

} // namespace
