#pragma once

#include "platform/core/Hook.h"
#include "platform/gui/Alert.h"
#include "platform/gui/FilePickerRequest.h"

#include <QIcon>

// What the alerts, the file picker and the image helpers ask of the widgets layer: the windows and
// pictures only Qt Widgets has. The application fills them at start-up (WidgetPresenters::install), so
// that code which only asks for an alert or a file's icon links no widgets. A recorder a test installs
// answers before these are asked.
struct GuiHooks
{
    // Shows the alert in a window in front of the application's others; the answer runs once the user
    // has pressed a button.
    Hook<void(const Alert& alert, Alert::Answer answer)> showAlert {"platform.gui.showAlert"};
    // Opens the panel choosing folders or files; done runs with the paths chosen, none when cancelled.
    // Unset, the request is answered as cancelled, so that no caller waits for ever.
    Hook<void(const FilePickerRequest& request, FilePickerRequest::Callback done)> showFilePicker {
        "platform.gui.showFilePicker", [](const FilePickerRequest&, const FilePickerRequest::Callback& done) {
            done({});
        }};
    // The widget style's picture of a file or a folder, for a type the icon theme has no icon of.
    Hook<QIcon(bool folder)> standardFileIcon {"platform.gui.standardFileIcon", QIcon()};

    static GuiHooks& shared();
};
