#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>

// A desktop with no program that opens files or addresses, as a bare window manager session is: the
// system's real openers, xdg-open and gio, are alone on PATH, with the tools they run on but no
// browser, editor or file manager to hand things to. A file type may still have a handler that needs a program left out
// (a terminal): xdg-open then fails naming that program. While it lives, PATH is that folder and BROWSER and
// XDG_CURRENT_DESKTOP are unset, for this process and for the programs it starts afterwards. A session bus is started
// before it, while PATH still finds dbus-daemon.
class BareDesktop
{
public:
    // How xdg-open's own last word begins when nothing can open what it was given.
    static inline const QString kNoMethod = QStringLiteral("no method available for opening");

    // root: a folder of the test's own, which gets the "bin" folder put on PATH.
    explicit BareDesktop(const QString& root);
    ~BareDesktop();

    BareDesktop(const BareDesktop&) = delete;
    BareDesktop& operator=(const BareDesktop&) = delete;

    // Whether the system has an xdg-open to put there.
    bool hasOpener() const;
    // Whether it has a gio to put there.
    bool hasGio() const;
    QString bin() const { return m_bin; }

private:
    QString m_bin;
    std::map<QByteArray, std::optional<QByteArray>> m_saved;
};
