#include "SettingsWindow.h"

#include "engine_windows/develop/DevelopActionController.h"
#include "library/catalogue/AddOnActionsHostingView.h"
#include "library/installed/UserActionsController.h"
#include "library/installed/UserActionsPane.h"
#include "shell/settings/CommandLinePane.h"
#include "shell/settings/GeneralPane.h"
#include "shell/settings/UpdatesPane.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeyEvent>
#include <QStyle>
#include <QToolBar>

namespace {

constexpr int kPaneWidth = 520;
constexpr QSize kToolbarIconSize(24, 24);
// The toolbar's labels grow smaller by this much until they fit, and no smaller than the floor.
constexpr qreal kLabelSizeStep = 0.5;
constexpr qreal kSmallestLabelPointSize = 6.0;

// Themes offer some icons only in small sizes; every item's icon is drawn at one size.
QIcon toolbarIcon(const QString& themeName, const QIcon& fallback)
{
    const QPixmap pixmap = QIcon::fromTheme(themeName, fallback).pixmap(kToolbarIconSize);
    if (pixmap.size() == kToolbarIconSize)
        return QIcon(pixmap);
    return QIcon(pixmap.scaled(kToolbarIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The add-on catalogue, made when the pane is first shown; its copies of actions open in the Develop
// Action dialog.
QWidget* makeAddOnActionsPane(QWidget* parent)
{
    AddOnActionsView::Services services;
    services.developActionByCopyingAction = [](const ActionFilePtr& actionFile) {
        DevelopActionController::sharedDevelopActionController().developActionByCopyingAction(actionFile, nullptr);
    };
    auto* pane = new AddOnActionsHostingView(std::move(services), parent);
    pane->setObjectName(QStringLiteral("userActionsViewNew"));
    return pane;
}

} // namespace

SettingsWindow::SettingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_toolbar(new QToolBar(this))
    , m_toolbarGroup(new QActionGroup(m_toolbar))
    , m_contentView(new QWidget(this))
{
    setObjectName(kObjectName);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(kToolbarIconSize);
    m_toolbar->setContentsMargins(0, 0, 0, 0);
    m_contentView->setObjectName(QStringLiteral("contentView"));

    // The toolbar reads General, Add-on Actions, Installed Actions, Command Line, Updates.
    addToolbarItem(kGeneralPane, QStringLiteral("generalToolbarItem"), QStringLiteral("preferences-system"));
    addToolbarItem(kAddOnActionsPane, QStringLiteral("userActionsToolbarItem"), QStringLiteral("folder-download"));
    addToolbarItem(kInstalledActionsPane, QStringLiteral("installedActionsToolbarItem"),
                   QStringLiteral("system-software-install"));
    addToolbarItem(kCommandLinePane, QStringLiteral("commandLineToolbarItem"), QStringLiteral("utilities-terminal"));
    addToolbarItem(kUpdatesPane, QStringLiteral("updatesToolbarItem"), QStringLiteral("view-refresh"));
    fitToolbarLabels();

    m_generalView = new GeneralPane(m_contentView);
    m_userActionsViewNew = makeAddOnActionsPane(m_contentView);
    m_userActionsView = new UserActionsPane(m_contentView);
    // The Develop Action dialog lives above the action library, so the window hands it the copy.
    m_userActionsView->controller()->setEditCopyHandler([](const ActionFilePtr& entry) {
        DevelopActionController::sharedDevelopActionController().developActionByCopyingAction(entry, nullptr);
    });
    m_cmdLineHelperView = new CommandLinePane(m_contentView);
    m_updatesView = new UpdatesPane(m_contentView);
    m_paneSizes = {{m_generalView, QSize(kPaneWidth, 560)},
                   {m_userActionsViewNew, QSize(kPaneWidth, 620)},
                   {m_userActionsView, QSize(kPaneWidth, 400)},
                   {m_cmdLineHelperView, QSize(kPaneWidth, 230)},
                   {m_updatesView, QSize(kPaneWidth, 250)}};
    for (auto pane = m_paneSizes.cbegin(); pane != m_paneSizes.cend(); ++pane) {
        pane.key()->setFixedSize(pane.value());
        pane.key()->hide();
    }
}

SettingsWindow::~SettingsWindow() = default;

void SettingsWindow::addToolbarItem(const QString& identifier, const QString& objectName, const QString& iconName)
{
    static const QHash<QString, QStyle::StandardPixmap> fallbacks {
        {QStringLiteral("preferences-system"), QStyle::SP_FileDialogDetailedView},
        {QStringLiteral("folder-download"), QStyle::SP_ArrowDown},
        {QStringLiteral("system-software-install"), QStyle::SP_DirIcon},
        {QStringLiteral("utilities-terminal"), QStyle::SP_ComputerIcon},
        {QStringLiteral("view-refresh"), QStyle::SP_BrowserReload},
    };
    QAction* item
        = m_toolbar->addAction(toolbarIcon(iconName, style()->standardIcon(fallbacks.value(iconName))), identifier);
    item->setObjectName(objectName);
    item->setCheckable(true);
    m_toolbar->widgetForAction(item)->setFixedWidth(kToolbarItemWidth);
    m_toolbarGroup->addAction(item);
    connect(item, &QAction::triggered, this, [this, identifier] { emit toolbarItemClicked(identifier); });
    m_toolbarItems.insert(identifier, item);
}

void SettingsWindow::fitToolbarLabels()
{
    // Five equal items share the pane's width, too narrow for "Installed Actions" in most desktop
    // fonts: the labels take the largest size at which every one reads whole, none below a floor.
    QList<QWidget*> buttons;
    for (QAction* item : m_toolbar->actions())
        buttons.append(m_toolbar->widgetForAction(item));
    const auto fits = [&buttons] {
        for (const QWidget* button : buttons) {
            if (button->sizeHint().width() > kToolbarItemWidth)
                return false;
        }
        return true;
    };
    QFont font = m_toolbar->font();
    while (!fits() && font.pointSizeF() - kLabelSizeStep >= kSmallestLabelPointSize) {
        font.setPointSizeF(font.pointSizeF() - kLabelSizeStep);
        for (QWidget* button : buttons)
            button->setFont(font);
    }
}

void SettingsWindow::setSelectedItemIdentifier(const QString& identifier)
{
    if (QAction* item = m_toolbarItems.value(identifier))
        item->setChecked(true);
}

void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    const QKeyCombination key = event->keyCombination();
    if (key == QKeyCombination(Qt::Key_Escape) || key == QKeyCombination(Qt::ControlModifier, Qt::Key_W)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

int SettingsWindow::toolbarHeight() const
{
    return m_toolbar->sizeHint().height();
}

QSize SettingsWindow::paneSize(const QWidget* pane) const
{
    for (auto entry = m_paneSizes.cbegin(); entry != m_paneSizes.cend(); ++entry) {
        if (entry.key() == pane)
            return entry.value();
    }
    return {};
}

void SettingsWindow::placeContent(const QRect& frame)
{
    const int toolbar = toolbarHeight();
    m_toolbar->setGeometry(0, 0, frame.width(), toolbar);
    m_contentView->setGeometry(0, toolbar, frame.width(), frame.height() - toolbar);
    // On a screen too short for a pane, the pane gets the room there is (the General pane scrolls).
    for (auto pane = m_paneSizes.cbegin(); pane != m_paneSizes.cend(); ++pane)
        pane.key()->setFixedSize(pane.value().boundedTo(m_contentView->size()));
    setFixedSize(frame.size());
    setGeometry(frame);
}
