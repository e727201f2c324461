/*
 * Asks the user for a folder or for files and hands the answer to a callback. The two convenience
 * calls only fill a Request for choose(), which passes it to the presenter when one is set and
 * otherwise to a Qt file dialog. The presenter is a single slot shared by the whole process.
 */
#include "FilePicker.h"

#include "platform/widgets/WindowHelpers.h"

#include <QFileDialog>

namespace {

void presentWithFileDialog(const FilePicker::Request& request, FilePicker::Callback done)
{
    auto* dialog = new QFileDialog(nullptr, request.title, request.directory);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (request.kind == FilePicker::Kind::Folder) {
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
    // Accepting hands over the selected paths and cancelling an empty list, so the callback hears
    // of both. Closing deletes the dialog later, not at once, so it can still be asked here.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
        done(result == QDialog::Accepted ? dialog->selectedFiles() : QStringList());
    });
    WindowHelpers::bringToFront(dialog);
}

FilePicker::Presenter& currentPresenter()
{
    static FilePicker::Presenter presenter;
    return presenter;
}

} // namespace

void FilePicker::chooseFolder(const QString& title, const QString& directory, Callback done)
{
    choose({Kind::Folder, title, directory, {}, false, {}, {}}, std::move(done));
}

void FilePicker::chooseFiles(const QString& title,
                             const QString& directory,
                             const QStringList& nameFilters,
                             bool allowsMultipleSelection,
                             Callback done)
{
    choose({Kind::Files, title, directory, nameFilters, allowsMultipleSelection, {}, {}}, std::move(done));
}

void FilePicker::choose(const Request& request, Callback done)
{
    const Presenter& presenter = currentPresenter();
    if (presenter)
        presenter(request, std::move(done));
    else
        presentWithFileDialog(request, std::move(done));
}

// Replaces the presenter for later requests; an empty one brings the Qt dialog back.
void FilePicker::setPresenter(Presenter presenter)
{
    currentPresenter() = std::move(presenter);
}
