#include "DropbarTextTyper.h"

#include "engine/EngineHooks.h"
#include "engine/notifications/NotificationController.h"
#include "grid/controller/GridSurface.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarStore.h"
#include "grid/dropbar/DropbarText.h"
#include "grid/window/GridWindow.h"
#include "grid/window/KeyboardHandback.h"
#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/Pasteboard.h"
#include "platform/widgets/XTestKeyboard.h"

#include <QGuiApplication>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// The grid shrinks away in a fraction of a second and the window manager gives the keyboard back at
// once; a grid that still holds it this long after keeps it, and the text waits on the clipboard.
constexpr auto kKeyboardHandbackLimit = 5s;

using DropbarText::tr;

void notifyTextOnClipboard()
{
    NotificationController::shared().sendNotificationWithTitle(
        tr("Drop Bar Text Copied to Clipboard"), tr("Paste it with Ctrl+V where you want it"), QImage(), QString());
}

void pasteIntoFocusedWindow()
{
    // The pinned Drop Bar stays open and may hold the keyboard: Ctrl+V would reach it, not the program
    // the text is meant for.
    if (QGuiApplication::focusWindow()) {
        notifyTextOnClipboard();
        return;
    }
    const QString error = XTestKeyboard::sendPasteShortcut();
    if (error.isEmpty())
        return;
    qCWarning(lcGrid).noquote() << QStringLiteral("Error inserting text into frontmost app: %1").arg(error);
    AlertHelper::showCriticalAlertWithTitle(tr("Could not type the text into the current window"),
                                            tr("%1\n\nThe text is on the clipboard: paste it with Ctrl+V.").arg(error));
}

} // namespace

DropbarTextTyper::DropbarTextTyper(const DropbarStore& store)
    : m_store(store)
{
}

void DropbarTextTyper::insertDropbarTextIntoFrontmostApp(qint64 id)
{
    const qsizetype index = m_store.dropBarIndexWithGridActionId(id);
    if (index == DropbarStore::kNotFound)
        return;
    const QStringList texts = DropbarStacks::snippets(m_store.dropbars().at(index).toMap());
    if (texts.isEmpty())
        return;
    Pasteboard::pasteString(texts.join(QLatin1Char('\n')));
    EngineHooks::shared().grid.closeGrid();
    if (!XTestKeyboard::canTypeIntoOtherApplications()) {
        notifyTextOnClipboard();
        return;
    }
    // Ctrl+V sent while the grid is on screen or holds the keyboard would reach the grid.
    KeyboardHandback::wait(GridSurface::shared().existingGridWindow(), kKeyboardHandbackLimit, this,
                           pasteIntoFocusedWindow);
}
