/*
 * Passes requests for a panel to the installed presenter or, without one, to GuiHooks. A request
 * with a window goes there directly, while one without a window goes through a process-wide queue.
 * That queue moves on when a panel is answered: the answer runs its callback and then presents the
 * next request waiting.
 */
#include "FilePicker.h"

#include "platform/gui/GuiHooks.h"

#include <deque>
#include <utility>

namespace {

FilePicker::Presenter& currentFilePickerPresenter()
{
    static FilePicker::Presenter presenter;
    return presenter;
}

void present(const FilePicker::Request& request, FilePicker::Callback done)
{
    const FilePicker::Presenter& presenter = currentFilePickerPresenter();
    if (presenter)
        presenter(request, std::move(done));
    else
        GuiHooks::shared().showFilePicker(request, std::move(done));
}

// Panels of no window are the runs' own questions: one is shown at a time, the others wait their
// turn in order, so runs started while nobody answers pile up no panels.
struct Turns
{
    bool showing = false;
    std::deque<std::pair<FilePicker::Request, FilePicker::Callback>> waiting;
};

Turns& turns()
{
    static Turns queue;
    return queue;
}

void presentInTurn(const FilePicker::Request& request, FilePicker::Callback done)
{
    // Set before present(), because the answer may come within that call and clear the flag. Set
    // afterwards, it would stay true and later requests would wait for a panel that is already
    // gone.
    turns().showing = true;
    present(request, [done = std::move(done)](const QStringList& paths) {
        // Runs while showing is still true, so a panel without a window requested from the
        // callback joins the end of the queue.
        done(paths);
        Turns& queue = turns();
        if (queue.waiting.empty()) {
            queue.showing = false;
            return;
        }
        // Moved out first, since pop_front() destroys the entry.
        auto [next, nextDone] = std::move(queue.waiting.front());
        queue.waiting.pop_front();
        presentInTurn(next, std::move(nextDone));
    });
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
    if (request.window) {
        present(request, std::move(done));
        return;
    }
    if (turns().showing)
        turns().waiting.emplace_back(request, std::move(done));
    else
        presentInTurn(request, std::move(done));
}

void FilePicker::setPresenter(Presenter presenter)
{
    currentFilePickerPresenter() = std::move(presenter);
}
