#pragma once

#include <QObject>
#include <QString>

// Reaches the grid from other applications' selections, and gives the grid actions their one-key
// shortcuts. One instance, made by the application delegate and kept until quit.
class ServiceHandler : public QObject
{
    Q_OBJECT
public:
    // Set once every grid action of the database has been given a services key.
    static inline const QString kAssignedServiceKeysKey = QStringLiteral("AssignedServiceKeys");

    explicit ServiceHandler(QObject* parent = nullptr);

    // Gives every grid action, in position order, the first key its name allows that no other action
    // holds yet, once per installation. A grid that cannot be read or written is tried again at the
    // next launch rather than marked as done.
    void assignServiceKeys();
};
