#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// A request for a panel choosing folders or files. It stands apart from FilePicker, which opens the
// panel, so that what opens it for the picker (GuiHooks) need not include the picker.
struct FilePickerRequest
{
    enum class Kind { Folder, Files };

    // Runs with the paths chosen, none when the user cancelled.
    using Callback = std::function<void(const QStringList& paths)>;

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
