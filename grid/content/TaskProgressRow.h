#pragma once

#include "grid/layers/Layer.h"

#include <QPointer>

class LayerButton;
class ProgressBarLayer;
class TaskStatus;
class TextLayer;

// The drawing of one running task in the grid's task area: its icon, its status text, its progress
// bar and a cancel button, following the row's model. It fades out when the task ends.
class TaskProgressRow : public Layer
{
    Q_OBJECT

public:
    static constexpr qreal kIconSide = 40;
    static constexpr qreal kCancelButtonSide = 14;
    static inline const QString kFadeKey = QStringLiteral("fadeOut");
    static inline const QString kMoveKey = QStringLiteral("moveUp");

    TaskProgressRow(TaskStatus* status, bool dark, QGraphicsItem* parent = nullptr);

    TaskStatus* taskStatus() const;
    ProgressBarLayer* progressBar() const { return m_progressBar; }
    TextLayer* statusTextLayer() const { return m_statusText; }
    LayerButton* cancelButton() const { return m_cancelButton; }

    // Sets the row's place (top edge) in the task area, sliding there over 0.2 s when animated.
    void moveTo(qreal top, bool animated);
    qreal targetTop() const { return m_targetTop; }
    void setWidth(qreal width);

protected:
    void paintLayer(QPainter* painter) override;
    void sizeChanged() override;

private:
    void showModel();
    void setProgress(double progress);
    void fadeOut(bool fade);

    QPointer<TaskStatus> m_status;
    QImage m_icon;
    ProgressBarLayer* m_progressBar = nullptr;
    TextLayer* m_statusText = nullptr;
    LayerButton* m_cancelButton = nullptr;
    qreal m_targetTop = 0;
};
