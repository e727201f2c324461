/*
 * Builds entries in code: the template sets the common values, and the list adds a name, a
 * description and events when an email handler is found.
 */
#include "SharingServiceActions.h"

#include "engine/catalogue/DragTypes.h"
#include "engine/catalogue/SharingServices.h"

ActionFileList SharingServiceActions::sharingServiceActionFiles()
{
    ActionFileList actionFiles;
    if (SharingServices::emailHandler()) {
        ActionFilePtr email = sharingServiceActionFileTemplate();
        email->setActionName(SharingServices::emailName());
        email->setActionDescription(
            QStringLiteral("Allows you the share the dropped items using your default Email client."));
        email->processEvents(QStringLiteral("Dragged,Clicked"));
        actionFiles.append(email);
    }
    return actionFiles;
}

ActionFilePtr SharingServiceActions::sharingServiceActionFileTemplate()
{
    // A new object each time, so naming one entry leaves the others alone.
    auto actionFile = std::make_shared<ActionFile>();
    actionFile->setHandles({DragTypes::QBFilesDragType});
    actionFile->setIsSharingService(true);
    actionFile->setSkipConfig(true);
    actionFile->setRunsSandboxed(true);
    actionFile->setIsUserScript(false);
    return actionFile;
}
