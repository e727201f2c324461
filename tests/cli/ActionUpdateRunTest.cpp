#include "GridPointer.h"
#include "ManagedDesktopTest.h"
#include "PreparedHome.h"
#include "library/support/InstallTestEnvironment.h"
#include "library/support/LocalActionServer.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"
#include "support/WindowGeometry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kInstalledActionsItem = 2;
const QString kAlertTitle = QStringLiteral("Quillbin");
const QStringList kActions {"Foo", "Baz", "Qux"};

QStringList headerLines(const QString& name, const QString& version)
{
    return {"Version: " + version, "UniqueID: com.velmora.tests." + name.toLower()};
}

// An update run of the real application on a managed display of its own, started from the Installed
// Actions pane as the user starts it, against a local server built by scripts/make-action-server
// that has a newer version of every installed action but cannot deliver one of them. The
// application has a temporary folder of its own, which the run leaves as it found it.
class ActionUpdateRunTest : public ManagedDesktopTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_temporary.isValid());
        ASSERT_NO_FATAL_FAILURE(assertDesktopRunning());
        ASSERT_TRUE(PreparedHome::writeGrid(m_home, {{"Template", "Custom Action Ruby Template"}}));
        for (const QString& name : kActions) {
            ASSERT_TRUE(install(name, "1.0"));
            m_server.addBundle(name, headerLines(name, "1.1"));
        }
        QString error;
        ASSERT_TRUE(m_server.build(&error)) << error.toStdString();
        ASSERT_TRUE(m_server.makeCurrent());
        // The tool lists the actions by name; the run takes them in the list's order, Foo first.
        QFile built(m_server.outputFolder() + "/actions/quillbin4-actions-zipped/versions.txt");
        ASSERT_TRUE(built.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = built.readAll().split('\n');
        QByteArray versions;
        for (const QString& name : kActions) {
            for (const QByteArray& line : lines) {
                if (line.startsWith(name.toUtf8() + '\t'))
                    versions += line + '\n';
            }
        }
        ASSERT_EQ(versions.count('\n'), kActions.size()) << lines.join('\n').toStdString();
        m_server.setOverride([versions](const QString& path) -> std::optional<LocalHttpServer::Answer> {
            if (path.endsWith("/versions.txt"))
                return LocalHttpServer::Answer {200, versions, "text/plain"};
            if (path.endsWith("/Baz.qbbundle"))
                return LocalHttpServer::Answer {404, "Not Found"};
            return std::nullopt;
        });
        m_application.setEnvironmentVariable("TMPDIR", m_temporary.path());
        m_application.allowWarning("Error downloading action with URL");
    }

    bool install(const QString& name, const QString& version) const
    {
        const QString folder = m_home.supportFolder() + "/Actions/" + name + ".qbbundle";
        QFile script(folder + "/action.rb");
        const QByteArray text = InstallTestEnvironment::header(name, headerLines(name, version)) + "def clicked\nend\n";
        return QDir().mkpath(folder) && script.open(QIODevice::WriteOnly) && script.write(text) == text.size();
    }

    QString installedVersion(const QString& name) const
    {
        QFile script(m_home.supportFolder() + "/Actions/" + name + ".qbbundle/action.rb");
        if (!script.open(QIODevice::ReadOnly))
            return {};
        for (const QString& line : QString::fromUtf8(script.readAll()).split('\n')) {
            if (line.startsWith("# Version: "))
                return line.mid(QStringLiteral("# Version: ").size());
        }
        return {};
    }

    // The Installed Actions pane, opened from the grid with the settings key and its toolbar item,
    // once its window holds still.
    QRect openInstalledActions()
    {
        const QRect grid = GridPointer::openGrid(m_display, m_bus.address(), GridPointer::kOpeningPointer);
        EXPECT_FALSE(grid.isEmpty()) << m_application.log().toStdString();
        EXPECT_TRUE(m_display.movePointer(grid.center()));
        EXPECT_TRUE(m_display.pressKey("ctrl+comma"));
        const auto pane = [&] {
            return windowGeometry(m_display, "^Installed Actions$");
        };
        // Just shown, the window may still be on its way to where the window manager puts it, and a
        // click then lands beside the toolbar item, or on another one: it is clicked again, a second
        // apart, in whichever pane the window shows, until the pane opens.
        QElapsedTimer sinceClick;
        EXPECT_TRUE(waitFor([&] {
            if (!pane().isEmpty())
                return true;
            const QRect settings = windowGeometry(m_display, "^(General|Add-on Actions|Command Line|Updates)$");
            if (!settings.isEmpty() && (!sinceClick.isValid() || sinceClick.hasExpired(1000))) {
                m_display.click(settings.topLeft()
                                + QPoint(GridPointer::kSettingsToolbarItemWidth / 2 + 4
                                             + kInstalledActionsItem * GridPointer::kSettingsToolbarItemWidth,
                                         24));
                sinceClick.start();
            }
            return false;
        })) << m_application.log().toStdString();
        EXPECT_FALSE(ScreenCapture::grabWhenStill(m_display.name(), pane).isNull())
            << m_application.log().toStdString();
        return pane();
    }

    // Waits for the alert with that title to hold the keyboard, then presses the keys in it.
    void answer(const QString& title, const QString& keys)
    {
        ASSERT_TRUE(waitFor([&] { return m_application.log().contains("Showing the alert \"" + title + "\""); }))
            << m_application.log().toStdString();
        ASSERT_TRUE(waitFor([&] { return m_display.activeWindowName() == kAlertTitle; }))
            << m_display.activeWindowName().toStdString();
        ASSERT_TRUE(m_display.pressKey(keys));
    }

    QStringList requestedPaths() const
    {
        QStringList paths;
        for (const QString& target : m_server.targets())
            paths.append(target.left(target.indexOf('?')));
        return paths;
    }

    QStringList workFolders() const
    {
        return QDir(m_temporary.path()).entryList({"Quillbin-*"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_temporary;
    LocalActionServer m_server;
};

// A download that fails stops the run there: what came before it is installed, what comes after is
// never asked for, and an alert after the failure's own says how far the run got.
TEST_F(ActionUpdateRunTest, ADownloadFailureSaysWhichUpdatesWereInstalled)
{
    ASSERT_NO_FATAL_FAILURE(startOnDisplay());
    ASSERT_FALSE(openInstalledActions().isEmpty());
    // The Check for Updates button, at the pane's bottom right inside its margins: placed by the
    // frame the window manager drew, whose bottom edge is the window's.
    const QRect frame = framedWindowGeometry(m_display, "^Installed Actions$");
    ASSERT_TRUE(m_display.click(frame.bottomRight() - QPoint(20 + 30, 16 + 12)));
    ASSERT_NO_FATAL_FAILURE(answer("3 Updates Available", "Return"));
    // The alerts after it stay open, for the session to end while they wait; their texts are those of
    // the downloader's own test.
    ASSERT_TRUE(waitFor([&] { return m_application.log().contains("Showing the alert \"Updates Stopped\""); }))
        << m_application.log().toStdString();
    const QString log = m_application.log();
    EXPECT_LT(log.indexOf("Showing the alert \"Baz could not be downloaded\""),
              log.indexOf("Showing the alert \"Updates Stopped\""))
        << log.toStdString();
    EXPECT_EQ(log.count("Showing the alert"), 3) << log.toStdString();
    EXPECT_EQ(installedVersion("Foo"), "1.1");
    EXPECT_EQ(installedVersion("Baz"), "1.0");
    EXPECT_EQ(installedVersion("Qux"), "1.0");
    EXPECT_EQ(requestedPaths(),
              (QStringList {"/actions/quillbin4-actions-zipped/versions.txt",
                            "/actions/quillbin4-actions-zipped/Foo.qbbundle",
                            "/actions/quillbin4-actions-zipped/Baz.qbbundle"}));
    EXPECT_EQ(workFolders(), QStringList {});
    EXPECT_TRUE(m_application.stop()) << m_application.log().toStdString();
    EXPECT_EQ(workFolders(), QStringList {});
}

} // namespace
