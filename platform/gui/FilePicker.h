#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Open panels for choosing folders and files. They are not modal: the answer comes later through a
// callback on the main thread, an empty list when the user cancelled. Tests install a
// FilePickerRecorder that logs each request and answers it with scripted paths.
class FilePicker
{
public:
    enum class Kind { Folder, Files };

    struct Request
    {
        Kind kind = Kind::Folder;
        QString title;
        QString directory; // where the panel opens; empty for the default
        QStringList nameFilters; // files only, e.g. "Desktop entries (*.desktop)"
        bool allowsMultipleSelection = false; // files only
        QString prompt; // the label of the accepting button; empty for the default
        QString fieldLabel; // the label of the name field, which says what is chosen; empty for the default
    };

    using Callback = std::function<void(const QStringList& paths)>;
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
