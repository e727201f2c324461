#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "platform/os/UserDefaults.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase
{
    const char* name;
    const char* scaleFactor;
};

// The real application with no tray item on a display of its own, at the scale a user gives it with
// QT_SCALE_FACTOR (2 makes the 1600 x 1000 screen 800 x 500 points): its windows open wholly on the
// screen wherever the pointer is, however large the grid and the settings are.
class WindowsOnScreenTest : public SessionBusTest, public ::testing::WithParamInterface<ScaleCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        // Twelve actions wrap at six columns under the Drop Bar section: three rows, which at the
        // largest icons are taller than the scaled screen.
        QList<PreparedHome::GridRow> rows;
        for (int index = 1; index <= 12; ++index)
            rows.append({QStringLiteral("Action %1").arg(index), "Custom Action Ruby Template"});
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, rows));
        ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue("GridIconSize", qint64(150)));
        m_application.useX11Display(m_display.name());
        m_application.setEnvironmentVariable("QT_SCALE_FACTOR", GetParam().scaleFactor);
        ASSERT_TRUE(m_display.movePointer({800, 40}));
        ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    }

    void TearDown() override { EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString(); }

    // The window's frame once it has stopped moving (its opening resizes it), or an empty rectangle.
    QRect settledWindow(const QString& titlePattern) const
    {
        return settledGeometry([&] { return windowGeometry(m_display, titlePattern); });
    }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    ApplicationUnderTest m_application {m_bus.address()};
};

TEST_P(WindowsOnScreenTest, TheGridOpensWhollyOnTheScreenWhereverThePointerIs)
{
    const QRect screen(QPoint(0, 0), TestDisplay::kScreenSize);
    const QPoint pointers[] = {{100, 450}, {800, 40}, {1580, 980}, {20, 990}, {1590, 10}};
    for (const QPoint& pointer : pointers) {
        ASSERT_TRUE(m_display.movePointer(pointer));
        ASSERT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
        const QRect grid = settledWindow("^GridWindow$");
        ASSERT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
        EXPECT_TRUE(screen.contains(grid))
            << "pointer at (" << pointer.x() << ", " << pointer.y() << "): grid at " << describeGeometry(grid);
        ScreenCapture::keep(ScreenCapture::grab(m_display.name()),
                            QStringLiteral("grid-on-screen-%1-%2-%3")
                                .arg(QString::fromLatin1(GetParam().name).toLower())
                                .arg(pointer.x())
                                .arg(pointer.y()));
        ASSERT_EQ(QString::fromUtf8(runQb({"close"}, m_bus.address()).standardOutput), "Quillbin grid closed\n");
        ASSERT_TRUE(waitFor([&] { return gridWindowGeometry(m_display).isEmpty(); }));
    }
}

TEST_P(WindowsOnScreenTest, TheSettingsOpenWhollyOnTheScreenWithTheirPaneButtonsAtHand)
{
    ASSERT_TRUE(m_display.movePointer({100, 450}));
    ASSERT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
    const QRect grid = settledWindow("^GridWindow$");
    ASSERT_FALSE(grid.isEmpty());
    // The grid's application keys reach the window under the pointer: there is no window manager.
    ASSERT_TRUE(m_display.movePointer(grid.center()));
    ASSERT_TRUE(waitFor([&] { return pointerIsOver(m_display, "^GridWindow$"); }));
    ASSERT_TRUE(m_display.pressKey("ctrl+comma"));
    const QRect settings = settledWindow("^General$");
    ASSERT_FALSE(settings.isEmpty()) << m_application.log().toStdString();
    EXPECT_TRUE(QRect(QPoint(0, 0), TestDisplay::kScreenSize).contains(settings))
        << "settings at " << describeGeometry(settings);
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()),
                        QStringLiteral("settings-on-screen-%1").arg(QString::fromLatin1(GetParam().name).toLower()));

    // The toolbar's last item, Updates, at the top of the window.
    const qreal scale = QString::fromLatin1(GetParam().scaleFactor).toDouble();
    const QPoint updates = settings.topLeft()
        + (QPoint(GridPointer::kSettingsToolbarItemWidth * 4 + GridPointer::kSettingsToolbarItemWidth / 2 + 4, 24)
           * scale);
    ASSERT_TRUE(m_display.click(updates));
    const QRect shown = settledWindow("^Updates$");
    ASSERT_FALSE(shown.isEmpty()) << m_application.log().toStdString();
    EXPECT_TRUE(QRect(QPoint(0, 0), TestDisplay::kScreenSize).contains(shown))
        << "Updates pane at " << describeGeometry(shown);
}

INSTANTIATE_TEST_SUITE_P(Scales,
                         WindowsOnScreenTest,
                         ::testing::Values(ScaleCase {"Unscaled", "1"}, ScaleCase {"ScaledTwice", "2"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
