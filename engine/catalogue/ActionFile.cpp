/*
 * Gives entries of different kinds, namely built-in rows, bundles, single scripts and sharing
 * services, one common form. A built-in row is translated into the same header fields that another
 * entry receives ready-made, so the questions about drags and options need not ask where the entry
 * came from. Icons and script paths do depend on the kind and branch on its flags. Editing and the
 * options pane start from these same fields.
 */
#include "ActionFile.h"

#include "engine/catalogue/ActionInfo.h"
#include "engine/catalogue/DragTypes.h"
#include "engine/catalogue/LazyIcon.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"
#include "engine/catalogue/SharingServices.h"
#include "engine/desktop/DesktopOpener.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "platform/gui/ImageHelpers.h"
#include "platform/os/Workspace.h"

#include <QCoreApplication>

namespace {

// Looked up as an executable by this name; the default editor takes over when it is not found or
// does not start.
const QString kCodeEditor = QStringLiteral("code");

} // namespace

ActionFile::ActionFile(ActionHeader header)
    : m_header(std::move(header))
{
}

ActionFile::ActionFile(const ActionInfo& info)
{
    m_isBuiltInAction = true;
    m_header.actionName = info.name();
    m_header.actionDescription = info.actionDescription();
    m_header.optionsNib = info.optionsNib();
    m_header.defaultPort = info.defaultPort();
    m_header.skipConfig = info.skipConfig();
    m_header.useSelectedItemNameAndIcon = info.usesSelectedItemNameAndIcon();
    // Shared with the row, so the icon is drawn once however often the catalogue is rebuilt.
    m_builtInIcon = info.lazyIcon();
    // A built-in row in the user actions category counts as a user script as well.
    m_isUserScript = info.menuCategory() == static_cast<int>(ActionInfo::MenuCategory::userActions);
    m_isUnavailable = info.isUnavailable();

    // The two checks are independent, so a row may end up with both drag types, one or none.
    if (info.canHandleDragTypeWithDragType(static_cast<int>(ActionInfo::HandlesType::files)))
        m_header.dragTypes.insert(DragTypes::QBFilesDragType);
    if (info.canHandleDragTypeWithDragType(static_cast<int>(ActionInfo::HandlesType::text)))
        m_header.dragTypes.insert(DragTypes::QBTextDragType);

    if (!info.keyModifiers().isEmpty())
        setKeyModifiers(info.keyModifiers());

    const bool dragged = info.canHandleEventTypeWithEventType(static_cast<int>(ActionInfo::EventType::dragged));
    const bool clicked = info.canHandleEventTypeWithEventType(static_cast<int>(ActionInfo::EventType::clicked));
    // The events are spelled as comma-separated text because processEvents() takes them in that
    // form. A row with all three gives "Dragged,Clicked,TestConnection".
    QString events;
    if (dragged && clicked)
        events = QStringLiteral("Dragged,Clicked");
    else if (clicked)
        events = QStringLiteral("Clicked");
    else if (dragged)
        events = QStringLiteral("Dragged");
    if (info.canHandleEventTypeWithEventType(static_cast<int>(ActionInfo::EventType::testConnection)))
        events += QStringLiteral(",TestConnection");
    // A row without events still defines them (as none), so the entry takes neither clicks nor drags.
    m_header.eventsDefined = true;
    if (!events.isEmpty())
        processEvents(events);
}

QString ActionFile::handlesString() const
{
    if (!handlesDragged())
        return QCoreApplication::translate("ActionFile", "Clicks");
    const bool files = m_header.dragTypes.contains(DragTypes::QBFilesDragType);
    const bool text = m_header.dragTypes.contains(DragTypes::QBTextDragType);
    if (files && text)
        return QCoreApplication::translate("ActionFile", "Files & Text");
    if (files)
        return QCoreApplication::translate("ActionFile", "Files");
    if (text)
        return QCoreApplication::translate("ActionFile", "Text");
    // Reached by an entry that accepts drags but lists neither files nor text.
    return QCoreApplication::translate("ActionFile", "Clicks");
}

