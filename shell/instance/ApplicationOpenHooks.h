#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// What the running application does with the files and URLs it is handed and with a reopen: the
// parts that install action files, follow the URL scheme and open the grid fill these. Every call is
// logged, whether a hook is set or not.
class ApplicationOpenHooks
{
public:
    static ApplicationOpenHooks& shared();

    std::function<void(const QStringList& paths)> openFiles;
    std::function<void(const QString& url)> openURL;
    std::function<void()> reopen;

    void callOpenFiles(const QStringList& paths) const;
    void callOpenURL(const QString& url) const;
    void callReopen() const;
};
