#pragma once

#include <QString>
#include <QStringList>

// One method call made by the gdbus tool in a process of its own, as a desktop shortcut or a script
// would make it; as the user "nobody" when asked (which needs root), to stand for another user.
struct GdbusCall
{
    QString address;
    QString destination;
    QString objectPath;
    QString method; // interface.member
    QStringList arguments; // in GVariant text form
    bool asOtherUser = false;

    struct Result
    {
        int exitCode = -1;
        QString output; // the answer in GVariant text form, e.g. "(4,)"
        QString errors;
    };

    // Waits for the answer with the event loop running, so an object of this process can serve it.
    Result run() const;
};
