#pragma once

#include "engine/EngineHooks.h"
#include "platform/gui/AlertHelper.h"
#include "support/RestoredHooks.h"
#include "support/TemporaryHome.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class ActionFilesController;

// What an install touches, private to one test: a home with its own user Actions folder, a
// temporary folder of its own (TMPDIR) for the unpacked archives, a folder for the items the test
// makes, an alert recorder, a recorder of the installer's notifications and a fresh installer, with
// the engine's hooks it calls recorded and put back afterwards.
class InstallTestEnvironment
{
public:
    InstallTestEnvironment();
    ~InstallTestEnvironment();

    // A header in the form the catalogue accepts, ending in its blank line.
    static QByteArray header(const QString& name, const QStringList& extraLines = {});
    // A bundle folder (Ruby) or a single script in the items folder; returns its path.
    QString makeBundle(const QString& fileName, const QString& actionName, const QStringList& extraLines = {});
    QString makeScript(const QString& fileName, const QString& actionName);
    // A zipped bundle whose one folder is bundleFolder, holding an action.rb with that action name.
    QString makeZippedBundle(const QString& fileName, const QString& bundleFolder, const QString& actionName);

    QString itemsFolder() const { return m_items.path(); }
    QString temporaryFolder() const { return m_temporary.path(); }
    QString userActionsFolder() const;
    // Every name in the user Actions folder, hidden ones included.
    QStringList userActionsEntries() const;
    // Everything left in the private temporary folder.
    QStringList temporaryEntries() const;

    // Waits until the installer is idle again.
    bool waitUntilIdle();
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

    ActionFilesController& installer() { return *m_installer; }

    TemporaryHome home;
    AlertRecorder alerts;
    QStringList notifications;
    QStringList addedToGrid;
    QStringList settingsPanesShown;

private:
    RestoredHooks<EngineHooks> m_restoredHooks;
    QTemporaryDir m_items;
    QTemporaryDir m_temporary;
    QByteArray m_savedTmpDir;
    QObject m_observer;
    std::unique_ptr<ActionFilesController> m_installer;
};
