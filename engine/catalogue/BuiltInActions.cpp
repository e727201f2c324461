/*
 * Turns a constant table of built-in actions into shared ActionInfo rows, in table order. The
 * constructor passes each entry through makeRow, which copies the texts and flags and wraps the
 * icon names in a function for later drawing. When a size is first needed, that function reaches
 * drawIcon, which prefers the desktop theme's icon and falls back to the application's own image.
 * Lookups by name then walk the finished rows.
 */
#include "BuiltInActions.h"

#include "engine/catalogue/LazyIcon.h"
#include "engine/catalogue/ResourceImages.h"

#include <QGuiApplication>
#include <QIcon>

namespace {

using Handles = ActionInfo::HandlesType;
using Event = ActionInfo::EventType;

// The fields with defaults may be left out of a table row. The text defaults are empty literals
// rather than null pointers, because makeRow reads the first character of icon to see whether
// there is one.
struct Entry
{
    const char* name;
    // The class that runs the action, as registered in BuiltInActionClasses.
    const char* className;
    QList<Handles> handles;
    QList<Event> events;
    const char* optionsPane = "";
    // One of the application's images; none for a row without an icon.
    const char* icon = "";
    // The desktop theme's icon of that name, drawn instead of the image when the theme has one.
    const char* themeIcon = "";
    const char* description = "";
    // Kept as text, since ActionInfo stores the port as a string.
    const char* defaultPort = "";
    const char* keyModifiers = "";
    bool usesSelectedItemNameAndIcon = false;
    bool skipConfig = false;
    // The flag does not remove the row: it is still built, listed and found by name, and users of
    // the table have to check it.
    bool isUnavailable = false;
};

// Designated initialisers have to follow the order in which Entry declares its fields, so moving a
// field there means reordering these rows too. The order of the rows is the order availableActions
// gives.
const Entry kEntries[] = {
    {
        .name = "Open Application",
        .className = "OpenApplication",
        .handles = {Handles::files},
        .events = {Event::dragged, Event::clicked},
        .optionsPane = "ChooseApplication",
        .icon = "app",
        .description = "Allows you to open dropped files with a selected application. You can also launch the "
                       "application by clicking on it in the grid.",
        .usesSelectedItemNameAndIcon = true,
    },
    {
        .name = "Resize Images",
        .className = "ResizeImages",
        .handles = {Handles::files},
        .events = {Event::dragged},
        .optionsPane = "ResizeImages",
        .icon = "resize",
        .description = "Resizes dropped images to a different format. Can also reduce image file size when outputting "
                       "to JPG by changing image quality.",
    },
    {
        .name = "Convert Images",
        .className = "ConvertImages",
        .handles = {Handles::files},
        .events = {Event::dragged},
        .optionsPane = "ConvertImages",
        .icon = "convert-images",
        .description = "Converts dropped images to a different format.\n\nSupports images in PNG, JPG, WEBP, TIFF, "
                       "GIF and HEIC formats.",
    },
    {
        .name = "Open URL",
        .className = "OpenURL",
        .handles = {Handles::clickOnly},
        .events = {Event::clicked},
        .optionsPane = "OpenURL",
        .icon = "openurl",
        .description = "Opens a given website URL with the default browser.\nAlso supports opening file paths.",
    },
    {
        .name = "Move to Trash",
        .className = "MoveToTrash",
        .handles = {Handles::files},
        .events = {Event::clicked, Event::dragged},
        .icon = "trash",
        .themeIcon = "user-trash",
        .description = "Moves dragged items to the trash.",
        .skipConfig = true,
    },
    {
        .name = "Run Shortcut",
        .className = "RunShortcut",
        .handles = {Handles::files},
        .events = {Event::clicked, Event::dragged},
        .optionsPane = "RunShortcut",
        .icon = "shortcuts",
        .description = "Allows you to run a selected shortcut: one of the executables in Quillbin's Shortcuts folder.",
    },
    {
        .name = "SFTP Upload",
        .className = "SFTPUpload",
        .handles = {Handles::files},
        .events = {Event::dragged, Event::testConnection},
        .optionsPane = "ExtendedLogin",
        .icon = "sftp",
        .description = "Allows files to be uploaded to a remote SFTP server.\n\nIf the Alt key is held down then "
                       "files are zipped up before uploading.",
        .defaultPort = "22",
        .keyModifiers = "option",
    },
    // No script editor or script host exists here, so the row keeps its "editor not found" form: no
    // icon, no options pane, and it is never offered for adding.
    {
        .name = "Run AppleScript",
        .className = "RunAppleScript",
        .handles = {},
        .events = {},
        .description = "Allows you to run provided AppleScript.\n\nIf you choose to handle dragged files then files "
                       "dropped on the action are set as a list of POSIX files in the draggedFiles list variable.",
        .isUnavailable = true,
    },
};

QImage drawIcon(const QString& image, const QString& themeIcon, int side)
{
    // Theme icons are drawn through pixmaps, which exist only in an application with a GUI.
    const bool canDrawPixmaps = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    // Without a GUI application, or for a row with no theme name, this stays a null icon and the
    // application's image is used.
    const QIcon themed = canDrawPixmaps && !themeIcon.isEmpty() ? QIcon::fromTheme(themeIcon) : QIcon();
    if (!themed.isNull()) {
        const QImage drawn = themed.pixmap(side, side).toImage();
        // A theme may lack the requested size, and QIcon does not enlarge what it has. With side
        // 64 and a 48 pixel icon, the pixmap is scaled up to 64 by 64. The aspect ratio is ignored
        // so that the result is exactly square.
        if (!drawn.isNull())
            return drawn.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return ResourceImages::imageNamed(image, side);
}

// Each call makes a separate ActionInfo, so two BuiltInActions instances share neither rows nor
// drawn icons.
std::shared_ptr<ActionInfo> makeRow(const Entry& entry)
{
    auto info = std::make_shared<ActionInfo>();
    info->setName(QString::fromUtf8(entry.name));
    info->setMenuCategory(ActionInfo::MenuCategory::builtIn);
    // Set even when the list is empty, as for Run AppleScript. The optional then holds a value, so
    // asking that row about a drag type answers false instead of failing the assertion in
    // ActionInfo.
    info->setHandles(entry.handles);
    info->setEvents(entry.events);
    info->setBuiltInAction(QString::fromUtf8(entry.className));
    info->setOptionsNib(QString::fromUtf8(entry.optionsPane));
    info->setActionDescription(QString::fromUtf8(entry.description));
    info->setDefaultPort(QString::fromUtf8(entry.defaultPort));
    info->setKeyModifiers(QString::fromUtf8(entry.keyModifiers));
    info->setUsesSelectedItemNameAndIcon(entry.usesSelectedItemNameAndIcon);
    info->setSkipConfig(entry.skipConfig);
    info->setIsUnavailable(entry.isUnavailable);
    // A row without an image name gets no LazyIcon, and its icon() is a null image. A theme name
    // alone would not be enough, since it is read only inside this branch.
    if (*entry.icon) {
        // Nothing is drawn here: most rows' icons are never shown in a run of the application.
        info->setIcon(std::make_shared<const LazyIcon>(
            [image = QString::fromUtf8(entry.icon), themeIcon = QString::fromUtf8(entry.themeIcon)](int side) {
                return drawIcon(image, themeIcon, side);
            }));
    }
    return info;
}

} // namespace

BuiltInActions::BuiltInActions()
{
    for (const Entry& entry : kEntries)
        m_availableActions.append(makeRow(entry));
}

// The comparison respects case: "Open URL" finds its row, "open url" gives null. The row is shared
// and not copied, so a setter called through the result changes what this instance returns
// afterwards.
std::shared_ptr<ActionInfo> BuiltInActions::getActionWithName(const QString& name) const
{
    for (const std::shared_ptr<ActionInfo>& info : m_availableActions)
        if (!info->name().isEmpty() && info->name() == name)
            return info;
    return nullptr;
}
