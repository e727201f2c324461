#include "shell/opening/URLEventHandler.h"

#include "../RecordingScheduler.h"
#include "grid/status/GridStatusMessageController.h"
#include "library/server/ActionServer.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/UserDefaults.h"
#include "shell/ShellHooks.h"
#include "shell/opening/EntryPoints.h"
#include "shell/opening/SharedFilesList.h"
#include "shell/services/ServiceHandler.h"
#include "support/LogCapture.h"
#include "support/RestoredHooks.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// A URL handed over as a later start hands it, through the hook the application fills; an action
// server is set.
class URLEventHandlerTest : public ::testing::Test
{
protected:
    URLEventHandlerTest()
    {
        ShellHooks::shared().opening.downloadAction.set([this](const QString& name) { m_downloaded.append(name); });
        UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, "https://actions.example.com");
    }
    ~URLEventHandlerTest() override { GridStatusMessageController::resetShared(); }

    void writeSharedList(const QByteArray& contents)
    {
        QDir().mkpath(QFileInfo(SharedFilesList::path()).path());
        QFile list(SharedFilesList::path());
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(contents);
    }

    static QByteArray plist(const QStringList& paths)
    {
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<array>\n";
        for (const QString& path : paths)
            xml += "<string>" + path.toHtmlEscaped().toUtf8() + "</string>\n";
        return xml + "</array>\n</plist>\n";
    }

    // As the application opens a URL of its own start or of a later one.
    static void openURL(const QString& url) { ShellHooks::shared().opening.openURL(url); }

    // The addresses of one start arrive in one turn of the event loop; the question follows.
    void openURLsOfOneStart(const QStringList& urls)
    {
        for (const QString& url : urls)
            openURL(url);
        m_scheduler.runScheduled(std::chrono::milliseconds(0));
    }

    QStringList sharedPaths() const
    {
        QStringList paths;
        for (const QUrl& url : m_serviceHandler.pasteboard().fileURLs())
            paths.append(url.toLocalFile());
        return paths;
    }

    TemporaryHome m_home;
    RestoredHooks<ShellHooks> m_restoredHooks;
    RecordingScheduler m_scheduler;
    AlertRecorder m_alerts;
    ServiceHandler m_serviceHandler;
    // Reached through its URLs alone: no call on the bus comes that would finish a launch.
    EntryPoints m_entryPoints {m_serviceHandler, [] {
                               }};
    QStringList m_downloaded;
};

} // namespace

// The name is shown to the user, decoded, before anything is downloaded; only a yes downloads it.
TEST_F(URLEventHandlerTest, AsksBeforeDownloadingTheNamedAction)
{
    m_alerts.queueAnswer(1);
    openURLsOfOneStart({"quillbin://Resize%20Images"});
    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_TRUE(m_alerts.alerts().front().title.contains("\u201cResize Images\u201d"))
        << m_alerts.alerts().front().title.toStdString();
    EXPECT_EQ(m_alerts.alerts().front().buttons, QStringList({"Download", "Cancel"}));
    EXPECT_TRUE(m_downloaded.isEmpty());

    openURLsOfOneStart({"quillbin://Resize%20Images"});
    EXPECT_EQ(m_alerts.alerts().size(), 2u);
    EXPECT_EQ(m_downloaded, QStringList {"Resize Images"});
}

// Hundreds of addresses in one start make one question that names the first few and counts the
// rest; a yes downloads each named action once, in the order the addresses came.
TEST_F(URLEventHandlerTest, AddressesOfOneStartMakeOneQuestion)
{
    QStringList urls;
    QStringList names;
    for (int index = 1; index <= 200; ++index) {
        urls.append(QStringLiteral("quillbin://Action%20%1").arg(index));
        names.append(QStringLiteral("Action %1").arg(index));
    }
    urls.append("quillbin://Action%201");
    openURLsOfOneStart(urls);

    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    const AlertHelper::Alert& question = m_alerts.alerts().front();
    EXPECT_EQ(question.title, "Download 200 actions?");
    EXPECT_TRUE(question.message.contains("\u2022 Action 1\n\u2022 Action 2\n")) << question.message.toStdString();
    EXPECT_TRUE(question.message.contains("\u2022 Action 10\nand 190 more")) << question.message.toStdString();
    EXPECT_FALSE(question.message.contains("Action 11")) << question.message.toStdString();
    EXPECT_EQ(question.buttons, QStringList({"Download", "Cancel"}));
    EXPECT_EQ(m_downloaded, names);
}

