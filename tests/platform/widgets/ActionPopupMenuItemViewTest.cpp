#include "platform/widgets/ActionPopupMenuItemView.h"

#include <QAction>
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

TEST(ActionPopupMenuItemViewTest, TheTitleStandsBesideTheImageAndAClickTriggersTheEntry)
{
    QAction withImage("Upload");
    QPixmap icon(32, 32);
    icon.fill(Qt::red);
    withImage.setIcon(QIcon(icon));
    ActionPopupMenuItemView view(&withImage);
    EXPECT_EQ(view.height(), ActionPopupMenuItemView::kHeightWithImage);
    EXPECT_EQ(view.titleRect(), QRect(32 + 25, 35 - (17 - 9) - 18, view.width() - 32 - 35, 18));

    QAction plain("No icon");
    ActionPopupMenuItemView plainView(&plain);
    EXPECT_EQ(plainView.height(), ActionPopupMenuItemView::kHeightWithoutImage);
    EXPECT_EQ(plainView.titleRect().left(), 13);

    QSignalSpy triggered(&withImage, &QAction::triggered);
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(50, 10));
    EXPECT_EQ(triggered.size(), 1);
}

} // namespace
