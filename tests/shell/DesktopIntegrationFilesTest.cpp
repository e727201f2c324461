#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMilliseconds = 60000;

struct Tool
{
    const char* program;
    const char* package;
};

QString run(const QString& program, const QStringList& arguments, int* exitCode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(kWaitMilliseconds) || process.exitStatus() != QProcess::NormalExit) {
        *exitCode = -1;
        return process.errorString();
    }
    *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAll());
}

QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// The install step puts the desktop entries (the application and its share helper), the icon and the
// file types of action scripts and zipped bundles where the desktop looks for them, and the desktop's
// own tools accept them.
TEST(DesktopIntegrationFilesTest, InstalledDesktopEntryAndFileTypesAreValid)
{
    for (const Tool& tool :
         {Tool {"desktop-file-validate", "desktop-file-utils"}, Tool {"update-mime-database", "shared-mime-info"}})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool.program).isEmpty())
            << tool.program << " is missing: install " << tool.package << " (scripts/deps.txt)";

    TemporaryHome home;
    const QString prefix = home.root() + "/prefix";
    int exitCode = 0;
    const QString installLog
        = run(QUILLBIN_CMAKE_COMMAND, {"--install", QUILLBIN_BUILD_ROOT, "--prefix", prefix}, &exitCode);
    ASSERT_EQ(exitCode, 0) << installLog.toStdString();

    const QString desktopFile = prefix + "/share/applications/quillbin.desktop";
    const QString shareDesktopFile = prefix + "/share/applications/quillbin-share.desktop";
    for (const QString& entry : {desktopFile, shareDesktopFile}) {
        SCOPED_TRACE(entry.toStdString());
        const QString validation = run("desktop-file-validate", {entry}, &exitCode);
        EXPECT_EQ(exitCode, 0) << validation.toStdString();
        EXPECT_TRUE(validation.trimmed().isEmpty()) << validation.toStdString();
    }
    EXPECT_TRUE(QFileInfo(prefix + "/bin/QuillbinShare").isExecutable());
    EXPECT_TRUE(QFileInfo::exists(prefix + "/share/icons/hicolor/scalable/apps/quillbin.svg"));

    const QString mime = prefix + "/share/mime";
    const QString mimeLog = run("update-mime-database", {mime}, &exitCode);
    EXPECT_EQ(exitCode, 0) << mimeLog.toStdString();
    // The tool reports a file it cannot read in its output and still succeeds.
    EXPECT_FALSE(mimeLog.contains(QRegularExpression("error|failed", QRegularExpression::CaseInsensitiveOption)))
        << mimeLog.toStdString();

    const QRegularExpression mimeTypeLine("^MimeType=(.*)$", QRegularExpression::MultilineOption);
    const QStringList handled = mimeTypeLine.match(readFile(desktopFile)).captured(1).split(';', Qt::SkipEmptyParts);
    EXPECT_TRUE(handled.contains("x-scheme-handler/quillbin")) << handled.join(';').toStdString();
    // The share helper is a shown application that takes files, so "Open With" offers it among all
    // applications for any file; it names no type, so it is never the one a type opens with.
    const QString shareEntry = readFile(shareDesktopFile);
    EXPECT_TRUE(shareEntry.contains("\nExec=QuillbinShare %F\n")) << shareEntry.toStdString();
    for (const char* key : {"\nMimeType=", "\nNoDisplay=", "\nHidden="})
        EXPECT_FALSE(shareEntry.contains(key)) << key << shareEntry.toStdString();

    struct FileType
    {
        const char* type;
        const char* glob;
        const char* parent;
    };
    const QString globs = readFile(mime + "/globs2");
    const QString subclasses = readFile(mime + "/subclasses");
    for (const FileType& fileType : {FileType {"application/x-quillbin-script", "*.quillbin", "text/plain"},
                                     FileType {"application/x-quillbin-bundle", "*.qbbundle", "application/zip"}}) {
        SCOPED_TRACE(fileType.type);
        EXPECT_TRUE(globs.contains(QStringLiteral(":%1:%2\n").arg(fileType.type, fileType.glob)))
            << globs.toStdString();
        EXPECT_TRUE(subclasses.contains(QStringLiteral("%1 %2\n").arg(fileType.type, fileType.parent)))
            << subclasses.toStdString();
        EXPECT_TRUE(handled.contains(fileType.type)) << handled.join(';').toStdString();
    }
}

