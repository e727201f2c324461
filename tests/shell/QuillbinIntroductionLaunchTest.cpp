#include "engine/catalogue/FakeDesktop.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/FakeSettingsPortal.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/ScreenCapture.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"
#include "support/WindowManager.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

const QString kIntroduction = QStringLiteral("^Welcome to Quillbin$");
const QString kPromotion = QStringLiteral("^Quillbin 5 Now Available$");
const QString kUpgradePage = QStringLiteral("https://example.test/quillbin5");
// The promotion's background beside the features, under its sparkling icon.
const QPoint kPromotionBackground(4, 340);

// What the display shows at a point of the window with that title; invalid while none is shown.
QColor colourInWindow(const TestDisplay& display, const QString& title, const QPoint& point)
{
    const QRect window = windowGeometry(display, title);
    if (window.isEmpty())
        return {};
    const QImage picture = ScreenCapture::grab(display.name(), QRect(window.topLeft() + point, QSize(1, 1)));
    return picture.isNull() ? QColor() : picture.pixelColor(0, 0);
}

struct FirstLaunch
{
    const char* name;
    bool earlierInstallation;
    // The promotion opens on this launch, and is left with this key; none when it stays closed.
    QString promotionKey;
    bool introduction;
    QStringList opened;
};

// The built application started in a fresh home on a display of its own, as a user starts it.
class QuillbinIntroductionLaunchTest : public ::testing::TestWithParam<FirstLaunch>
{
protected:
    QuillbinIntroductionLaunchTest()
        : m_windowManager(m_display)
        , m_desktop(m_home.root() + "/desktop", m_home.dataHome())
    {
        UserDefaults settings(UserDefaults::standardFilePath());
        settings.setValue("Quillbin5UpgradePageAddress", kUpgradePage);
        if (!GetParam().promotionKey.isEmpty())
            settings.setValue("HasShownQuillbin5Promotion", true);
        if (GetParam().earlierInstallation)
            QDir().mkpath(DirectoryLocations::previousVersionSupportDirectory() + "/Actions");
        m_quillbin.useX11Display(m_display.name());
        // The application finds the desktop's stand-ins; the test keeps its own tools (xdotool).
        m_quillbin.setEnvironmentVariable("PATH", qEnvironmentVariable("PATH"));
        qputenv("PATH", m_fullPath);
    }

    TestDisplay m_display;
    WindowManager m_windowManager;
    TemporaryHome m_home;
    PrivateSessionBus m_bus;
    const QByteArray m_fullPath = qgetenv("PATH");
    FakeDesktop m_desktop;
    QuillbinProcess m_quillbin {m_bus.address()};
};

