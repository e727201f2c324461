#pragma once

#include "action_editing/panes/BoundOptionsPane.h"
#include "platform/gui/FilePicker.h"

#include <QPointer>
#include <QStringList>

class QCheckBox;
class QLabel;

// The panes that choose the one folder or application an action works on, stored as "path": a label
// naming it and a button that asks for it. Each is a row of data (FolderPanes.cpp).
class ChoosePathOptionsPane : public BoundOptionsPane
{
public:
    struct Description
    {
        FilePicker::Kind kind;
        QStringList nameFilters; // what the picker offers, for applications
        QString directory; // where the picker opens
        QString labelOutlet;
        const char* placeholder; // shown while nothing is chosen, and the title of the picker
        const char* missingMessage;
        // The label shows the desktop's name of the choice rather than its path.
        bool showsDisplayName = false;
        // The title above the pane; none of its own when null.
        const char* title = nullptr;
        // The renaming actions' switch, titled after the action.
        bool opensRenamedFiles = false;
    };

    explicit ChoosePathOptionsPane(Description description);

    void displayView() override;
    bool validateFields() override;
    QString localizedTitle() const override;
    // Asks for the folder or application; the one chosen becomes "path" and is posted to the window.
    void showFileOpenDialog();

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    QString shown(const QString& path) const;

    Description m_description;
    QPointer<QLabel> m_label;
    QPointer<QCheckBox> m_openRenamedCheckbox;
};