// Refused URLs ask nothing and download nothing; each says why in the log, on one line, and an
// add-on action link that names no action tells the user why too.
TEST_F(URLEventHandlerTest, RefusesUnsafeAndForeignURLs)
{
    struct Refused
    {
        QString url;
        QString logged;
        QString told; // empty: the user is told nothing
    };
    const std::vector<Refused> cases = {
        {"quillbin://../x", "Refused the add-on action URL quillbin://../x: the name holds a \"..\" segment",
         "\u2022 quillbin://../x: the name holds a \"..\" segment"},
        {"quillbin://a%0Ab", "Refused the add-on action URL quillbin://a%0Ab: the name holds a control character",
         "\u2022 quillbin://a%0Ab: the name holds a control character"},
        {"Quillbin://openviashare", "handleURLEvent received an invalid URL: Quillbin://openviashare", ""},
        {"https://example.com/\n[warning] forged",
         "handleURLEvent received an invalid URL: https://example.com/\\u000a", ""},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.url.toStdString());
        LogCapture log;
        m_alerts.clear();
        openURLsOfOneStart({refused.url});
        EXPECT_TRUE(log.messages().join(QLatin1Char('\n')).contains(refused.logged))
            << log.messages().join(QLatin1Char('\n')).toStdString();
        if (refused.told.isEmpty()) {
            EXPECT_TRUE(m_alerts.alerts().empty());
        } else {
            ASSERT_EQ(m_alerts.alerts().size(), 1u);
            EXPECT_EQ(m_alerts.alerts().front().style, AlertHelper::Style::Critical);
            EXPECT_EQ(m_alerts.alerts().front().title, "The link could not be followed");
            EXPECT_EQ(m_alerts.alerts().front().message,
                      "These links do not name an action Quillbin can download:\n\n" + refused.told);
        }
    }
    EXPECT_TRUE(m_downloaded.isEmpty());
    EXPECT_FALSE(m_serviceHandler.activatedViaServices());
}

// Refused links of one start are told together; the good ones among them are still asked about.
TEST_F(URLEventHandlerTest, RefusedLinksOfOneStartMakeOneAlert)
{
    openURLsOfOneStart({"quillbin://../x", "quillbin://Foo", "quillbin://a%0Ab"});
    ASSERT_EQ(m_alerts.alerts().size(), 2u);
    EXPECT_EQ(m_alerts.alerts()[0].title, "2 links could not be followed");
    EXPECT_EQ(m_alerts.alerts()[1].title, "Download the action \u201cFoo\u201d?");
    EXPECT_EQ(m_downloaded, QStringList {"Foo"});
}

// With no action server set, the user is told so at once instead of being asked first.
TEST_F(URLEventHandlerTest, WithoutAServerSaysSoInsteadOfAsking)
{
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, ""));
    openURLsOfOneStart({"quillbin://Foo"});
    openURLsOfOneStart({"quillbin://Foo", "quillbin://Bar"});

    ASSERT_EQ(m_alerts.alerts().size(), 2u);
    EXPECT_EQ(m_alerts.alerts()[0].title, "Foo could not be downloaded");
    EXPECT_EQ(m_alerts.alerts()[1].title, "2 actions could not be downloaded");
    for (const AlertHelper::Alert& alert : m_alerts.alerts()) {
        EXPECT_EQ(alert.style, AlertHelper::Style::Critical);
        EXPECT_EQ(alert.message, ActionServer::noServerMessage());
    }
    EXPECT_TRUE(m_downloaded.isEmpty());
}

// The hand-off reads the share helper's list afresh each time, and opens the grid on its files,
// saying how many there are; files that are gone are handed on all the same.
TEST_F(URLEventHandlerTest, HandOffOpensTheGridOnTheListedFiles)
{
    const QStringList three = {"/tmp/a b.txt", "/tmp/gone.png", "/tmp/<c>&.pdf"};
    writeSharedList(plist(three));
    openURL(URLEventHandler::kOpenViaShareURL);
    EXPECT_TRUE(m_serviceHandler.activatedViaServices());
    EXPECT_EQ(sharedPaths(), three);
    EXPECT_EQ(GridStatusMessageController::sharedGridStatusMessageController().statusMessage(),
              "Choose action for 3 items");
    EXPECT_EQ(m_scheduler.pending(ServiceHandler::kOpenRetryInterval), 1) << "waits for the grid to be built";

    writeSharedList(plist({"/tmp/photo.png"}));
    openURL(URLEventHandler::kOpenViaShareURL);
    EXPECT_EQ(sharedPaths(), QStringList {"/tmp/photo.png"});
    EXPECT_EQ(GridStatusMessageController::sharedGridStatusMessageController().statusMessage(),
              "Choose action for photo.png");
    EXPECT_TRUE(m_alerts.alerts().empty());
}

// A list that is missing, damaged or of the wrong shape opens nothing; entries that are not absolute
// paths are left out of a list that is otherwise fine.
TEST_F(URLEventHandlerTest, HandOffWithoutAUsableListOpensNothing)
{
    struct ListCase
    {
        const char* name;
        std::optional<QByteArray> contents; // nothing: no file
        QStringList expected;
    };
    const std::vector<ListCase> cases = {
        {"Missing", std::nullopt, {}},
        {"NotAPropertyList", QByteArray("not a list"), {}},
        {"Dictionary",
         QByteArray("<plist version=\"1.0\"><dict><key>a</key><string>/tmp/a</string></dict></plist>"),
         {}},
        {"EmptyArray", plist({}), {}},
        {"RelativeAndOtherEntries",
         QByteArray("<plist version=\"1.0\"><array><string>relative.txt</string><integer>3</integer>"
                    "<string>/tmp/kept.txt</string><string></string></array></plist>"),
         {"/tmp/kept.txt"}},
    };
    for (const ListCase& listCase : cases) {
        SCOPED_TRACE(listCase.name);
        QFile::remove(SharedFilesList::path());
        if (listCase.contents)
            writeSharedList(*listCase.contents);
        m_serviceHandler.activationCompleted();
        openURL(URLEventHandler::kOpenViaShareURL);
        EXPECT_EQ(m_serviceHandler.activatedViaServices(), !listCase.expected.isEmpty());
        EXPECT_EQ(sharedPaths(), listCase.expected);
    }
}
