/*
 * Shows installed and offered add-on actions in one scrolling list under two tabs, and runs the
 * operations of their rows. Opening the pane calls start, which fetches when connected. The answer
 * passes through handleCatalogueResponse, a pool thread that decodes it, and catalogueDecoded,
 * which merges it with the installed files noted at the fetch, rebuilds the rows and has showState
 * pick the page. The fetch number ties these steps together, so that an overtaken answer is
 * dropped. Tab and scroll position drive each other; two flags and the running animation keep one
 * from answering the other.
 */
#include "AddOnActionsView.h"

#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/desktop/DesktopOpener.h"
#include "library/catalogue/CatalogueMerge.h"
#include "library/catalogue/CatalogueTabTracking.h"
#include "library/catalogue/QbActionRow.h"
#include "library/download/ActionDownloader.h"
#include "library/server/ActionServer.h"
#include "library/updates/ActionUpdatesController.h"
#include "platform/core/Logging.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/HttpClient.h"
#include "platform/os/NetworkMonitor.h"
#include "platform/widgets/RoundButton.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

constexpr int kMainAreaMaxHeight = 550;
constexpr int kHorizontalPadding = 16;
// After a tab click the scroll position may not move the selection back for this long, so that the
// click's own scroll does not undo it.
constexpr int kIgnoreScrollAfterClickMs = 300;
constexpr int kScrollAnimationMs = 250;
const QColor kSelectedTabPlate(0, 122, 255, 51);
// A catalogue of thousands of actions is a few megabytes; a larger answer is refused unread.
constexpr qint64 kLargestCatalogueSize = 8 * 1024 * 1024;

// The values double as indexes of m_mainArea: the constructor inserts the pages in this order and
// showState selects by them, so a new page needs the same place in both.
enum Page { OfflinePage, LoadingPage, ListPage, NoServerPage, FetchErrorPage };

QFrame* divider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The holder starts without a parent; the layout that takes it in gives it one. The widget becomes
// the holder's child here, so deleting the list's content deletes both.
QWidget* padded(QWidget* widget, int left, int top, int right, int bottom)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(left, top, right, bottom);
    layout->addWidget(widget);
    return holder;
}

RoundButton* tabButton(const QString& title, QWidget* parent)
{
    auto* button = new RoundButton(title, parent);
    button->setCornerRadius(8);
    button->setContentsMargins(20, 8, 20, 8);
    return button;
}

// The style supplies the fallback symbol for icon themes without a network-offline icon.
QWidget* offlinePage(const QStyle* style)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* symbol = new QLabel(page);
    symbol->setObjectName(QStringLiteral("offlineSymbol"));
    symbol->setPixmap(
        QIcon::fromTheme(QStringLiteral("network-offline"), style->standardIcon(QStyle::SP_MessageBoxWarning))
            .pixmap(40, 40));
    symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(symbol);
    auto* text = new QLabel(AddOnActionsView::tr("Internet connection offline"), page);
    text->setObjectName(QStringLiteral("offlineText"));
    text->setForegroundRole(QPalette::PlaceholderText);
    text->setAlignment(Qt::AlignCenter);
    text->setContentsMargins(0, 8, 0, 0);
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

QWidget* loadingPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addStretch();
    auto* progress = new QProgressBar(page);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setMaximumWidth(200);
    layout->addWidget(progress, 0, Qt::AlignHCenter);
    auto* text = new QLabel(AddOnActionsView::tr("Loading Actions..."), page);
    text->setObjectName(QStringLiteral("loadingText"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch();
    return page;
}

QLabel* messageLabel(const QString& objectName, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMargin(24);
    return label;
}

} // namespace