bool ActionFile::isEqual(const ActionFile& other) const
{
    if (&other == this)
        return true;
    // An empty path matches nothing, so an entry without a path equals only itself.
    return !other.m_taskPath.isEmpty() && other.m_taskPath == m_taskPath;
}

QImage ActionFile::icon(int side) const
{
    // A built-in entry does not fall through to the generic picture below: without an icon of its
    // own it returns a null image.
    if (m_isBuiltInAction)
        return m_builtInIcon ? m_builtInIcon->image(side) : QImage();
    if (m_isBundle) {
        // A missing or unreadable file gives a null image, which leads to the generic picture at
        // the end. A bundle's own icon is returned in its stored size, as `side` is not applied to
        // it.
        QImage image(m_taskPath + QStringLiteral("/icon.png"));
        if (!image.isNull())
            return image;
    } else if (m_isSharingService) {
        // Drawn over the whole square, so a mail application's oblong icon fills its grid cell too.
        QImage image = ImageHelpers::recomposite(SharingServices::iconForActionName(m_header.actionName), side);
        if (!image.isNull())
            return image;
    }
    return ResourceImages::imageNamed(QStringLiteral("bundle"), side);
}

std::unique_ptr<OptionsPane> ActionFile::newOptionsViewController() const
{
    if (!optionsNibExists())
        return nullptr;
    std::unique_ptr<OptionsPane> pane = OptionsPaneRegistry::createPane(m_header.optionsNib);
    // The check above ends quietly when no pane is registered; this one catches a registered pane
    // that could not be made, and logs it.
    if (!pane) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Controller class named %1 not found")
                                             .arg(m_header.optionsNib + QStringLiteral("ViewController"));
        return nullptr;
    }
    // Locking the weak pointer gives null for an entry that no shared pointer owns, where
    // shared_from_this() would throw.
    pane->setActionFile(weak_from_this().lock());
    return pane;
}

bool ActionFile::optionsNibExists() const
{
    return !m_header.optionsNib.isEmpty() && OptionsPaneRegistry::hasPane(m_header.optionsNib);
}

bool ActionFile::optionsNibNeedsKeychain() const
{
    // A whole pane is built just to ask this question and is destroyed on return. Without a pane
    // the answer is no.
    const std::unique_ptr<OptionsPane> pane = newOptionsViewController();
    return pane && pane->needsKeychainStorage();
}

bool ActionFile::checkValidMetadataAndDisplayErrors() const
{
    // Valid metadata returns true with nothing shown; the alert appears only on the failing path.
    if (!m_metaValidationFailed)
        return true;
    AlertHelper::showCriticalAlertWithTitle(
        QStringLiteral("Invalid Action Meta Data"),
        QStringLiteral("This action contains invalid or missing meta data. The following problems were found:\n\n%1")
            .arg(m_metaValidationErrors));
    return false;
}

QString ActionFile::scriptPath() const
{
    // A single script is its own path, while a bundle is a folder with the script inside: a Python
    // bundle at "/a/B" gives "/a/B/action.py", and another gives "/a/B/action.rb".
    if (!m_isBundle)
        return m_taskPath;
    return m_taskPath + (m_isPythonAction ? QStringLiteral("/action.py") : QStringLiteral("/action.rb"));
}

void ActionFile::editScript() const
{
    if (m_taskPath.isEmpty())
        return;
    // This editor is given the entry's own path, so a bundle opens as a folder, whereas the
    // default editor gets the script file inside it. A failed launch falls through to that editor.
    if (!Workspace::findExecutable(kCodeEditor).isEmpty() && Workspace::launchProgram(kCodeEditor, {m_taskPath}))
        return;
    editWithDefaultEditor();
}

void ActionFile::editWithDefaultEditor() const
{
    const QString path = scriptPath();
    if (path.isEmpty())
        return;
    DesktopOpener::editScript(path);
}
