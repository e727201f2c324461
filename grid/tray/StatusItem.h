#pragma once

#include "grid/controller/TrayItemFrameSource.h"
#include "grid/tray/StatusItemAnimation.h"
#include "grid/tray/StatusItemFrame.h"
#include "grid/tray/StatusItemFramePacer.h"

#include <QDBusConnection>
#include <QObject>

#include <memory>

class EmbeddedTrayIcon;
class StatusNotifierItem;

// The application's tray item: shown through a StatusNotifierItem host when the panel has one, else
// in an XEmbed tray, else nowhere (said once, in the log and a notification; the hot key, `qb open`
// and the desktop entry still open the grid). It shows the task animation, hands its clicks to the
// shell, and tells the grid where it stands.
class StatusItem : public QObject, public TrayItemFrameSource
{
public:
    static constexpr std::chrono::milliseconds kRegridDelay {200};
    static constexpr int kHeight = 22;

    explicit StatusItem(const QDBusConnection& bus = QDBusConnection::sessionBus(), QObject* parent = nullptr);
    ~StatusItem() override;

    QRectF frameOnScreen() const override;
    PanelEdge panelEdge() const override;

    const StatusItemAnimation& animation() const { return m_animation; }
    bool isShownByHost() const { return m_shownByHost; }
    bool isEmbedded() const { return m_embeddedIcon != nullptr; }

private:
    void registrationFinished(bool shown);
    void fallBackToEmbeddedTray();
    void reportNoTrayHost();
    void clicked(QPoint position);
    void rightClicked(QPoint position);
    void frameChanged();
    void showFrame();
    QImage currentFrame() const;

    std::unique_ptr<StatusNotifierItem> m_notifierItem;
    std::unique_ptr<EmbeddedTrayIcon> m_embeddedIcon;
    StatusItemAnimation m_animation;
    StatusItemFramePacer m_pacer;
    StatusItemClues m_clues;
    bool m_shownByHost = false;
};
