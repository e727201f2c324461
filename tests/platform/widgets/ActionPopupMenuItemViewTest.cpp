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

INSTANTIATE_TEST_SUITE_P(Languages,
                         ActionPopupMenuWidthTest,
                         ::testing::Values(WidthCase {"German", {"de-DE", "en-US"}, 300},
                                           WidthCase {"French", {"fr"}, 300},
                                           WidthCase {"Polish", {"pl_PL"}, 300},
                                           WidthCase {"GermanSecond", {"en-US", "de-DE"}, 200},
                                           WidthCase {"English", {"en-GB"}, 200},
                                           WidthCase {"None", {}, 200}),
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
    ActionPopupMenuItemViewTest() { QLocale::setDefault(QLocale(GetParam().locale)); }
    ~ActionPopupMenuItemViewTest() override { QLocale::setDefault(QLocale::system()); }
};

// The entry is as wide as its menu; a 32-point image stands at the left and the title beside it.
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
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(triggered.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Entries,
    ActionPopupMenuItemViewTest,
    ::testing::Values(EntryCase {"WithImage", "en_US", true, QSize(200, 35), QRect(57, 9, 133, 18)},
                      EntryCase {"WithoutImage", "en_US", false, QSize(200, 25), QRect(13, 1, 165, 18)},
                      EntryCase {"WithImageInTheWideMenu", "de_DE", true, QSize(300, 35), QRect(57, 9, 233, 18)},
                      EntryCase {"WithoutImageInTheWideMenu", "de_DE", false, QSize(300, 25), QRect(13, 1, 265, 18)}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
