/*
 * Sets up private surroundings for one install test and takes them down again. The constructor
 * redirects TMPDIR before it creates the installer, then points engine hooks and two notifications
 * at lists the test can read. A test makes bundles, scripts or archives in the items folder, hands
 * their URLs to the installer, calls waitUntilIdle() and then looks at the folder listings and the
 * recorded lists.
 */
#include "InstallTestEnvironment.h"

#include "ZipWriter.h"
#include "engine/catalogue/ActionFileParser.h"
#include "library/install/ActionFilesController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/DirectoryLocations.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The parent folders are created first, as open() does not make them; a short write counts as
// failure.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// QDir::System adds dangling links and special files, which a plain listing would leave out.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

InstallTestEnvironment::InstallTestEnvironment()
    : m_savedTmpDir(qgetenv("TMPDIR"))
{
    // The two temporary folders are members and exist already, so they lie under the earlier
    // TMPDIR; what is created through TMPDIR from here on lands in m_temporary.
    qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
    ActionFileParser::resetShared();
    m_installer = std::make_unique<ActionFilesController>();
    EngineHooks& hooks = EngineHooks::shared();
    hooks.editing.addAction.set([this](const ActionFilePtr& file) { addedToGrid.append(file->actionName()); });
    hooks.settings.showSettingsWithViewIdentifier.set([this](const QString& pane) { settingsPanesShown.append(pane); });
    for (const QString& name :
         {QStringLiteral("QBReloadUserActionsTable"), QStringLiteral("QBActionSingleInstallCompleted")}) {
        NotificationCenter::defaultCenter().addObserver(
            &m_observer, name, [this](const QString& posted, const QVariantMap&) { notifications.append(posted); });
    }
}

InstallTestEnvironment::~InstallTestEnvironment()
{
    // The installer goes first, while TMPDIR still names the private folder and the lists its
    // hooks append to still exist.
    m_installer.reset();
    ActionFileParser::resetShared();
    // A null array means TMPDIR was not set at all, which differs from set but empty, so it is
    // removed again instead of being given an empty value.
    if (m_savedTmpDir.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", m_savedTmpDir);
}

QByteArray InstallTestEnvironment::header(const QString& name, const QStringList& extraLines)
{
    QStringList lines {
        "# Quillbin Action Info",     "# Name: " + name,  "# Description: Made by a test.", "# Handles: Files",
        "# Events: Clicked, Dragged", "# Creator: Tests", "# URL: https://example.com"};
    // Extra lines come after the standard ones, so a test can repeat a field to override it:
    // {"Creator: "} puts an empty Creator below "Creator: Tests".
    for (const QString& line : extraLines)
        lines.append("# " + line);
    return (lines.join('\n') + "\n\n").toUtf8();
}

QString
InstallTestEnvironment::makeBundle(const QString& fileName, const QString& actionName, const QStringList& extraLines)
{
    const QString path = m_items.path() + "/" + fileName;
    writeFile(path + "/action.rb", header(actionName, extraLines) + "def clicked\nend\n");
    return path;
}

QString InstallTestEnvironment::makeScript(const QString& fileName, const QString& actionName)
{
    const QString path = m_items.path() + "/" + fileName;
    writeFile(path, header(actionName) + "echo hello\n");
    return path;
}

QString InstallTestEnvironment::makeZippedBundle(const QString& fileName,
                                                 const QString& bundleFolder,
                                                 const QString& actionName)
{
    const QString path = m_items.path() + "/" + fileName;
    ZipWriter zip(path);
    // The trailing slash is what marks a zip entry as a folder.
    zip.addDirectory((bundleFolder + "/").toUtf8());
    zip.addEntry((bundleFolder + "/action.rb").toUtf8(), header(actionName) + "def clicked\nend\n");
    // Imitates the side files macOS puts into archives, so the unpacked result has a second
    // top-level folder beside the bundle.
    zip.addEntry("__MACOSX/._action.rb", "resource fork");
    zip.close();
    return path;
}

QString InstallTestEnvironment::userActionsFolder() const
{
    return DirectoryLocations::userActionsDirectory();
}

QStringList InstallTestEnvironment::userActionsEntries() const
{
    return entriesOf(userActionsFolder());
}

QStringList InstallTestEnvironment::temporaryEntries() const
{
    return entriesOf(m_temporary.path());
}

bool InstallTestEnvironment::waitUntilIdle()
{
    return waitFor([this] { return !m_installer->isAlreadyInstallingAction(); });
}