// Members are initialised in the order the header declares them, and this list leans on it:
// m_tabBar comes before its buttons, m_mainArea before the label and scroll area it parents, and
// m_scrollArea before the animation of its scroll bar. m_fetchErrorLabel has no parent until its
// page's layout adopts it.
AddOnActionsView::AddOnActionsView(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_networkMonitor(new NetworkMonitor(QDBusConnection::systemBus(), this))
    , m_tabBar(new QWidget(this))
    , m_installedTab(tabButton(tr("Installed"), m_tabBar))
    , m_availableTab(tabButton(tr("Available"), m_tabBar))
    , m_mainArea(new QStackedWidget(this))
    , m_noServerLabel(messageLabel(QStringLiteral("noServerText"), m_mainArea))
    , m_fetchErrorLabel(messageLabel(QStringLiteral("fetchErrorText"), nullptr))
    , m_scrollArea(new QScrollArea(m_mainArea))
    , m_scrollAnimation(new QPropertyAnimation(m_scrollArea->verticalScrollBar(), "value", this))
{
    setObjectName(QStringLiteral("AddOnActionsView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tabBar->setObjectName(QStringLiteral("tabBar"));
    auto* tabs = new QHBoxLayout;
    tabs->setContentsMargins(0, 5, 0, 5);
    tabs->addStretch();
    m_installedTab->setObjectName(QStringLiteral("installedTab"));
    m_availableTab->setObjectName(QStringLiteral("availableTab"));
    tabs->addWidget(m_installedTab);
    tabs->addWidget(m_availableTab);
    tabs->addStretch();
    auto* tabBarLayout = new QVBoxLayout(m_tabBar);
    tabBarLayout->setContentsMargins(0, 0, 0, 0);
    tabBarLayout->setSpacing(0);
    tabBarLayout->addLayout(tabs);
    tabBarLayout->addWidget(divider(m_tabBar));
    connect(m_installedTab, &QPushButton::clicked, this, [this] { selectTab(kInstalledTab); });
    connect(m_availableTab, &QPushButton::clicked, this, [this] { selectTab(kAvailableTab); });
    layout->addWidget(m_tabBar);

    m_mainArea->setObjectName(QStringLiteral("mainArea"));
    m_mainArea->setMaximumHeight(kMainAreaMaxHeight);
    m_mainArea->setAutoFillBackground(true);
    m_mainArea->setBackgroundRole(QPalette::Base);
    m_mainArea->insertWidget(OfflinePage, offlinePage(style()));
    m_mainArea->insertWidget(LoadingPage, loadingPage());
    m_scrollArea->setObjectName(QStringLiteral("scrollView"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_mainArea->insertWidget(ListPage, m_scrollArea);
    m_mainArea->insertWidget(NoServerPage, m_noServerLabel);
    auto* fetchErrorPage = new QWidget;
    auto* fetchErrorLayout = new QVBoxLayout(fetchErrorPage);
    fetchErrorLayout->addStretch();
    fetchErrorLayout->addWidget(m_fetchErrorLabel);
    auto* tryAgain = new QPushButton(tr("Try Again"), fetchErrorPage);
    tryAgain->setObjectName(QStringLiteral("tryAgainButton"));
    connect(tryAgain, &QPushButton::clicked, this, &AddOnActionsView::fetchActions);
    fetchErrorLayout->addWidget(tryAgain, 0, Qt::AlignHCenter);
    fetchErrorLayout->addStretch();
    m_mainArea->insertWidget(FetchErrorPage, fetchErrorPage);
    layout->addWidget(m_mainArea, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(10, 10, 10, 10);
    auto* check = new QPushButton(
        QIcon::fromTheme(QStringLiteral("view-refresh"), style()->standardIcon(QStyle::SP_BrowserReload)),
        tr("Check for Updates"), this);
    check->setObjectName(QStringLiteral("checkForUpdatesButton"));
    connect(check, &QPushButton::clicked, this, &AddOnActionsView::checkForUpdates);
    bottom->addWidget(check);
    bottom->addStretch();
    layout->addWidget(divider(this));
    layout->addLayout(bottom);

    m_scrollAnimation->setDuration(kScrollAnimationMs);
    m_scrollAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    QScrollBar* scrollBar = m_scrollArea->verticalScrollBar();
    connect(scrollBar, &QScrollBar::valueChanged, this, &AddOnActionsView::updateTabForScrollPositions);
    // A resize or new content can move the headers without changing the scroll value, so a change
    // of range is checked too.
    connect(scrollBar, &QScrollBar::rangeChanged, this, &AddOnActionsView::updateTabForScrollPositions);
    connect(m_networkMonitor, &NetworkMonitor::connectedChanged, this, &AddOnActionsView::showState);

    rebuildList();
    showState();
}

AddOnActionsView::~AddOnActionsView() = default;

QWidget* AddOnActionsView::sectionHeader(const QString& tab) const
{
    return tab == kAvailableTab ? m_availableHeader : m_installedHeader;
}

// The window system shows and hides the whole window again (a restore, a change of desktop), which
// is no new opening of the pane and fetches nothing.
void AddOnActionsView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        start();
}

// A spontaneous hide, such as minimising, keeps the observer, so an install that finishes
// meanwhile still fetches the lists anew.
void AddOnActionsView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        stop();
}

// Each opening fetches if it can, but the observer is added once: m_subscribed guards against a
// second registration when two shows come without a hide between them. Flag and observer change
// together, here and in stop.
void AddOnActionsView::start()
{
    if (m_networkMonitor->isConnected())
        fetchActions();
    if (!m_subscribed) {
        NotificationCenter::defaultCenter().addObserver(this, NotificationNames::kReloadUserActionsTable,
                                                        [this](const QString&, const QVariantMap&) { fetchActions(); });
        m_subscribed = true;
    }
}

// Nothing here ends a fetch under way: its number still matches, so its answer fills the lists
// while the pane is hidden.
void AddOnActionsView::stop()
{
    NotificationCenter::defaultCenter().removeObserver(this, NotificationNames::kReloadUserActionsTable);
    m_subscribed = false;
}

// Returns before the answer is there; the lists change later, in catalogueDecoded. Without a
// network it leaves everything as it is.
void AddOnActionsView::fetchActions()
{
    if (!m_networkMonitor->isConnected())
        return;
    const std::optional<QUrl> server = ActionServer::address();
    if (!server) {
        m_noServerMessage = ActionServer::noServerMessage();
        showState();
        return;
    }
    m_noServerMessage.clear();
    m_fetchError.clear();
    setLoading(true);
    // Each fetch takes the next number, and later steps compare it. If fetch 4 is running when an
    // install finishes and starts fetch 5, the answer to 4 finds m_catalogueFetch at 5 and is
    // dropped.
    const quint64 fetch = ++m_catalogueFetch;
    // Noted together with the number, so that the merge pairs this catalogue with the installed
    // files of the same moment.
    m_installedAtFetch = ActionFileParser::sharedActionFileParser().getUserActionFiles();
    HttpRequestOptions options;
    options.maxBodySize = kLargestCatalogueSize;
    HttpClient::shared().get(
        ActionServer::catalogueURL(*server), this,
        [this, fetch](const HttpResponse& response) {
            handleCatalogueResponse(fetch, response.body, !response.isSuccess(), response.error);
        },
        options);
}

void AddOnActionsView::handleCatalogueResponse(quint64 fetch, const QByteArray& body, bool failed, const QString& error)
{
    // An overtaken answer leaves m_isLoading set, because the newer fetch is the one to clear it.
    if (fetch != m_catalogueFetch)
        return;
    // Whatever body came back is read as the catalogue, an error page included; only a request that
    // brought nothing back is a transport error.
    if (failed && body.isEmpty()) {
        fetchFailed(QStringLiteral("Error fetching data: ") + error, error);
        return;
    }
    // A catalogue at the cap takes long enough to decode to hold up the pane and every request the
    // application answers meanwhile; only the decoded list comes back to this thread.
    QThreadPool::globalInstance()->start([view = QPointer<AddOnActionsView>(this), fetch, body, failed, error] {
        // Runs on a pool thread, which carries the view pointer along without using it. The shared
        // pointer lets the lambda below hand the result over without copying the list.
        auto decoded = std::make_shared<DecodedCatalogue>();
        decoded->entries = QbAction::decodeList(body, &decoded->error);
        // An error page is no catalogue; what the server answered says more than why it is none.
        decoded->requestError = failed ? error : QString();
        // Posted to the application object, since the view may be gone by now. The pointer is
        // tested on the main thread, where the view is also destroyed, so it cannot vanish between
        // the test and the call.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [view, fetch, decoded] {
                if (view)
                    view->catalogueDecoded(fetch, std::move(*decoded));
            },
            Qt::QueuedConnection);
    });
}

void AddOnActionsView::catalogueDecoded(quint64 fetch, DecodedCatalogue decoded)
{
    // Asked a second time, since a newer fetch can start while the pool thread decodes.
    if (fetch != m_catalogueFetch)
        return;
    if (!decoded.entries) {
        fetchFailed(QStringLiteral("Failed to decode JSON: ") + decoded.error,
                    decoded.requestError.isEmpty()
                        ? tr("The server's list is not one Quillbin can read: %1.").arg(decoded.error)
                        : decoded.requestError);
        return;
    }
    CatalogueMerge::Lists lists = CatalogueMerge::merge(std::move(*decoded.entries), m_installedAtFetch);
    m_installedQbActions = std::move(lists.installed);
    m_availableQbActions = std::move(lists.available);
    // Set directly, as setLoading would call showState and emit stateChanged before the new rows
    // and headers exist.
    m_isLoading = false;
    // rebuildTabBar hides the Available tab when nothing is offered, so the selection must not
    // stay on it.
    if (m_availableQbActions.isEmpty())
        m_selectedTab = kInstalledTab;
    rebuildList();
    showState();
}

// The line goes to the log and standard output, the reason to the page. The reason is stored
// before setLoading(false), since showState chooses the error page by it. The lists of an earlier
// fetch are kept.
void AddOnActionsView::fetchFailed(const QString& line, const QString& reason)
{
    writeLine(line);
    qCWarning(lcLibrary).noquote() << QStringLiteral("The add-on catalogue could not be loaded: %1").arg(line);
    m_fetchError = reason;
    setLoading(false);
}

void AddOnActionsView::setLoading(bool loading)
{
    m_isLoading = loading;
    showState();
}

// The first state that applies wins: offline, loading, no server, failed fetch, list. If the
// network drops during a fetch, the offline page shows, and the loading page again should the
// network return before the answer. The signal goes out on every call, even if the page stays the
// same.
void AddOnActionsView::showState()
{
    const bool connected = m_networkMonitor->isConnected();
    if (!connected)
        m_mainArea->setCurrentIndex(OfflinePage);
    else if (m_isLoading)
        m_mainArea->setCurrentIndex(LoadingPage);
    else if (!m_noServerMessage.isEmpty())
        m_mainArea->setCurrentIndex(NoServerPage);
    else if (!m_fetchError.isEmpty())
        m_mainArea->setCurrentIndex(FetchErrorPage);
    else
        m_mainArea->setCurrentIndex(ListPage);
    m_noServerLabel->setText(m_noServerMessage);
    m_fetchErrorLabel->setText(
        m_fetchError.isEmpty() ? QString() : tr("The add-on actions could not be loaded.\n\n%1").arg(m_fetchError));
    // With nothing installed there is at most one section, so there is nothing to switch between.
    // While loading, the tabs remain if an earlier fetch listed installed actions.
    m_tabBar->setVisible(connected && m_noServerMessage.isEmpty() && m_fetchError.isEmpty()
                         && !m_installedQbActions.isEmpty());
    rebuildTabBar();
    emit stateChanged();
}

void AddOnActionsView::rebuildTabBar()
{
    m_availableTab->setVisible(!m_availableQbActions.isEmpty());
    for (RoundButton* tab : {m_installedTab, m_availableTab}) {
        // Any selection other than kInstalledTab marks the Available button, so exactly one of the
        // two is highlighted.
        const bool selected = tab == (m_selectedTab == kInstalledTab ? m_installedTab : m_availableTab);
        tab->setBgColor(selected ? std::optional<QColor>(kSelectedTabPlate) : std::nullopt);
        tab->setTextColor(palette().color(selected ? QPalette::WindowText : QPalette::PlaceholderText));
        QFont font = tab->font();
        font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
        tab->setFont(font);
    }
}

// Builds one section, a header and its rows, without a parent; the layout in rebuildList takes it
// over. It also records the header in m_installedHeader or m_availableHeader, which the scrolling
// code measures.
QWidget*
AddOnActionsView::makeSection(const QString& title, const QList<QbAction>& actions, bool installed, int topPadding)
{
    auto* section = new QWidget;
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QLabel(title, section);
    header->setObjectName(title == kInstalledTab ? QStringLiteral("InstalledSection")
                                                 : QStringLiteral("AvailableSection"));
    QFont font = header->font();
    font.setPixelSize(20);
    font.setWeight(QFont::Light);
    header->setFont(font);
    header->setContentsMargins(kHorizontalPadding, topPadding, 0, 0);
    layout->addWidget(header);
    (installed ? m_installedHeader : m_availableHeader) = header;
    for (qsizetype index = 0; index < actions.size(); ++index) {
        // The lambdas below copy the action, since this reference points into a list that
        // catalogueDecoded replaces while the old rows still exist.
        const QbAction& action = actions.at(index);
        QbActionRow::Operations operations;
        if (installed) {
            operations.uninstall = [this, action] {
                askToUninstall(action);
            };
            operations.modify = [this, action] {
                modify(action);
            };
            operations.duplicateAndModify = [this, action] {
                duplicateAndModify(action);
            };
        } else {
            operations.install = [this, action] {
                install(action);
            };
        }
        layout->addWidget(
            padded(new QbActionRow(action, installed, operations), kHorizontalPadding, 0, kHorizontalPadding, 0));
        // Dividers stand between rows and not after the last: three actions get two.
        if (index + 1 < actions.size())
            layout->addWidget(padded(divider(nullptr), kHorizontalPadding, 0, kHorizontalPadding, 0));
    }
    return section;
}

void AddOnActionsView::rebuildList()
{
    // The animation heads for a position in the old content, so it ends before that content goes.
    m_scrollAnimation->stop();
    // An empty section is not built and sets no header. Without this reset its pointer would still
    // point into the deleted content, and updateTabForScrollPositions would follow it.
    m_installedHeader = nullptr;
    m_availableHeader = nullptr;
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("catalogueContent"));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!m_installedQbActions.isEmpty())
        layout->addWidget(makeSection(kInstalledTab, m_installedQbActions, true, 20));
    if (!m_availableQbActions.isEmpty())
        layout->addWidget(makeSection(kAvailableTab, m_availableQbActions, false, 25));
    // With no height and placed before the stretch, the marker shows where the last row ends, even
    // when the list is shorter than the viewport.
    m_bottomMarker = new QWidget(content);
    m_bottomMarker->setObjectName(QStringLiteral("Bottom"));
    m_bottomMarker->setFixedHeight(0);
    layout->addWidget(m_bottomMarker);
    layout->addStretch();
    // Replacing the content deletes the old rows, and with them their icon loads.
    m_scrollArea->setWidget(content);
}

