#pragma once

#include <QObject>
#include <QString>

class QEvent;

// Counts the paints of the objects it is installed on as an event filter: a bench waits for the count
// to grow to know that a frame was drawn. Installed on the application with a view's object name, it
// counts the paints of that view's viewport alone, in a window not made yet too.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QString viewName = {});

    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_viewName;
};
