/*
 * Drives the SFTP login form with simulated typing and clicks against the fixture's real server.
 * The setup builds the pane for a new action and fills in host, port, user and password. Each test
 * then presses the connection test button and reads the alerts and the known hosts file. The first
 * test goes on to save the action and run an upload with the saved values, which links the trust
 * given in the form to a later run. An answer to the key question must be queued before the click.
 */
#include "action_editing/ActionOptionsController.h"
#include "action_editing/panes/LoginPanes.h"
#include "builtin_actions/sftp/KnownHosts.h"
#include "engine/catalogue/ActionFileParser.h"
#include "support/SFTPTestFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The SFTP Upload action's login pane, shown as its add window shows it, testing the connection to
// the real server before the grid action is saved.
class SFTPLoginPaneTest : public SFTPTestFixture
{
protected:
    void SetUp() override
    {
        SFTPTestFixture::SetUp();
        // A skip or a fatal failure in the base setup ends only that function, so it has to be
        // asked for here. Going on would use a server that may not be running.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The panes have to be registered before the options are shown, since the fields typed
        // into below are created by that step and looked up by their object names.
        LoginPanes::registerPanes();
        new QVBoxLayout(&m_contentView);
        const ActionFilePtr entry = ActionFileParser::sharedActionFileParser().getActionWithType("SFTP Upload");
        ASSERT_TRUE(entry);
        m_host.setGridAction(m_gridAction);
        m_host.showOptionsForActionFile(entry, ActionConfigType::Add);
        type("serverField", "127.0.0.1");
        type("port", QString::number(server.port()));
        type("usernameField", SshServer::user());
        type("password", SshServer::password());
    }

    void type(const QString& field, const QString& text)
    {
        QLineEdit* edit = m_contentView.findChild<QLineEdit*>(field);
        // This ends only the helper when a field is missing. The caller goes on to the next field,
        // and the failure names the one not found.
        ASSERT_TRUE(edit) << field.toStdString();
        QTest::keyClicks(edit, text);
    }

    // Clicks Test Connection and waits until the button takes clicks again; the titles of the alerts
    // shown meanwhile.
    QStringList testConnection()
    {
        dispatch.env.alerts.clear();
        QPushButton* button = m_contentView.findChild<QPushButton*>("testConnection");
        // isHidden looks at the button's own state. isVisible would also be false whenever the
        // surrounding widget is not on screen.
        EXPECT_TRUE(button && !button->isHidden());
        if (!button)
            return {};
        QTest::mouseClick(button, Qt::LeftButton);
        // The click must return with the button already disabled. This also makes the wait below
        // meaningful, since a button that had stayed enabled would end it at once.
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(dispatch.env.runUntil([&] { return button->isEnabled(); }));
        QStringList titles;
        for (const AlertHelper::Alert& alert : dispatch.env.alerts.alerts())
            titles.append(alert.title);
        return titles;
    }

    // Declared before the controller, which receives a pointer to it. The widget is thus built
    // first and destroyed last.
    QWidget m_contentView;
    std::shared_ptr<GridAction> m_gridAction = std::make_shared<GridAction>();
    ActionOptionsController m_host {&m_contentView};
};

TEST_F(SFTPLoginPaneTest, AnUnknownKeyIsShownTrustedAndThenUploadedTo)
{
    // Index 1 is the Trust button of the question.
    dispatch.env.alerts.queueAnswer(1);
    EXPECT_EQ(testConnection(), QStringList({"Unknown Server Key", "Connection Successful"}));
    const AlertHelper::Alert question = dispatch.env.alerts.alerts().front();
    EXPECT_TRUE(question.message.contains("ssh-ed25519 key " + server.hostFingerprint()))
        << question.message.toStdString();
    EXPECT_EQ(readAll(KnownHosts::applicationFile()),
              "[127.0.0.1]:" + QByteArray::number(server.port()) + ' '
                  + server.hostPublicKey().split(' ').mid(0, 2).join(' ') + '\n');

    // Saved as the add window saves it, the password in the keyring, the action uploads to the server
    // it now knows, asking nothing.
    ASSERT_TRUE(m_host.validateFields());
    ASSERT_TRUE(m_host.saveOptions(*m_gridAction));
    // The password must not be among the saved variables. The upload below is built from these
    // alone, so its success shows that the password was found elsewhere.
    EXPECT_FALSE(m_gridAction->extraVariables().contains("password"));
    dispatch.env.alerts.clear();
    const QString file = dispatch.makeFile("report.txt");
    const auto reply = drop(dispatch.storedGridAction("SFTP Upload", m_gridAction->extraVariables()), {file});
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {true});
    EXPECT_TRUE(QFile::exists(server.remoteFolder() + "/report.txt"));
    // Any alert during the upload fails the test, and its text is put into the report.
    for (const AlertHelper::Alert& alert : dispatch.env.alerts.alerts())
        ADD_FAILURE() << alert.title.toStdString() << ": " << alert.message.toStdString();
}

TEST_F(SFTPLoginPaneTest, AChangedKeyIsRefusedWithoutAQuestion)
{
    // Stores a different key for this very server, which makes it a changed host and not an
    // unknown one.
    writeFile(KnownHosts::applicationFile(), server.knownHostsLine(false, false));
    // Were the user asked, this would trust the new key.
    dispatch.env.alerts.queueAnswer(1);
    EXPECT_EQ(testConnection(), QStringList({"Connection Failed"}));
    const AlertHelper::Alert refusal = dispatch.env.alerts.alerts().front();
    EXPECT_TRUE(refusal.message.contains("differs from the key stored for it in " + KnownHosts::applicationFile()))
        << refusal.message.toStdString();
    // The file must be unchanged: a refused key neither replaces the stored one nor is added
    // beside it.
    EXPECT_EQ(readAll(KnownHosts::applicationFile()), server.knownHostsLine(false, false));
    EXPECT_FALSE(server.log().contains("Accepted")) << server.log().toStdString();
}

} // namespace
