#pragma once

#include "platform/core/SharedInstance.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <chrono>
#include <memory>

class SettingsWindow;
class QWidget;

// The settings window's one controller, kept for the life of the application: it shows the window
// on a named pane, switches panes from the toolbar (the old pane fades out, the new one fades in, the
// window takes the new pane's size around a fixed top-left corner), keeps the title equal to the
// pane's label, closes the grid whenever the window is shown and posts
// "QBSettingsWindowDidShowNotification" for each showing. The window and its panes are made the first
// time it is shown; closing it only hides it. Main thread only.
class SettingsController : public QObject, public SharedInstance<SettingsController>
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFadeDuration {150};

    static SettingsController& sharedSettingsController() { return shared(); }

    SettingsController();
    ~SettingsController() override;

    // Always on the General pane.
    void showSettings();
    void showSettingsWithViewIdentifier(const QString& identifier);
    // A click on a toolbar item; ignored while a switch is still animating.
    void toggleActiveSettingsView(const QString& identifier);

    // Null until the window is first shown.
    SettingsWindow* window() const { return m_window.get(); }
    QString currentToolbarItem() const { return m_currentToolbarItem; }
    bool isAnimatingViewChange() const { return m_isAnimatingViewChange; }

private:
    void setupToolbar();
    void addView(QWidget* view, const QString& identifier);
    void displayViewForIdentifier(const QString& identifier, bool animate);
    void finishViewChange(QWidget* view);
    // The window around that pane, its top-left corner where it is unless it must move to stay on
    // its screen.
    QRect frameForView(const QWidget* view) const;
    // The part of the window's screen its content may take, its frame's margins left out.
    QRect screenArea() const;
    // The frame made no larger than screenArea() and moved wholly onto it.
    QRect onScreen(const QRect& frame) const;
    void updateWindowTitle();

    std::unique_ptr<SettingsWindow> m_window;
    QHash<QString, QWidget*> m_toolbarViews;
    QPointer<QWidget> m_currentView;
    QString m_currentToolbarItem;
    bool m_isAnimatingViewChange = false;
};
