/*
 * Drives the add-on catalogue view against HTTP servers running in the test itself. The fixture
 * installs two bundles in a test environment, serves a catalogue whose answer a test can change
 * between requests, and records requests, log lines, copied actions and grid rebuilds. Tests show
 * a view, wait until a given number of catalogue fetches is done, and then compare lists, pages
 * and texts. The last test uses a server built from bundles and follows an install from the click
 * to the installed list.
 */
#include "library/catalogue/AddOnActionsView.h"

#include "../../platform/ScopedEnvironmentVariable.h"
#include "engine/catalogue/ActionFileParser.h"
#include "library/catalogue/ImageLoader.h"
#include "library/catalogue/QbActionRow.h"
#include "library/install/ActionFilesController.h"
#include "library/server/ActionServer.h"
#include "library/support/InstallTestEnvironment.h"
#include "library/support/LocalActionServer.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/NetworkMonitor.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/RoundButton.h"
#include "support/LocalHttpServer.h"
#include "support/WaitFor.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Returns an empty array when the file cannot be opened, so a missing fixture shows up as an empty
// body rather than as an error here.
QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(QUILLBIN_TEST_FIXTURES "/library/catalogue/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One colour throughout, so a test can recognise the icon by a single pixel.
QByteArray pngOf(const QColor& color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Keeps the order of the actions, so comparing the result checks their order as well as their
// names.
QStringList names(const QList<QbAction>& actions)
{
    QStringList result;
    for (const QbAction& action : actions)
        result.append(action.name);
    return result;
}

// ADD_FAILURE marks the test as failed but does not leave it, so a missing row still returns null
// to the caller.
QbActionRow* row(AddOnActionsView& view, const QString& name)
{
    for (QbActionRow* row : view.findChildren<QbActionRow*>()) {
        if (row->action().name == name)
            return row;
    }
    ADD_FAILURE() << name.toStdString();
    return nullptr;
}

// In the order the server lists them. "Foo" is missing because the fixture has it installed; once
// uninstalled it stands in front of these.
const QStringList kServedAvailable {"Bar",           "Baz",           "Clipboard Cleaner", "Dice",
                                    "Echo",          "Folder Zipper", "Gist Paster",       "Hash Maker",
                                    "Image Flipper", "Json Tidy",     "Kilo Counter",      "Lorem Maker"};

// A catalogue view over a local action server that serves the fixture catalogue and the icons, with
// "Foo" (which the server lists) and "Local Extra" (which it does not) installed.
class AddOnActionsViewTest : public testing::Test
{
protected:
    // Bundles and server address are in place before a test creates its view, so the first fetch
    // already finds them. Foo is installed as 1.0 while the server offers 1.1, which lets a test
    // tell which of the two a row shows.
    AddOnActionsViewTest()
    {
        ImageLoader::clearCache();
        installBundle("Foo", "1.0");
        installBundle("Local Extra", "0.9");
        // Counts rebuilds instead of preparing a grid, so a test can see that an uninstall asked
        // for one.
        EngineHooks::shared().grid.prepareGrid.set([this] { ++m_gridRebuilds; });
        UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, m_server.address());
    }

    void installBundle(const QString& name, const QString& version)
    {
        const QString made = m_environment.makeBundle(name + ".qbbundle", name, {"Version: " + version});
        // The folder has to exist first: QDir::rename() does not create the target's parent.
        QDir().mkpath(m_environment.userActionsFolder());
        ASSERT_TRUE(QDir().rename(made, m_environment.userActionsFolder() + "/" + name + ".qbbundle"));
    }

    std::unique_ptr<AddOnActionsView> shownView()
    {
        AddOnActionsView::Services services;
        services.developActionByCopyingAction = [this](const ActionFilePtr& file) {
            m_copied.append(file->actionName());
        };
        auto view = std::make_unique<AddOnActionsView>(services);
        // Connected before show(), so lines written from the showing onwards land in m_lines.
        QObject::connect(view.get(), &AddOnActionsView::lineWritten,
                         [this](const QString& line) { m_lines.append(line); });
        // The fixed size keeps the layout repeatable. The scrolling test needs a list long enough
        // to overflow it.
        view->resize(520, 620);
        view->show();
        return view;
    }

    // The number is the total since the test began, over all its views, and must match exactly, so
    // an unexpected extra fetch makes the wait fail. Both conditions are needed: the count rises
    // when the request arrives, before the view has read the answer, and right after a reload is
    // posted the view may not be loading yet.
    bool waitForLists(AddOnActionsView& view, int catalogueRequests)
    {
        return waitFor([&] { return this->catalogueRequests() == catalogueRequests && !view.isLoading(); });
    }

    int catalogueRequests() const { return requestsOf("/actions/actions.json"); }

    // Compares the whole target, so a request for the same path with a query would not be counted.
    int requestsOf(const QByteArray& target) const
    {
        int count = 0;
        for (const LocalHttpServer::Request& request : m_server.requests())
            count += request.target == target ? 1 : 0;
        return count;
    }

    // The tests here expect page 0 when offline, 2 for the lists, 3 without a server address and 4
    // after a failed fetch. A change to the order of the pages has to be carried over to them.
    static int shownPage(AddOnActionsView& view) { return view.findChild<QStackedWidget*>("mainArea")->currentIndex(); }

    InstallTestEnvironment m_environment;
    QByteArray m_catalogue = fixture("actions.json");
    // The catalogue's body never ends, announced by no size.
    bool m_endlessCatalogue = false;
    // The catalogue's request is answered with this status and an HTML page, unless 0.
    int m_errorStatus = 0;
    // The handler reads the members above at each request, so a test can change the answer while a
    // view is open. They are declared before the server because members are built in order and
    // destroyed in reverse: they exist before it starts and outlive it. If both are set, the error
    // status wins over the endless body.
    LocalHttpServer m_server {[this](const LocalHttpServer::Request& request) {
        if (request.target.startsWith("/icons/"))
            return LocalHttpServer::Answer {200, pngOf(Qt::darkCyan), "image/png"};
        if (request.target == "/actions/actions.json" && m_errorStatus != 0)
            return LocalHttpServer::Answer {m_errorStatus, "<html><body>Internal Server Error</body></html>",
                                            "text/html"};
        if (request.target == "/actions/actions.json" && m_endlessCatalogue)
            return LocalHttpServer::Answer {200, {},           "application/json",
                                            {},  std::nullopt, std::numeric_limits<qint64>::max()};
        if (request.target == "/actions/actions.json") {
            // replace() changes the array in place, so it works on a copy and m_catalogue keeps
            // its placeholder for the next request. Filling in the address makes the icon links
            // lead back to this server.
            QByteArray body = m_catalogue;
            return LocalHttpServer::Answer {200, body.replace("{SERVER}", m_server.address().toUtf8()),
                                            "application/json"};
        }
        return LocalHttpServer::Answer {404, "Not Found"};
    }};
    QStringList m_lines;
    QStringList m_copied;
    int m_gridRebuilds = 0;
};

TEST_F(AddOnActionsViewTest, ListsTheInstalledActionsAndTheOffersOfTheServer)
{
    const auto view = shownView();
    ASSERT_TRUE(waitForLists(*view, 1));
    EXPECT_EQ(names(view->installedQbActions()), (QStringList {"Foo", "Local Extra"}));
    EXPECT_EQ(names(view->availableQbActions()), kServedAvailable);
    EXPECT_EQ(shownPage(*view), 2);
    EXPECT_TRUE(view->findChild<QWidget*>("tabBar")->isVisible());
    EXPECT_TRUE(view->findChild<QWidget*>("availableTab")->isVisible());
    EXPECT_EQ(view->selectedTab(), "Installed");

    QbActionRow* foo = row(*view, "Foo");
    ASSERT_TRUE(foo);
    EXPECT_EQ(foo->findChild<QLabel*>("description")->text(), "Does foo to the files you drop.\nA second line.");
    // The version the server offers, not the installed 1.0: a served entry keeps its own fields
    // even when installed.
    EXPECT_EQ(foo->findChild<QLabel*>("version")->text(), "v1.1");
    EXPECT_EQ(foo->button()->text(), "Uninstall");
    QStringList menu;
    for (const QAction* item : foo->actions())
        menu.append(item->text());
    EXPECT_EQ(menu, (QStringList {"Modify Action", "Duplicate and Modify Action"}));
    EXPECT_TRUE(row(*view, "Bar")->actions().isEmpty()) << "an offered row has no menu";
    EXPECT_EQ(row(*view, "Bar")->button()->text(), "Install");

    // Served icons load; an entry without one keeps the grey square, an installed extra its own icon.
    ASSERT_TRUE(waitFor([&] { return !row(*view, "Bar")->shownIcon().isNull(); }));
    EXPECT_EQ(row(*view, "Bar")->shownIcon().pixelColor(8, 8), QColor(Qt::darkCyan));
    EXPECT_TRUE(row(*view, "Baz")->shownIcon().isNull());
    // The size tells the sources apart: served icons are 16 by 16, the installed bundle's own is
    // 32 by 32.
    EXPECT_EQ(row(*view, "Local Extra")->shownIcon().size(), QSize(32, 32));

    // An install anywhere posts the reload: the lists come again, and the icons are not asked again.
    ASSERT_TRUE(waitFor([&] { return requestsOf("/icons/lorem-maker.png") == 1; }));
    NotificationCenter::defaultCenter().post("QBReloadUserActionsTable");
    ASSERT_TRUE(waitForLists(*view, 2));
    ASSERT_TRUE(waitFor([&] { return !row(*view, "Bar")->shownIcon().isNull(); }));
    EXPECT_EQ(requestsOf("/icons/bar.png"), 1);
}

// A catalogue that cannot be read, on the first fetch or on a later one over lists already shown,
// puts its reason in the pane (and the log), and "Try Again" fetches it anew.
TEST_F(AddOnActionsViewTest, ACatalogueThatCannotBeReadShowsWhyAndTryAgainFetchesAgain)
{
    // Each row breaks the server in one way and gives the start of the log line and the full
    // reason for the pane. For the error page the line is given only up to the colon, as the
    // decoder's own words follow it.
    const struct
    {
        const char* name;
        std::function<void()> breakServer;
        QString line;
        QString reason;
    } cases[] = {
        {"not a catalogue", [this] { m_catalogue = fixture("actions-missing-sandboxed.json"); },
         "Failed to decode JSON: entry 1: the key \"runs_sandboxed\" is missing",
         "The server's list is not one Quillbin can read: entry 1: the key \"runs_sandboxed\" is missing."},
        {"an error page", [this] { m_errorStatus = 500; },
         "Failed to decode JSON: ", "The server answered with status 500."},
    };
    for (const auto& test : cases) {
        for (const bool listShownBefore : {false, true}) {
            SCOPED_TRACE(std::string(test.name) + (listShownBefore ? ", over a list" : ", at first"));
            m_catalogue = fixture("actions.json");
            m_errorStatus = 0;
            m_lines.clear();
            // The server keeps counting over all four passes, so each pass counts from here. A
            // pass that fails at first makes 2 requests, the failure and the retry; one over a
            // list makes 3, the good fetch, the failure and the retry. The passes therefore start
            // at 0, 2, 5 and 7.
            const int before = catalogueRequests();
            if (!listShownBefore)
                test.breakServer();
            const auto view = shownView();
            if (listShownBefore) {
                ASSERT_TRUE(waitForLists(*view, before + 1));
                test.breakServer();
                NotificationCenter::defaultCenter().post("QBReloadUserActionsTable");
            }
            // The log line has to be part of the condition: just after the reload is posted,
            // isLoading() alone could still be false from the fetch before.
            ASSERT_TRUE(waitFor([&] { return !m_lines.isEmpty() && !view->isLoading(); }));
            EXPECT_TRUE(m_lines.at(0).startsWith(test.line)) << m_lines.at(0).toStdString();
            EXPECT_EQ(view->fetchError(), test.reason);
            EXPECT_EQ(shownPage(*view), 4);
            auto* text = view->findChild<QLabel*>("fetchErrorText");
            EXPECT_TRUE(text->isVisible());
            EXPECT_EQ(text->text(), "The add-on actions could not be loaded.\n\n" + test.reason);
            EXPECT_FALSE(view->findChild<QWidget*>("tabBar")->isVisible());

            // The server is repaired before the click, so the retry gets the good catalogue.
            m_catalogue = fixture("actions.json");
            m_errorStatus = 0;
            QTest::mouseClick(view->findChild<QPushButton*>("tryAgainButton"), Qt::LeftButton);
            ASSERT_TRUE(waitForLists(*view, before + (listShownBefore ? 3 : 2)));
            EXPECT_TRUE(view->fetchError().isEmpty());
            EXPECT_EQ(shownPage(*view), 2);
            EXPECT_EQ(names(view->availableQbActions()), kServedAvailable);
        }
    }
}

// A catalogue that never ends is refused at the cap, which the line and the pane state: the server
// was held back to little more than the cap.
TEST_F(AddOnActionsViewTest, ACatalogueOverTheCapIsRefusedSayingWhy)
{
    const auto view = shownView();
    ASSERT_TRUE(waitForLists(*view, 1));
    m_endlessCatalogue = true;
    NotificationCenter::defaultCenter().post("QBReloadUserActionsTable");
    // A longer limit than the other waits use, since more than 8 MB has to be sent before the view
    // can refuse it.
    ASSERT_TRUE(waitFor([&] { return !m_lines.isEmpty(); }, 120000));
    // Comparing the whole list also shows that the good fetch before wrote no line.
    EXPECT_EQ(m_lines, QStringList {"Error fetching data: The answer is larger than 8 MB, the most that is accepted."});
    EXPECT_FALSE(view->isLoading());
    // The limit is 72 MB, 75,497,472 bytes: the 8 MB cap and 64 MB for data sent before the
    // connection stops. The body itself would run to the largest qint64.
    EXPECT_LT(m_server.bodyBytesSent(), qint64(8 + 64) * 1024 * 1024);
    EXPECT_EQ(view->fetchError(), "The answer is larger than 8 MB, the most that is accepted.");
    EXPECT_EQ(shownPage(*view), 4);
}

TEST_F(AddOnActionsViewTest, OfflineItShowsSoAndAsksNothing)
{
    {
        // Declared before the view, so it is destroyed after it: the variable is set for the
        // view's whole life, including the reload posted at the end of the block.
        const ScopedEnvironmentVariable offline(NetworkMonitor::kForceOfflineVariable, "1");
        const auto view = shownView();
        EXPECT_FALSE(view->networkMonitor()->isConnected());
        EXPECT_EQ(shownPage(*view), 0);
        EXPECT_TRUE(view->findChild<QLabel*>("offlineText")->isVisible());
        EXPECT_EQ(view->findChild<QLabel*>("offlineText")->text(), "Internet connection offline");
        EXPECT_FALSE(view->findChild<QWidget*>("tabBar")->isVisible());
        NotificationCenter::defaultCenter().post("QBReloadUserActionsTable");
    }
    // A view that is online asks at once; the offline one never did.
    const auto online = shownView();
    ASSERT_TRUE(waitForLists(*online, 1));
    EXPECT_EQ(catalogueRequests(), 1);
}

TEST_F(AddOnActionsViewTest, WithoutAServerItSaysHowToSetOne)
{
    // Replaces the address stored by the fixture, before the view exists to read it.
    UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, QString());
    const auto view = shownView();
    EXPECT_EQ(shownPage(*view), 3);
    EXPECT_EQ(view->findChild<QLabel*>("noServerText")->text(), ActionServer::noServerMessage());
    EXPECT_FALSE(view->findChild<QWidget*>("tabBar")->isVisible());
}

