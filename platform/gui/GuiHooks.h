#pragma once

#include "platform/core/Hook.h"
#include "platform/gui/AlertHelper.h"
#include "platform/gui/FilePicker.h"

#include <QIcon>

// What the alerts, the file picker and the image helpers ask of the widgets layer: the windows and
// pictures only Qt Widgets has. The application fills them at start-up (WidgetPresenters::install), so
// that code which only asks for an alert or a file's icon links no widgets. A recorder a test installs
// answers before these are asked.
struct GuiHooks
{
    // Shows the alert in a window in front of the application's others; the answer runs once the user
    // has pressed a button.
    Hook<void(const AlertHelper::Alert& alert, AlertHelper::Answer answer)> showAlert {"platform.gui.showAlert"};
    // Opens the panel choosing folders or files; done runs with the paths chosen, none when cancelled.
    // Unset, the request is answered as cancelled, so that no caller waits for ever.
    Hook<void(const FilePicker::Request& request, FilePicker::Callback done)> showFilePicker {
        "platform.gui.showFilePicker", [](const FilePicker::Request&, const FilePicker::Callback& done) {
            done({});
        }};
    // The widget style's picture of a file or a folder, for a type the icon theme has no icon of.
    Hook<QIcon(bool folder)> standardFileIcon {"platform.gui.standardFileIcon", QIcon()};

    static GuiHooks& shared();
};
