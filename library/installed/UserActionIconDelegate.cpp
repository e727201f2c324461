#include "UserActionIconDelegate.h"

#include <QAbstractItemView>

void UserActionIconDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_HasFocus;
    // A picture is drawn at its own size, and a bundle's own icon may be of any size.
    const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
    if (view
        && (option->decorationSize.width() > view->iconSize().width()
            || option->decorationSize.height() > view->iconSize().height()))
        option->decorationSize = option->decorationSize.scaled(view->iconSize(), Qt::KeepAspectRatio);
}
