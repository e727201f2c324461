#include "SharingServiceActions.h"

#include "engine/catalogue/DragTypes.h"
#include "platform/os/Workspace.h"

namespace {

const QString kMailtoScheme = QStringLiteral("mailto");
const QString kEmailName = QStringLiteral("Email");
constexpr int kIconSide = 512;

} // namespace

ActionFileList SharingServiceActions::sharingServiceActionFiles()
{
    ActionFileList actionFiles;
    if (Workspace::knownDefaultApplicationForUrlScheme(kMailtoScheme)) {
        ActionFilePtr email = sharingServiceActionFileTemplate();
        email->setActionName(kEmailName);
        email->setActionDescription(
            QStringLiteral("Allows you the share the dropped items using your default Email client."));
        email->processEvents(QStringLiteral("Dragged,Clicked"));
        actionFiles.append(email);
    }
    return actionFiles;
}

ActionFilePtr SharingServiceActions::sharingServiceActionFileTemplate()
{
    auto actionFile = std::make_shared<ActionFile>();
    actionFile->setHandles({DragTypes::QBFilesDragType});
    actionFile->setIsSharingService(true);
    actionFile->setSkipConfig(true);
    actionFile->setRunsSandboxed(true);
    actionFile->setIsUserScript(false);
    return actionFile;
}

QImage SharingServiceActions::iconForActionName(const QString& name)
{
    if (name == kEmailName)
        return emailIcon();
    return {};
}

QImage SharingServiceActions::emailIcon()
{
    const std::optional<DesktopEntry> handler = Workspace::knownDefaultApplicationForUrlScheme(kMailtoScheme);
    return handler ? handler->icon(kIconSide) : QImage();
}