namespace {

struct DefaultCase
{
    const char* mimeType;
    const char* desktopFileId; // empty: no application
};

// What xdg-mime names as the type's default application, in a desktop made only of the given data
// and configuration folders.
QString defaultApplication(const QString& mimeType, const TemporaryHome& home, const QString& dataDirs, int* exitCode)
{
    QProcess process;
    // Only these folders, and no desktop session, so that xdg-mime does its own lookup.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("HOME", home.home());
    environment.insert("XDG_CONFIG_HOME", home.configHome());
    environment.insert("XDG_CONFIG_DIRS", home.root() + "/etc-xdg");
    environment.insert("XDG_DATA_HOME", home.dataHome());
    environment.insert("XDG_DATA_DIRS", dataDirs);
    process.setProcessEnvironment(environment);
    process.start("xdg-mime", {"query", "default", mimeType});
    if (!process.waitForFinished(kWaitMilliseconds) || process.exitStatus() != QProcess::NormalExit) {
        *exitCode = -1;
        return process.errorString();
    }
    *exitCode = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

// Installing Quillbin, into a prefix that the desktop reads before the system's folder (as it reads
// /usr/local/share before /usr/share), changes no type's default application: a folder, a text, a
// PNG image and a file of no known type open with what opened them before. Only Quillbin's own URLs
// are now Quillbin's.
TEST(DesktopIntegrationFilesTest, InstallingChangesNoDefaultApplication)
{
    for (const Tool& tool : {Tool {"xdg-mime", "xdg-utils"}, Tool {"update-desktop-database", "desktop-file-utils"}})
        ASSERT_FALSE(QStandardPaths::findExecutable(tool.program).isEmpty())
            << tool.program << " is missing: install " << tool.package << " (scripts/deps.txt)";

    TemporaryHome home;
    // The system's applications: a file manager, a text editor and an image viewer.
    const QString system = home.root() + "/system";
    ASSERT_TRUE(QDir().mkpath(system + "/applications"));
    for (const char* entry : {"fixture-files.desktop", "fixture-editor.desktop", "fixture-viewer.desktop"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLBIN_TEST_FIXTURES "/desktop/applications/") + entry,
                                system + "/applications/" + entry));
    int exitCode = 0;
    const QString systemCache = run("update-desktop-database", {system + "/applications"}, &exitCode);
    ASSERT_EQ(exitCode, 0) << systemCache.toStdString();
    const QString prefix = home.root() + "/prefix";
    const QString dataDirs = prefix + "/share:" + system;

    const DefaultCase defaults[] = {
        {"inode/directory", "fixture-files.desktop"},
        {"text/plain", "fixture-editor.desktop"},
        {"image/png", "fixture-viewer.desktop"},
        {"application/octet-stream", ""},
    };
    for (const DefaultCase& expected : defaults) {
        SCOPED_TRACE(expected.mimeType);
        EXPECT_EQ(defaultApplication(expected.mimeType, home, dataDirs, &exitCode).toStdString(),
                  expected.desktopFileId);
        EXPECT_EQ(exitCode, 0);
    }

    const QString installLog
        = run(QUILLBIN_CMAKE_COMMAND, {"--install", QUILLBIN_BUILD_ROOT, "--prefix", prefix}, &exitCode);
    ASSERT_EQ(exitCode, 0) << installLog.toStdString();
    // What a package's installation runs once its desktop entries are in place.
    const QString prefixCache = run("update-desktop-database", {prefix + "/share/applications"}, &exitCode);
    ASSERT_EQ(exitCode, 0) << prefixCache.toStdString();

    EXPECT_EQ(defaultApplication("x-scheme-handler/quillbin", home, dataDirs, &exitCode).toStdString(),
              "quillbin.desktop");
    for (const DefaultCase& expected : defaults) {
        SCOPED_TRACE(expected.mimeType);
        EXPECT_EQ(defaultApplication(expected.mimeType, home, dataDirs, &exitCode).toStdString(),
                  expected.desktopFileId);
        EXPECT_EQ(exitCode, 0);
    }
}
