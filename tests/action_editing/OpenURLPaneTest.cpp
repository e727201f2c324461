#include "action_editing/EditingHooks.h"
#include "action_editing/panes/OpenURLOptionsPane.h"
#include "builtin_actions/workspace/GetFavIcon.h"
#include "engine/catalogue/OptionsPaneRegistry.h"
#include "support/ImageBytes.h"
#include "support/LocalHttpServer.h"
#include "support/PaneHarness.h"
#include "support/RestoredHooks.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace {

const QString kNoIconAlert = "alert: No Icon Available\n\nCould not retrieve an icon for this URL.\nCheck the URL is "
                             "valid and try again or drag an image into the icon area above to customize the icon.";

// The pane as the application shows it, its icons found as the shell has them found, over a local
// site whose page is given; its icon is /icon.png. Page requests are counted: the icon lookup reads
// the page first, then the pane reads it for the title.
class OpenURLPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OptionsPaneRegistry::registerPane(QStringLiteral("OpenURL"),
                                          [] { return std::make_unique<OpenURLOptionsPane>(); });
        EditingHooks::shared().webPages.grabFavIcon.set(&GetFavIcon::grabFavIcon);
    }

    RestoredHooks<EditingHooks> m_hooks;
    QByteArray m_page;
    // The page's requests from this one on stall: a page that never answers in time.
    int m_stallFromRequest = 0;
    int m_pageRequests = 0;
    // Replaces every answer of the page.
    std::optional<LocalHttpServer::Answer> m_pageOverride;
    LocalHttpServer m_server {[this](const LocalHttpServer::Request& request) {
        if (request.target == "/icon.png")
            return LocalHttpServer::Answer {200, pngBytes(QSize(128, 128), Qt::blue), "image/png"};
        if (request.target != "/")
            return LocalHttpServer::Answer {404, "missing"};
        ++m_pageRequests;
        if (m_pageOverride)
            return *m_pageOverride;
        LocalHttpServer::Answer page {200, m_page, "text/html; charset=utf-8"};
        if (m_stallFromRequest > 0 && m_pageRequests >= m_stallFromRequest)
            page.stallAfter = 0;
        return page;
    }};
};

// The title names the action up to its first separator, with its character references decoded.
TEST_F(OpenURLPaneTest, APagesTitleNamesTheAction)
{
    const struct
    {
        QByteArray title;
        QString name;
    } rows[] = {{"Docs | Guide", "Docs"},
                {"Guide - Home | Shop", "Guide"},
                {"A-Z Index", "A"},
                {"News \xe2\x80\x93 Today", "News"},
                {"Tom &amp; Jerry&#39;s: Home", "Tom & Jerry's"},
                {"Plain", "Plain"}};
    for (const auto& row : rows) {
        m_page = "<html><head><link rel=\"icon\" href=\"/icon.png\"><title>" + row.title + "</title></head></html>";
        PaneHarness harness("OpenURL", {{"url", m_server.address()}});
        auto& pane = static_cast<OpenURLOptionsPane&>(harness.pane());
        pane.retrieveIcon();
        ASSERT_TRUE(waitFor([&] { return harness.transcript().contains("notification:"); }, 30000));
        EXPECT_FALSE(pane.isRetrievingIcon());
        // The icon is there, so no alert; the image itself is not printed.
        EXPECT_TRUE(harness.transcript().startsWith("notification: {\"image\":")) << harness.transcript().toStdString();
        EXPECT_TRUE(harness.transcript().contains(",\"title\":\"" + row.name + "\"}"))
            << row.title.constData() << " gave " << harness.transcript().toStdString();
    }
}

// The page is read within 3 seconds and up to 512 KiB, or not at all; the icon was found all the same.
TEST_F(OpenURLPaneTest, APageTooSlowOrTooLargeToReadLeavesTheNameOpenURL)
{
    const QByteArray head = "<html><head><link rel=\"icon\" href=\"/icon.png\"><title>Slow Site</title></head>";
    const struct
    {
        const char* name;
        QByteArray page;
        int stallFromRequest;
    } rows[] = {{"slower than 3 s", head + "</html>", 2},
                {"larger than 512 KiB", head + "<body>" + QByteArray(600 * 1024, 'x') + "</body></html>", 0}};
    for (const auto& row : rows) {
        m_page = row.page;
        m_stallFromRequest = row.stallFromRequest;
        m_pageRequests = 0;
        PaneHarness harness("OpenURL", {{"url", m_server.address()}});
        auto& pane = static_cast<OpenURLOptionsPane&>(harness.pane());
        pane.retrieveIcon();
        ASSERT_TRUE(waitFor([&] { return harness.transcript().contains("notification:"); }, 30000)) << row.name;
        EXPECT_EQ(m_pageRequests, 2) << row.name;
        EXPECT_TRUE(harness.transcript().contains(",\"title\":\"Open URL\"}"))
            << row.name << ": " << harness.transcript().toStdString();
        EXPECT_FALSE(harness.transcript().contains("alert:")) << row.name << ": " << harness.transcript().toStdString();
    }
}

