#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Open panels for choosing folders and files. A panel asked for from a window is modal to that window
// and stays in front of it, and the window has one panel at a time; panels of no window block nothing
// and are shown one at a time, each after the one before was answered. The answer
// comes later through a callback on the main thread, an empty list when the user cancelled. Tests install a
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
        // The window the panel belongs to; none for a panel of its own. While that window's panel is
        // open, a further request for it brings that panel forward and is never answered.
        QWidget* window = nullptr;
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
