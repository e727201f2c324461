/*
 * Checks the autostart entry that LoginItem writes, from the quoting of a single path to a launch
 * by the desktop's own tools. The first suite compares the escaped program path as text; the
 * second writes an entry for a real script, has it validated and launched, and waits for the file
 * the script leaves. The remaining tests cover removal and entries that cannot be written. Tests
 * that write an entry create a TemporaryHome first and ask LoginItem for the entry's path.
 */
#include "platform/os/LoginItem.h"

#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The program is the path as the file system has it; exec is the value expected in the entry, its
// surrounding quotes included.
struct ExecCase
{
    const char* name;
    QString program;
    QString exec;
};

class LoginItemExecArgumentTest : public ::testing::TestWithParam<ExecCase>
{
};

// Inside the quotes the launcher unescapes \" \` \$ and \\; the file's own string escapes double every
// backslash once more, and "%" is doubled so that it is no field code.
TEST_P(LoginItemExecArgumentTest, QuotesAndEscapesThePath)
{
    EXPECT_EQ(LoginItem::execArgument(GetParam().program), GetParam().exec);
}

// The expected values are raw strings, so their backslashes are literal. A dollar sign becomes \$
// by quoting and \\$ by the file's string escape; one backslash becomes two and then four. A line
// break needs the string escape alone and ends up as the two characters \n. Even the plain path is
// quoted.
INSTANTIATE_TEST_SUITE_P(Paths,
                         LoginItemExecArgumentTest,
                         ::testing::Values(ExecCase {"Plain", "/usr/bin/Quillbin", R"("/usr/bin/Quillbin")"},
                                           ExecCase {"Space", "/opt/My Apps/Quillbin", R"("/opt/My Apps/Quillbin")"},
                                           ExecCase {"Dollar", "/opt/$HOME/Quillbin", R"("/opt/\\$HOME/Quillbin")"},
                                           ExecCase {"Quote", "/opt/\"q\"/Quillbin", R"("/opt/\\"q\\"/Quillbin")"},
                                           ExecCase {"Backtick", "/opt/`b`/Quillbin", R"("/opt/\\`b\\`/Quillbin")"},
                                           ExecCase {"Backslash", "/opt/a\\b/Quillbin", R"("/opt/a\\\\b/Quillbin")"},
                                           ExecCase {"Percent", "/opt/100%/Quillbin", R"("/opt/100%%/Quillbin")"},
                                           ExecCase {"NewLine", "/opt/a\nb/Quillbin", R"("/opt/a\nb/Quillbin")"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Launchers refuse a program that does not exist, so each case is a real script that leaves a mark.
QString writeRecorder(const QString& folder, const QString& mark)
{
    QDir().mkpath(folder);
    const QString program = folder + "/Quillbin";
    QFile file(program);
    file.open(QIODevice::WriteOnly);
    // Double quotes are enough for the shell here because the mark lies directly in the home's
    // root, not in the oddly named folder under test.
    file.write("#!/bin/sh\necho started > \"" + QFile::encodeName(mark) + "\"\n");
    // The launcher needs the executable bit. The file is flushed and closed when the function
    // returns, so the script is complete before anything starts it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return program;
}

// The parameter is the name of the folder that the script is put in.
class LoginItemLaunchTest : public ::testing::TestWithParam<const char*>
{
};

// The entry is valid to the desktop's validator and its launcher starts the very program, whatever
// characters its path holds.
TEST_P(LoginItemLaunchTest, TheDesktopLauncherStartsTheProgramFromTheEntry)
{
    TemporaryHome home;
    const QString mark = home.root() + "/started";
    const QString program = writeRecorder(home.root() + "/" + QString::fromUtf8(GetParam()), mark);
    QString error;
    ASSERT_TRUE(LoginItem::setEnabled(true, program, &error)) << error.toStdString();

    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start("desktop-file-validate", {LoginItem::autostartEntryPath()});
    // Also false when the tool could not be started, so a machine without it fails the test
    // instead of passing it.
    ASSERT_TRUE(validate.waitForFinished());
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();

    QProcess launch;
    launch.setProcessChannelMode(QProcess::MergedChannels);
    launch.start("gio", {"launch", LoginItem::autostartEntryPath()});
    ASSERT_TRUE(launch.waitForFinished());
    ASSERT_EQ(launch.exitCode(), 0) << launch.readAll().toStdString();
    // The launcher may exit before the script has run, so the mark is waited for.
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(mark); }));
}

// These names hold characters that test names may not, so no name generator is given and the cases
// are numbered.
INSTANTIATE_TEST_SUITE_P(
    Folders,
    LoginItemLaunchTest,
    ::testing::Values("plain", "with spaces", "dollar $HOME", "quote \"q\"", "backtick `b`", "back\\slash"));

TEST(LoginItem, DisablingRemovesTheEntryAndCountsAMissingOneAsRemoved)
{
    TemporaryHome home;
    const QString program = writeRecorder(home.root() + "/bin", home.root() + "/started");
    ASSERT_TRUE(LoginItem::setEnabled(true, program));
    QFile entry(LoginItem::autostartEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nExec=\"" + QFile::encodeName(program) + "\"\n"));
    entry.close();

    // The first round removes the entry; the second finds none and must succeed all the same,
    // without an error.
    for (int round = 0; round < 2; ++round) {
        QString error;
        EXPECT_TRUE(LoginItem::setEnabled(false, program, &error)) << error.toStdString();
        EXPECT_FALSE(QFileInfo::exists(LoginItem::autostartEntryPath()));
    }
}

TEST(LoginItem, AnEntryThatCannotBeWrittenIsAnError)
{
    struct Case
    {
        const char* name;
        // Puts an ordinary file where the autostart folder belongs, so the folder cannot be
        // created and the entry has no place to go.
        bool blockFolder;
        QString program;
    };
    TemporaryHome home;
    const Case cases[] = {
        {"relative program", false, "bin/Quillbin"},
        {"a file where the autostart folder goes", true, "/usr/bin/Quillbin"},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const QString folder = QFileInfo(LoginItem::autostartEntryPath()).absolutePath();
        // Clears what the round before may have left: the first call removes a folder, the second
        // a plain file of the same name. The relative path then has a free location, so only the
        // path itself can cause its failure.
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        if (item.blockFolder) {
            QFile blocker(folder);
            // Opening for writing is enough to create the empty file, which stays when the QFile
            // goes.
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        QString error;
        EXPECT_FALSE(LoginItem::setEnabled(true, item.program, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo(LoginItem::autostartEntryPath()).isFile());
    }
}

} // namespace