// A page that never ends, arriving fast or a byte at a time, is read for neither icon nor title past
// 512 KiB nor past 3 seconds for both: the action keeps its own icon and name, after saying so, and
// the pane can then be saved. While the lookup runs, saving says why it waits.
TEST_F(OpenURLPaneTest, APageThatNeverEndsLeavesTheActionsOwnIconAndNameWithinTheDeadline)
{
    const struct
    {
        const char* name;
        LocalHttpServer::Answer page;
        // The two requests of the page (icon lookup, title) take no more than this of it.
        std::optional<qint64> mostSent;
    } rows[]
        = {{"endless",
            {200, {}, "text/html", {}, std::nullopt, std::numeric_limits<qint64>::max()},
            qint64(64) * 1024 * 1024},
           {"trickling",
            {200, QByteArray(100000, ' '), "text/html", {}, std::nullopt, std::nullopt, std::chrono::milliseconds(200)},
            std::nullopt}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_pageOverride = row.page;
        m_pageRequests = 0;
        const qint64 sentBefore = m_server.bodyBytesSent();
        PaneHarness harness("OpenURL", {{"url", m_server.address()}});
        auto& pane = static_cast<OpenURLOptionsPane&>(harness.pane());
        pane.retrieveIcon();
        EXPECT_FALSE(harness.validate());
        EXPECT_TRUE(harness.transcript().startsWith(
            "alert: The icon and title are still being retrieved.\n\nThis takes at most 3 seconds. Try again once "
            "it has finished.\n"))
            << harness.transcript().toStdString();
        ASSERT_TRUE(waitFor([&] { return harness.transcript().contains("notification:"); }, 30000));
        EXPECT_FALSE(pane.isRetrievingIcon());
        EXPECT_TRUE(harness.transcript().contains(kNoIconAlert)) << harness.transcript().toStdString();
        EXPECT_TRUE(harness.transcript().contains("notification: {\"image\":")) << harness.transcript().toStdString();
        EXPECT_TRUE(harness.transcript().contains(",\"title\":\"Open URL\"}")) << harness.transcript().toStdString();
        if (row.mostSent) {
            EXPECT_LT(m_server.bodyBytesSent() - sentBefore, *row.mostSent);
        }
        EXPECT_TRUE(harness.validate()) << harness.transcript().toStdString();
    }
}

