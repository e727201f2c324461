#pragma once

#include "action_editing/panes/BoundOptionsPane.h"

#include <QList>
#include <QString>

// A few check boxes, each on until the user turns it off. Each pane is a row of data (FolderPanes.cpp).
class SwitchesOptionsPane : public BoundOptionsPane
{
public:
    struct Switch
    {
        QString key;
        QString outlet;
        // Its title; a "%1" in it is filled with the full path of the user's own Applications folder.
        const char* title;
    };

    explicit SwitchesOptionsPane(QList<Switch> switches);

    // Puts in the switches the content does not have yet, as on.
    void displayView() override;

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    QList<Switch> m_switches;
};
