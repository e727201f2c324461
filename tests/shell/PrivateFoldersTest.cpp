#include "support/ImageBytes.h"
#include "support/PrivateSessionBus.h"
#include "support/QuillbinProcess.h"
#include "support/TemporaryHome.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

enum class Kind { Folder, File, Link };

struct Entry
{
    const char* path; // "%C" and "%D" stand for the configuration and data homes, "%R" for the test's root
    Kind kind;
    mode_t mode; // what the entry has before the start; the target for a link
    mode_t expected; // what it has afterwards; for a link, what its target keeps
};

QString expand(const QString& path, const TemporaryHome& home)
{
    return QString(path).replace("%C", home.configHome()).replace("%D", home.dataHome()).replace("%R", home.root());
}

// The permission bits of the entry itself, never of what a link leads to; -1 when it is missing.
int modeOf(const QString& path)
{
    struct stat status = {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Each entry with its mode, its parents first; a link leads to a file of that mode outside.
void make(const Entry& entry, const TemporaryHome& home)
{
    const QString path = expand(entry.path, home);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    if (entry.kind == Kind::Folder) {
        ASSERT_TRUE(QDir().mkpath(path));
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), entry.mode), 0);
        return;
    }
    const QString file = entry.kind == Kind::Link ? home.root() + "/outside.txt" : path;
    QFile contents(file);
    ASSERT_TRUE(contents.open(QIODevice::WriteOnly));
    contents.write("the user's own\n");
    contents.close();
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), entry.mode), 0);
    if (entry.kind == Kind::Link) {
        ASSERT_TRUE(QFile::link(file, path));
    }
}

std::string octal(int mode)
{
    return mode < 0 ? "missing" : QString::number(mode, 8).toStdString();
}

// What an earlier version left: the settings' folder and the share helper's open to others.
const Entry kLeftOpen[] = {
    {"%C/Quillbin", Kind::Folder, 0755, 0700},
    {"%C/Quillbin/com.velmora.Quillbin.plist.bak", Kind::File, 0644, 0600},
    {"%D/QuillbinShare", Kind::Folder, 0755, 0700},
    {"%D/QuillbinShare/sharedfiles.plist", Kind::File, 0644, 0600},
    {"%D/QuillbinShare/Images", Kind::Folder, 0775, 0700},
    {"%D/QuillbinShare/Images/photo.png", Kind::File, 0664, 0600},
    {"%D/QuillbinShare/Images/script", Kind::File, 0755, 0700},
    // A link is no file of the folder: what it leads to is left as it is.
    {"%D/QuillbinShare/Images/elsewhere.txt", Kind::Link, 0644, 0644},
};

// The home as the start finds it: with what an earlier version left open, or new.
class PrivateFoldersTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_bus.isRunning());
        if (GetParam()) {
            for (const Entry& entry : kLeftOpen)
                make(entry, m_home);
        }
    }

    // What an earlier version left under the folder has the modes it should have now.
    void expectLeftOpenClosed(const QString& folder)
    {
        if (!GetParam())
            return;
        for (const Entry& entry : kLeftOpen) {
            if (!QString(entry.path).startsWith(folder))
                continue;
            const QString path = expand(entry.path, m_home);
            const QString checked = entry.kind == Kind::Link ? m_home.root() + "/outside.txt" : path;
            EXPECT_EQ(octal(modeOf(checked)), octal(int(entry.expected))) << entry.path;
        }
    }

    TemporaryHome m_home;
    PrivateSessionBus m_bus;
};

} // namespace

// At start the application closes to others the folders that hold the user's data and the files in
// them, whatever an earlier version left, and makes the settings' folder private when it makes it.
TEST_P(PrivateFoldersTest, StartClosesTheUsersFoldersAndFilesToOthers)
{
    QuillbinProcess quillbin(m_bus.address());
    ASSERT_TRUE(quillbin.start());
    ASSERT_TRUE(quillbin.waitForLog("Start-up sequence finished")) << quillbin.log().toStdString();
    const QString settings = m_home.configHome() + "/Quillbin/com.velmora.Quillbin.plist";
    ASSERT_TRUE(waitFor([&] { return QFile::exists(settings); })) << quillbin.log().toStdString();

    EXPECT_EQ(octal(modeOf(m_home.configHome() + "/Quillbin")), octal(0700));
    EXPECT_EQ(octal(modeOf(settings)), octal(0600));
    expectLeftOpenClosed("%C/Quillbin");
    expectLeftOpenClosed("%D/QuillbinShare");
    EXPECT_TRUE(quillbin.terminate()) << quillbin.log().toStdString();
}

// The share helper writes its folder, its list and the images it saves for the user alone, and
// closes what an earlier version left open.
TEST_P(PrivateFoldersTest, ShareHelperKeepsItsListAndImagesToTheUser)
{
    QFile shared(m_home.home() + "/a.txt");
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.close();

    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SESSION_BUS_ADDRESS", m_bus.address());
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // No application runs and no handler is registered: only what the helper writes counts.
    environment.insert("BROWSER", "false");
    helper.setProcessEnvironment(environment);
    helper.setWorkingDirectory(m_home.home());
    helper.start(QStringLiteral(QUILLBIN_BIN_DIR "/QuillbinShare"), {"--image-name", "shot", "-", "a.txt"});
    ASSERT_TRUE(helper.waitForStarted());
    helper.write(pngBytes(QSize(3, 3), Qt::blue));
    helper.closeWriteChannel();
    ASSERT_TRUE(waitFor([&] { return helper.state() == QProcess::NotRunning; }));

    const QString folder = m_home.dataHome() + "/QuillbinShare";
    EXPECT_EQ(octal(modeOf(folder)), octal(0700));
    EXPECT_EQ(octal(modeOf(folder + "/sharedfiles.plist")), octal(0600)) << helper.readAllStandardError().toStdString();
    EXPECT_EQ(octal(modeOf(folder + "/Images")), octal(0700));
    EXPECT_EQ(octal(modeOf(folder + "/Images/shot.png")), octal(0600));
    expectLeftOpenClosed("%D/QuillbinShare");
}

INSTANTIATE_TEST_SUITE_P(Homes, PrivateFoldersTest, ::testing::Values(true, false), [](const auto& info) {
    return std::string(info.param ? "LeftOpenEarlier" : "New");
});
