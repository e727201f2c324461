#pragma once

#include "library/catalogue/QbAction.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class HttpOperation;
class NetworkMonitor;
class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class RoundButton;

// The add-on catalogue of the settings window's "Add-on Actions" pane: the add-on actions the user has
// installed and those the action server offers, under two tabs that follow the scrolling, with an
// offline and a loading state and a bottom bar to check for updates. It fetches the server's catalogue
// once each time the pane opens (when the network is up) and whenever an install finishes
// ("QBReloadUserActionsTable"), and stops listening while hidden. A failed fetch shows its reason in
// place of the lists, with a button that fetches again, and writes it to the log and as a line on
// standard output.
class AddOnActionsView : public QWidget
{
    Q_OBJECT
public:
    // What the catalogue asks of the application's windows, which this library cannot reach.
    struct Services
    {
        // Opens the Develop Action dialog with a copy of the action, to save under a new name.
        std::function<void(const ActionFilePtr& actionFile)> developActionByCopyingAction;
    };

    static inline const QString kInstalledTab = QStringLiteral("Installed");
    static inline const QString kAvailableTab = QStringLiteral("Available");

    explicit AddOnActionsView(Services services, QWidget* parent = nullptr);
    ~AddOnActionsView() override;

    const QList<QbAction>& installedQbActions() const { return m_installedQbActions; }
    const QList<QbAction>& availableQbActions() const { return m_availableQbActions; }
    bool isLoading() const { return m_isLoading; }
    // Why the latest fetch brought no catalogue; empty when it did or while it runs.
    const QString& fetchError() const { return m_fetchError; }
    const QString& selectedTab() const { return m_selectedTab; }
    NetworkMonitor* networkMonitor() const { return m_networkMonitor; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    // The section header of that tab, while the list shows it.
    QWidget* sectionHeader(const QString& tab) const;

    // What a tab button does: selects the tab and scrolls to its section.
    void selectTab(const QString& tab);

    // The row operations.
    void install(const QbAction& action);
    void askToUninstall(const QbAction& action);
    void uninstall();
    void modify(const QbAction& action);
    void duplicateAndModify(const QbAction& action);
    void reveal(const QbAction& action);
    void checkForUpdates();

    // Fetches the catalogue again, unless the network is down.
    void fetchActions();

signals:
    // A diagnostic line, as it is also written on standard output.
    void lineWritten(const QString& line);
    // The lists, or the state shown instead of them, changed.
    void stateChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void start();
    void stop();
    void writeLine(const QString& line);
    void fetchFailed(const QString& line, const QString& reason);
    // The server's catalogue as decoded away from the main thread: its entries, or why there are none.
    struct DecodedCatalogue
    {
        std::optional<QList<QbAction>> entries;
        QString error;
        // What the request itself reported, when the server answered with an error.
        QString requestError;
    };

    // Each for the fetch it was started by; an answer to an earlier fetch is dropped.
    void handleCatalogueResponse(quint64 fetch, const QByteArray& body, bool failed, const QString& error);
    void catalogueDecoded(quint64 fetch, DecodedCatalogue decoded);
    void setLoading(bool loading);
    void setSelectedTab(const QString& tab);
    void scrollToSelectedSection();
    void updateTabForScrollPositions();
    void rebuildTabBar();
    void rebuildList();
    void showState();
    QWidget* makeSection(const QString& title, const QList<QbAction>& actions, bool installed, int topPadding);

    Services m_services;
    NetworkMonitor* m_networkMonitor;
    QList<QbAction> m_installedQbActions;
    QList<QbAction> m_availableQbActions;
    bool m_isLoading = false;
    QString m_selectedTab = kInstalledTab;
    bool m_ignoreScrollUpdates = false;
    bool m_noScrollAfterTabChange = false;
    std::optional<QbAction> m_actionToUninstall;
    bool m_subscribed = false;
    // Why there is no list when no server can be asked; empty otherwise.
    QString m_noServerMessage;
    QString m_fetchError;
    quint64 m_catalogueFetch = 0;
    // The installed actions when the latest fetch started, to merge its catalogue with.
    ActionFileList m_installedAtFetch;

    QWidget* m_tabBar;
    RoundButton* m_installedTab;
    RoundButton* m_availableTab;
    QStackedWidget* m_mainArea;
    QLabel* m_noServerLabel;
    QLabel* m_fetchErrorLabel;
    QScrollArea* m_scrollArea;
    QWidget* m_installedHeader = nullptr;
    QWidget* m_availableHeader = nullptr;
    QWidget* m_bottomMarker = nullptr;
    QPropertyAnimation* m_scrollAnimation;
};
