/*
 * Ties a rename dialog's life to a shared handle. open() creates the dialog without a parent,
 * connects the caller's answers and returns the handle; letting go of the last reference hides the
 * dialog and schedules its deletion.
 */
#include "RenameDialogWindow.h"

#include "engine_windows/dispatch/RenameDialog.h"
#include "engine_windows/dispatch/ShakingTextField.h"
#include "platform/widgets/WindowHelpers.h"

std::shared_ptr<RenameWindow> RenameDialogWindow::open(const Request& request, const Answers& answers)
{
    auto* dialog = new RenameDialog(request.path, request.verb, request.index, request.count);
    QObject::connect(dialog, &RenameDialog::renameButtonClicked, dialog, answers.renamed);
    QObject::connect(dialog, &RenameDialog::cancelButtonClicked, dialog, answers.cancelled);
    WindowHelpers::bringToFront(dialog);
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<RenameWindow>(new RenameDialogWindow(dialog));
}

RenameDialogWindow::RenameDialogWindow(RenameDialog* dialog)
    : m_dialog(dialog)
{
}

RenameDialogWindow::~RenameDialogWindow()
{
    // The QPointer is null if the dialog was destroyed before its handle.
    if (!m_dialog)
        return;
    // Hidden without rejecting, so closing it here is no cancel.
    m_dialog->disconnect();
    m_dialog->hide();
    m_dialog->deleteLater();
}

QString RenameDialogWindow::enteredName() const
{
    return m_dialog ? m_dialog->enteredName() : QString();
}

void RenameDialogWindow::refuseName()
{
    if (m_dialog)
        m_dialog->filenameTextField()->shake();
}