// The flag is raised before the selection changes, as that starts the scroll. The timer is bound
// to this view and does not fire once the view is destroyed.
void AddOnActionsView::selectTab(const QString& tab)
{
    m_ignoreScrollUpdates = true;
    setSelectedTab(tab);
    QTimer::singleShot(kIgnoreScrollAfterClickMs, this, [this] { m_ignoreScrollUpdates = false; });
}

// Clicks and scrolling both end here. Choosing the current tab again returns at once, with no
// scroll and no signal.
void AddOnActionsView::setSelectedTab(const QString& tab)
{
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    rebuildTabBar();
    scrollToSelectedSection();
    emit stateChanged();
}

void AddOnActionsView::scrollToSelectedSection()
{
    // Set by updateTabForScrollPositions when the scrolling itself chose the tab; moving the list
    // then would pull it away from under the user. It is used up here, so that the next click
    // scrolls again.
    if (m_noScrollAfterTabChange) {
        m_noScrollAfterTabChange = false;
        return;
    }
    QWidget* header = sectionHeader(m_selectedTab);
    if (!header || !m_scrollArea->widget())
        return;
    QScrollBar* scrollBar = m_scrollArea->verticalScrollBar();
    // The position is in content coordinates and is held to what the scroll bar can reach. With
    // content 1150 high in a viewport of 550 the maximum is 600, so a header at 900 gives a target
    // of 600.
    const int target
        = qBound(scrollBar->minimum(), header->mapTo(m_scrollArea->widget(), QPoint()).y(), scrollBar->maximum());
    // Starting from the current value lets a second click turn an unfinished scroll round without
    // a jump.
    m_scrollAnimation->stop();
    m_scrollAnimation->setStartValue(scrollBar->value());
    m_scrollAnimation->setEndValue(target);
    m_scrollAnimation->start();
}