TEST_F(AddOnActionsViewTest, AClickOnAvailableScrollsItsSectionToTheTopAndScrollingMovesTheTab)
{
    const auto view = shownView();
    ASSERT_TRUE(waitForLists(*view, 1));
    QScrollBar* scrollBar = view->scrollArea()->verticalScrollBar();
    // The header's distance from the top of the scrolled content is also the scroll value that
    // brings it to the top of the viewport. A header 300 pixels down would need the value 300.
    const int availableTop = view->sectionHeader("Available")->mapTo(view->scrollArea()->widget(), QPoint()).y();
    ASSERT_GT(availableTop, 0);
    // A scroll bar cuts values off at its maximum, so with a shorter list the header could not
    // reach the top and the wait below would fail.
    ASSERT_GE(scrollBar->maximum(), availableTop) << "enough offers to bring their header to the top";
    EXPECT_EQ(scrollBar->value(), 0);

    QTest::mouseClick(view->findChild<QWidget*>("availableTab"), Qt::LeftButton);
    EXPECT_EQ(view->selectedTab(), "Available");
    ASSERT_TRUE(waitFor([&] { return scrollBar->value() == availableTop; }));
    EXPECT_EQ(view->sectionHeader("Available")->mapTo(view->scrollArea()->viewport(), QPoint()).y(), 0);
    EXPECT_EQ(view->selectedTab(), "Available") << "the click's own scroll does not move the tab back";

    // Scrolling by hand: back above the header selects Installed, without a scroll of its own.
    QTest::qWait(400);
    // The header is now 40 pixels below the top of the viewport, so the rows above it decide the
    // tab. Reading the value again shows that the new selection did not scroll.
    scrollBar->setValue(availableTop - 40);
    EXPECT_EQ(view->selectedTab(), "Installed");
    EXPECT_EQ(scrollBar->value(), availableTop - 40);
    // One pixel past the header's top is enough to select Available.
    scrollBar->setValue(availableTop + 1);
    EXPECT_EQ(view->selectedTab(), "Available");
    EXPECT_EQ(scrollBar->value(), availableTop + 1);
}

