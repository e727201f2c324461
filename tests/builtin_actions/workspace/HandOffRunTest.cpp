#include "../support/BuiltInRunFixture.h"
#include "support/BareDesktop.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A click that shows something with the desktop's default application, and what that application
// is for.
struct HandOffCase
{
    const char* name;
    const char* type;
    QVariantMap options;
    const char* mimeType;
};

const HandOffCase kHandOffs[] = {
    {"OpenURL", "Open URL", {{"url", "https://example.com/a?b=c"}}, "x-scheme-handler/https"},
    {"MoveToTrash", "Move to Trash", {}, "inode/directory"},
};

// The real gio on a bare desktop, with the Trash's folder there to be shown.
class HandOffRunTest : public BuiltInRunFixture, public ::testing::WithParamInterface<HandOffCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bare.hasGio()) << "the system has gio";
        ASSERT_TRUE(QDir().mkpath(trash()));
    }

    QString trash() const { return dispatch.env.home.dataHome() + "/Trash/files"; }
    // What the click shows: the address, or the Trash's folder, which gio names by its URL and hands
    // to an application that takes URLs as a path.
    QString shownPath() const { return GetParam().options.value("url", trash()).toString(); }
    QString shownUrl() const
    {
        const QString url = GetParam().options.value("url").toString();
        return url.isEmpty() ? QUrl::fromLocalFile(trash()).toString() : url;
    }

    // Makes a program that records what it was given, then waits until the test opens its gate, the
    // default application for the MIME type, as a browser or file manager that goes on running.
    void installHandler(const QString& mimeType)
    {
        const QString folder = dispatch.env.home.root() + "/handler";
        ASSERT_TRUE(QDir().mkpath(folder));
        m_gate = folder + "/gate";
        m_record = folder + "/record";
        m_ended = folder + "/ended";
        ASSERT_EQ(::mkfifo(QFile::encodeName(m_gate).constData(), 0600), 0);
        const QString move = QStandardPaths::findExecutable("mv", {"/usr/bin", "/bin"});
        ASSERT_FALSE(move.isEmpty());
        // It holds the gate open before it writes its pid and arguments, whole or not at all, so that
        // the test can open the gate once they are there; after the gate, a warning on standard
        // error, which must not end it once gio is gone.
        const QString script = folder + "/browser";
        writeFile(script,
                  QStringLiteral("#!/bin/sh\n"
                                 "exec 3<> '%3'\n"
                                 "printf '%s\\n' \"$$\" \"$@\" > '%1.new'\n"
                                 "'%2' '%1.new' '%1'\n"
                                 "read line <&3\n"
                                 "echo 'a late warning' >&2\n"
                                 "echo done > '%4'\n")
                      .arg(m_record, move, m_gate, m_ended)
                      .toUtf8());
        ASSERT_TRUE(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        writeFile(dispatch.env.home.dataHome() + "/applications/org.example.Browser.desktop",
                  "[Desktop Entry]\nType=Application\nName=Browser\nExec=" + script.toUtf8()
                      + " %u\nMimeType=" + mimeType.toUtf8() + ";\n");
        writeFile(dispatch.env.home.configHome() + "/mimeapps.list",
                  "[Default Applications]\n" + mimeType.toUtf8() + "=org.example.Browser.desktop;\n");
    }

    static void writeFile(const QString& path, const QByteArray& content)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    // The handler's pid and arguments, once it has written them.
    QStringList record() const
    {
        QFile file(m_record);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    bool openGate() const
    {
        const int fd = ::open(QFile::encodeName(m_gate).constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        const bool written = ::write(fd, "go\n", 3) == 3;
        ::close(fd);
        return written;
    }

    // After the fixture's desktop, so that PATH is the bare one while the test runs.
    BareDesktop m_bare {dispatch.env.home.root() + "/bare"};
    QString m_gate;
    QString m_record;
    QString m_ended;
};

// The run is over once the application has been started with what was asked for, while the
// application itself goes on, as a browser does until the user quits it.
TEST_P(HandOffRunTest, TheRunSucceedsOnceTheApplicationHasStartedAndLeavesItRunning)
{
    const HandOffCase& test = GetParam();
    ASSERT_NO_FATAL_FAILURE(installHandler(test.mimeType));
    const auto reply = click(dispatch.storedGridAction(test.type, test.options));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {true});
    ASSERT_TRUE(dispatch.env.runUntil([&] { return record().size() == 2; })) << record().join(' ').toStdString();
    EXPECT_EQ(record().at(1).toStdString(), shownPath().toStdString());
    EXPECT_TRUE(TaskTestEnvironment::isRunning(record().at(0).toLongLong()));
    EXPECT_FALSE(QFile::exists(m_ended));
    EXPECT_TRUE(sentNotifications().isEmpty()) << sentNotifications().join('\n').toStdString();

    ASSERT_TRUE(openGate());
    EXPECT_TRUE(dispatch.env.runUntil([&] { return QFile::exists(m_ended); }))
        << "the application outlives gio, and its standard error with it";
}

// With no application for it, the run fails with gio's reason, which the failure notification and the
// command-line request both carry whole.
TEST_P(HandOffRunTest, TheRunFailsSayingWhyWhenNoApplicationOpensIt)
{
    const HandOffCase& test = GetParam();
    const auto reply = click(dispatch.storedGridAction(test.type, test.options));
    ASSERT_TRUE(waitForFinish(*reply));
    EXPECT_EQ(reply->finishes, QList<bool> {false});
    ASSERT_TRUE(dispatch.env.runUntil([&] { return !sentNotifications().isEmpty(); }));
    ASSERT_EQ(sentNotifications().size(), 1) << sentNotifications().join('\n').toStdString();
    const QString reason = sentNotifications().constFirst().section('|', 1);
    EXPECT_EQ(sentNotifications().constFirst().section('|', 0, 0), QString(test.type) + " Failed");
    // gio names what it could not open, then why.
    const QString opening = "Could not open " + shownUrl() + ": ";
    EXPECT_TRUE(reason.startsWith(opening) && reason.size() > opening.size()) << reason.toStdString();
    EXPECT_EQ(reply->responses, QStringList {"Error: " + reason});
}

INSTANTIATE_TEST_SUITE_P(Clicks, HandOffRunTest, ::testing::ValuesIn(kHandOffs), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
