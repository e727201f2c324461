#pragma once

#include "action_editing/panes/BoundOptionsPane.h"

#include <QPointer>

class QComboBox;

// The folder an add-on note action writes into ("folder_name"). No notes application here lists its
// folders, so the pop-up offers the one folder every such action knows, "Notes": a stored folder is
// replaced by it once the pane is shown, and the grid action is named after it.
class CreateNoteOptionsPane : public BoundOptionsPane
{
public:
    void displayView() override;
    bool validateFields() override;

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    void folderSelected();

    QPointer<QComboBox> m_folderSelector;
};
