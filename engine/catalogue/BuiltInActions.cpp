#include "BuiltInActions.h"

#include "engine/catalogue/ResourceImages.h"
#include "engine/gridaction/GridAction.h"

#include <QGuiApplication>
#include <QIcon>

namespace {

using Handles = ActionInfo::HandlesType;
using Event = ActionInfo::EventType;

constexpr int kIconSide = 512;

// The desktop's picture of the Trash when its icon theme has one, else our own.
QImage trashIcon()
{
    // Theme icons are drawn through pixmaps, which exist only in an application with a GUI.
    const bool canDrawPixmaps = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
    const QIcon themed = canDrawPixmaps ? QIcon::fromTheme(QStringLiteral("user-trash")) : QIcon();
    if (!themed.isNull()) {
        QImage image = themed.pixmap(kIconSide, kIconSide).toImage();
        if (!image.isNull())
            return image.scaled(kIconSide, kIconSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return ResourceImages::imageNamed(QStringLiteral("trash"), kIconSide);
}

std::shared_ptr<ActionInfo> makeRow(const QString& name,
                                    const QList<Handles>& handles,
                                    const QList<Event>& events,
                                    const QString& className,
                                    const QString& description)
{
    auto info = std::make_shared<ActionInfo>();
    info->setName(name);
    info->setMenuCategory(ActionInfo::MenuCategory::builtIn);
    info->setHandles(handles);
    info->setEvents(events);
    info->setBuiltInAction(className);
    info->setActionDescription(description);
    return info;
}

} // namespace

BuiltInActions::BuiltInActions()
{
    auto openApplication
        = makeRow(QStringLiteral("Open Application"), {Handles::files}, {Event::dragged, Event::clicked},
                  QStringLiteral("OpenApplication"),
                  QStringLiteral("Allows you to open dropped files with a selected application. You can "
                                 "also launch the application by clicking on it in the grid."));
    openApplication->setIcon(ResourceImages::imageNamed(QStringLiteral("app"), kIconSide));
    openApplication->setOptionsNib(QStringLiteral("ChooseApplication"));
    openApplication->setUsesSelectedItemNameAndIcon(true);
    m_availableActions.append(openApplication);

    auto resizeImages
        = makeRow(QStringLiteral("Resize Images"), {Handles::files}, {Event::dragged}, QStringLiteral("ResizeImages"),
                  QStringLiteral("Resizes dropped images to a different format. Can also reduce image file "
                                 "size when outputting to JPG by changing image quality."));
    resizeImages->setIcon(ResourceImages::imageNamed(QStringLiteral("resize"), kIconSide));
    resizeImages->setOptionsNib(QStringLiteral("ResizeImages"));
    m_availableActions.append(resizeImages);

    auto convertImages
        = makeRow(QStringLiteral("Convert Images"), {Handles::files}, {Event::dragged}, QStringLiteral("ConvertImages"),
                  QStringLiteral("Converts dropped images to a different format.\n\nSupports images in "
                                 "PNG, JPG, WEBP, TIFF, GIF and HEIC formats."));
    convertImages->setIcon(ResourceImages::imageNamed(QStringLiteral("convert-images"), kIconSide));
    convertImages->setOptionsNib(QStringLiteral("ConvertImages"));
    m_availableActions.append(convertImages);

    auto openURL
        = makeRow(QStringLiteral("Open URL"), {Handles::clickOnly}, {Event::clicked}, QStringLiteral("OpenURL"),
                  QStringLiteral("Opens a given website URL with the default browser.\nAlso supports opening "
                                 "file paths."));
    openURL->setIcon(ResourceImages::imageNamed(QStringLiteral("openurl"), kIconSide));
    openURL->setOptionsNib(QStringLiteral("OpenURL"));
    m_availableActions.append(openURL);

    auto moveToTrash = makeRow(QStringLiteral("Move to Trash"), {Handles::files}, {Event::clicked, Event::dragged},
                               QStringLiteral("MoveToTrash"), QStringLiteral("Moves dragged items to the trash."));
    moveToTrash->setIcon(trashIcon());
    moveToTrash->setSkipConfig(true);
    m_availableActions.append(moveToTrash);

    auto runShortcut
        = makeRow(QStringLiteral("Run Shortcut"), {Handles::files}, {Event::clicked, Event::dragged},
                  QStringLiteral("RunShortcut"), QStringLiteral("Allows you to run a selected macOS Shortcut."));
    runShortcut->setIcon(ResourceImages::imageNamed(QStringLiteral("shortcuts"), kIconSide));
    runShortcut->setOptionsNib(QStringLiteral("RunShortcut"));
    m_availableActions.append(runShortcut);

    auto sftpUpload
        = makeRow(QStringLiteral("SFTP Upload"), {Handles::files}, {Event::dragged, Event::testConnection},
                  QStringLiteral("SFTPUpload"),
                  QStringLiteral("Allows files to be uploaded to a remote SFTP server.\n\nIf the option key is "
                                 "held down then files are zipped up before uploading."));
    sftpUpload->setIcon(ResourceImages::imageNamed(QStringLiteral("sftp"), kIconSide));
    sftpUpload->setOptionsNib(QStringLiteral("ExtendedLogin"));
    sftpUpload->setDefaultPort(QStringLiteral("22"));
    sftpUpload->setKeyModifiers(QStringLiteral("option"));
    m_availableActions.append(sftpUpload);

    // No script editor or script host exists here, so the row keeps its "editor not found" form: no
    // icon, no options pane, and it is never offered for adding.
    auto runAppleScript = makeRow(QStringLiteral("Run AppleScript"), {}, {}, QStringLiteral("RunAppleScript"),
                                  QStringLiteral("Allows you to run provided AppleScript.\n\nIf you choose to handle "
                                                 "dragged files then files dropped on the action are set as a list of "
                                                 "POSIX files in the draggedFiles list variable."));
    runAppleScript->setIsUnavailable(true);
    m_availableActions.append(runAppleScript);
}

std::shared_ptr<ActionInfo> BuiltInActions::getActionWithName(const QString& name) const
{
    for (const std::shared_ptr<ActionInfo>& info : m_availableActions)
        if (!info->name().isEmpty() && info->name() == name)
            return info;
    return nullptr;
}

std::shared_ptr<ActionInfo> BuiltInActions::getActionWithGridAction(const GridAction& gridAction) const
{
    const ActionFilePtr actionFile = gridAction.actionFile();
    if (!actionFile || actionFile->actionName().isEmpty())
        return nullptr;
    return getActionWithName(actionFile->actionName());
}
