#pragma once

#include "engine/dispatch/DragPasteboard.h"
#include "grid/controller/GridServicesActivation.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

// Reaches the grid from other applications' selections and from the share helper, and gives the grid
// actions their one-key shortcuts. One instance, made by the application delegate and kept until
// quit; the grid holds it as its Services activation. Main thread only.
//
// An activation lasts from an accepted request until the grid next closes, for whatever reason; a new
// request meanwhile replaces the selection.
class ServiceHandler : public QObject, public GridServicesActivation
{
    Q_OBJECT
public:
    // Set once every grid action of the database has been given a services key.
    static inline const QString kAssignedServiceKeysKey = QStringLiteral("AssignedServiceKeys");
    // How often an open waits again for a grid that is still being built.
    static constexpr std::chrono::milliseconds kOpenRetryInterval {100};

    explicit ServiceHandler(QObject* parent = nullptr);

    // Gives every grid action, in position order, the first key its name allows that no other action
    // holds yet, once per installation. A grid that cannot be read or written is tried again at the
    // next launch rather than marked as done.
    void assignServiceKeys();

    // Opens the grid on the selection so that the user picks the action to run on it.
    void runAction(const DragPasteboard& pasteboard);
    // Shortens the selected address; answers why not when it cannot even start (a selection that is
    // not text alone, or no address), after telling the user.
    std::optional<QString> shortenURL(const DragPasteboard& pasteboard);
    // Keeps the selection, says on the grid what it holds and opens the grid once it is built; a
    // selection with neither files nor text alone opens nothing but an alert that says so, yet stays
    // until the grid closes.
    void openGridWithPasteboard(const DragPasteboard& pasteboard);

    // The status line's label for the selection: the file's name, the number of files, or "selected
    // text"; nothing for a selection the grid cannot run an action on.
    static std::optional<QString> selectionLabel(const DragPasteboard& pasteboard);

    bool activatedViaServices() const override { return m_activatedViaServices; }
    DragPasteboard pasteboard() const override { return m_pasteboard; }
    void activationCompleted() override;

private:
    // Opens the grid once it has been built, looking again every kOpenRetryInterval until then.
    void openGridAfterWait();

    DragPasteboard m_pasteboard;
    bool m_activatedViaServices = false;
    bool m_waitingForGrid = false;
};
