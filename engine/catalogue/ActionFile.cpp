#include "ActionFile.h"

#include "engine/catalogue/ActionHeaderReader.h"
#include "engine/catalogue/ActionInfo.h"
#include "engine/catalogue/DragTypes.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"
#include "engine/catalogue/ResourceImages.h"
#include "engine/catalogue/SharingServiceActions.h"
#include "platform/AlertHelper.h"
#include "platform/ImageHelpers.h"
#include "platform/Logging.h"
#include "platform/Workspace.h"

#include <QCoreApplication>

namespace {

const QString kCodeEditor = QStringLiteral("code");
constexpr int kSharingIconSide = 512;

bool containsLowerCase(const QStringList& list, const QString& lowerCaseName)
{
    for (const QString& item : list)
        if (item.toLower() == lowerCaseName)
            return true;
    return false;
}

} // namespace

ActionFile::ActionFile(const ActionInfo& info)
{
    m_isBuiltInAction = true;
    m_actionName = info.name();
    m_actionDescription = info.actionDescription();
    m_optionsNib = info.optionsNib();
    m_defaultPort = info.defaultPort();
    m_skipConfig = info.skipConfig();
    m_useSelectedItemNameAndIcon = info.usesSelectedItemNameAndIcon();
    m_builtInIcon = info.icon();
    m_isUserScript = info.menuCategory() == static_cast<int>(ActionInfo::MenuCategory::userActions);
    m_isUnavailable = info.isUnavailable();

    if (info.canHandleDragTypeWithDragType(static_cast<int>(ActionInfo::HandlesType::files)))
        m_handles.insert(DragTypes::QBFilesDragType);
    if (info.canHandleDragTypeWithDragType(static_cast<int>(ActionInfo::HandlesType::text)))
        m_handles.insert(DragTypes::QBTextDragType);

    if (!info.keyModifiers().isEmpty())
        setKeyModifiers(info.keyModifiers());

    const bool dragged = info.canHandleEventTypeWithEventType(static_cast<int>(ActionInfo::EventType::dragged));
    const bool clicked = info.canHandleEventTypeWithEventType(static_cast<int>(ActionInfo::EventType::clicked));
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
    m_eventsDefined = true;
    if (!events.isEmpty())
        processEvents(events);
}

QSet<QString> ActionFile::handles() const
{
    if (m_handles.isEmpty())
        return {DragTypes::QBNoDragType};
    return m_handles;
}

void ActionFile::processEvents(const QString& text)
{
    m_eventsDefined = true;
    m_events.append(ActionHeaderReader::listItems(text));
}

bool ActionFile::handlesClicked() const
{
    return !m_eventsDefined || containsLowerCase(m_events, QStringLiteral("clicked"));
}

bool ActionFile::handlesDragged() const
{
    return !m_eventsDefined || containsLowerCase(m_events, QStringLiteral("dragged"));
}

bool ActionFile::handlesTestConnection() const
{
    return containsLowerCase(m_events, QStringLiteral("testconnection"));
}

QString ActionFile::handlesString() const
{
    if (!handlesDragged())
        return QCoreApplication::translate("ActionFile", "Clicks");
    const bool files = m_handles.contains(DragTypes::QBFilesDragType);
    const bool text = m_handles.contains(DragTypes::QBTextDragType);
    if (files && text)
        return QCoreApplication::translate("ActionFile", "Files & Text");
    if (files)
        return QCoreApplication::translate("ActionFile", "Files");
    if (text)
        return QCoreApplication::translate("ActionFile", "Text");
    return QCoreApplication::translate("ActionFile", "Clicks");
}

bool ActionFile::handlesFilesDragType() const
{
    return m_handles.contains(DragTypes::QBFilesDragType) && handlesDragged();
}

bool ActionFile::handlesTextDragType() const
{
    return m_handles.contains(DragTypes::QBTextDragType) && handlesDragged();
}

void ActionFile::setKeyModifiers(const QString& text)
{
    m_keyModifiersDefined = true;
    m_enabledKeyModifiers.append(ActionHeaderReader::listItems(text));
}

bool ActionFile::hasKeyModifier(const QString& name) const
{
    return m_keyModifiersDefined && containsLowerCase(m_enabledKeyModifiers, name);
}

bool ActionFile::optionKeyModifierEnabled() const
{
    return hasKeyModifier(QStringLiteral("option"));
}

bool ActionFile::commandKeyModifierEnabled() const
{
    return hasKeyModifier(QStringLiteral("command"));
}

bool ActionFile::shiftKeyModifierEnabled() const
{
    return hasKeyModifier(QStringLiteral("shift"));
}

bool ActionFile::controlKeyModifierEnabled() const
{
    return hasKeyModifier(QStringLiteral("control"));
}

bool ActionFile::isEqual(const ActionFile& other) const
{
    if (&other == this)
        return true;
    return !other.m_taskPath.isEmpty() && other.m_taskPath == m_taskPath;
}

QImage ActionFile::icon() const
{
    if (m_isBuiltInAction)
        return m_builtInIcon;
    if (m_isBundle) {
        QImage image(m_taskPath + QStringLiteral("/icon.png"));
        if (!image.isNull())
            return image;
    } else if (m_isSharingService) {
        // Drawn over the whole square, so a mail application's oblong icon fills its grid cell too.
        QImage image
            = ImageHelpers::recomposite(SharingServiceActions::iconForActionName(m_actionName), kSharingIconSide);
        if (!image.isNull())
            return image;
    }
    return ResourceImages::imageNamed(QStringLiteral("bundle"));
}

std::unique_ptr<OptionsPane> ActionFile::newOptionsViewController() const
{
    if (!optionsNibExists())
        return nullptr;
    std::unique_ptr<OptionsPane> pane = OptionsPaneRegistry::createPane(m_optionsNib);
    if (!pane) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Controller class named %1 not found")
                                             .arg(m_optionsNib + QStringLiteral("ViewController"));
        return nullptr;
    }
    pane->setActionFile(weak_from_this().lock());
    return pane;
}

bool ActionFile::optionsNibExists() const
{
    return !m_optionsNib.isEmpty() && OptionsPaneRegistry::hasPane(m_optionsNib);
}

bool ActionFile::optionsNibNeedsKeychain() const
{
    const std::unique_ptr<OptionsPane> pane = newOptionsViewController();
    return pane && pane->needsKeychainStorage();
}

bool ActionFile::checkValidMetadataAndDisplayErrors() const
{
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
    if (!m_isBundle)
        return m_taskPath;
    return m_taskPath + (m_isPythonAction ? QStringLiteral("/action.py") : QStringLiteral("/action.rb"));
}

void ActionFile::editScript() const
{
    if (m_taskPath.isEmpty())
        return;
    if (!Workspace::findExecutable(kCodeEditor).isEmpty() && Workspace::launchProgram(kCodeEditor, {m_taskPath}))
        return;
    editWithDefaultEditor();
}

void ActionFile::editWithDefaultEditor() const
{
    const QString path = scriptPath();
    if (path.isEmpty())
        return;
    if (!Workspace::openWithDefaultApplication(path))
        qCWarning(lcEngine).noquote() << QStringLiteral("Error opening %1 for editing").arg(path);
}
