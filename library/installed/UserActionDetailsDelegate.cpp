/*
 * Paints and measures a two-line cell through a QTextDocument. The callback supplies the row's
 * entry, runs() turns it into coloured pieces of text, and layOut() puts them into a document.
 * Painting and size hint share these steps, so the measured size matches what is drawn. A row
 * without an entry falls back to the base class.
 */
#include "UserActionDetailsDelegate.h"

#include "library/installed/UserActionsTable.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

namespace {

const QColor kLightName(0, 0, 0);
const QColor kDarkName(255, 255, 255);
const QColor kVersion = QColor::fromRgbF(0.45f, 0.45f, 0.45f);
// White at 60% opacity, so the version stays fainter than the name on the selection colour.
const QColor kHighlightedVersion = QColor::fromRgbF(1.0f, 1.0f, 1.0f, 0.6f);
const QColor kLightDescription = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
const QColor kDarkDescription = QColor::fromRgbF(0.7f, 0.7f, 0.7f);
const QColor kHighlighted(255, 255, 255);

// Dark when the table's background is darker than its text.
bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightness() < palette.color(QPalette::Text).lightness();
}

// Selected, with the table holding the keyboard in the active window.
bool isHighlighted(const QStyleOptionViewItem& option)
{
    return (option.state & QStyle::State_Selected) && (option.state & QStyle::State_Active) && option.widget
        && option.widget->hasFocus();
}

// Appends the runs in order at one cursor. Nothing wraps, so the height depends on the number of
// blocks and not on the cell's width.
void layOut(QTextDocument& document, const QList<UserActionDetailsDelegate::Run>& runs, const QFont& font)
{
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    QTextCursor cursor(&document);
    for (const UserActionDetailsDelegate::Run& run : runs) {
        QTextCharFormat format;
        QFont runFont = font;
        // Only the size is replaced; family and style remain those of the view's font.
        runFont.setPixelSize(run.pixelSize);
        format.setFont(runFont);
        format.setForeground(run.color);
        // A leading line feed is turned into a new block and cut off: "\nOpens a file" becomes a
        // block holding "Opens a file".
        if (run.text.startsWith(QLatin1Char('\n'))) {
            cursor.insertBlock();
            cursor.insertText(run.text.mid(1), format);
        } else {
            cursor.insertText(run.text, format);
        }
    }
}

} // namespace

UserActionDetailsDelegate::UserActionDetailsDelegate(EntryAt entryAt, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_entryAt(std::move(entryAt))
{
}

// Highlighting takes precedence over dark mode. Name "Foo", version "1.2" and description "Opens"
// give "Foo" and " 1.2" at 13 pixels, then "\nOpens" at 11.
QList<UserActionDetailsDelegate::Run>
UserActionDetailsDelegate::runs(const ActionFile& entry, bool highlighted, bool dark)
{
    const UserActionsTable::DetailsParts parts = UserActionsTable::detailsParts(entry);
    QList<Run> result;
    result.append({parts.name, kNamePixelSize, highlighted ? kHighlighted : (dark ? kDarkName : kLightName)});
    if (!parts.version.isEmpty())
        result.append(
            {QStringLiteral(" ") + parts.version, kNamePixelSize, highlighted ? kHighlightedVersion : kVersion});
    if (!parts.description.isEmpty())
        result.append({QStringLiteral("\n") + parts.description, kDescriptionPixelSize,
                       highlighted ? kHighlighted : (dark ? kDarkDescription : kLightDescription)});
    return result;
}

void UserActionDetailsDelegate::paint(QPainter* painter,
                                      const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    const ActionFilePtr entry = m_entryAt(index.row());
    if (!entry) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem panel = option;
    initStyleOption(&panel, index);
    // The style draws only the panel here; the text comes from the document below.
    panel.text.clear();
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, option.widget);

    QTextDocument document;
    layOut(document, runs(*entry, isHighlighted(option), isDark(option.palette)), option.font);
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &panel, option.widget);
    // Centres the text vertically: a 30 pixel document in a 48 pixel cell starts 9 pixels down.
    // One taller than the cell starts at its top, so the name stays visible.
    const qreal top = text.top() + std::max(0.0, (text.height() - document.size().height()) / 2);
    // The view uses the same painter for other cells, so the shift and the clip must be undone.
    painter->save();
    painter->translate(text.left(), top);
    // Set after the translation, so it is in the document's coordinates; it cuts long unwrapped
    // lines at the cell's right edge.
    painter->setClipRect(QRectF(0, 0, text.width(), text.height()));
    document.drawContents(painter);
    painter->restore();
}

QSize UserActionDetailsDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const ActionFilePtr entry = m_entryAt(index.row());
    if (!entry)
        return QStyledItemDelegate::sizeHint(option, index);
    QTextDocument document;
    // The two flags change only colours, so any values give the same size.
    layOut(document, runs(*entry, false, false), option.font);
    return document.size().toSize();
}
