#include "ApplicationUnderTest.h"
#include "GridPointer.h"
#include "GridWindowProbe.h"
#include "PreparedHome.h"
#include "QbRunner.h"
#include "library/server/ActionServer.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/LocalHttpServer.h"
#include "support/ScreenCapture.h"
#include "support/SessionBusTest.h"
#include "support/TemporaryHome.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The tab bar's middle, below the window's top edge: under the toolbar, 5 points down, half a tab high.
constexpr int kTabRowOffset = 72;
const QString kPaneTitle = QStringLiteral("Add-on Actions");
// The first row of the Installed Actions table, below the window's top edge: under the toolbar and
// the pane's title.
constexpr int kInstalledFirstRowOffset = 130;

QByteArray fixture(const QString& name)
{
    QFile file(QStringLiteral(QUILLBIN_TEST_FIXTURES "/library/catalogue/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray iconPng(const QString& target)
{
    // Each icon its own colour, so the rows are told apart in the pictures.
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(QColor::fromHsv(int(qHash(target) % 360), 160, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool installBundle(const QString& name, const QString& version)
{
    const QString folder = DirectoryLocations::userActionsDirectory() + "/" + name + ".qbbundle";
    QDir().mkpath(folder);
    QFile script(folder + "/action.rb");
    const QByteArray header = "# Quillbin Action Info\n# Name: " + name.toUtf8()
        + "\n# Description: Installed by hand.\n# Handles: Files\n# Events: Clicked, Dragged\n"
          "# Creator: Tests\n# URL: https://example.com\n# Version: "
        + version.toUtf8() + "\n\ndef clicked\nend\n";
    return script.open(QIODevice::WriteOnly) && script.write(header) == header.size();
}

// The add-on catalogue of the real application on an X display of its own, as the user opens it from
// the settings' toolbar, against a local action server.
class AddOnCatalogueScreenTest : public SessionBusTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_display.isRunning());
        ASSERT_NO_FATAL_FAILURE(SessionBusTest::SetUp());
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{"Template", "Custom Action Ruby Template"}}));
        ASSERT_TRUE(installBundle("Foo", "1.0"));
        ASSERT_TRUE(installBundle("Local Extra", "0.9"));
        ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, m_server.address()));
        m_application.useX11Display(m_display.name());
        ASSERT_TRUE(m_display.movePointer(GridPointer::kOpeningPointer));
    }

    void TearDown() override { EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString(); }

    // The settings window opened on the Add-on Actions pane through its toolbar item.
    QRect openCatalogue() { return openSettingsPane(1, kPaneTitle); }

    // The settings window opened on a pane through its toolbar item, counted from the left.
    QRect openSettingsPane(int item, const QString& title)
    {
        EXPECT_TRUE(m_application.start()) << m_application.log().toStdString();
        EXPECT_EQ(QString::fromUtf8(runQb({"open"}, m_bus.address()).standardOutput), "Quillbin grid opened\n");
        EXPECT_TRUE(waitFor([&] { return !gridWindowGeometry(m_display).isEmpty(); }));
        const QRect grid = gridWindowGeometry(m_display);
        EXPECT_TRUE(m_display.movePointer(grid.center()));
        EXPECT_TRUE(waitFor([&] { return pointerIsOver(m_display, "^GridWindow$"); }));
        EXPECT_TRUE(m_display.pressKey("ctrl+comma"));
        QRect settings;
        EXPECT_TRUE(waitFor([&] { return !(settings = windowGeometry(m_display, "^General$")).isEmpty(); }));
        EXPECT_TRUE(m_display.click(
            settings.topLeft()
            + QPoint(GridPointer::kSettingsToolbarItemWidth / 2 + 4 + item * GridPointer::kSettingsToolbarItemWidth,
                     24)));
        QRect pane;
        EXPECT_TRUE(waitFor([&] { return !(pane = windowGeometry(m_display, "^" + title + "$")).isEmpty(); }))
            << m_application.log().toStdString();
        return pane;
    }

    int catalogueRequests() const
    {
        int count = 0;
        for (const LocalHttpServer::Request& request : m_server.requests())
            count += request.target == "/actions/actions.json" ? 1 : 0;
        return count;
    }

    // What the screen shows of the pane once it holds still, kept for a person to look at.
    QImage keepSettled(const QString& name, const QString& title = kPaneTitle)
    {
        const QImage shown = ScreenCapture::grabWhenStill(m_display.name(),
                                                          [&] { return windowGeometry(m_display, "^" + title + "$"); });
        ScreenCapture::keep(shown, name);
        return shown;
    }

    TestDisplay m_display {TestDisplay::kScreenSize};
    TemporaryHome m_home;
    LocalHttpServer m_server {[this](const LocalHttpServer::Request& request) {
        if (request.target.startsWith("/icons/"))
            return LocalHttpServer::Answer {200, iconPng(QString::fromUtf8(request.target)), "image/png"};
        if (m_catalogueBroken)
            return LocalHttpServer::Answer {500, "<html><body>Internal Server Error</body></html>", "text/html"};
        QByteArray catalogue = fixture("actions.json");
        return LocalHttpServer::Answer {200, catalogue.replace("{SERVER}", m_server.address().toUtf8()),
                                        "application/json"};
    }};
    ApplicationUnderTest m_application {m_bus.address()};
    // The catalogue's request is answered with an error page.
    bool m_catalogueBroken = false;
};

