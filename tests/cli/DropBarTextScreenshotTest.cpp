#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "platform/os/UserDefaults.h"
#include "support/PrivateSessionBus.h"
#include "support/ScreenCapture.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"

#include <gtest/gtest.h>

namespace {

// Wider than any run of white a label's letters make.
constexpr int kCardRun = 24;

struct AppearanceCase
{
    const char* name;
    bool dark;
};

// The runs of pure white at least kCardRun long, counted row by row: the cards' faces.
int cardWhiteRuns(const QImage& shown)
{
    int runs = 0;
    for (int y = 0; y < shown.height(); ++y) {
        int run = 0;
        for (int x = 0; x <= shown.width(); ++x) {
            if (x < shown.width() && shown.pixel(x, y) == qRgb(255, 255, 255)) {
                ++run;
                continue;
            }
            runs += run >= kCardRun ? 1 : 0;
            run = 0;
        }
    }
    return runs;
}

// The real application's grid with text stacks of one, two and six texts (the last one named), in the
// light and the dark appearance: each stack shows its last texts as a pile of white cards.
class DropBarTextScreenshotTest : public ::testing::TestWithParam<AppearanceCase>
{
protected:
    QImage stableGrid()
    {
        return ScreenCapture::grabWhenStill(m_display.name(), [this] { return gridWindowGeometry(m_display); });
    }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    PrivateSessionBus m_bus;
    ApplicationUnderTest m_application {m_bus.address()};
};

TEST_P(DropBarTextScreenshotTest, TextStacksShowTheirTextsOnCards)
{
    ASSERT_TRUE(m_display.isRunning());
    ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{"Copy to Backup", "Copy Files"}, {"Move to Archive", "Move Files"}}));
    const QStringList six {"Buy milk",
                           "Call the garage about the brakes",
                           "https://example.org/a/rather/long/address/that/goes/on",
                           "Dear Anna,\nthank you for the lovely evening.",
                           "   ",
                           "The newest text is long enough to run past the end of its card, so that its last "
                           "visible line ends in an ellipsis instead of being cut off in the middle of a word."};
    // Texts come in untitled, so a text stack shows no name until the user gives it one.
    QVariantMap named = PreparedHome::textStack("", six);
    named.insert("name", "Snippets");
    ASSERT_TRUE(PreparedHome::writeDropBars({PreparedHome::textStack("", {"Meeting at 10:30 in room 4"}),
                                             PreparedHome::textStack("", {"older text", "newer text"}), named}));
    m_application.useX11Display(m_display.name());
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("GridAlwaysUseDarkMode", GetParam().dark));
    ASSERT_TRUE(m_display.movePointer(GridPointer::kOpeningPointer));
    ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();

    ASSERT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
    const QImage shown = stableGrid();
    ScreenCapture::keep(shown, QStringLiteral("dropbar-text-%1").arg(QString::fromLatin1(GetParam().name).toLower()));
    ASSERT_FALSE(shown.isNull());
    // Three stacks' front cards, each tens of points high, whatever the appearance.
    EXPECT_GT(cardWhiteRuns(shown), 3 * 20);
    EXPECT_FALSE(m_application.log().contains("not set in DropBarTextLayer")) << m_application.log().toStdString();
    EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Appearances,
                         DropBarTextScreenshotTest,
                         ::testing::Values(AppearanceCase {"Light", false}, AppearanceCase {"Dark", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
