#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <map>

// Points HOME and the XDG folders of this process at fresh empty folders while it lives, and drops
// the shared settings store, so a test never sees another test's files or settings.
class TemporaryHome
{
public:
    TemporaryHome();
    ~TemporaryHome();

    QString root() const { return m_dir.path(); }
    QString home() const;
    QString configHome() const;
    QString dataHome() const;
    QString supportFolder() const; // dataHome()/Quillbin

private:
    QTemporaryDir m_dir;
    std::map<QByteArray, QByteArray> m_saved;
};