void AddOnActionsView::updateTabForScrollPositions()
{
    // A click's own scroll may last longer than the pause after the click; it never moves the tab.
    if (m_ignoreScrollUpdates || m_noScrollAfterTabChange || m_scrollAnimation->state() == QAbstractAnimation::Running)
        return;
    QWidget* viewport = m_scrollArea->viewport();
    // Positions are relative to the viewport, so they shift as the list scrolls: a header at 900
    // in the content stands at 300 once scrolled by 600, and goes negative above the top edge. A
    // missing section has no key here, rather than a zero.
    QHash<QString, int> positions;
    if (m_installedHeader)
        positions.insert(CatalogueTabTracking::kInstalled, m_installedHeader->mapTo(viewport, QPoint()).y());
    if (m_availableHeader)
        positions.insert(CatalogueTabTracking::kAvailable, m_availableHeader->mapTo(viewport, QPoint()).y());
    if (m_bottomMarker)
        positions.insert(CatalogueTabTracking::kBottom, m_bottomMarker->mapTo(viewport, QPoint()).y());
    const std::optional<QString> tab = CatalogueTabTracking::tabForScrollPositions(
        positions, viewport->height(), m_selectedTab, !m_availableQbActions.isEmpty());
    if (!tab)
        return;
    // Raised before setSelectedTab, which calls scrollToSelectedSection at once and so uses the
    // flag up.
    m_noScrollAfterTabChange = true;
    setSelectedTab(*tab);
}

