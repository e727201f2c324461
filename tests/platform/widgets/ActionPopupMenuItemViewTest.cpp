/*
 * Checks how wide an action menu is for a list of languages, and how one entry lays itself out and
 * reacts to a click. The first suite passes language lists straight to the width function. The
 * second sets the default locale, builds an entry view around a QAction and expects the same two
 * widths, 240 and 320, in the view's own size.
 */
#include "platform/widgets/ActionPopupMenuItemView.h"

#include <QAction>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct WidthCase
{
    const char* name;
    QStringList languages;
    int width;
};

class ActionPopupMenuWidthTest : public ::testing::TestWithParam<WidthCase>
{
};

TEST_P(ActionPopupMenuWidthTest, LongTranslationsGetTheWideMenu)
{
    EXPECT_EQ(ActionPopupMenuItemView::preferredActionMenuWidth(GetParam().languages), GetParam().width);
}

// The first language alone decides: German before English gives 320, English before German gives
// 240. Tags may use a hyphen or an underscore, and an empty list gets the narrow width.
INSTANTIATE_TEST_SUITE_P(Languages,
                         ActionPopupMenuWidthTest,
                         ::testing::Values(WidthCase {"German", {"de-DE", "en-US"}, 320},
                                           WidthCase {"French", {"fr"}, 320},
                                           WidthCase {"Polish", {"pl_PL"}, 320},
                                           WidthCase {"GermanSecond", {"en-US", "de-DE"}, 240},
                                           WidthCase {"English", {"en-GB"}, 240},
                                           WidthCase {"None", {}, 240}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EntryCase
{
    const char* name;
    const char* locale;
    bool withImage;
    QSize size;
    QRect title;
};

class ActionPopupMenuItemViewTest : public ::testing::TestWithParam<EntryCase>
{
protected:
    // The default locale is shared by the whole process, so it is set before the test body builds
    // its view and put back afterwards, or a German row would widen menus in later tests.
    ActionPopupMenuItemViewTest() { QLocale::setDefault(QLocale(GetParam().locale)); }
    ~ActionPopupMenuItemViewTest() override { QLocale::setDefault(QLocale::system()); }
};

// The entry is as wide as its menu and 36 high; a 32-point image stands at the left and the title beside it.
TEST_P(ActionPopupMenuItemViewTest, TheTitleStandsBesideTheImageAndAClickTriggersTheEntry)
{
    QAction action("Upload");
    if (GetParam().withImage) {
        QPixmap icon(32, 32);
        icon.fill(Qt::red);
        action.setIcon(QIcon(icon));
    }
    ActionPopupMenuItemView view(&action);
    EXPECT_EQ(view.size(), GetParam().size);
    EXPECT_EQ(view.titleRect(), GetParam().title);

    QSignalSpy triggered(&action, &QAction::triggered);
    // The point (50, 10) lies left of the title, which starts at x = 56, so a click beside the
    // title must count too.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(triggered.size(), 1);
}

// The title keeps x = 56 even without an image, and its width follows the menu: 240 - 56 - 12 =
// 172 and 320 - 56 - 12 = 252.
INSTANTIATE_TEST_SUITE_P(
    Entries,
    ActionPopupMenuItemViewTest,
    ::testing::Values(EntryCase {"WithImage", "en_US", true, QSize(240, 36), QRect(56, 2, 172, 32)},
                      EntryCase {"WithoutImage", "en_US", false, QSize(240, 36), QRect(56, 2, 172, 32)},
                      EntryCase {"WithImageInTheWideMenu", "de_DE", true, QSize(320, 36), QRect(56, 2, 252, 32)},
                      EntryCase {"WithoutImageInTheWideMenu", "de_DE", false, QSize(320, 36), QRect(56, 2, 252, 32)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
