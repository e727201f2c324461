#pragma once

#include "platform/gui/FilePickerRequest.h"

#include <QString>
#include <QStringList>

#include <functional>

// Open panels for choosing folders and files. A panel asked for from a window is modal to that window
// and stays in front of it, and the window has one panel at a time; panels of no window block nothing
// and are shown one at a time, each after the one before was answered. The answer
// comes later through a callback on the main thread, an empty list when the user cancelled. Tests install a
// FilePickerRecorder that logs each request and answers it with scripted paths.
class FilePicker
{
public:
    using Request = FilePickerRequest;
    using Kind = Request::Kind;
    using Callback = Request::Callback;
    using Presenter = std::function<void(const Request& request, Callback done)>;

    static void chooseFolder(const QString& title, const QString& directory, Callback done);
    static void chooseFiles(const QString& title,
                            const QString& directory,
                            const QStringList& nameFilters,
                            bool allowsMultipleSelection,
                            Callback done);
    static void choose(const Request& request, Callback done);

    // Answers every request in place of the panel GuiHooks shows; an empty presenter puts that back.
    static void setPresenter(Presenter presenter);
};
