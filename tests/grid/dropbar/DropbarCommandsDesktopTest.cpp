#include "support/BareDesktop.h"
#include "support/FakeFileManager.h"
#include "support/FakeNotificationServer.h"
#include "support/HelperProcess.h"
#include "support/PrivateSessionBus.h"
#include "support/ScreenCapture.h"
#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>

namespace {

// The Drop Bar's commands in a real desktop of the test's own: an X display whose clipboard xclip
// reads, a session bus with a file manager and a notification server, and an `xdg-open` first on the
// PATH that writes down what it opens. The dropbar_commands helper runs the commands as the
// application does.
class DropbarCommandsDesktopTest : public ::testing::Test
{
protected:
    DropbarCommandsDesktopTest()
    {
        QFile opener(m_folder.filePath("bin/xdg-open"));
        QDir().mkpath(m_folder.filePath("bin"));
        if (opener.open(QIODevice::WriteOnly)) {
            opener.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$0.log\"\n");
            opener.close();
            opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

    // Starts the helper, with these variables over the test's; false when there is no display or bus.
    bool start(const QProcessEnvironment& variables = {})
    {
        if (!m_display.isRunning() || !m_bus.isRunning())
            return false;
        QProcessEnvironment environment = this->environment(m_display);
        environment.insert(variables);
        m_helper = std::make_unique<HelperProcess>("dropbar_commands", environment);
        return true;
    }

    QProcessEnvironment environment(const TestDisplay& display) const
    {
        QProcessEnvironment variables;
        variables.insert("DISPLAY", display.name());
        variables.insert("QT_QPA_PLATFORM", "xcb");
        variables.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
        variables.insert("PATH", m_folder.filePath("bin") + ":" + qEnvironmentVariable("PATH"));
        return variables;
    }

    // The helper's answer to one request; the "grid closed" lines that come between are counted.
    QString ask(const QByteArray& request)
    {
        m_helper->writeLine(request);
        return nextLine();
    }
    // The next line the helper prints of its own, such as an alert.
    QString nextLine()
    {
        for (;;) {
            const QStringList lines = m_helper->waitForLines(m_seen + 1);
            if (lines.size() <= m_seen)
                return {};
            const QString line = lines.at(m_seen++);
            if (line != "grid closed")
                return line;
            ++m_gridCloses;
        }
    }

    QString file(const QString& name)
    {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("contents");
        return path;
    }

    QString clipboard(const QString& target) const
    {
        return QString::fromUtf8(m_display.run("xclip", {"-o", "-selection", "clipboard", "-t", target}));
    }

    QStringList opened() const
    {
        QFile log(m_folder.filePath("bin/xdg-open.log"));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // The openers started from the stand-in xdg-open that still run, as the process table lists them.
    int runningOpeners() const
    {
        const QByteArray opener = QFile::encodeName(m_folder.filePath("bin/xdg-open"));
        int running = 0;
        for (const QString& pid : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile commandLine("/proc/" + pid + "/cmdline");
            if (commandLine.open(QIODevice::ReadOnly) && commandLine.readAll().split('\0').contains(opener))
                ++running;
        }
        return running;
    }

    QTemporaryDir m_folder;
    TestDisplay m_display {QSize(1024, 768)};
    PrivateSessionBus m_bus;
    FakeNotificationServer m_notifications {m_bus.connect("notifications")};
    FakeFileManager m_fileManager {m_bus.connect("file-manager")};
    std::unique_ptr<HelperProcess> m_helper;
    qsizetype m_seen = 0;
    int m_gridCloses = 0;
};

QString uri(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

TEST_F(DropbarCommandsDesktopTest, CopyPutsTheFilesOrTheTextOnTheClipboardAndSaysWhat)
{
    ASSERT_TRUE(start());
    const QString a = file("a.txt");
    const QString b = file("b c.txt");
    const QString gone = file("gone.txt");

    // Each case adds its stack in front and copies it.
    struct Case
    {
        QByteArray stack;
        QString summary;
        QString body;
        QString uriList; // "" for no files
        QString text;
    };
    const Case cases[] = {
        {"files " + a.toUtf8() + "|" + b.toUtf8(), "Drop Bar Stack Copied to Clipboard", "2 items now on clipboard",
         uri(a) + "\r\n" + uri(b) + "\r\n", ""},
        {"texts hello", "Drop Bar Item Copied to Clipboard", "Text now on clipboard", "", "hello"},
        {"texts first|second", "Drop Bar Stack Copied to Clipboard", "Text now on clipboard", "", "first\nsecond"},
        // Nothing can be collected: the clipboard keeps the text before.
        {"files " + gone.toUtf8(), "Nothing Copied to Clipboard", "The stack's files can no longer be found", "",
         "first\nsecond"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack.toStdString());
        ASSERT_EQ(ask(c.stack), "stored");
        if (c.summary.startsWith("Nothing")) {
            ASSERT_EQ(ask("gone " + gone.toUtf8()), "gone");
        }
        const std::size_t before = m_notifications.calls().size();
        ASSERT_EQ(ask("copy 1"), "copied");
        ASSERT_TRUE(waitFor([&] { return m_notifications.calls().size() > before; }, 10000));
        EXPECT_EQ(m_notifications.calls().back().summary, c.summary);
        EXPECT_EQ(m_notifications.calls().back().body, c.body);
        if (!c.uriList.isEmpty()) {
            EXPECT_EQ(clipboard("text/uri-list"), c.uriList);
            EXPECT_EQ(clipboard("x-special/gnome-copied-files"), "copy\n" + uri(a) + "\n" + uri(b));
        } else {
            EXPECT_EQ(clipboard("UTF8_STRING"), c.text);
        }
    }
}

TEST_F(DropbarCommandsDesktopTest, ClickingATextStackTypesItIntoTheFocusedWindow)
{
    ASSERT_TRUE(start());
    HelperProcess field("text_field", environment(m_display));
    ASSERT_EQ(field.waitForLines(1).value(0), "ready");
    const QString window
        = QString::fromUtf8(m_display.run("xdotool", {"search", "--sync", "--name", "^Text Field$"})).trimmed();
    ASSERT_FALSE(window.isEmpty());
    m_display.run("xdotool", {"windowfocus", "--sync", window});

    ASSERT_EQ(ask("texts first|second"), "stored");
    ASSERT_EQ(ask("click 1"), "clicked");
    EXPECT_TRUE(waitFor([&] { return field.waitForLines(2).contains("text first\\nsecond"); }, 10000));
    // The text stays on the clipboard, and the grid closed first.
    EXPECT_EQ(clipboard("UTF8_STRING"), "first\nsecond");
    EXPECT_EQ(m_gridCloses, 1);
}

// No program can send keys to another on a Wayland session: the text waits on the clipboard.
TEST_F(DropbarCommandsDesktopTest, OnAWaylandSessionClickingATextStackLeavesItOnTheClipboardAndSaysSo)
{
    QProcessEnvironment wayland;
    wayland.insert("XDG_SESSION_TYPE", "wayland");
    ASSERT_TRUE(start(wayland));
    ASSERT_EQ(ask("texts first|second"), "stored");
    ASSERT_EQ(ask("click 1"), "clicked");
    ASSERT_TRUE(waitFor([&] { return !m_notifications.calls().empty(); }, 10000));
    EXPECT_EQ(m_notifications.calls().back().summary, "Drop Bar Text Copied to Clipboard");
    EXPECT_EQ(m_notifications.calls().back().body, "Paste it with Ctrl+V where you want it");
    EXPECT_EQ(clipboard("UTF8_STRING"), "first\nsecond");
}

// Keys that cannot be sent are reported with the reason; the text is still on the clipboard.
TEST_F(DropbarCommandsDesktopTest, AnXServerWithoutXTestIsReportedInAnAlert)
{
    const TestDisplay withoutXTest(QSize(800, 600), {"-extension", "XTEST"});
    ASSERT_TRUE(withoutXTest.isRunning());
    QProcessEnvironment display;
    display.insert("DISPLAY", withoutXTest.name());
    ASSERT_TRUE(start(display));
    ASSERT_EQ(ask("texts hello"), "stored");
    ASSERT_EQ(ask("click 1"), "clicked");
    EXPECT_EQ(nextLine(),
              "alert Could not type the text into the current window: The X server does not offer the "
              "XTest extension.  The text is on the clipboard: paste it with Ctrl+V.");
    EXPECT_EQ(QString::fromUtf8(withoutXTest.run("xclip", {"-o", "-selection", "clipboard", "-t", "UTF8_STRING"})),
              "hello");
}

TEST_F(DropbarCommandsDesktopTest, ClickingAFileStackOpensEachFileUnlessOneIsGone)
{
    ASSERT_TRUE(start());
    const QString a = file("a.txt");
    const QString b = file("b.txt");
    const QString c = file("c.txt");
    ASSERT_EQ(ask("files " + a.toUtf8() + "|" + b.toUtf8()), "stored");
    ASSERT_EQ(ask("click 1"), "clicked");
    EXPECT_TRUE(waitFor([&] { return opened().size() == 2; }, 10000));
    // The openers run side by side, so they write in either order.
    QStringList first = opened();
    first.sort();
    EXPECT_EQ(first, QStringList({a, b}));
    EXPECT_EQ(m_gridCloses, 1);

    // A stack showing the question mark opens nothing. Every opener a click starts has started when the
    // click returns: once a later click's opener has written and none runs any more, any opener of this
    // click would have written too.
    ASSERT_EQ(ask("files " + c.toUtf8() + "|" + a.toUtf8()), "stored");
    ASSERT_EQ(ask("gone " + c.toUtf8()), "gone");
    ASSERT_EQ(ask("click 1"), "clicked");
    ASSERT_EQ(ask("files " + b.toUtf8()), "stored");
    ASSERT_EQ(ask("click 1"), "clicked");
    EXPECT_TRUE(waitFor([&] { return opened().size() >= 3 && runningOpeners() == 0; }, 10000));
    QStringList all = opened();
    all.sort();
    EXPECT_EQ(all, QStringList({a, b, b}));
}

// On a desktop with nothing to open the files, each file's alert names it and gives xdg-open's reason.
TEST_F(DropbarCommandsDesktopTest, ClickingAFileStackWithNothingToOpenItSaysWhyForEachFile)
{
    const BareDesktop bare(m_folder.filePath("bare"));
    ASSERT_TRUE(bare.hasOpener()) << "the system has xdg-open";
    QProcessEnvironment path;
    path.insert("PATH", bare.bin());
    ASSERT_TRUE(start(path));
    const QString a = file("a.txt");
    const QString b = file("b.txt");
    ASSERT_EQ(ask("files " + a.toUtf8() + "|" + b.toUtf8()), "stored");
    ASSERT_EQ(ask("click 1"), "clicked");
    // The two openers run side by side, so their alerts come in either order.
    QStringList alerts {nextLine(), nextLine()};
    alerts.sort();
    for (const QString& opened : {a, b}) {
        SCOPED_TRACE(opened.toStdString());
        const QString alert = alerts.takeFirst();
        EXPECT_TRUE(alert.startsWith("alert Could not open " + opened + ": ")) << alert.toStdString();
        // xdg-open's own last word, whichever program it found missing.
        EXPECT_TRUE(alert.contains("xdg-open")) << alert.toStdString();
    }
    EXPECT_EQ(m_gridCloses, 1);
}

TEST_F(DropbarCommandsDesktopTest, ShowInFinderAsksTheFileManagerForTheStacksFiles)
{
    ASSERT_TRUE(start());
    ASSERT_TRUE(m_fileManager.isRegistered());
    const QString a = file("a.txt");
    const QString b = file("b.txt");
    ASSERT_EQ(ask("files " + a.toUtf8() + "|" + b.toUtf8()), "stored");
    ASSERT_EQ(ask("reveal 1"), "revealed");
    ASSERT_TRUE(waitFor([&] { return !m_fileManager.shown.isEmpty(); }, 10000));
    EXPECT_EQ(m_fileManager.shown.first(), QStringList({uri(a), uri(b)}));
}

TEST_F(DropbarCommandsDesktopTest, NameStackAsksForTheNameAndStoresIt)
{
    ASSERT_TRUE(start());
    ASSERT_EQ(ask("files " + file("a.txt").toUtf8() + "|" + file("b.txt").toUtf8()), "stored");
    ASSERT_EQ(ask("rename 1"), "asked");
    const QString window
        = QString::fromUtf8(m_display.run("xdotool", {"search", "--sync", "--name", "^Enter name:$"})).trimmed();
    ASSERT_FALSE(window.isEmpty());
    m_display.run("xdotool", {"windowfocus", "--sync", window});
    m_display.run("xdotool", {"type", "--delay", "20", "Tax papers"});
    QTest::qWait(300);
    ScreenCapture::keep(ScreenCapture::grab(m_display.name()), "dropbar-name-stack-alert");
    m_display.pressKey("Return");
    QString name;
    EXPECT_TRUE(waitFor([&] { return (name = ask("name? 1")) == "name Tax papers"; }, 10000)) << name.toStdString();
}

} // namespace
