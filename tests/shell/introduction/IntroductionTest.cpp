/*
 * Drives the introduction window through its shared controller: filling the page's placeholders,
 * turning slides, signing up for the mailing list and following the link on the last slide. Each
 * test works in a temporary home and drops the shared controller at its end, so settings and
 * window state do not carry over. Settings such as the shortcut or the website address are written
 * before the step that depends on them. Sign-up requests go to a local server, or to a port where
 * none listens, and the outcome is read from the slide's widgets.
 */
#include "engine/catalogue/FakeDesktop.h"
#include "platform/os/HttpClient.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/RoundButton.h"
#include "platform/widgets/SwipeableView.h"
#include "shell/introduction/IntroductionThankYouSlide.h"
#include "shell/introduction/SplashPlaceholders.h"
#include "shell/introduction/SplashScreenController.h"
#include "shell/introduction/SplashScreenWindow.h"
#include "support/LocalHttpServer.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <optional>

namespace {

// The order matters: the test below splits the filled text and checks entries by their position
// here, for example 3, 7, 11, 15 and 19 for the margins. A new entry shifts the later positions
// and changes the expected count of 29.
const QStringList kPlaceholders {
    "%%SPLASH_WELCOME_TITLE%%",
    "%%SPLASH_HOW_TO_USE_DRAG_FILES%%",
    "%%SPLASH_HOW_TO_USE_OPEN_FROM_MENU%%",
    "%%SPLASH_SLIDE1_DESC_MARGIN_TOP%%",
    "%%SPLASH_ADDING_ACTIONS_TITLE%%",
    "%%SPLASH_ADDING_ACTIONS_CLICK_PLUS%%",
    "%%SPLASH_ADDING_ACTIONS_DRAG_TO_ADD%%",
    "%%SPLASH_SLIDE2_DESC_MARGIN_TOP%%",
    "%%SPLASH_KEYBOARD_SHORTCUTS_TITLE%%",
    "%%SPLASH_KEYBOARD_SHORTCUTS_ACTIVATE%%",
    "%%SPLASH_KEYBOARD_SHORTCUTS_CHANGE_KEY%%",
    "%%SPLASH_SLIDE3_DESC_MARGIN_TOP%%",
    "%%SPLASH_ORGANIZE_GRID_TITLE%%",
    "%%SPLASH_ORGANIZE_GRID_OPTION_KEY_DELETE_REORDER%%",
    "%%SPLASH_ORGANIZE_GRID_RIGHT_CLICK_OPTIONS%%",
    "%%SPLASH_SLIDE4_DESC_MARGIN_TOP%%",
    "%%SPLASH_DROPBAR_TITLE%%",
    "%%SPLASH_DROPBAR_STASH_AND_COMBINE%%",
    "%%SPLASH_DROPBAR_DRAG_TO_APPS_OR_ACTIONS%%",
    "%%SPLASH_SLIDE5_DESC_MARGIN_TOP%%",
    "%%SPLASH_THANKYOU_TITLE%%",
    "%%SPLASH_THANKYOU_HOPE_ENJOY%%",
    "%%SPLASH_THANKYOU_JOIN_MAILING_LIST_X%%",
    "%%SPLASH_THANKYOU_EMAIL_PLACEHOLDER%%",
    "%%SPLASH_THANKYOU_JOIN_BUTTON%%",
    "%%SPLASH_THANKYOU_MAILING_LIST_SUCCESS_THANKS%%",
    "%%SPLASH_THANKYOU_MAILING_LIST_SUCCESS_WILL_UPDATE%%",
    "%%SPLASH_THANKYOU_CONTACT_US%%",
    "%%SPLASH_THANKYOU_START_USING_BUTTON%%",
};

class IntroductionTest : public ::testing::Test
{
protected:
    // Runs before m_home is destroyed, so the controller and its window go while the temporary
    // home still exists. The next test then gets a new controller.
    ~IntroductionTest() override { SplashScreenController::resetShared(); }

