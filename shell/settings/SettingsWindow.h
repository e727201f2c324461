#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class CommandLinePane;
class GeneralPane;
class QAction;
class QActionGroup;
class QKeyEvent;
class QToolBar;
class UpdatesPane;
class UserActionsPane;

// The settings window as the user sees it: a toolbar with one item per pane over the container that
// holds the shown pane, and the five panes themselves, made once. What is shown where is the
// controller's business; the window only lays out, forwards toolbar clicks and, as settings windows
// of the desktop do, closes on Escape and Ctrl+W (a key the focused control takes, such as the
// shortcut recorder's, stays with it).
class SettingsWindow : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kObjectName = QStringLiteral("SettingsWindow");
    // The panes' identifiers, which are also their toolbar items' labels.
    static inline const QString kGeneralPane = QStringLiteral("General");
    static inline const QString kAddOnActionsPane = QStringLiteral("Add-on Actions");
    static inline const QString kInstalledActionsPane = QStringLiteral("Installed Actions");
    static inline const QString kCommandLinePane = QStringLiteral("Command Line");
    static inline const QString kUpdatesPane = QStringLiteral("Updates");
    // Every toolbar item is as wide, so the row reads as a preference-style bar of equal buttons.
    static constexpr int kToolbarItemWidth = 96;

    explicit SettingsWindow(QWidget* parent = nullptr);
    ~SettingsWindow() override;

    QToolBar* toolbar() const { return m_toolbar; }
    QWidget* contentView() const { return m_contentView; }
    GeneralPane* generalView() const { return m_generalView; }
    QWidget* userActionsViewNew() const { return m_userActionsViewNew; }
    UserActionsPane* userActionsView() const { return m_userActionsView; }
    CommandLinePane* cmdLineHelperView() const { return m_cmdLineHelperView; }
    UpdatesPane* updatesView() const { return m_updatesView; }

    // Marks the item of that pane as the selected one.
    void setSelectedItemIdentifier(const QString& identifier);
    // The toolbar's height above the panes.
    int toolbarHeight() const;
    // The size a pane asks for: the window takes it when the screen has room for it.
    QSize paneSize(const QWidget* pane) const;
    // Sizes the window to that frame, the toolbar at its top and the panes below it, each no larger
    // than the room left there.
    void placeContent(const QRect& frame);

signals:
    void toolbarItemClicked(const QString& identifier);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addToolbarItem(const QString& identifier, const QString& objectName, const QString& iconName);
    void fitToolbarLabels();

    QToolBar* m_toolbar;
    QActionGroup* m_toolbarGroup;
    QWidget* m_contentView;
    GeneralPane* m_generalView;
    QWidget* m_userActionsViewNew;
    UserActionsPane* m_userActionsView;
    CommandLinePane* m_cmdLineHelperView;
    UpdatesPane* m_updatesView;
    QHash<QString, QAction*> m_toolbarItems;
    QHash<QWidget*, QSize> m_paneSizes;
};
