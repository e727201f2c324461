#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "support/QuillbinProcess.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The real application on an X display of its own, driven with the keyboard and the pointer the way
// a user reaches its settings.
class SettingsWindowTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{"Template", "Custom Action Ruby Template"}}));
        // Installed actions, for the Installed Actions pane to list.
        ASSERT_TRUE(PreparedHome::installFixtureActions(m_home));
        m_application.useX11Display(m_display.name());
        ASSERT_TRUE(m_display.movePointer(GridPointer::kOpeningPointer));
        ASSERT_TRUE(m_application.start()) << m_application.log().toStdString();
    }

    void TearDown() override { EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString(); }

    QRect window(const QString& title) const { return windowGeometry(m_display, "^" + title + "$"); }

    bool openGrid()
    {
        return QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput) == "Quillbin grid opened\n"
            && waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); });
    }

    // Keys go to the window under the pointer: there is no window manager to give one the focus.
    bool pressOver(const QRect& frame, const QString& keys)
    {
        return m_display.movePointer(frame.center()) && m_display.pressKey(keys);
    }

    // What the screen shows of the window once it has been drawn and its fades have ended (two
    // grabs alike), kept for a person to look at; false when it never settled.
    bool keepSettled(const QString& title, const QString& name)
    {
        QImage previous;
        QImage shown;
        const bool settled = waitFor([&] {
            const QRect frame = window(title);
            previous = shown;
            shown = frame.isEmpty() ? QImage() : ScreenCapture::grab(m_display.name(), frame);
            const bool drawn = !shown.isNull() && shown.pixelColor(shown.width() / 2, shown.height() / 2) != Qt::black;
            return drawn && shown == previous;
        });
        ScreenCapture::keep(shown, name);
        return settled;
    }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    ApplicationUnderTest m_application {m_bus.address()};
};

TEST_F(SettingsWindowTest, TheApplicationKeysWorkFromTheGridAndFromTheSettings)
{
    ASSERT_TRUE(openGrid());
    ASSERT_TRUE(pressOver(gridWindowGeometry(m_display), "ctrl+comma"));
    QRect settings;
    ASSERT_TRUE(waitFor([&] { return !(settings = window("General")).isEmpty(); }))
        << m_application.log().toStdString();
    EXPECT_TRUE(waitFor([&] { return gridWindowGeometry(m_display).isEmpty(); }))
        << "showing the settings closes the grid";
    EXPECT_NEAR(settings.center().x(), TestDisplay::kScreenSize.width() / 2, 1) << "centred";

    ASSERT_TRUE(pressOver(settings, "ctrl+shift+r"));
    EXPECT_TRUE(waitFor([&] { return m_application.log().contains("Rebuilding the grid"); }))
        << m_application.log().toStdString();
    ASSERT_TRUE(pressOver(settings, "ctrl+shift+d"));
    EXPECT_TRUE(waitFor([&] { return !window("Action Console").isEmpty(); })) << m_application.log().toStdString();
}

// As settings windows of the desktop do, the window closes on Escape and on Ctrl+W; opened again, it
// is the same window, centred.
TEST_F(SettingsWindowTest, EscapeAndCtrlWCloseTheSettings)
{
    for (const QString keys : {"Escape", "ctrl+w"}) {
        SCOPED_TRACE(keys.toStdString());
        ASSERT_TRUE(openGrid()) << m_application.log().toStdString();
        ASSERT_TRUE(pressOver(gridWindowGeometry(m_display), "ctrl+comma"));
        QRect settings;
        ASSERT_TRUE(waitFor([&] { return !(settings = window("General")).isEmpty(); }))
            << m_application.log().toStdString();
        EXPECT_NEAR(settings.center().x(), TestDisplay::kScreenSize.width() / 2, 1);

        ASSERT_TRUE(pressOver(settings, keys));
        EXPECT_TRUE(waitFor([&] { return window("General").isEmpty(); })) << m_application.log().toStdString();
    }
}

// Each pane as the user sees it, for a person to look at; the toolbar's items stand side by side in
// the pane order.
TEST_F(SettingsWindowTest, EveryPaneShowsUnderItsToolbarItem)
{
    ASSERT_TRUE(openGrid());
    ASSERT_TRUE(pressOver(gridWindowGeometry(m_display), "ctrl+comma"));
    QRect settings;
    ASSERT_TRUE(waitFor([&] { return !(settings = window("General")).isEmpty(); }));
    EXPECT_TRUE(keepSettled("General", "settings-general"));

    const QStringList panes {"General", "Add-on Actions", "Installed Actions", "Command Line", "Updates"};
    for (qsizetype i = panes.size() - 1; i >= 0; --i) {
        const QPoint item = settings.topLeft()
            + QPoint(GridPointer::kSettingsToolbarItemWidth / 2 + 4 + int(i) * GridPointer::kSettingsToolbarItemWidth,
                     24);
        ASSERT_TRUE(m_display.click(item));
        QRect shown;
        ASSERT_TRUE(waitFor([&] { return !(shown = window(panes.at(i))).isEmpty(); }))
            << panes.at(i).toStdString() << " " << m_application.log().toStdString();
        EXPECT_EQ(shown.topLeft(), settings.topLeft()) << "the top-left corner stays";
        EXPECT_TRUE(keepSettled(panes.at(i), "settings-" + QString(panes.at(i)).toLower().replace(' ', '-')));
    }
}

TEST_F(SettingsWindowTest, ASecondStartWithNothingToOpenOpensTheGridOfTheRunningOne)
{
    // Just after launch a reopen is ignored; it is tried again until launch is far enough behind.
    bool opened = false;
    for (int attempt = 0; attempt < 10 && !opened; ++attempt) {
        QuillbinProcess second(m_bus.address());
        ASSERT_TRUE(second.start());
        ASSERT_TRUE(second.waitForExit());
        EXPECT_EQ(second.exitCode(), 0);
        opened = waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); }, 1000);
    }
    EXPECT_TRUE(opened) << m_application.log().toStdString();
}

} // namespace
