#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// Keeps a window that stays above all others (the pinned Drop Bar) from covering the application's
// own dialogs: while one of them has the keyboard the window stands among ordinary windows, behind
// the dialog; once the keyboard goes to another program or back to the grids it stays above all
// others again. Main thread only.
class YieldingToDialogs : public QObject
{
public:
    explicit YieldingToDialogs(QWidget* window, QObject* parent = nullptr);

    bool isYielding() const { return m_yielding; }

private:
    void focusWindowChanged(QWindow* focused);
    static bool isDialog(const QWindow* window);

    QPointer<QWidget> m_window;
    bool m_yielding = false;
};
