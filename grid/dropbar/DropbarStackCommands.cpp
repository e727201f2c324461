/*
 * Carries out commands on a single stack by finding it in the store, reading its items through
 * DropbarStacks and passing the result to the desktop opener, the clipboard or a name prompt. The
 * commands keep no copy of the stack between calls; each looks it up anew, by id or through
 * currentStack, and quietly ends when there is none. Only renaming changes the store, and it does
 * so from a callback that may run long after the command returned.
 */
#include "DropbarStackCommands.h"

#include "engine/EngineHooks.h"
#include "engine/desktop/DesktopOpener.h"
#include "engine/notifications/NotificationController.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarStore.h"
#include "grid/dropbar/DropbarText.h"
#include "platform/os/Pasteboard.h"
#include "platform/widgets/TextFieldAlert.h"

#include <QPointer>

namespace {

using DropbarText::tr;

void closeGrid()
{
    EngineHooks::shared().grid.closeGrid();
}

} // namespace

DropbarStackCommands::DropbarStackCommands(DropbarStore& dropbar)
    : m_dropbar(dropbar)
{
}

void DropbarStackCommands::openItem(qint64 id)
{
    const qsizetype index = m_dropbar.dropBarIndexWithGridActionId(id);
    if (index == DropbarStore::kNotFound)
        return;
    const QVariantMap stack = m_dropbar.dropbars().at(index).toMap();
    // Checked before the first item is opened, so a stack of three files with one missing opens
    // none and the grid stays open. Saved copies of texts are not part of this check.
    if (DropbarStacks::hasMissingSource(stack))
        return;
    for (const QUrl& url : DropbarStacks::itemUrls(stack))
        DesktopOpener::openAddress(url.toLocalFile());
    closeGrid();
}

void DropbarStackCommands::showInFinder(qint64 id)
{
    const qsizetype index = m_dropbar.dropBarIndexWithGridActionId(id);
    if (index == DropbarStore::kNotFound)
        return;
    QStringList paths;
    // Unlike openItem, a missing file does not stop the command: files whose bookmark gives no
    // address are left out and the rest are shown.
    for (const QUrl& url : DropbarStacks::itemUrls(m_dropbar.dropbars().at(index).toMap()))
        paths.append(url.toLocalFile());
    DesktopOpener::showInFileManager(paths);
}

void DropbarStackCommands::copyToClipboardFromDropBar()
{
    const std::optional<QVariantMap> stack = currentStack();
    if (!stack)
        return;
    const QStringList texts = DropbarStacks::snippets(*stack);
    const QList<QUrl> urls = DropbarStacks::resolvableFileUrls(*stack);
    // Stack, contents and action are all fetched before the grid closes, so nothing below asks for
    // the current action again. It can't be null here, as currentStack has already ruled that out.
    const GridActionPtr gridAction = m_dropbar.currentGridAction();
    closeGrid();
    NotificationController& notifications = NotificationController::shared();
    if (urls.isEmpty() && texts.isEmpty()) {
        notifications.sendFailureNotificationWithTitle(
            tr("Nothing Copied to Clipboard"), tr("The stack's files can no longer be found"), gridAction->icon());
        return;
    }
    const QString kind = urls.size() + texts.size() < 2 ? tr("Item") : tr("Stack");
    QString what = tr("Text");
    if (!urls.isEmpty()) {
        Pasteboard::pasteFileUrls(urls);
        what = gridAction->name();
        // A name made from "%1 Items" reads in lower case inside the sentence.
        if (what.contains(QLatin1String("Items")))
            what = what.toLower();
    } else {
        Pasteboard::pasteString(texts.join(QLatin1Char('\n')));
    }
    notifications.sendNotificationWithTitle(tr("Drop Bar %1 Copied to Clipboard").arg(kind),
                                            tr("%1 now on clipboard").arg(what), gridAction->icon(), QString());
}

void DropbarStackCommands::renameStack()
{
    const std::optional<QVariantMap> stack = currentStack();
    if (!stack)
        return;
    // One text item anywhere in the stack is enough to refuse the name.
    for (const QVariant& item : DropbarStacks::items(*stack)) {
        if (!DropbarStacks::isFileItem(item))
            return;
    }
    const QString uuid = DropbarStacks::uuid(*stack);
    const QPointer<QObject> alive(&m_lifetime);
    DropbarStore* dropbar = &m_dropbar;
    TextFieldAlert::open(tr("Enter name:"), [alive, dropbar, uuid](const std::optional<QString>& name) {
        // No value means no answer, which keeps the old name; an empty string is an answer and is
        // stored. The callback holds the store and uuid instead of this, and checks the lifetime
        // object before touching either.
        if (!name || !alive)
            return;
        // The grid may have changed while the alert was open: the stack is looked up again.
        const qsizetype index = DropbarStacks::indexWithUuid(dropbar->dropbars(), uuid);
        if (index != DropbarStore::kNotFound)
            dropbar->setDropbarNameWithaId(DropbarStacks::id(dropbar->dropbars().at(index).toMap()), *name);
    });
}

std::optional<QVariantMap> DropbarStackCommands::currentStack() const
{
    const GridActionPtr gridAction = m_dropbar.currentGridAction();
    if (!gridAction || !m_dropbar.dropBarGridActions().contains(gridAction))
        return std::nullopt;
    const qsizetype index = m_dropbar.dropBarIndexWithGridActionId(gridAction->aId());
    if (index == DropbarStore::kNotFound)
        return std::nullopt;
    // Returned as a copy, so it stays usable when the store's list is replaced.
    return m_dropbar.dropbars().at(index).toMap();
}