TEST_F(AddOnActionsViewTest, RowOperationsUninstallAfterConfirmingAndCopy)
{
    const auto view = shownView();
    ASSERT_TRUE(waitForLists(*view, 1));

    // Index 1 is "Duplicate and Modify Action"; it reaches m_copied through the service given to
    // the view.
    row(*view, "Foo")->actions().at(1)->trigger();
    EXPECT_EQ(m_copied, QStringList {"Foo"});

    QbAction notInstalled = view->availableQbActions().at(0);
    // Bar, the first offer, has no action file, so modify() writes a line and does nothing else
    // that is checked here.
    view->modify(notInstalled);
    EXPECT_EQ(m_lines, QStringList {"Action file not found for action Bar"});

    // Answers are button indexes, and 1 is "Cancel" in the list checked below. It is queued before
    // the click because the alert is answered while the click is being handled.
    m_environment.alerts.queueAnswer(1);
    QTest::mouseClick(row(*view, "Foo")->button(), Qt::LeftButton);
    ASSERT_EQ(m_environment.alerts.alerts().size(), 1u);
    EXPECT_EQ(m_environment.alerts.alerts().at(0).title, "Uninstall Foo");
    EXPECT_EQ(m_environment.alerts.alerts().at(0).message, "Are you sure you want to uninstall this Add-on action?");
    EXPECT_EQ(m_environment.alerts.alerts().at(0).buttons, (QStringList {"Uninstall", "Cancel"}));
    EXPECT_TRUE(QFileInfo::exists(m_environment.userActionsFolder() + "/Foo.qbbundle")) << "Cancel keeps it";

    // Nothing is queued this time, and the alert is answered with "Uninstall".
    QTest::mouseClick(row(*view, "Foo")->button(), Qt::LeftButton);
    EXPECT_FALSE(QFileInfo::exists(m_environment.userActionsFolder() + "/Foo.qbbundle"));
    // One rebuild for two clicks: the cancelled one asked for none.
    EXPECT_EQ(m_gridRebuilds, 1);
    // The uninstall brings a fetch of its own, the second in this test, after which Foo is on
    // offer again.
    ASSERT_TRUE(waitForLists(*view, 2));
    EXPECT_EQ(names(view->installedQbActions()), QStringList {"Local Extra"});
    EXPECT_EQ(names(view->availableQbActions()), QStringList {"Foo"} + kServedAvailable);
}