TEST_P(QuillbinIntroductionLaunchTest, TheIntroductionFollowsOnlyANewUsersPromotionThatWasNotLeftForTheUpgrade)
{
    ASSERT_TRUE(m_bus.isRunning());
    ASSERT_TRUE(m_display.isRunning());
    ASSERT_TRUE(m_windowManager.isRunning());
    ASSERT_TRUE(m_quillbin.start());
    ASSERT_TRUE(m_quillbin.waitForLog("Start-up sequence finished")) << m_quillbin.log().toStdString();
    if (!GetParam().promotionKey.isEmpty()) {
        ASSERT_TRUE(waitFor([&] { return !windowGeometry(m_display, kPromotion).isEmpty(); }));
        EXPECT_FALSE(m_quillbin.log().contains("Showing the introduction"));
        ASSERT_TRUE(m_display.pressKey(GetParam().promotionKey));
        ASSERT_TRUE(m_quillbin.waitForLog("The promotion closed")) << m_quillbin.log().toStdString();
    }
    if (GetParam().introduction) {
        ASSERT_TRUE(m_quillbin.waitForLog("Showing the introduction")) << m_quillbin.log().toStdString();
        EXPECT_TRUE(waitFor([&] { return !windowGeometry(m_display, kIntroduction).isEmpty(); }));
    }
    if (!GetParam().opened.isEmpty()) {
        ASSERT_TRUE(m_desktop.waitForLaunches("xdg-open", GetParam().opened.size()));
    }
    // Quitting runs whatever launch had queued before it.
    ASSERT_TRUE(m_quillbin.terminate()) << m_quillbin.log().toStdString();
    EXPECT_EQ(m_quillbin.log().contains("Showing the introduction"), GetParam().introduction);
    EXPECT_EQ(m_desktop.recordedArguments("xdg-open"), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(FirstLaunches,
                         QuillbinIntroductionLaunchTest,
                         ::testing::Values(FirstLaunch {"NewUser", false, {}, true, {}},
                                           FirstLaunch {"Migrated", true, {}, false, {}},
                                           FirstLaunch {"PromotionNotNow", false, "Escape", true, {}},
                                           FirstLaunch {"PromotionUpgradeNow", false, "Return", false, {kUpgradePage}}),
                         [](const ::testing::TestParamInfo<FirstLaunch>& info) { return info.param.name; });

// The promotion as the user sees it, in the desktop's light and dark schemes; kept for a person to
// look at when QUILLBIN_TEST_SCREENSHOTS is set.
TEST(QuillbinPromotionLook, LightAndDark)
{
    for (const uint scheme : {2u, 1u}) {
        SCOPED_TRACE(scheme);
        TemporaryHome home;
        UserDefaults(UserDefaults::standardFilePath()).setValue("HasShownQuillbin5Promotion", true);
        TestDisplay display;
        WindowManager windowManager(display);
        PrivateSessionBus bus;
        FakeSettingsPortal portal(bus.connect("portal"), true);
        portal.colorScheme = scheme;
        ASSERT_TRUE(portal.isRegistered());
        QuillbinProcess quillbin(bus.address());
        quillbin.useX11Display(display.name());
        ASSERT_TRUE(quillbin.start());
        ASSERT_TRUE(waitFor([&] { return !windowGeometry(display, kPromotion).isEmpty(); }))
            << quillbin.log().toStdString();
        const QColor answered = scheme == 1 ? QColor(40, 40, 42) : QColor(246, 246, 246);
        // The portal answers in its own time, and the window is redrawn when it does.
        ASSERT_TRUE(waitFor([&] { return colourInWindow(display, kPromotion, kPromotionBackground) == answered; }))
            << colourInWindow(display, kPromotion, kPromotionBackground).name().toStdString();
        const QImage picture = ScreenCapture::grabWhenStill(display.name(), [&] {
            // The icon sparkles: the still parts are what is compared.
            return windowGeometry(display, kPromotion).adjusted(0, 330, 0, 0);
        });
        ASSERT_FALSE(picture.isNull());
        ScreenCapture::keep(ScreenCapture::grab(display.name(), windowGeometry(display, kPromotion)),
                            scheme == 1 ? "promotion-dark" : "promotion-light");
        // The window's background beside the features.
        const QColor background = picture.pixelColor(4, 10);
        EXPECT_EQ(background, answered);
        ASSERT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
    }
}

struct SchemeFollowing
{
    const char* name;
    QString title;
    bool promotionDue;
    // A point of the window's background, and its colour there in the dark scheme; in the light one it
    // is the palette's, whatever this display's theme makes that.
    QPoint background;
    QColor dark;
};

class QuillbinSchemeFollowingTest : public ::testing::TestWithParam<SchemeFollowing>
{
};

// A portal still starting with the session answers after the window opened at launch; the window takes
// its scheme then, and every scheme the desktop announces while it stays open.
TEST_P(QuillbinSchemeFollowingTest, TheWindowTakesALateAnswerAndFollowsEveryChange)
{
    TemporaryHome home;
    if (GetParam().promotionDue)
        UserDefaults(UserDefaults::standardFilePath()).setValue("HasShownQuillbin5Promotion", true);
    TestDisplay display;
    WindowManager windowManager(display);
    PrivateSessionBus bus;
    FakeSettingsPortal portal(bus.connect("portal"), true);
    ASSERT_TRUE(portal.isRegistered());
    portal.colorScheme = 1;
    portal.holdAnswers();
    QuillbinProcess quillbin(bus.address());
    quillbin.useX11Display(display.name());
    ASSERT_TRUE(quillbin.start());
    ASSERT_TRUE(waitFor([&] { return !windowGeometry(display, GetParam().title).isEmpty(); }))
        << quillbin.log().toStdString();
    const auto background = [&] {
        return colourInWindow(display, GetParam().title, GetParam().background);
    };
    const auto drawnLight = [&] {
        return background().isValid() && background().lightness() >= 200;
    };
    const auto drawnDark = [&] {
        return background() == GetParam().dark;
    };

    ASSERT_TRUE(waitFor(drawnLight)) << "before the portal answers, the palette's light; shown "
                                     << background().name().toStdString();
    portal.answerHeldCalls();
    EXPECT_TRUE(waitFor(drawnDark)) << "the answer, dark; shown " << background().name().toStdString();
    portal.announce(2);
    EXPECT_TRUE(waitFor(drawnLight)) << "announced light; shown " << background().name().toStdString();
    portal.announce(1);
    EXPECT_TRUE(waitFor(drawnDark)) << "announced dark; shown " << background().name().toStdString();
    ASSERT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Windows,
    QuillbinSchemeFollowingTest,
    ::testing::Values(SchemeFollowing {"Promotion", kPromotion, true, kPromotionBackground, QColor(40, 40, 42)},
                      SchemeFollowing {"Introduction", kIntroduction, false, QPoint(4, 4), QColor(43, 43, 46)}),
    [](const ::testing::TestParamInfo<SchemeFollowing>& info) { return info.param.name; });

} // namespace
