#pragma once

#include "FakeDesktop.h"
#include "support/TemporaryHome.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>

// A private home with the fixture actions: "catalogue/internal" as the application's own Actions
// folder and "catalogue/user" as the user's, and a desktop whose mail handler is "Test Mail".
class CatalogueFolders
{
public:
    CatalogueFolders();

    QString internalFolder() const;
    QString userFolder() const;
    FakeDesktop& desktop() { return m_desktop; }
    const TemporaryHome& home() const { return m_home; }

    // Writes a single-script action with a complete header into the folder.
    static void writeScript(const QString& path, const QString& name);

private:
    TemporaryHome m_home;
    QTemporaryDir m_share;
    std::optional<ScopedEnvironmentVariable> m_shareVariable;
    FakeDesktop m_desktop;
};

// Copies a folder tree (files and folders only).
void copyTree(const QString& from, const QString& to);
