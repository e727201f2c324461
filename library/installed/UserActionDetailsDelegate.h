#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

// Draws the details cell of the installed-actions table: the shortened name, the version after it in
// grey, and on a second line the description's first line in a smaller, softer grey. A row that is
// selected while the table has the keyboard in the active window is drawn in white on the selection.
// The appearance is that of the palette the table is drawn with, so the text always stands out from
// the background it is drawn on.
class UserActionDetailsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // A piece of the cell's text in its own font and colour.
    struct Run
    {
        QString text;
        int pixelSize = 0;
        QColor color;
    };

    static constexpr int kNamePixelSize = 13;
    static constexpr int kDescriptionPixelSize = 11;

    // The entry of a row, or null.
    using EntryAt = std::function<ActionFilePtr(int row)>;

    explicit UserActionDetailsDelegate(EntryAt entryAt, QObject* parent = nullptr);

    // The cell's text for the entry: name, then " version" when it has one, then a line break and
    // the description's first line when it has one.
    static QList<Run> runs(const ActionFile& entry, bool highlighted, bool dark);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    EntryAt m_entryAt;
};