    SplashScreenController& controller() { return SplashScreenController::sharedSplashScreenController(); }

    TemporaryHome m_home;
};

TEST_F(IntroductionTest, EveryPlaceholderIsFilledWhereverItStands)
{
    UserDefaults::standardUserDefaults().setValue("ToggleGridShortcutU", "F6");
    // The first placeholder is added once more after the closing tag, without a separator. It
    // therefore ends up in the last part, which shows that repeated placeholders are replaced too
    // and that the surrounding markup is kept.
    const QString filled = SplashPlaceholders::localizedHTMLString("<p>" + kPlaceholders.join("|") + "</p>"
                                                                   + kPlaceholders.constFirst());
    EXPECT_FALSE(filled.contains("%%")) << filled.toStdString();
    const QStringList parts = filled.split('|');
    // 29 placeholders joined by 28 bars give 29 parts, provided that no filled-in text contains a
    // bar itself.
    ASSERT_EQ(parts.size(), 29);
    EXPECT_EQ(parts[0], "<p>How to use Quillbin");
    EXPECT_EQ(parts[3], "21");
    EXPECT_EQ(parts[7], "21");
    EXPECT_EQ(parts[9],
              "Activate actions using the keyboard by pressing F6 to open the grid and then pressing the "
              "key shown overlayed on the action.");
    EXPECT_EQ(parts[11], "10");
    EXPECT_EQ(parts[13],
              "Hold down the Alt key to delete grid actions.<br>You can also reorder your actions by "
              "dragging them.");
    EXPECT_EQ(parts[15], "30");
    EXPECT_EQ(parts[19], "5");
    EXPECT_EQ(parts[28], "Start Using Quillbin</p>How to use Quillbin");
}

TEST_F(IntroductionTest, ArrowsAndSwipesTurnTheSlidesAndEveryShowingStartsAfresh)
{
    controller().showSplashScreen();
    SplashScreenWindow* window = controller().window();
    ASSERT_TRUE(window && window->isVisible());
    EXPECT_EQ(window->height(), 628);
    EXPECT_EQ(window->slideCount(), 6);
    auto* next = window->findChild<RoundButton*>("nextButton");
    auto* previous = window->findChild<RoundButton*>("previousButton");
    QTest::mouseClick(next, Qt::LeftButton);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(window->currentSlide(), 2);
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(window->currentSlide(), 1);
    // Emits the signal directly instead of imitating a gesture, so this covers what the window
    // does on a swipe, not how a swipe is detected. The slide goes 0, 1, 2 with the two clicks,
    // back to 1, and here to 2 again.
    emit window->swipeableView()->swipedForward();
    EXPECT_EQ(window->currentSlide(), 2);

    window->close();
    controller().showSplashScreen();
    // Closing hides the window without destroying it, so the pointers fetched above remain usable.
    // Showing it again must reset the slide to 0, where there is nothing to go back to and the
    // previous button is disabled.
    EXPECT_EQ(controller().window(), window);
    EXPECT_EQ(window->currentSlide(), 0);
    EXPECT_FALSE(previous->isEnabled());
}

struct SignUp
{
    const char* name;
    // Null: no server listens.
    std::optional<LocalHttpServer::Answer> answer;
    bool accepted;
    QString error;
};

// Only the parameter interface is added, because IntroductionTest already derives from
// testing::Test and TestWithParam would bring in a second copy of that base.
class SignUpTest : public IntroductionTest, public ::testing::WithParamInterface<SignUp>
{
};

TEST_P(SignUpTest, TheAnswerIsShownOnTheLastSlide)
{
    // Declared outside the branch so that the server lives until the answer has arrived and its
    // recorded requests have been read.
    std::optional<LocalHttpServer> server;
    QString root;
    if (GetParam().answer) {
        const LocalHttpServer::Answer answer = *GetParam().answer;
        server.emplace([answer](const LocalHttpServer::Request&) { return answer; });
        root = server->address() + "/";
    } else {
        // A port that was free a moment ago, where nothing listens.
        QTcpServer closed;
        // Listening without a port number lets the system choose a free one. The socket closes at
        // the end of this block, after its number has been read, so the later request finds no
        // listener.
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
        root = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    }
    UserDefaults::standardUserDefaults().setValue("WebsiteAddress", root);
    controller().showSplashScreen();
    IntroductionThankYouSlide* slide = controller().window()->thankYouSlide();
    auto* email = slide->findChild<QLineEdit*>("email");
    auto* error = slide->findChild<QLabel*>("email-error");
    QWidget* success = slide->findChild<QWidget*>("subscribe-success");
    QWidget* form = slide->findChild<QWidget*>("subscribe-field-and-button");
    // The plus sign is there to test the encoding: left bare in a form body it would be read as a
    // space, so the request must carry %2B, and %40 for the at sign.
    email->setText("ann+news@example.org");
    QTest::mouseClick(slide->findChild<RoundButton*>("joinButton"), Qt::LeftButton);

    // The answer arrives asynchronously, and either outcome ends the wait. isHidden is used
    // because the window still stands on its first slide: isVisible would be false for widgets on
    // the last one whatever their own state.
    ASSERT_TRUE(waitFor([&] { return !success->isHidden() || !error->text().isEmpty(); }));
    EXPECT_EQ(!success->isHidden(), GetParam().accepted);
    EXPECT_EQ(form->isHidden(), GetParam().accepted);
    EXPECT_EQ(error->text(), GetParam().error);
    // The message can be the server's own words, so it has to be shown literally; as rich text,
    // the tags of the Markup case would be interpreted instead of displayed.
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    if (server) {
        // Must hold before the first request is indexed, and also shows that one click sends one
        // request.
        ASSERT_EQ(server->requests().size(), 1);
        EXPECT_EQ(server->requests()[0].method, "POST");
        EXPECT_EQ(server->requests()[0].target, "/mailinglist-api.php");
        EXPECT_EQ(server->requests()[0].body, "email=ann%2Bnews%40example.org");
    }
}

// With status 200 the body decides: the success result is accepted, and the other bodies are shown
// word for word as the error. With status 500 even the body "success" is not accepted, and the
// user sees the same general message as when no server answers.
INSTANTIATE_TEST_SUITE_P(
    Answers,
    SignUpTest,
    ::testing::Values(SignUp {"EmailInvalid", LocalHttpServer::Answer {200, "Email invalid"}, false, "Email invalid"},
                      SignUp {"Success", LocalHttpServer::Answer {200, "{\"result\": \"success\"}"}, true, ""},
                      SignUp {"Markup", LocalHttpServer::Answer {200, "<b>No</b><script>x()</script>"}, false,
                              "<b>No</b><script>x()</script>"},
                      SignUp {"ServerError", LocalHttpServer::Answer {500, "success"}, false,
                              "An error occurred. Try again later"},
                      SignUp {"NoServer", std::nullopt, false, "An error occurred. Try again later"}),
    [](const ::testing::TestParamInfo<SignUp>& info) { return info.param.name; });

TEST_F(IntroductionTest, FollowingOnXClosesTheIntroductionAndOpensThePage)
{
    // Set up before the click so that the launch of xdg-open is recorded. The launch is waited
    // for, since it happens in a separate process, and only then are its arguments compared.
    FakeDesktop desktop(m_home.root() + "/desktop", m_home.dataHome());
    controller().showSplashScreen();
    QTest::mouseClick(controller().window()->findChild<QPushButton*>("followButton"), Qt::LeftButton);
    EXPECT_FALSE(controller().window()->isVisible());
    ASSERT_TRUE(desktop.waitForLaunches("xdg-open", 1));
    EXPECT_EQ(desktop.recordedArguments("xdg-open"), QStringList {"https://x.com/velmora"});
}

} // namespace