// The whole way from a row's Install to the entry standing among the installed actions, against a
// server built by the server tool from real bundles.
TEST(AddOnActionsInstall, InstallDownloadsByNameInstallsAndMovesTheEntry)
{
    InstallTestEnvironment environment;
    // In place before the view is made, so the Install click below puts the bundle in the
    // environment's folder, where the test looks for it.
    const ActionFilesController::Replacement installer = ActionFilesController::replaceShared(environment.installer());
    LocalActionServer server;
    for (const char* name : {"Bar", "Baz"})
        server.addBundle(name, {"Version: 1.1", "UniqueID: id-" + QString(name)});
    QString error;
    ASSERT_TRUE(server.build(&error)) << error.toStdString();
    // The server has to be built and made current before the view appears and sends its first
    // request.
    ASSERT_TRUE(server.makeCurrent());

    AddOnActionsView view({});
    view.resize(520, 620);
    view.show();
    ASSERT_TRUE(waitFor([&] { return view.availableQbActions().size() == 2 && !view.isLoading(); }))
        << server.targets().join(' ').toStdString();
    EXPECT_TRUE(view.installedQbActions().isEmpty());
    EXPECT_FALSE(view.findChild<QWidget*>("tabBar")->isVisible()) << "no tabs without installed actions";

    QTest::mouseClick(row(view, "Bar")->button(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return names(view.installedQbActions()) == QStringList {"Bar"}; }))
        << server.targets().join(' ').toStdString();
    EXPECT_EQ(names(view.availableQbActions()), QStringList {"Baz"});
    // The request at index 1 follows directly on the catalogue's at index 0. It asks for the
    // bundle by name, with a query after it, hence the prefix comparison.
    EXPECT_TRUE(server.targets().at(1).startsWith("/actions/quillbin4-actions-zipped/Bar.qbbundle?"))
        << server.targets().join(' ').toStdString();
    EXPECT_TRUE(QFileInfo::exists(environment.userActionsFolder() + "/Bar.qbbundle"));
    EXPECT_EQ(environment.alerts.alerts().at(0).title, "Bar Sucessfully Installed");

    // Check for Updates asks the server's versions manifest.
    QTest::mouseClick(view.findChild<QWidget*>("checkForUpdatesButton"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] {
        return !server.targets()
                    .filter(QRegularExpression("^/actions/quillbin4-actions-zipped/versions\\.txt\\?"))
                    .isEmpty();
    })) << server.targets().join(' ').toStdString();
}

} // namespace
