#pragma once

#include "grid/controller/TrayItemFrameSource.h"
#include "grid/tray/StatusItemAnimation.h"
#include "grid/tray/StatusItemFrame.h"
#include "grid/tray/StatusItemFramePacer.h"
#include "grid/tray/StatusItemPositionLog.h"

#include <QDBusConnection>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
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
    // The application's icon in the desktop's icon theme, as its desktop entry names it.
    static inline const QString kThemedIconName = QStringLiteral("quillbin");

    // positionLogFolder: where the position log goes when it is on; empty for the user's Desktop.
    explicit StatusItem(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                        const QString& positionLogFolder = {},
                        QObject* parent = nullptr);
    ~StatusItem() override;

    // Offers the item to the panel, else to an XEmbed tray, else says that nothing can show it. Called
    // once the settings are known, since that notice honours the notification setting.
    void show();
    // Runs `shown` once the item is on the screen, or once it is known that nothing can show it: when a
    // panel has read its picture, when the XEmbed tray has painted it, or when there is no tray. A panel
    // that takes the item and never reads it tells nothing. Queued, so that it never runs inside show();
    // the later of two calls replaces the earlier.
    void whenShown(std::function<void()> shown);

    QRectF frameOnScreen() const override;
    PanelEdge panelEdge() const override;

    const StatusItemAnimation& animation() const { return m_animation; }
    bool isShownByHost() const { return m_shownByHost; }
    bool isEmbedded() const { return m_embeddedIcon != nullptr; }
    // Shown pressed while the grid is open, as the panel shows an open menu's item.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return m_highlighted; }

private:
    void registrationFinished(bool shown);
    void fallBackToEmbeddedTray();
    void reportNoTrayHost();
    void settle();
    void logScreens() const;
    void clicked(QPoint position);
    void rightClicked(QPoint position);
    void frameChanged();
    void showFrame();
    QImage currentFrame() const;
    // The picture for a StatusNotifierItem host, at the scales it is drawn at in advance.
    QList<QImage> notifierRenderings() const;
    void offerNotifierIcon();
    QString themedIconName() const;

    std::unique_ptr<StatusNotifierItem> m_notifierItem;
    std::unique_ptr<EmbeddedTrayIcon> m_embeddedIcon;
    StatusItemAnimation m_animation;
    StatusItemFramePacer m_pacer;
    StatusItemClues m_clues;
    bool m_busConnected;
    StatusItemPositionLog m_positionLog;
    bool m_shownByHost = false;
    bool m_highlighted = false;
    bool m_reportedNoTrayHost = false;
    bool m_settled = false;
    std::function<void()> m_whenShown;
};