// The row stays under Available until a later fetch finds the action among the installed files and
// rebuilds the lists.
void AddOnActionsView::install(const QbAction& action)
{
    ActionDownloader::sharedActionDownloader().downloadAction(action.name);
}

// The action is kept in a member for uninstall, which the callback runs without arguments. Button
// 0 is Uninstall, the first in the list; any other value leaves the action installed. The view may
// be gone when the answer comes, hence the QPointer.
void AddOnActionsView::askToUninstall(const QbAction& action)
{
    m_actionToUninstall = action;
    AlertHelper::Alert alert;
    alert.style = AlertHelper::Style::Critical;
    alert.title = tr("Uninstall") + QLatin1Char(' ') + action.name;
    alert.message = tr("Are you sure you want to uninstall this Add-on action?");
    alert.buttons = {tr("Uninstall"), tr("Cancel")};
    AlertHelper::open(alert, [self = QPointer<AddOnActionsView>(this)](int button) {
        if (self && button == 0)
            self->uninstall();
    });
}

// Looks the file up by name among the parser's current files instead of using the row's
// actionFile, as those may have changed since the list was built. The first file of that name is
// taken.
void AddOnActionsView::uninstall()
{
    if (!m_actionToUninstall)
        return;
    ActionFileParser& parser = ActionFileParser::sharedActionFileParser();
    ActionFilePtr found;
    for (const ActionFilePtr& file : parser.getUserActionFiles()) {
        if (file->actionName() == m_actionToUninstall->name) {
            found = file;
            break;
        }
    }
    if (!found) {
        writeLine(QStringLiteral("Action file not found"));
        AlertHelper::showCriticalAlertWithTitle(tr("%1 could not be uninstalled").arg(m_actionToUninstall->name),
                                                tr("It is no longer among the actions in your Actions folder."));
        // Cleared after the alert has used its name; a repeated call then returns at the top.
        m_actionToUninstall.reset();
        fetchActions();
        return;
    }
    // A failure has been shown with its reason; the lists are fetched again either way.
    parser.deleteActionFiles({found});
    // The rebuild drops the catalogue's cache too; dropping it here as well keeps the fetch below from
    // listing the removed action should the grid not rebuild.
    parser.invalidateActionsCache();
    // The order matters: fetchActions reads the installed files straight away, so the deletion and
    // the dropping of the cache have to come first.
    EngineHooks::shared().grid.prepareGrid();
    fetchActions();
    m_actionToUninstall.reset();
}

