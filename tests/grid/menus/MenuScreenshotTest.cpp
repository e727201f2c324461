#include "support/HelperProcess.h"
#include "support/ScreenCapture.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QImage>
#include <QRect>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QSize kScreen(1280, 800);

// The grid's menus and status line on a composited display of their own, driven by the menu_screens
// helper as the user would see them.
class MenuScreenshotTest : public ::testing::Test
{
protected:
    MenuScreenshotTest()
    {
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

    // The helper's answer to one request.
    QString ask(const QByteArray& request)
    {
        m_helper->writeLine(request);
        ++m_answers;
        return m_helper->waitForLines(m_answers + 1).value(m_answers);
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

TEST_F(MenuScreenshotTest, TheStatusLineUnrollsOverTheToolbar)
{
    ASSERT_TRUE(m_display.isRunning());
    ASSERT_TRUE(m_grid.isValid());
    const QImage before = ScreenCapture::grab(m_display.name(), m_grid);

    ASSERT_EQ(ask("status Choose action for 3 items"), "done");
    QTest::qWait(800);

    const QImage after = ScreenCapture::grab(m_display.name(), m_grid);
    ScreenCapture::keep(grabAroundGrid(), "grid-status-line");
    // The line stands in the toolbar band at the top of the grid.
    EXPECT_GT(changedPixels(before, after, QRect(60, 0, m_grid.width() - 140, 60)), 200);
}

TEST_F(MenuScreenshotTest, HoldingAltInTheOpenGearMenuShowsTheActionConsole)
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
    ScreenCapture::keep(grabAroundGrid(), "gear-menu-alt");

    m_display.run("xdotool", {"keyup", "alt"});
    EXPECT_TRUE(waitFor([&] { return !ask("rows").contains("Action Console"); }, 5000));
    ASSERT_EQ(ask("close"), "done");
}

TEST_F(MenuScreenshotTest, TheRecentlySharedMenuOpensUnderItsButton)
{
    ASSERT_TRUE(m_display.isRunning());
    ASSERT_TRUE(m_grid.isValid());
    ASSERT_EQ(ask("shared"), "done");
    QTest::qWait(400);
    ScreenCapture::keep(grabAroundGrid(), "recently-shared-menu");
    ASSERT_EQ(ask("close"), "done");
}

} // namespace
