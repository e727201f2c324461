#pragma once

#include "action_editing/panes/BoundOptionsPane.h"

#include <QPointer>

class QComboBox;

// The shortcut that the Run Shortcut action runs ("shortcut_name"), chosen from the names the
// shortcuts tool lists, after an empty first item. Choosing one names the grid action after it.
class RunShortcutOptionsPane : public BoundOptionsPane
{
public:
    void displayView() override;
    bool validateFields() override;

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    void populateShortcutsList();
    void shortcutSelected();

    QPointer<QComboBox> m_shortcutSelector;
};
