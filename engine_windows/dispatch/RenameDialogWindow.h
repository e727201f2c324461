#pragma once

#include "engine/dispatch/RenameWindow.h"

#include <QPointer>

#include <memory>

class RenameDialog;

// The rename dialog as the events handler asks for it: opened in front, and closed later (it may be
// in the middle of its own signal) when the handler lets it go.
class RenameDialogWindow : public RenameWindow
{
public:
    static std::shared_ptr<RenameWindow> open(const Request& request, const Answers& answers);

    ~RenameDialogWindow() override;

    QString enteredName() const override;
    void refuseName() override;

private:
    explicit RenameDialogWindow(RenameDialog* dialog);

    QPointer<RenameDialog> m_dialog;
};
