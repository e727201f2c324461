#include "support/TemporaryHome.h"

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
    // Every file is a kind of application/octet-stream to the desktop, so the share helper is offered
    // for all of them.
    const QStringList shared
        = mimeTypeLine.match(readFile(shareDesktopFile)).captured(1).split(';', Qt::SkipEmptyParts);
    EXPECT_TRUE(shared.contains("application/octet-stream")) << shared.join(';').toStdString();
    EXPECT_TRUE(readFile(shareDesktopFile).contains("\nExec=QuillbinShare %F\n"));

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
