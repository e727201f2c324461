#pragma once

#include "engine/gridaction/GridAction.h"
#include "grid/layers/Layer.h"
#include "platform/core/SharedInstance.h"

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>

// Makes the pictures of the icons painted on screen within a share of each turn of the event loop, so
// that a grid whose pictures are not at hand (its first opening, a thousand icons, icons whose small
// copies are still to be made) shows at once and never holds the loop for long. An icon left out when
// the share is spent is painted again on a following turn, which makes its picture then; every turn
// makes at least one, so all arrive. A turn paints again only as many of the icons left out as the
// share before it made, so that each turn paints little. Pictures at hand cost nothing and are always
// drawn. Main thread.
class ShownIconQueue : public QObject, public SharedInstance<ShownIconQueue>
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kShareOfTurn {20};

    static std::unique_ptr<ShownIconQueue> makeShared() { return std::make_unique<ShownIconQueue>(kShareOfTurn); }
    explicit ShownIconQueue(std::chrono::nanoseconds shareOfTurn);

    // The picture of the grid action that the layer draws, at side by side pixels; null when it must
    // wait for a following turn, which paints the layer again.
    QImage picture(Layer* layer, const GridAction& action, int side);
    // Icons waiting for their picture.
    qsizetype waiting() const { return m_waiting.size(); }

private:
    void startTurn();
    void nextTurn();

    std::chrono::nanoseconds m_shareOfTurn;
    std::chrono::nanoseconds m_spent {0};
    qsizetype m_madeInTurn = 0;
    bool m_turnStarted = false;
    QList<QPointer<Layer>> m_waiting;
};
