#pragma once

#include "action_editing/panes/BoundOptionsPane.h"
#include "action_editing/panes/OutputFolderGroup.h"

// For script actions that change files: whether the originals stay, and where the results go.
class FileModificationOptionsPane : public BoundOptionsPane
{
public:
    FileModificationOptionsPane();

    void displayView() override;
    bool validateFields() override;
    QVariantMap saveOptions() override;

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    OutputFolderGroup m_outputFolder;
};
