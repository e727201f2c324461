#pragma once

#include "action_editing/ActionOptionsController.h"
#include "platform/gui/AlertHelper.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class ActionFile;
class GridAction;
class OptionsPane;

// Shows a pane by its name, as the configuration window does, for a new grid action holding the
// given content; fills its fields as a user types, validates and saves it, and prints what came of it:
// the content, the alerts and the "QBActionOptionsChanged" notifications, one line each.
class PaneHarness
{
public:
    PaneHarness(const QString& paneName, const QVariantMap& content);
    // The pane the entry names, for that entry.
    PaneHarness(std::shared_ptr<const ActionFile> actionFile, const QVariantMap& content);
    ~PaneHarness();

    OptionsPane& pane() const;
    // The text field of that outlet name, emptied and typed into as a user would; false when the pane
    // has none.
    bool setField(const QString& objectName, const QString& text);
    // The text pasted over the whole of that outlet's text field; false when the pane has none.
    bool paste(const QString& objectName, const QString& text);
    // The button (radio, check box) of that outlet name, clicked; false when the pane has none.
    bool click(const QString& objectName);
    // The item at index of the pop-up of that outlet name, chosen as a user would; false when the pane
    // has no such pop-up or item.
    bool choose(const QString& objectName, int index);
    // The pane's control of that outlet name; nothing when it has none.
    template<typename Control>
    Control* control(const QString& objectName) const
    {
        return m_contentView.findChild<Control*>(objectName);
    }
    bool validate();
    bool save();
    // The option values the last save gave the grid action, as the configuration window stores them.
    QVariantMap saved() const;
    QString transcript() const;

private:
    AlertRecorder m_alerts;
    QWidget m_contentView;
    QObject m_observer;
    std::shared_ptr<GridAction> m_gridAction;
    std::unique_ptr<ActionOptionsController> m_host;
    QStringList m_lines;
};
