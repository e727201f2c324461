#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

class QSystemTrayIcon;
class QWidget;

// The tray item in an XEmbed system tray, for desktops whose panel has no StatusNotifierItem host.
// Such a tray reports the item's geometry but not where it was clicked; the pointer stands in.
class EmbeddedTrayIcon : public QObject
{
    Q_OBJECT
public:
    // The name shows when the pointer rests on the item.
    explicit EmbeddedTrayIcon(const QString& name, QObject* parent = nullptr);
    ~EmbeddedTrayIcon() override;

    // Whether an XEmbed tray runs on the display now.
    static bool isTrayAvailable();
    // Whether the top-level widget is the item itself: the tray shows it inside its own window, yet to
    // the application it is a visible window of its own.
    static bool isTrayItemWindow(const QWidget* window);

    void show();
    void setIcon(const QImage& image);
    // The item's frame in global coordinates; empty while the tray has not placed it.
    QRect geometry() const;

signals:
    void activated(QPoint pointer);
    void contextMenuRequested(QPoint pointer);
    // The tray has shown the item and its picture has been painted there, once after show().
    void drawn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSystemTrayIcon* m_icon;
};
