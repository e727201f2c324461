#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class CancellableAction;

// One row of the grid's task progress area, as a model: the task's icon, a status text, a progress
// value or a striped (indeterminate) bar, and a cancel button. The grid draws it from the signals.
// A row is made by TaskStatusController::newTaskWithIcon(); once it has begun to finish, every later
// finish or cancel is ignored, and it leaves the list after its fade.
class TaskStatus : public QObject, public std::enable_shared_from_this<TaskStatus>
{
    Q_OBJECT
public:
    bool taskFinishing() const { return m_taskFinishing; }
    // What the task said; a new row counts as determinate although its bar starts out striped.
    bool indeterminate() const { return m_indeterminate; }
    const QImage& taskImage() const { return m_taskImage; }
    void setTaskImage(const QImage& image) { m_taskImage = image; }
    // What the cancel button stops: a script task's runner, which ends the row itself, or a built-in
    // action. The row lets go of it once cancelled.
    const std::shared_ptr<CancellableAction>& cancellableAction() const { return m_cancellableAction; }
    void setCancellableAction(std::shared_ptr<CancellableAction> action) { m_cancellableAction = std::move(action); }
    double progress() const { return m_progress; }
    const QString& statusText() const { return m_statusText; }

    // The cancel button.
    void cancel();
    void setStatusText(const QString& text);
    void setIndeterminate(bool indeterminate);
    // 0 to 100; also updates the overall progress of all rows.
    void setProgress(double progress);
    // Ends the row: faded out over 0.25 s, or at once.
    void finishWithFade(bool fade);

signals:
    void statusTextChanged(const QString& text);
    void indeterminateChanged(bool indeterminate);
    void progressChanged(double progress);
    // The row starts to disappear; it leaves the list (and the rows below move up) once it has gone.
    void finishing(bool fade);
    // The row has gone from view: the list lets go of it.
    void faded();

private:
    friend class TaskStatusController;
    TaskStatus() = default;

    bool m_taskFinishing = false;
    bool m_indeterminate = false;
    QImage m_taskImage;
    std::shared_ptr<CancellableAction> m_cancellableAction;
    double m_progress = 0;
    QString m_statusText;
};
