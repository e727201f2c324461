#pragma once

#include "shell/services/UserBusObject.h"

class ServiceHandler;

// The Services on the session bus: what a file manager's entry or a desktop shortcut sends to open
// the grid on a selection, or to shorten a selected address. A call answers nothing once its work has
// started; one that cannot start (a selection with nothing to run on, a text that is no address) tells
// the user and answers the caller with a failure that says why.
class ServicesBusObject : public UserBusObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.velmora.Quillbin.Services")

public:
    explicit ServicesBusObject(ServiceHandler& serviceHandler, QObject* parent = nullptr);

public slots:
    // Opens the grid on these files (absolute paths) to choose the action to run on them.
    void RunActionOnFiles(const QStringList& paths);
    // Opens the grid on the text to choose the action to run on it.
    void RunActionOnText(const QString& text);
    void ShortenURL(const QString& text);

private:
    ServiceHandler& m_serviceHandler;
};
