#include "WidgetPresenters.h"

#include "platform/gui/GuiHooks.h"
#include "platform/widgets/WindowHelpers.h"
#include "platform/widgets/WindowLevels.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace {

const QString kCancelTitle = QStringLiteral("Cancel");

void presentWithMessageBox(const Alert& alert, Alert::Answer answer)
{
    auto* box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(alert.style == Alert::Style::Critical ? QMessageBox::Critical : QMessageBox::Information);
    box->setText(alert.title);
    if (!alert.message.isEmpty())
        box->setInformativeText(alert.message);
    // A path or an error named in an alert can be copied out of it.
    for (QLabel* label : box->findChildren<QLabel*>())
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    QList<QAbstractButton*> buttons;
    for (const QString& title : alert.buttons) {
        QPushButton* button
            = box->addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
        // QMessageBox refuses to close by Escape or the title bar without an escape button, so the
        // user always answers with one of the buttons offered.
        if (title == kCancelTitle)
            box->setEscapeButton(button);
        buttons.append(button);
    }
    box->setDefaultButton(static_cast<QPushButton*>(buttons.first()));
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answer = std::move(answer)] {
        if (answer)
            answer(std::max<int>(0, buttons.indexOf(box->clickedButton())));
    });
    // Of the grid's level, and given it last, so that it stands in front of the grid's windows.
    WindowLevels::shared().setLevel(box, WindowLevel::AboveStatus);
    WindowHelpers::bringToFront(box);
}

void presentWithFileDialog(const FilePickerRequest& request, FilePickerRequest::Callback done)
{
    QWidget* window = request.window ? request.window->window() : nullptr;
    if (window) {
        if (auto* open = window->findChild<QFileDialog*>(QString(), Qt::FindDirectChildrenOnly);
            open && open->isVisible()) {
            WindowHelpers::bringToFront(open);
            return;
        }
    }
    auto* dialog = new QFileDialog(window, request.title, request.directory);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A click on its window leaves the panel in front rather than hiding it behind.
    if (window)
        dialog->setWindowModality(Qt::WindowModal);
    if (request.kind == FilePickerRequest::Kind::Folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(request.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!request.nameFilters.isEmpty())
            dialog->setNameFilters(request.nameFilters);
    }
    if (!request.prompt.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.fieldLabel.isEmpty())
        dialog->setLabelText(QFileDialog::FileName, request.fieldLabel);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        done(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
    });
    WindowHelpers::bringToFront(dialog);
}

QIcon standardFileIcon(bool folder)
{
    return QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
}

} // namespace

void WidgetPresenters::install()
{
    GuiHooks& hooks = GuiHooks::shared();
    hooks.showAlert.set(&presentWithMessageBox);
    hooks.showFilePicker.set(&presentWithFileDialog);
    hooks.standardFileIcon.set(&standardFileIcon);
}
