/*
 * Checks the settings pane that installs the command line tool as a symbolic link. Each test
 * prepares what stands at the link's path, presses the pane's button or refreshes its status, then
 * compares the link on disk with the label and button text. The link lives in a temporary home, so
 * the user's own is not touched.
 */
#include "shell/settings/CommandLinePane.h"

#include "platform/gui/AlertHelper.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The built qb, linked into a bin folder of the test's own that does not exist yet.
class CommandLinePaneTest : public ::testing::Test
{
protected:
    const QString m_tool = QStringLiteral(QUILLBIN_BIN_DIR "/qb");
    QTemporaryDir m_home;
    const QString m_link = m_home.filePath(".local/bin/qb");
    // Members are built in the order they are declared, so the tool path, the home and the link
    // path must stay above the pane that is built from them.
    CommandLinePane m_pane {CmdLineToolLink(m_tool, m_link), nullptr};
    AlertRecorder m_alerts;

    QString status() const { return m_pane.findChild<QLabel*>("installStatus")->text(); }
    QPushButton* button() const { return m_pane.findChild<QPushButton*>("installTool"); }
};

TEST_F(CommandLinePaneTest, InstallingLinksQbAndTheStatusSaysSoAtOnce)
{
    ASSERT_TRUE(QFileInfo(m_tool).isExecutable()) << m_tool.toStdString();
    EXPECT_EQ(status(), "Not installed");
    EXPECT_EQ(button()->text(), "Install Tool…");

    button()->click();
    EXPECT_EQ(QFile::symLinkTarget(m_link), m_tool);
    EXPECT_EQ(status(), "Installed");
    EXPECT_EQ(button()->text(), "Reinstall Tool…");
    EXPECT_TRUE(m_alerts.alerts().empty());
}

// One target does not exist; the other is a link that leads on to the right qb. Following links to
// their end would accept the second, but only the link's direct target is compared.
TEST_F(CommandLinePaneTest, OnlyALinkWhoseOwnTargetIsThisQbCountsAndReinstallingRepointsIt)
{
    ASSERT_TRUE(QDir().mkpath(m_home.filePath(".local/bin")));
    const QString elsewhere = m_home.filePath("other/qb");
    const QString relay = m_home.filePath("relay");
    ASSERT_TRUE(QFile::link(m_tool, relay));
    for (const QString& target : {elsewhere, relay}) {
        // Removes the link itself and not its target. QFile::link does not overwrite, so the
        // second round needs the path free.
        QFile::remove(m_link);
        ASSERT_TRUE(QFile::link(target, m_link));
        // The link was changed without the pane's button, so the pane is told to look again.
        m_pane.refreshStatus();
        EXPECT_EQ(status(), "Not installed") << target.toStdString();
        EXPECT_EQ(button()->text(), "Install Tool…");
    }

    button()->click();
    EXPECT_EQ(QFile::symLinkTarget(m_link), m_tool);
    EXPECT_EQ(status(), "Installed");
}

TEST_F(CommandLinePaneTest, AFileThatIsNotALinkStaysAndTheUserIsTold)
{
    ASSERT_TRUE(QDir().mkpath(m_home.filePath(".local/bin")));
    QFile own(m_link);
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("#!/bin/sh\necho mine\n");
    // Closing writes the buffered text to disk before the pane and the later comparison read it.
    own.close();

    button()->click();
    EXPECT_FALSE(QFileInfo(m_link).isSymLink());
    QFile kept(m_link);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "#!/bin/sh\necho mine\n");
    EXPECT_EQ(status(), "Not installed");
    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_EQ(m_alerts.alerts().front().style, AlertHelper::Style::Critical);
    EXPECT_TRUE(m_alerts.alerts().front().message.contains(m_link));
}

} // namespace
