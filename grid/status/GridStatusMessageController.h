#pragma once

#include "grid/status/StatusMessageLayer.h"
#include "platform/core/SharedInstance.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>

class Layer;

// The grid's two status lines: one over the grid's top edge that tells what a gesture will do, and a
// shorter one for the Drop Bar while something is dragged over it. At most one of them shows; a
// message stays until its caller hides it. Every grid build gives the controller new labels, on
// which a message still showing comes back. Main thread only.
class GridStatusMessageController : public QObject, public SharedInstance<GridStatusMessageController>
{
    Q_OBJECT

public:
    static inline const QString kSlideInAnimationKey = QStringLiteral("slideInAnimation");
    // The grid line unrolls from 0.2 s to 0.45 s after it was asked for.
    static constexpr std::chrono::milliseconds kSlideInDelay {200};
    static constexpr std::chrono::milliseconds kSlideInDuration {250};
    // The Drop Bar line keeps this far from each side of its superlayer, or does not show.
    static constexpr qreal kDropBarMessageSideMargin = 75;
    static constexpr int kStatusMessageFontSize = 14;
    static constexpr int kDropBarStatusMessageFontSize = 12;

    static GridStatusMessageController& sharedGridStatusMessageController() { return shared(); }

    // A new label in that layer (the grid layer) for each line; a message still showing shows on it.
    void addGridStatusMessageLabel(Layer* layer);
    void addDropBarStatusMessageLabel(Layer* layer);
    // Puts the labels along their superlayer's top edge again, after it changed size.
    void layoutLabels();

    // Hides the Drop Bar line and the special-actions toggle, and slides the grid line in.
    void showStatusMessage(const QString& message);
    // Shows the Drop Bar line at once, in place of the grid line; a text too wide changes nothing.
    void showDropBarStatusMessage(const QString& message);
    bool hasEnoughSpaceForDropBarMessage(const QString& message) const;
    void hideStatusMessage();
    void hideDropBarStatusMessage();

    QString statusMessage() const { return m_statusMessage; }
    QString dropBarStatusMessage() const { return m_dropBarStatusMessage; }
    bool isShowingStatusMessage() const { return m_isShowingStatusMessage; }
    bool isShowingDropBarStatusMessage() const { return m_isShowingDropBarStatusMessage; }
    StatusMessageLayer* statusMessageLayer() const { return m_statusMessageLayer; }
    StatusMessageLayer* dropBarStatusMessageLayer() const { return m_dropBarStatusMessageLayer; }

signals:
    // A line was shown or hidden: what shares the top edge with the lines steps aside or comes back.
    void statusMessagesChanged();

private:
    friend class SharedInstance<GridStatusMessageController>;
    GridStatusMessageController() = default;

    static StatusMessageLayer* makeLabel(Layer* layer, int fontSize);
    void showOn(StatusMessageLayer* label, const QString& message) const;
    void updateToolbar();

    QPointer<StatusMessageLayer> m_statusMessageLayer;
    QPointer<StatusMessageLayer> m_dropBarStatusMessageLayer;
    QString m_statusMessage;
    QString m_dropBarStatusMessage;
    bool m_isShowingStatusMessage = false;
    bool m_isShowingDropBarStatusMessage = false;
};