// A second lookup in the same window that gives no title, because the page is too slow or missing,
// names the action "Open URL" again rather than after the page looked up before it.
TEST_F(OpenURLPaneTest, ALaterLookupWithoutTitleGivesTheDefaultNameNotTheEarlierPages)
{
    const struct
    {
        const char* name;
        int stallFromRequest;
        std::optional<LocalHttpServer::Answer> pageOverride;
    } rows[] = {{"too slow", 3, std::nullopt}, {"missing", 0, LocalHttpServer::Answer {404, "missing"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        m_page = "<html><head><link rel=\"icon\" href=\"/icon.png\"><title>A-Z</title></head></html>";
        m_pageRequests = 0;
        m_stallFromRequest = 0;
        m_pageOverride.reset();
        PaneHarness harness("OpenURL", {{"url", m_server.address()}});
        auto& pane = static_cast<OpenURLOptionsPane&>(harness.pane());
        pane.retrieveIcon();
        ASSERT_TRUE(waitFor([&] { return harness.transcript().contains("notification:"); }, 30000));
        ASSERT_TRUE(harness.transcript().contains(",\"title\":\"A\"}")) << harness.transcript().toStdString();
        const qsizetype firstEnd = harness.transcript().size();
        m_stallFromRequest = row.stallFromRequest;
        m_pageOverride = row.pageOverride;
        pane.retrieveIcon();
        ASSERT_TRUE(waitFor([&] { return harness.transcript().indexOf("notification:", firstEnd) >= 0; }, 30000));
        EXPECT_TRUE(harness.transcript().mid(firstEnd).contains(",\"title\":\"Open URL\"}"))
            << harness.transcript().toStdString();
    }
    m_pageOverride.reset();
}

TEST_F(OpenURLPaneTest, APageWithoutIconGetsTheActionsOwnAfterSayingSo)
{
    m_page = "<html><head><title>Bare</title></head></html>";
    PaneHarness harness("OpenURL", {{"url", m_server.address()}});
    auto& pane = static_cast<OpenURLOptionsPane&>(harness.pane());
    pane.retrieveIcon();
    ASSERT_TRUE(waitFor([&] { return harness.transcript().contains("notification:"); }, 30000));
    EXPECT_TRUE(harness.transcript().startsWith(kNoIconAlert + "\nnotification: {\"image\":"))
        << harness.transcript().toStdString();
    EXPECT_TRUE(harness.transcript().contains(",\"title\":\"Bare\"}"));
}

// Return in the field looks up its text once, without a scheme as an https address; a second Return
// is the window's.
TEST_F(OpenURLPaneTest, ReturnLooksUpTheTypedAddressOnce)
{
    PaneHarness harness("OpenURL", {});
    QLineEdit* field = harness.control<QLineEdit>("websiteURLTextField");
    ASSERT_TRUE(field);
    ASSERT_TRUE(harness.setField("websiteURLTextField", "localhost:1"));
    auto& pane = static_cast<OpenURLOptionsPane&>(harness.pane());
    QKeyEvent firstReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &firstReturn);
    EXPECT_TRUE(firstReturn.isAccepted());
    EXPECT_TRUE(pane.isRetrievingIcon());
    // Nothing listens at https://localhost:1: the lookup ends without icon or title.
    ASSERT_TRUE(waitFor([&] { return harness.transcript().contains("notification:"); }, 30000));
    EXPECT_TRUE(harness.transcript().startsWith(kNoIconAlert)) << harness.transcript().toStdString();
    QKeyEvent secondReturn(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &secondReturn);
    EXPECT_FALSE(pane.isRetrievingIcon());
}

// Saving waits for the lookup, and says why it waits.
TEST_F(OpenURLPaneTest, SavingWaitsForTheLookupAndSaysWhy)
{
    m_page = "<html><head><link rel=\"icon\" href=\"/icon.png\"><title>Later</title></head></html>";
    PaneHarness harness("OpenURL", {{"url", m_server.address()}, {"path", "/old"}});
    auto& pane = static_cast<OpenURLOptionsPane&>(harness.pane());
    pane.retrieveIcon();
    EXPECT_FALSE(harness.validate());
    ASSERT_TRUE(waitFor([&] { return harness.transcript().contains("notification:"); }, 30000));
    EXPECT_TRUE(harness.validate());
    EXPECT_TRUE(harness.save());
    const QString transcript = harness.transcript();
    EXPECT_TRUE(transcript.startsWith("alert: The icon and title are still being retrieved.\n\nThis takes at most 3 "
                                      "seconds. Try again once it has finished.\nvalidate: fail\nnotification: "))
        << transcript.toStdString();
    EXPECT_TRUE(transcript.endsWith("validate: pass\nsave: ok {\"url\":\"" + m_server.address()
                                    + "\"}\ncontent: {\"url\":\"" + m_server.address() + "\"}"))
        << transcript.toStdString();
}

TEST(OpenURLFile, AFileIsNamedAfterItselfAndSavedAsItsPath)
{
    OptionsPaneRegistry::registerPane(QStringLiteral("OpenURL"), [] { return std::make_unique<OpenURLOptionsPane>(); });
    QTemporaryDir folder;
    const QString path = folder.filePath("Read Me.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("notes\n");
    file.close();
    const struct
    {
        QString url;
        QString transcript;
    } rows[] = {
        {"file://" + path,
         "notification: {\"image\":null,\"title\":\"Read Me.txt\"}\nvalidate: pass\nsave: ok {\"path\":\"" + path
             + "\",\"url\":\"file://" + path + "\"}\ncontent: {\"path\":\"" + path + "\",\"url\":\"file://" + path
             + "\"}"},
        {path,
         "notification: {\"image\":null,\"title\":\"Read Me.txt\"}\nvalidate: pass\nsave: ok {\"path\":\"" + path
             + "\",\"url\":\"" + path + "\"}\ncontent: {\"path\":\"" + path + "\",\"url\":\"" + path + "\"}"},
        // Typed as it stands, never percent-decoded.
        {"file://" + folder.path() + "/Read%20Me.txt",
         "alert: Invalid Path\n\nThe provided file path is not valid, check the path and try again.\n"
         "alert: Invalid Path\n\nThe provided file path is not valid, check the path and try again.\n"
         "validate: fail\ncontent: {\"url\":\"file://"
             + folder.path() + "/Read%20Me.txt\"}"},
        {"", "alert: You must enter a website URL for this action.\nvalidate: fail\ncontent: {}"},
    };
    for (const auto& row : rows) {
        PaneHarness harness("OpenURL", row.url.isEmpty() ? QVariantMap() : QVariantMap {{"url", row.url}});
        if (!row.url.isEmpty())
            static_cast<OpenURLOptionsPane&>(harness.pane()).retrieveIcon();
        if (harness.validate())
            harness.save();
        EXPECT_EQ(harness.transcript().toStdString(), row.transcript.toStdString());
    }
}

} // namespace
