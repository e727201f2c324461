/*
 * Checks which catalogue tab follows from the scroll positions. Each case gives marker positions
 * measured from the top of the viewport, the selected tab and whether anything is available, and
 * names the tab to switch to, or none. An Available header above the top, or the end of the list
 * in view while something is available, leads to Available; a header at or below the top with the
 * end out of view leads to Installed. Nothing is returned when that tab is already selected or a
 * marker is missing.
 */
#include "library/catalogue/CatalogueTabTracking.h"

#include <gtest/gtest.h>

namespace {

struct TrackingCase
{
    const char* name;
    QHash<QString, int> positions;
    const char* selected;
    bool hasAvailable;
    const char* chosen; // nullptr: the tab stays
};

void PrintTo(const TrackingCase& c, std::ostream* os)
{
    *os << c.name;
}

class TabForScrollPositions : public testing::TestWithParam<TrackingCase>
{
};

// A Bottom of exactly 500 counts as in view, so that case gives Available although its header is
// still at 200; a Bottom of 800 does not.
constexpr int kViewportHeight = 500;

TEST_P(TabForScrollPositions, FollowsTheAvailableHeaderAndTheEndOfTheList)
{
    const std::optional<QString> tab = CatalogueTabTracking::tabForScrollPositions(
        GetParam().positions, kViewportHeight, GetParam().selected, GetParam().hasAvailable);
    if (GetParam().chosen) {
        ASSERT_TRUE(tab.has_value());
        EXPECT_EQ(tab->toStdString(), GetParam().chosen);
    } else {
        // The text after << is evaluated only when the check fails, which is when tab holds a
        // value to print.
        EXPECT_FALSE(tab.has_value()) << tab->toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Positions,
    TabForScrollPositions,
    testing::Values(
        TrackingCase {"header passed above the top",
                      {{"Installed", -900}, {"Available", -1}, {"Bottom", 800}},
                      "Installed",
                      true,
                      "Available"},
        TrackingCase {"header exactly at the top",
                      {{"Installed", -900}, {"Available", 0}, {"Bottom", 800}},
                      "Available",
                      true,
                      "Installed"},
        TrackingCase {"header below the top, already Installed",
                      {{"Installed", 0}, {"Available", 300}, {"Bottom", 900}},
                      "Installed",
                      true,
                      nullptr},
        TrackingCase {"end of the list in view",
                      {{"Installed", -100}, {"Available", 200}, {"Bottom", 500}},
                      "Installed",
                      true,
                      "Available"},
        TrackingCase {"end in view, already Available",
                      {{"Installed", -100}, {"Available", 200}, {"Bottom", 400}},
                      "Available",
                      true,
                      nullptr},
        TrackingCase {"end in view, nothing available",
                      {{"Installed", 0}, {"Available", 200}, {"Bottom", 400}},
                      "Installed",
                      false,
                      nullptr},
        TrackingCase {"no Available section", {{"Installed", -300}, {"Bottom", 900}}, "Installed", true, nullptr},
        TrackingCase {"no end marker", {{"Installed", -300}, {"Available", -10}}, "Installed", true, nullptr},
        TrackingCase {"nothing reported", {}, "Installed", true, nullptr}));

} // namespace
