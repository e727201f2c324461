#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <memory>

class DropbarStore;
class DropbarPointerTracker;
class DropbarPreviewWindow;

// Looking at the current stack's files in a preview window of our own, in front of the grids. A key
// over a stack toggles it; when it closes, the grid gets the keyboard back and the hover is looked at
// again, since the pointer may have moved meanwhile. Main thread only.
class DropbarPreview : public QObject
{
    Q_OBJECT
public:
    DropbarPreview(DropbarStore& store, DropbarPointerTracker& pointer);
    ~DropbarPreview() override;

    // From the stack's menu (fromMenu) on the current stack; from a key on the stack under the pointer,
    // closing the preview when it shows.
    void quickLook(bool fromMenu);
    void cleanupQuickLook();
    bool isVisible() const;
    // The current stack's files, last added first: a file item's file when it can still be found, a
    // text item's saved copy. None without a current stack.
    QList<QUrl> previewPanelURLs() const;
    DropbarPreviewWindow* window() const { return m_window.get(); }

private:
    void previewClosed();

    DropbarStore& m_store;
    DropbarPointerTracker& m_pointer;
    std::unique_ptr<DropbarPreviewWindow> m_window;
};
