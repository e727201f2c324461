/*
 * Presents the catalogue's user actions as a flat table sorted by name. The model keeps no list of
 * its own: rows() fetches and sorts the entries at each call, and counting, drawing and selection
 * all go through it. A reload therefore only resets the views. The buttons' states are recomputed
 * after each reload and selection change, and when the buttons or the selection model are set.
 */
#include "UserActionsTable.h"

#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFileParser.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/StringHelpers.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QPixmap>

#include <algorithm>

namespace {

void setEnabled(const QPointer<QAbstractButton>& button, bool enabled)
{
    // The pointer is null before the buttons are set and after a button is destroyed.
    if (button)
        button->setEnabled(enabled);
}

} // namespace

UserActionsTable::UserActionsTable(QObject* parent)
    : QAbstractTableModel(parent)
{
    NotificationCenter::defaultCenter().addObserver(this, NotificationNames::kReloadUserActionsTable,
                                                    [this](const QString&, const QVariantMap&) { reloadData(); });
}

UserActionsTable::~UserActionsTable()
{
    // The observer's callback captures this object, so it must not outlive it.
    NotificationCenter::defaultCenter().removeObserver(this);
}

void UserActionsTable::setSelectionModel(QItemSelectionModel* selection)
{
    m_selection = selection;
    connect(selection, &QItemSelectionModel::selectionChanged, this, &UserActionsTable::updateButtons);
    // The signal reports only later changes, so the present selection is applied here.
    updateButtons();
}

void UserActionsTable::setButtons(const Buttons& buttons)
{
    m_buttons = buttons;
    updateButtons();
}

ActionFileList UserActionsTable::selectedEntries() const
{
    ActionFileList entries;
    if (!m_selection)
        return entries;
    QModelIndexList rows = m_selection->selectedRows();
    // The selection model promises no order, so the rows are sorted to return the entries as the
    // table shows them.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows) {
        // A row that the catalogue no longer has is skipped.
        if (ActionFilePtr entry = entryAt(row.row()))
            entries.append(entry);
    }
    return entries;
}

void UserActionsTable::reloadData()
{
    beginResetModel();
    endResetModel();
    // A model reset clears the selection without emitting selectionChanged, so the buttons would
    // otherwise keep their old state.
    updateButtons();
}

UserActionsTable::DetailsParts UserActionsTable::detailsParts(const ActionFile& entry)
{
    // The separator is a backslash followed by the letter n, as two characters, not a line feed.
    // Of "Opens a file\nThen prints it", written that way, "Opens a file" remains.
    return {StringHelpers::truncateToLength(entry.actionName(), kNameLength, true), entry.version(),
            entry.actionDescription().section(QStringLiteral("\\n"), 0, 0)};
}

QString UserActionsTable::detailsText(const ActionFile& entry)
{
    const DetailsParts parts = detailsParts(entry);
    QString text = parts.name;
    if (!parts.version.isEmpty())
        text += QStringLiteral(" ") + parts.version;
    if (!parts.description.isEmpty())
        text += QStringLiteral("\n") + parts.description;
    return text;
}

int UserActionsTable::rowCount(const QModelIndex& parent) const
{
    // Rows have no children; only the invisible root has rows.
    if (parent.isValid())
        return 0;
    return int(rows().size());
}

int UserActionsTable::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant UserActionsTable::data(const QModelIndex& index, int role) const
{
    const ActionFilePtr entry = entryAt(index.row());
    // The reload is queued because a reset must not happen while the view is still inside its call
    // to data(). The cast is needed as data() is const.
    if (!entry) {
        // The view counted its rows in an older catalogue: it reloads with the current one.
        QMetaObject::invokeMethod(const_cast<UserActionsTable*>(this), &UserActionsTable::reloadData,
                                  Qt::QueuedConnection);
        return {};
    }
    if (index.column() == IconColumn && role == Qt::DecorationRole)
        return QPixmap::fromImage(entry->icon(kIconSide));
    // The tooltip shows where the action lies on disk.
    if (index.column() == DetailsColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return role == Qt::DisplayRole ? detailsText(*entry) : entry->taskPath();
    return {};
}

ActionFilePtr UserActionsTable::entryAt(int row) const
{
    // The list is fetched anew, so the same row may give another entry once the catalogue has
    // changed.
    const ActionFileList entries = rows();
    if (row < 0 || row >= entries.size())
        return {};
    return entries.at(row);
}

ActionFileList UserActionsTable::rows()
{
    ActionFileList entries = ActionFileParser::sharedActionFileParser().getUserActionFiles();
    // Ties keep the catalogue's order, which is that of the files.
    std::stable_sort(entries.begin(), entries.end(), [](const ActionFilePtr& a, const ActionFilePtr& b) {
        // Ignoring case puts "alpha" before "Zip"; a plain comparison would put capitals first.
        return QString::compare(a->actionName(), b->actionName(), Qt::CaseInsensitive) < 0;
    });
    return entries;
}

void UserActionsTable::updateButtons()
{
    // With two rows selected, remove and reveal are enabled and edit is not. The update check
    // needs only a non-empty table.
    const int selected = m_selection ? int(m_selection->selectedRows().size()) : 0;
    setEnabled(m_buttons.removeUserScript, selected >= 1);
    setEnabled(m_buttons.revealUserScript, selected >= 1);
    setEnabled(m_buttons.editUserScript, selected == 1);
    setEnabled(m_buttons.checkForUpdates, rowCount() >= 1);
}
