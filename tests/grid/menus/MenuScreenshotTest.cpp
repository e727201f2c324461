#include "grid/controller/GridAppearance.h"
#include "platform/os/UserDefaults.h"
#include "support/HelperProcess.h"
#include "support/ScreenCapture.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QImage>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QSize kScreen(1280, 800);

// The grid's menus and status line on a composited display of their own, driven by the menu_screens
// helper as the user would see them, in the light (false) and the dark (true) appearance. The helper
// reads the settings the test writes.
class MenuScreenshotTest : public ::testing::TestWithParam<bool>
{
protected:
    MenuScreenshotTest()
    {
        UserDefaults::standardUserDefaults().setValue(GridAppearance::kAlwaysUseDarkModeKey, GetParam());
        if (!m_display.isRunning())
            return;
        m_display.movePointer(QPoint(640, 10));
        QProcessEnvironment variables;
        variables.insert("DISPLAY", m_display.name());
        variables.insert("QT_QPA_PLATFORM", "xcb");
        m_helper = std::make_unique<HelperProcess>("menu_screens", variables);
        const QStringList ready = m_helper->waitForLines(1);
        const QStringList fields = ready.value(0).split(' ');
        if (fields.size() == 5 && fields.at(0) == "ready")
            m_grid = QRect(fields.at(1).toInt(), fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4).toInt());
    }

    ~MenuScreenshotTest() override
    {
        m_helper.reset();
        UserDefaults::standardUserDefaults().setValue(GridAppearance::kAlwaysUseDarkModeKey, false);
    }

    QString screenshotName(const QString& name) const { return name + (GetParam() ? "-dark" : "-light"); }
    // The helper's answer to one request.
    QString ask(const QByteArray& request)
    {
        m_helper->writeLine(request);
        ++m_answers;
        return m_helper->waitForLines(m_answers + 1).value(m_answers);
    }
    // The helper's windows the X server shows besides the grid: its menus, which have no title.
    QList<QRect> shownMenus() const
    {
        QList<QRect> menus = windowGeometriesOfClass(m_display, "^menu_screens$");
        menus.removeAll(m_grid);
        return menus;
    }
    // The grid with room around it for the menus that open over its edges.
    QImage grabAroundGrid() { return ScreenCapture::grab(m_display.name(), m_grid.adjusted(-20, -20, 260, 260)); }

    TestDisplay m_display {kScreen};
    std::unique_ptr<HelperProcess> m_helper;
    QRect m_grid;
    qsizetype m_answers = 0;
};

int changedPixels(const QImage& before, const QImage& after, const QRect& area)
{
    int changed = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            changed += before.pixel(x, y) != after.pixel(x, y);
    }
    return changed;
}

TEST_P(MenuScreenshotTest, TheStatusLineUnrollsOverTheToolbar)
{
    ASSERT_TRUE(m_display.isRunning());
    ASSERT_TRUE(m_grid.isValid());
    const QImage before = ScreenCapture::grab(m_display.name(), m_grid);

    ASSERT_EQ(ask("status Choose action for 3 items"), "done");
    QTest::qWait(800);

    const QImage after = ScreenCapture::grab(m_display.name(), m_grid);
    ScreenCapture::keep(grabAroundGrid(), screenshotName("grid-status-line"));
    // The line stands in the toolbar band at the top of the grid.
    EXPECT_GT(changedPixels(before, after, QRect(60, 0, m_grid.width() - 140, 60)), 200);
}

TEST_P(MenuScreenshotTest, HoldingAltInTheOpenGearMenuShowsTheActionConsole)
{
    ASSERT_TRUE(m_display.isRunning());
    ASSERT_TRUE(m_grid.isValid());
    ASSERT_EQ(ask("gear"), "done");
    QTest::qWait(300);
    EXPECT_EQ(ask("rows"),
              "rows About Quillbin|Settings...|-|Documentation|Contact Support|Show Introduction|-|Quit Quillbin");

    m_display.run("xdotool", {"keydown", "alt"});
    QString rows;
    EXPECT_TRUE(waitFor([&] { return (rows = ask("rows")).contains("Action Console"); }, 5000));
    EXPECT_EQ(rows,
              "rows About Quillbin|Settings...|Action Console|-|Documentation|Contact Support|Show Introduction|-|Quit "
              "Quillbin");
    QTest::qWait(200);
    ScreenCapture::keep(grabAroundGrid(), screenshotName("gear-menu-alt"));

    m_display.run("xdotool", {"keyup", "alt"});
    EXPECT_TRUE(waitFor([&] { return !ask("rows").contains("Action Console"); }, 5000));
    ASSERT_EQ(ask("close"), "done");
}

// "X Y W H" after the word the helper answers with.
QRect frameIn(const QString& answer)
{
    const QStringList fields = answer.split(' ');
    if (fields.size() != 5)
        return {};
    return QRect(fields.at(1).toInt(), fields.at(2).toInt(), fields.at(3).toInt(), fields.at(4).toInt());
}

TEST_P(MenuScreenshotTest, TheRecentlySharedMenuOpensUnderItsButton)
{
    ASSERT_TRUE(m_display.isRunning());
    ASSERT_TRUE(m_grid.isValid());
    ASSERT_EQ(shownMenus(), QList<QRect>()) << "a menu is open before the click";
    ASSERT_EQ(ask("shared"), "done");
    const QRect button = frameIn(ask("button"));
    ASSERT_TRUE(button.isValid());

    // The menu's window, as the X server maps it: its top-left corner a point left of the button's
    // bottom-left corner and five under it.
    QList<QRect> menus;
    EXPECT_TRUE(waitFor([&] { return !(menus = shownMenus()).isEmpty(); }, 5000));
    ASSERT_EQ(menus.size(), 1);
    const QRect menu = menus.first();
    EXPECT_EQ(menu.topLeft(), button.bottomLeft() + QPoint(-1, 5));
    // Drawn, not left black.
    EXPECT_TRUE(waitFor(
        [&] {
            const QImage shown = ScreenCapture::grab(m_display.name(), menu);
            return !shown.isNull() && shown.pixelColor(shown.width() / 2, shown.height() - 4) != Qt::black;
        },
        5000));
    ScreenCapture::keep(grabAroundGrid(), screenshotName("recently-shared-menu"));
    ASSERT_EQ(ask("close"), "done");
}

INSTANTIATE_TEST_SUITE_P(Appearances, MenuScreenshotTest, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "Dark" : "Light");
});

} // namespace
