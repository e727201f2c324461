#include "FilePicker.h"

#include "platform/gui/GuiHooks.h"

namespace {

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
        GuiHooks::shared().showFilePicker(request, std::move(done));
}

void FilePicker::setPresenter(Presenter presenter)
{
    currentPresenter() = std::move(presenter);
}
