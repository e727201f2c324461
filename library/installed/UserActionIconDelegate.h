#pragma once

#include <QStyledItemDelegate>

// Draws the icon cell of the installed-actions table. The table selects whole rows, and its details
// cell draws no focus frame, so the icon cell draws none either: a frame around the icon alone would
// look like a stray box beside the current row. An icon larger than the table's icon size is drawn
// at that size, so that every row keeps its margin around its icon.
class UserActionIconDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