TEST_F(AddOnCatalogueScreenTest, BothTabsAsTheUserSeesThem)
{
    const QRect pane = openCatalogue();
    ASSERT_FALSE(pane.isEmpty());
    ASSERT_TRUE(waitFor([&] { return catalogueRequests() == 1; })) << m_application.log().toStdString();
    const QImage installed = keepSettled("catalogue-installed");
    ASSERT_FALSE(installed.isNull());

    // The tab bar stands centred under the toolbar: "Available" is right of the middle.
    ASSERT_TRUE(m_display.click(QPoint(pane.center().x() + 50, pane.top() + kTabRowOffset)));
    const QImage available = keepSettled("catalogue-available");
    ASSERT_FALSE(available.isNull());
    EXPECT_NE(available, installed) << "the click scrolled the list to the offered actions";
}

// The Installed Actions pane beside the catalogue: its rows in their text styles, one selected in the
// focused table, and the link to the server's add-on actions.
TEST_F(AddOnCatalogueScreenTest, InstalledActionsAsTheUserSeesThem)
{
    const QRect pane = openSettingsPane(2, "Installed Actions");
    ASSERT_FALSE(pane.isEmpty());
    // The first row: below the pane's title, half a row down the table.
    ASSERT_TRUE(m_display.click(pane.topLeft() + QPoint(200, kInstalledFirstRowOffset)));
    const QImage installed = keepSettled("installed-actions", "Installed Actions");
    ASSERT_FALSE(installed.isNull());
}

// The list is fetched once each time the pane opens, however often its item and its tabs are clicked.
// One the server spoils shows why in the pane (kept for a person to look at) and in the log.
TEST_F(AddOnCatalogueScreenTest, TheListIsFetchedOncePerOpeningAndAFailureIsShown)
{
    const QRect pane = openCatalogue();
    ASSERT_FALSE(pane.isEmpty());
    ASSERT_TRUE(waitFor([&] { return catalogueRequests() == 1; })) << m_application.log().toStdString();
    ASSERT_FALSE(keepSettled("catalogue-opened").isNull());
    const QPoint toolbarItem = pane.topLeft()
        + QPoint(GridPointer::kSettingsToolbarItemWidth / 2 + 4 + GridPointer::kSettingsToolbarItemWidth, 24);
    ASSERT_TRUE(m_display.click(QPoint(pane.center().x() + 50, pane.top() + kTabRowOffset)));
    ASSERT_TRUE(m_display.click(toolbarItem));
    ASSERT_TRUE(m_display.click(QPoint(pane.center().x() - 50, pane.top() + kTabRowOffset)));
    ASSERT_TRUE(m_display.click(toolbarItem));
    ASSERT_FALSE(keepSettled("catalogue-clicked").isNull());
    EXPECT_EQ(catalogueRequests(), 1);

    m_catalogueBroken = true;
    m_application.allowWarning("The add-on catalogue could not be loaded: Failed to decode JSON: ");
    ASSERT_TRUE(m_display.click(pane.topLeft() + QPoint(GridPointer::kSettingsToolbarItemWidth / 2 + 4, 24)));
    ASSERT_TRUE(waitFor([&] { return !windowGeometry(m_display, "^General$").isEmpty(); }));
    // A click while the panes cross-fade is ignored.
    ASSERT_FALSE(keepSettled("settings-general", "General").isNull());
    ASSERT_TRUE(m_display.click(toolbarItem));
    ASSERT_TRUE(waitFor([&] { return catalogueRequests() == 2; })) << m_application.log().toStdString();
    ASSERT_TRUE(waitFor([&] {
        return m_application.log().contains("The add-on catalogue could not be loaded: Failed to decode JSON: ");
    })) << m_application.log().toStdString();
    ASSERT_FALSE(keepSettled("catalogue-unreadable").isNull());
    EXPECT_EQ(catalogueRequests(), 2);
}

TEST_F(AddOnCatalogueScreenTest, OfflineItSaysSoAndAsksTheServerNothing)
{
    m_application.setEnvironmentVariable("QUILLBIN_FORCE_OFFLINE", "1");
    const QRect pane = openCatalogue();
    ASSERT_FALSE(pane.isEmpty());
    const QImage offline = keepSettled("catalogue-offline");
    ASSERT_FALSE(offline.isNull());
    EXPECT_EQ(catalogueRequests(), 0);
}

} // namespace
