#pragma once

#include "grid/controller/GridServicesActivation.h"

#include <QObject>
#include <QString>

// Reaches the grid from other applications' selections, and gives the grid actions their one-key
// shortcuts. One instance, made by the application delegate and kept until quit.
class ServiceHandler : public QObject, public GridServicesActivation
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

    // Whether the grid is open for another application's selection; ended when the grid closes.
    bool activatedViaServices() const override { return m_activatedViaServices; }
    void activationCompleted() override { m_activatedViaServices = false; }

private:
    bool m_activatedViaServices = false;
};
