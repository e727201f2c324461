#include "engine/desktop/DesktopOpener.h"

#include "../catalogue/FakeDesktop.h"
#include "engine/catalogue/ActionFileParser.h"
#include "platform/gui/AlertHelper.h"
#include "support/PrivateSessionBus.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

const QByteArray kScript = "# Quillbin Action Info\n# Name: Drafted\n# Description: A new action.\n# Handles: Files\n"
                           "# Creator: Tests\n# URL: https://example.com\n\ndef dragged(items)\nend\n";

// A desktop with no program that opens files or addresses, as a bare window manager session is: the
// system's real xdg-open is alone on PATH, with no browser, editor or file manager to hand things to.
class BareDesktopTest : public ::testing::Test
{
protected:
    BareDesktopTest()
    {
        QDir().mkpath(m_bin);
        // The tools xdg-open itself runs on, and none of the programs it would hand things to.
        for (const char* tool :
             {"xdg-open", "xdg-mime", "grep",    "egrep",    "sed",      "cut", "tr",    "head",  "tail",
              "awk",      "basename", "dirname", "readlink", "realpath", "cat", "which", "uname", "ls",
              "env",      "printf",   "test",    "expr",     "mkdir",    "id",  "file"}) {
            const QString found = QStandardPaths::findExecutable(tool);
            if (!found.isEmpty())
                QFile::link(found, m_bin + "/" + tool);
        }
        m_path.emplace("PATH", m_bin);
    }

    struct Opening
    {
        const char* name;
        std::function<void()> open;
        QString title;
        QString named; // what the alert must name, so that the user can open it by other means
    };

    TemporaryHome m_home;
    // Started while the system's PATH still finds dbus-daemon.
    PrivateSessionBus m_bus;
    const QString m_bin = m_home.root() + "/bin";
    ScopedEnvironmentVariable m_browser {"BROWSER", {}};
    ScopedEnvironmentVariable m_desktop {"XDG_CURRENT_DESKTOP", {}};
    std::optional<ScopedEnvironmentVariable> m_path;
    AlertRecorder m_alerts;
};

TEST_F(BareDesktopTest, WhatNoProgramOpensIsToldInAnAlertThatNamesIt)
{
    ASSERT_TRUE(QFileInfo(m_bin + "/xdg-open").isExecutable()) << "the system has xdg-open";
    const QString script = m_home.root() + "/Drafted.quillbin";
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(kScript) == kScript.size());
    file.close();
    ASSERT_TRUE(m_bus.isRunning());
    const QString address = "https://velmora.com/quillbin/docs/";

    const Opening openings[] = {
        {"an action's script, as Modify and Develop Action open it",
         [&] { ActionFileParser::processPath(script)->editScript(); }, "Could not open the script in an editor",
         script},
        {"a web link", [&] { DesktopOpener::openAddress(address); }, "Could not open " + address, address},
        {"an item in a file manager, with none on the bus",
         [&] { DesktopOpener::showInFileManager({script}, m_bus.connect("application")); },
         "Could not show Drafted.quillbin in a file manager", script},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.name);
        m_alerts.clear();
        opening.open();
        ASSERT_TRUE(waitFor([&] { return !m_alerts.alerts().empty(); }));
        ASSERT_EQ(m_alerts.alerts().size(), 1u);
        const AlertHelper::Alert& alert = m_alerts.alerts().front();
        EXPECT_EQ(alert.style, AlertHelper::Style::Critical);
        EXPECT_EQ(alert.title, opening.title);
        EXPECT_TRUE(alert.text().contains(opening.named)) << alert.text().toStdString();
        // xdg-open's own last word says why.
        EXPECT_TRUE(alert.message.contains("no method available for opening")) << alert.message.toStdString();
    }
}

} // namespace
