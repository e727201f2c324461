#pragma once

#include "engine/dispatch/DragPasteboard.h"
#include "engine/gridaction/GridAction.h"
#include "grid/dropbar/DropbarAddRequest.h"
#include "grid/dropbar/DropbarDragState.h"
#include "grid/dropbar/DropbarStore.h"
#include "grid/dropbar/DropbarThumbnailMaker.h"
#include "grid/dropbar/DropbarThumbnails.h"
#include "platform/core/SharedInstance.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class DropbarAddQueue;
class DropbarDragSource;
class DropbarDropHandler;
class DropbarRestacker;
class DropbarStackCommands;
class DropbarTextTyper;
class DropbarPointerTracker;
class DropbarPreview;
class GridPointerView;
class IconLayer;

// The single owner of the Drop Bar: the stacks of files and texts parked in the grid. It keeps them
// in the "DropBars" setting, turns the Drop Bar item and every stack into a grid action of the
// special-items category, and locks, names, removes and adds to stacks.
//
// `dropbars()` holds an empty placeholder for the Drop Bar item at index 0 and the stacks after it,
// each with "id" = 100000 + its position (the placeholder is 100000). Ids are renumbered at every
// load, so anything that finishes later finds its stack by its "uuid". Main thread only.
class DropbarController : public QObject, public DropbarStore, public SharedInstance<DropbarController>
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDraggedOutRebuildDelay {300};

    // The shared controller, created (and its stacks loaded) on first use.
    static DropbarController& sharedDropbarController() { return shared(); }
    // The application's controller, with thumbnails drawn from the items' icons.
    static std::unique_ptr<DropbarController> makeShared();

    // Loads the stored stacks at once, so that an add never meets an unloaded list.
    explicit DropbarController(std::unique_ptr<DropbarThumbnailMaker> thumbnailMaker, QObject* parent = nullptr);
    ~DropbarController() override;

    // Reloads the stacks and makes their grid actions; the grid's layout calls it at every build.
    void prepareDropbar(bool isDarkMode);
    // Stores the stacks in "DropBars"; false after a log line when the settings refused them.
    bool saveDropbars();

    const QVariantList& dropbars() const override { return m_dropbars; }
    const QList<GridActionPtr>& dropBarGridActions() const override { return m_dropBarGridActions; }
    // A reorder of the grid's Drop Bar section: the same stacks (after the placeholder) and grid
    // actions in a new order, which saveDropbars() then stores.
    void setDropbars(const QVariantList& dropbars);
    void setDropBarGridActions(const QList<GridActionPtr>& gridActions) { m_dropBarGridActions = gridActions; }

    // Index in dropbars() of the stack with that id; kNotFound for none (the Drop Bar item's id
    // 100000 finds none).
    qsizetype dropBarIndexWithGridActionId(qint64 id) const override;
    // 100000 when there are no stacks, else the last stack's id.
    qint64 lastDropbarGridActionId() const;
    // The grid actions, the Drop Bar item's included.
    qsizetype numDropbars() const { return m_dropBarGridActions.size(); }
    qsizetype numItemsAtDropbarWithaId(qint64 id) const;
    bool isDropbarLockedWithaId(qint64 id) const override;
    bool isDropbarRenamedWithaId(qint64 id) const;
    bool hasRenamedStacks() const;

    // An id that matches no stack changes nothing.
    void setDropbarLockingWithaId(qint64 id, bool locked);
    // No name removes the name; an empty name is kept as a name.
    void setDropbarNameWithaId(qint64 id, const std::optional<QString>& name) override;
    void resetAllStackNames();
    // Removes the stack and, when asked, the files the application made for it. The grid is not
    // rebuilt: the callers do that.
    void removeItems(qint64 id, bool removeTempFiles);
    // Removes every stack with its temporary files and rebuilds the grid.
    void removeDropbars();
    // At launch: empty "Promised Files" and "Saved Text", only when the settings were read and hold
    // no stack. Thumbnails of stacks no longer stored go as well.
    void removeDropbarPromisedFilesDirs();
    void removeDropbarSavedTextFiles();
    void removeOrphanedThumbnails();
    // Puts the question mark on stacks with a file that can no longer be found.
    void updateDropbarMissingSources();

    // Every add goes through one queue and is carried out after the adds before it.
    // A new front stack of these files, titled after the first, announced by a notification.
    void addFilePaths(const QStringList& paths);
    void addURLs(const QList<QUrl>& urls);
    // As addURLs; the completion is called when this add has ended, also when there was nothing to add,
    // with whether its stack was stored.
    void addURLs(const QList<QUrl>& urls, std::function<void(bool stored)> completion);
    // Each file a new stack of its own, stored together in one write; the completion gets the files
    // that got no stack (gone by the time the add began, or all when nothing could be stored).
    void addURLsAsSeparateStacks(const QList<QUrl>& urls, std::function<void(const QList<QUrl>& notStored)> completion);
    // A new text stack from the text on the clipboard.
    void addTextToDropbarFromClipboard();
    // The add that drops on the grid make; false (and nothing queued) when the stack dropped on is gone.
    bool addItemsToDropbar(DropbarAddRequest request);
    const DropbarAddQueue& addQueue() const { return *m_addQueue; }

    // A drop on the Drop Bar item (id 100000: a new stack) or on the stack of that id: its files,
    // files it only promises, its text, or for a paste the clipboard's image. False when nothing could
    // be taken. The drop handler first says where the drag came from and whether the grid closes.
    bool addItemsFromDraggingSender(const DragPasteboard& pasteboard, qint64 dropBarId);
    DropbarDragState& dragState() override { return m_dragState; }
    const DropbarDragState& dragState() const { return m_dragState; }
    // A reorder of the grid's Drop Bar section ended: the stacks are stored in the order of these
    // grid actions (the section's icons), unless a drop ended the drag.
    void saveStackOrder(const QList<GridActionPtr>& sectionActions);

    GridActionPtr currentGridAction() const override { return m_currentGridAction; }
    void setCurrentGridAction(GridActionPtr action) override { m_currentGridAction = std::move(action); }

    // The commands on stacks; those without an id act on currentGridAction(). Opening and typing a
    // stack close its preview first.
    void openItem(qint64 id);
    void insertDropbarTextIntoFrontmostApp(qint64 id);
    DropbarStackCommands& stackCommands() { return *m_stackCommands; }
    DropbarRestacker& restacker() { return *m_restacker; }
    // True while the grid is rebuilt for a separated stack, whose single stacks then show in its
    // place at once instead of growing in.
    bool isSeparatingStack() const { return m_isSeparatingStack; }
    // The pointer over a grid, forwarded by its events view; points in the grid view's coordinates.
    // A press ends what is left of the last drag out of a stack.
    void mouseDown(GridPointerView& view, const QPointF& point);
    DropbarPointerTracker& pointer() { return *m_pointer; }
    DropbarDragSource& dragSource() { return *m_dragSource; }
    // The hovered or pressed stack goes, with the poof of a removed icon.
    void removeHighlightedItem();
    // After another program took a dragged-out stack: an unlocked stack leaves the Drop Bar with the
    // saved copies of its texts (never a file of the user's) and the grid is rebuilt 0.3 s later.
    void removeDraggedOutStack(const QString& uuid) override;

    // The preview window: see DropbarPreview.
    DropbarPreview& preview() { return *m_preview; }

