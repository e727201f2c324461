#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>

class QWidget;

// Fits a window shrunk to the screen again once its frame is known. A window is sized and placed
// before it shows with room for a frame the window manager adds only as it maps it, guessed larger
// than most themes draw; with the real frame in place the window grows back towards the size it
// wants, as far as the screen's free area lets it, and its frame is centred there again. It acts at
// the first move or resize that brings the frame, then goes.
class FramedWindowFit : public QObject
{
    Q_OBJECT
public:
    // Follows the window until it is framed; the window owns the object.
    static void fitOnceFramed(QWidget* window, const QSize& wanted);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FramedWindowFit(QWidget* window, const QSize& wanted);

    QPointer<QWidget> m_window;
    QSize m_wanted;
};
