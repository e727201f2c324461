#include "engine/catalogue/SharingServiceActions.h"

#include "FakeDesktop.h"
#include "engine/catalogue/DragTypes.h"
#include "engine/catalogue/SharingServices.h"
#include "platform/os/Workspace.h"
#include "support/TemporaryHome.h"

#include <QFile>
#include <QImage>
#include <QTest>

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

class SharingEntries : public ::testing::Test
{
protected:
    SharingEntries()
        : m_desktop(m_home.root(), m_home.dataHome())
    {
    }

    // Has to be declared before m_desktop, whose constructor takes its paths: members are built in
    // this order and destroyed in reverse.
    TemporaryHome m_home;
    FakeDesktop m_desktop;
};

TEST_F(SharingEntries, EmailIsListedWhenTheDesktopHasAMailHandler)
{
    m_desktop.setMailHandler("test-mail.desktop", "Test Mail");
    const ActionFileList entries = SharingServiceActions::sharingServiceActionFiles();
    ASSERT_EQ(entries.size(), 1);
    const ActionFile& email = *entries.first();
    EXPECT_EQ(email.actionName(), "Email");
    EXPECT_EQ(email.actionDescription(), "Allows you the share the dropped items using your default Email client.");
    EXPECT_EQ(email.handles(), QSet<QString> {DragTypes::QBFilesDragType});
    EXPECT_EQ(email.events(), (QStringList {"Dragged", "Clicked"}));
    EXPECT_TRUE(email.handlesFilesDragType());
    EXPECT_FALSE(email.handlesTextDragType());
    EXPECT_TRUE(email.handlesClicked());
    EXPECT_TRUE(email.isSharingService());
    EXPECT_TRUE(email.skipConfig());
    EXPECT_TRUE(email.runsSandboxed());
    EXPECT_FALSE(email.isUserScript());
    EXPECT_FALSE(email.isBuiltInAction());
    EXPECT_TRUE(email.sharingServiceName().isEmpty());
    EXPECT_TRUE(email.taskPath().isEmpty());

    // The mail application's own icon, drawn at 512 by 512.
    const QImage icon = email.icon();
    ASSERT_EQ(icon.size(), QSize(512, 512));
    EXPECT_EQ(icon.pixelColor(256, 256), QColor(Qt::red));
}

TEST_F(SharingEntries, AnOblongMailIconFillsTheWholeSquare)
{
    m_desktop.setMailHandler("test-mail.desktop", "Test Mail");
    QImage wide(64, 32, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    ASSERT_TRUE(wide.save(m_home.dataHome() + "/mail-icon.png"));
    const ActionFileList entries = SharingServiceActions::sharingServiceActionFiles();
    ASSERT_EQ(entries.size(), 1);
    const QImage icon = entries.first()->icon();
    ASSERT_EQ(icon.size(), QSize(512, 512));
    // Rows 8 and 503 lie near the top and bottom edges. Centred with its 2:1 shape kept, the 64 by
    // 32 picture would cover only rows 128 to 383 and miss both.
    EXPECT_EQ(icon.pixelColor(256, 8), QColor(Qt::red));
    EXPECT_EQ(icon.pixelColor(256, 503), QColor(Qt::red));
}

TEST_F(SharingEntries, WithoutAMailHandlerThereIsNoSharingEntry)
{
    EXPECT_TRUE(SharingServiceActions::sharingServiceActionFiles().isEmpty());
    // A handler whose desktop entry is not installed counts as none.
    m_desktop.setMailHandler("test-mail.desktop", "Test Mail");
    QFile::remove(m_home.dataHome() + "/applications/test-mail.desktop");
    // Removing the entry does not change the answer already known, so the question is asked again
    // and awaited before the next listing.
    FakeDesktop::askForMailHandler();
    EXPECT_TRUE(SharingServiceActions::sharingServiceActionFiles().isEmpty());
}

TEST_F(SharingEntries, OnlyEmailHasAnIcon)
{
    m_desktop.setMailHandler("test-mail.desktop", "Test Mail");
    EXPECT_FALSE(SharingServices::iconForActionName("Email").isNull());
    // A mail handler is set, so these nulls come from the names alone; the lower-case one shows
    // that case matters.
    for (const char* name : {"AirDrop", "Messages", "email", ""})
        EXPECT_TRUE(SharingServices::iconForActionName(name).isNull()) << name;
}

// The catalogue never waits for xdg-mime: the answer is asked for in the background, and whoever
// set the handler hears when it changed.
TEST_F(SharingEntries, TheMailHandlerIsLearnedInTheBackground)
{
    m_desktop.setMailHandler("test-mail.desktop", "Test Mail");
    m_desktop.holdAnswers(true);
    // Changed since the last answer: asked again, held, and meanwhile the last answer stands.
    QFile::remove(m_home.dataHome() + "/applications/test-mail.desktop");
    int changes = 0;
    Workspace::setDefaultApplicationsChangedHandler([&changes] { ++changes; });
    EXPECT_EQ(SharingServiceActions::sharingServiceActionFiles().size(), 1);
    EXPECT_FALSE(SharingServices::iconForActionName("Email").isNull());
    EXPECT_EQ(changes, 0);

    m_desktop.holdAnswers(false);
    // Runs the event loop while it waits, for ten seconds at most, so that a notice delivered
    // through that loop can arrive.
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes > 0; }, 10000));
    EXPECT_TRUE(SharingServiceActions::sharingServiceActionFiles().isEmpty());
    // The handler refers to the local counter, so it is taken out before the counter goes out of
    // scope.
    Workspace::setDefaultApplicationsChangedHandler(nullptr);
}

// A question the application must wait for (the first launch's) is not asked a second time when
// it is already under way in the background: its answer is awaited.
TEST_F(SharingEntries, AWaitedQuestionTakesTheAnswerAlreadyUnderWay)
{
    m_desktop.setMailHandler("test-mail.desktop", "Test Mail");
    m_desktop.holdAnswers(true);
    QFile::remove(m_home.dataHome() + "/applications/test-mail.desktop");
    // Setting the handler has already asked xdg-mime, so the test counts from here and not from
    // zero.
    const int asked = m_desktop.queries();
    Workspace::prefetchDefaultApplicationForUrlScheme("mailto");
    // Goes on only once the background question has reached xdg-mime; otherwise the direct
    // question could be the first one, and the count at the end would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_desktop.queries() == asked + 1; }, 10000));

    // The release has to come from another thread, as this one is blocked in the direct question.
    // The 200 milliseconds give that call time to start waiting while the answer is still held.
    std::thread release([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        m_desktop.holdAnswers(false);
    });
    const std::optional<DesktopEntry> handler = Workspace::defaultApplicationForUrlScheme("mailto");
    release.join();
    EXPECT_FALSE(handler);
    EXPECT_EQ(m_desktop.queries(), asked + 1);
}

} // namespace
