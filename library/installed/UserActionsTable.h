#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QAbstractTableModel>
#include <QPointer>

class QAbstractButton;
class QItemSelectionModel;

// The rows of the installed-actions pane: the user's installed actions as the catalogue lists them
// at the moment each question is asked, in catalogue order (row i is entry i), so the table never
// shows a copy that went stale. It keeps the pane's buttons enabled to match: remove and reveal with
// at least one selected row, edit a copy with exactly one, check for updates while any action is
// installed. Reloads whenever an install posts "QBReloadUserActionsTable". Main thread only.
class UserActionsTable : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { IconColumn, DetailsColumn, ColumnCount };
    // The name is shown shortened to this many characters.
    static constexpr qsizetype kNameLength = 30;
    static constexpr int kIconSide = 32;

    struct Buttons
    {
        QPointer<QAbstractButton> removeUserScript;
        QPointer<QAbstractButton> revealUserScript;
        QPointer<QAbstractButton> editUserScript;
        QPointer<QAbstractButton> checkForUpdates;
    };

    explicit UserActionsTable(QObject* parent = nullptr);
    ~UserActionsTable() override;

    // The table's selection, whose changes switch the buttons.
    void setSelectionModel(QItemSelectionModel* selection);
    void setButtons(const Buttons& buttons);

    // The entries of the selected rows, in ascending row order.
    ActionFileList selectedEntries() const;
    // Reads the catalogue again and sets the buttons to match.
    void reloadData();

    // What the details column shows: the shortened name, the version (empty when there is none) and
    // the description's first line (descriptions keep line breaks as the two characters "\n").
    struct DetailsParts
    {
        QString name;
        QString version;
        QString description;
    };
    static DetailsParts detailsParts(const ActionFile& entry);
    // The details as plain text: the name, the version after a blank, the description on a second line.
    static QString detailsText(const ActionFile& entry);
    // The entry of a row as the catalogue lists it now, or null past the end. Rows are in the order
    // of the names shown, whatever the files are called.
    ActionFilePtr entryAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    static ActionFileList rows();
    void updateButtons();

    QPointer<QItemSelectionModel> m_selection;
    Buttons m_buttons;
};
