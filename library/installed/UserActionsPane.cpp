/*
 * Builds the pane and wires its parts together: the view shows the table model, the model watches
 * the view's selection to enable the buttons, and the buttons' clicks go to the controller, which
 * asks the model for the selected entries. The setup order matters, as the selection model exists
 * only once the view has its model. The link to the server is refreshed on construction and again
 * at each show event.
 */
#include "UserActionsPane.h"

#include "UserActionsController.h"
#include "UserActionsTable.h"
#include "engine/desktop/DesktopOpener.h"
#include "library/installed/UserActionDetailsDelegate.h"
#include "library/installed/UserActionIconDelegate.h"
#include "library/server/ActionServer.h"
#include "platform/core/Logging.h"
#include "platform/widgets/ClickableURLTextField.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Buttons start disabled; the table model enables them according to the selection and the number
// of rows.
QPushButton* makeButton(const QString& objectName, const QString& title, QWidget* parent)
{
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    button->setEnabled(false);
    return button;
}

} // namespace

// Members are initialised in the order of their declaration, so m_table has to stay declared
// before m_controller, which receives it.
UserActionsPane::UserActionsPane(QWidget* parent)
    : QWidget(parent)
    , m_userActionsTitle(new QLabel(tr("Actions you have installed"), this))
    , m_downloadActionsLink(new ClickableURLTextField(this))
    , m_userActionsTable(new QTableView(this))
    , m_removeUserScript(makeButton(QStringLiteral("removeUserScript"), tr("Remove"), this))
    , m_revealUserScript(makeButton(QStringLiteral("revealUserScript"), tr("Show in File Manager"), this))
    , m_editUserScript(makeButton(QStringLiteral("editUserScript"), tr("Edit a Copy"), this))
    , m_checkForUpdates(makeButton(QStringLiteral("checkForActionUpdates"), tr("Check for Updates"), this))
    , m_table(new UserActionsTable(this))
    , m_controller(new UserActionsController(m_table, QDBusConnection::sessionBus(), this))
{
    setObjectName(QStringLiteral("userActionsView"));
    m_userActionsTitle->setObjectName(QStringLiteral("userActionsTitle"));
    QFont titleFont = m_userActionsTitle->font();
    titleFont.setBold(true);
    m_userActionsTitle->setFont(titleFont);

    m_userActionsTable->setObjectName(QStringLiteral("userActionsTable"));
    // Has to precede the column settings and the use of selectionModel() below: without a model
    // the header has no sections to set, and setting a model gives the view a new selection model.
    m_userActionsTable->setModel(m_table);
    m_userActionsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several rows may be selected, for removing or revealing them together.
    m_userActionsTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_userActionsTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_userActionsTable->setShowGrid(false);
    m_userActionsTable->setWordWrap(false);
    m_userActionsTable->setIconSize(QSize(UserActionsTable::kIconSide, UserActionsTable::kIconSide));
    m_userActionsTable->horizontalHeader()->hide();
    m_userActionsTable->verticalHeader()->hide();
    // Two lines of text beside the icon.
    m_userActionsTable->verticalHeader()->setDefaultSectionSize(UserActionsTable::kIconSide + 16);
    // The icon column keeps its width, 16 pixels more than the icon, and the last column takes up
    // the rest.
    m_userActionsTable->horizontalHeader()->setSectionResizeMode(UserActionsTable::IconColumn, QHeaderView::Fixed);
    m_userActionsTable->setColumnWidth(UserActionsTable::IconColumn, UserActionsTable::kIconSide + 16);
    m_userActionsTable->horizontalHeader()->setStretchLastSection(true);

    // The view does not take ownership of its column delegates; the pane, as their parent, deletes
    // them.
    m_userActionsTable->setItemDelegateForColumn(UserActionsTable::IconColumn, new UserActionIconDelegate(this));
    // The delegate looks up rows in the same model that the view shows, so a row number means the
    // same entry in both.
    m_userActionsTable->setItemDelegateForColumn(
        UserActionsTable::DetailsColumn,
        new UserActionDetailsDelegate([table = m_table](int row) { return table->entryAt(row); }, this));

    m_downloadActionsLink->setObjectName(QStringLiteral("downloadActionsLink"));
    m_downloadActionsLink->setOpenURLHandler([](const QUrl& url) {
        // Usage events never leave the machine: they are only written to the debug log.
        qCDebug(lcLibrary) << "Usage event \"Get More Actions From Settings\"";
        DesktopOpener::openAddress(url.toString());
        return true;
    });
    // Sets the link's first state, so that it is right before the pane is ever shown.
    updateDownloadActionsLink();

    // The order must follow the fields of Buttons. All four are push buttons, so a swapped pair
    // would still compile but enable the wrong ones.
    m_table->setButtons({m_removeUserScript, m_revealUserScript, m_editUserScript, m_checkForUpdates});
    // Taken from the view after setModel(); if the view is ever given another model, this has to
    // be called again.
    m_table->setSelectionModel(m_userActionsTable->selectionModel());
    connect(m_removeUserScript, &QPushButton::clicked, m_controller, &UserActionsController::deleteUserActions);
    connect(m_revealUserScript, &QPushButton::clicked, m_controller, &UserActionsController::revealInFinder);
    connect(m_editUserScript, &QPushButton::clicked, m_controller, &UserActionsController::editAction);
    connect(m_checkForUpdates, &QPushButton::clicked, m_controller, &UserActionsController::checkForUpdates);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_removeUserScript);
    buttons->addWidget(m_revealUserScript);
    buttons->addWidget(m_editUserScript);
    // The stretch sets the update check, which concerns all actions, apart from the three buttons
    // that work on the selection.
    buttons->addStretch();
    buttons->addWidget(m_checkForUpdates);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 16);
    auto* title = new QHBoxLayout;
    title->addWidget(m_userActionsTitle);
    title->addStretch();
    title->addWidget(m_downloadActionsLink);
    layout->addLayout(title);
    // With the only stretch factor in this layout, the table takes the extra height when the pane
    // grows.
    layout->addWidget(m_userActionsTable, 1);
    layout->addLayout(buttons);
}

// Nothing to release by hand: the widgets, the model and the controller are children of the pane.
UserActionsPane::~UserActionsPane() = default;

// The address may have changed while the pane was hidden, so it is read again before the pane
// appears.
void UserActionsPane::showEvent(QShowEvent* event)
{
    updateDownloadActionsLink();
    QWidget::showEvent(event);
}

void UserActionsPane::updateDownloadActionsLink()
{
    const std::optional<QUrl> server = ActionServer::address();
    // Without an address the link keeps its previous target, but it is hidden below and cannot be
    // clicked.
    if (server)
        m_downloadActionsLink->addLink(server->toString(), tr("Install add-on actions from our website"));
    m_downloadActionsLink->setVisible(server.has_value());
}
