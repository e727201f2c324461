/*
 * Fills a temporary home with the fixture actions and a mail handler. The share variable is set
 * before either actions folder is asked for, because the copies go wherever DirectoryLocations
 * says those folders are.
 */
#include "CatalogueFolders.h"

#include "platform/os/DirectoryLocations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

void copyTree(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        // The path below the source folder is kept: "from/A/b.rb" goes to "to/A/b.rb".
        // QFile::copy() makes no folders and does not overwrite, so the target should start out
        // without these files.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(source, target);
    }
}

CatalogueFolders::CatalogueFolders()
    : m_desktop(m_home.root(), m_home.dataHome())
{
    m_shareVariable.emplace("QUILLBIN_SHARE_DIR", m_share.path());
    copyTree(QStringLiteral(QUILLBIN_TEST_FIXTURES "/actions/catalogue/internal"), internalFolder());
    copyTree(QStringLiteral(QUILLBIN_TEST_FIXTURES "/actions/catalogue/user"), userFolder());
    m_desktop.setMailHandler(QStringLiteral("test-mail.desktop"), QStringLiteral("Test Mail"));
}

QString CatalogueFolders::internalFolder() const
{
    return DirectoryLocations::internalActionsDirectory();
}

QString CatalogueFolders::userFolder() const
{
    return DirectoryLocations::userActionsDirectory();
}

void CatalogueFolders::writeScript(const QString& path, const QString& name)
{
    // An existing script is emptied and rewritten in place. The folder has to exist already, as
    // opening a file does not make it.
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QStringLiteral("# Quillbin Action Info\n# Name: %1\n# Description: Made by the test\n# Handles: Files\n"
                              "# Creator: Test\n# URL: https://example.invalid\n")
                   .arg(name)
                   .toUtf8());
}