// merge gives each installed entry its file, so the guard matters for a caller that passes an
// action from the Available list.
void AddOnActionsView::modify(const QbAction& action)
{
    if (!action.actionFile) {
        writeLine(QStringLiteral("Action file not found for action ") + action.name);
        return;
    }
    action.actionFile->editScript();
}

void AddOnActionsView::duplicateAndModify(const QbAction& action)
{
    if (!action.actionFile) {
        writeLine(QStringLiteral("Action file not found for action ") + action.name);
        return;
    }
    // The service is optional; left empty, the request ends here without a message.
    if (m_services.developActionByCopyingAction)
        m_services.developActionByCopyingAction(action.actionFile);
}

void AddOnActionsView::reveal(const QbAction& action)
{
    if (!action.actionFile) {
        writeLine(QStringLiteral("Action file not found for action ") + action.name);
        return;
    }
    DesktopOpener::showInFileManager({action.actionFile->taskPath()});
}

void AddOnActionsView::checkForUpdates()
{
    ActionUpdatesController::sharedActionUpdatesController().checkForActionUpdates();
}

void AddOnActionsView::writeLine(const QString& line)
{
    // Lines for developers, on standard output as the catalogue's own diagnostics are.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    // Standard output is usually buffered in blocks when it goes to a pipe or a file, so the flush
    // makes the line appear at once. The signal carries the line without the added break.
    std::fflush(stdout);
    emit lineWritten(line);
}
