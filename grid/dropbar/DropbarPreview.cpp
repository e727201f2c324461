/*
 * Shows the current stack's files in a preview window that is made on first use and then reused.
 * quickLook settles which stack is meant, gathers its URLs through previewPanelURLs and places the
 * window in the middle of the grid's screen. Closing it leads to previewClosed through the
 * window's closed signal, which gives the keyboard back and has the pointer looked at again.
 */
#include "DropbarPreview.h"

#include "engine/bookmarks/URLBookmarks.h"
#include "engine/timing/DelayScheduler.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarPointerTracker.h"
#include "grid/dropbar/DropbarPreviewWindow.h"
#include "grid/dropbar/DropbarStacks.h"
#include "grid/dropbar/DropbarStore.h"
#include "grid/events/GridPointerView.h"
#include "grid/window/GridWindow.h"
#include "platform/widgets/WindowHelpers.h"
#include "platform/widgets/WindowLevels.h"

#include <QGuiApplication>
#include <QScreen>

using namespace DropbarKeys;
using namespace std::chrono_literals;

DropbarPreview::DropbarPreview(DropbarStore& store, DropbarPointerTracker& pointer)
    : m_store(store)
    , m_pointer(pointer)
{
}

// Defined here because the window's type is only declared in the header, and unique_ptr needs the
// whole type to delete it.
DropbarPreview::~DropbarPreview() = default;

bool DropbarPreview::isVisible() const
{
    return m_window && m_window->isVisible();
}

QList<QUrl> DropbarPreview::previewPanelURLs() const
{
    const GridActionPtr& current = m_store.currentGridAction();
    const qsizetype index = current ? m_store.dropBarIndexWithGridActionId(current->aId()) : DropbarStore::kNotFound;
    if (index == DropbarStore::kNotFound)
        return {};
    const QVariantList items = DropbarStacks::items(m_store.dropbars().at(index).toMap());
    QList<QUrl> urls;
    // Walked backwards: stored items a, b, c give c, b, a. One whose bookmark no longer resolves
    // or whose path is empty is left out below, so the list can be shorter than the stack.
    for (auto item = items.crbegin(); item != items.crend(); ++item) {
        const QVariantMap fields = item->toMap();
        const QUrl url = DropbarStacks::isFileItem(*item)
            ? URLBookmarks::urlFromBookmark(fields.value(kData).toByteArray())
            : QUrl::fromLocalFile(fields.value(kPath).toString());
        if (!url.isEmpty() && !url.toLocalFile().isEmpty())
            urls.append(url);
    }
    return urls;
}

void DropbarPreview::quickLook(bool fromMenu)
{
    // From the menu the pointer may be off the stack, and looking under it could forget the
    // current one.
    if (!fromMenu)
        m_pointer.setCurrentHoveredItem();
    const GridActionPtr& current = m_store.currentGridAction();
    const qsizetype index = current ? m_store.dropBarIndexWithGridActionId(current->aId()) : DropbarStore::kNotFound;
    // A stack whose files are gone shows nothing.
    if (index != DropbarStore::kNotFound && DropbarStacks::hasMissingSource(m_store.dropbars().at(index).toMap()))
        return;
    if (!fromMenu && isVisible()) {
        cleanupQuickLook();
        return;
    }
    const QList<QUrl> urls = previewPanelURLs();
    if (urls.isEmpty())
        return;
    if (!m_window) {
        m_window = std::make_unique<DropbarPreviewWindow>();
        connect(m_window.get(), &DropbarPreviewWindow::closed, this, &DropbarPreview::previewClosed);
        m_pointer.setPreviewWindow(m_window.get());
    }
    m_window->setItems(urls);
    const GridPointerView* view = m_pointer.eventsView();
    const QWidget* grid = view ? view->window() : nullptr;
    const QScreen* screen = grid ? grid->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // A 560 by 440 window on a free area of 1920 by 1080 at the origin lands at 680, 320.
        QRect frame(QPoint(), m_window->size());
        frame.moveCenter(screen->availableGeometry().center());
        m_window->move(frame.topLeft());
    }
    // In front of the grids, which stay on top of every other window.
    WindowLevels::shared().setLevel(m_window.get(), WindowLevel::Preview);
    WindowHelpers::bringToFront(m_window.get());
}

void DropbarPreview::cleanupQuickLook()
{
    if (isVisible())
        m_window->close();
}

void DropbarPreview::previewClosed()
{
    // The grid the preview came from takes the keys again.
    if (GridPointerView* view = m_pointer.eventsView(); view && view->window() && view->window()->isVisible())
        SelfPlacedWindow::takeKeyboard(view->window());
    // Scheduled rather than called, since this runs inside the window's hide event; a pointer at
    // rest sends no move of its own.
    DelayScheduler::shared().schedule(0ms, this, [this] { m_pointer.mouseMoved(); });
}
