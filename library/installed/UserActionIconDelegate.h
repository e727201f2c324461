#pragma once

#include <QStyledItemDelegate>

// Draws the icon cell of the installed-actions table. The table selects whole rows, and its details
// cell draws no focus frame, so the icon cell draws none either: a frame around the icon alone would
// look like a stray box beside the current row.
class UserActionIconDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
