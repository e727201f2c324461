#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A folder of session services holding the tests' global shortcuts portal (the platform suite's
// global_shortcuts_portal program), for a bus to start when a program first asks for the portal: it
// records the shortcuts first bound in it, then presses the first, as a user would. Without install()
// the folder holds no portal, as on a desktop that installs none.
class StartablePortal
{
public:
    bool install() const;
    // The folder for the bus's service files.
    QString servicesFolder() const { return m_services.path(); }
    // "bound", then an "id|description|trigger" line for each shortcut; empty until a binding.
    QStringList bound() const;

private:
    QTemporaryDir m_services;
    QTemporaryDir m_files;
};