private:
    bool commitDropbars(const QVariantList& dropbars) override;
    DropbarThumbnails& thumbnails() override { return m_thumbnails; }
    void requestGridRebuild() override;
    void requestGridRebuildForSeparation() override;
    // Only the saved copies of texts with savedTextOnly: files of promises and outputs may have been
    // taken by reference.
    void removeTemporaryFiles(const QList<QVariantMap>& removed, bool savedTextOnly = false);
    bool storeHoldsNoStacks() const;
    GridActionPtr makeDropBarItemGridAction() const;
    GridActionPtr makeStackGridAction(const QVariantMap& stack, qint64 id);

    std::unique_ptr<DropbarThumbnailMaker> m_thumbnailMaker;
    std::unique_ptr<DropbarAddQueue> m_addQueue;
    std::unique_ptr<DropbarDropHandler> m_dropHandler;
    std::unique_ptr<DropbarStackCommands> m_stackCommands;
    std::unique_ptr<DropbarTextTyper> m_textTyper;
    std::unique_ptr<DropbarRestacker> m_restacker;
    std::unique_ptr<DropbarPointerTracker> m_pointer;
    std::unique_ptr<DropbarDragSource> m_dragSource;
    std::unique_ptr<DropbarPreview> m_preview;
    DropbarThumbnails m_thumbnails;
    QVariantList m_dropbars;
    // Index in m_dropbars of each stack id (the first stack of an id), made when first asked for after
    // the list changed: the grid asks for every stack by id at every build.
    mutable QHash<qint64, qsizetype> m_indexById;
    QList<GridActionPtr> m_dropBarGridActions;
    GridActionPtr m_currentGridAction;
    DropbarDragState m_dragState;
    bool m_isDarkMode = false;
    bool m_isSeparatingStack = false;
};
