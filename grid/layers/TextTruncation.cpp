#include "TextTruncation.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <optional>

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// The lines the text takes in the box when they fit in it: each check lays the text out, and its lines
// are what the box then shows.
std::optional<QStringList> linesIfFitting(const QString& text, const QFont& font, const QSizeF& box, bool wraps)
{
    const QFontMetricsF metrics(font);
    if (!wraps) {
        if (metrics.horizontalAdvance(text) <= box.width())
            return QStringList {text};
        return std::nullopt;
    }
    const int lineRoom = std::max(1, static_cast<int>(std::floor(box.height() / metrics.lineSpacing())));
    QStringList lines = TextTruncation::lines(text, font, box.width(), true);
    if (lines.size() <= lineRoom)
        return lines;
    return std::nullopt;
}

struct LineRange
{
    qsizetype start;
    qsizetype length;
};

// Where the lines of a text wrapped to that width begin and end, broken at word boundaries (a word
// wider than the width anywhere) and at line separators.
QList<LineRange> wrappedLines(const QString& text, const QFont& font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<LineRange> ranges;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();
    return ranges;
}

QString keeping(const QString& text, qsizetype kept)
{
    const qsizetype head = (kept + 1) / 2;
    const qsizetype tail = kept - head;
    return text.left(head).trimmed() + kEllipsis + text.right(tail).trimmed();
}

} // namespace

QStringList TextTruncation::lines(const QString& text, const QFont& font, qreal width, bool wraps)
{
    if (!wraps || text.isEmpty())
        return {text};
    QStringList result;
    for (const LineRange& line : wrappedLines(text, font, width))
        result.append(text.mid(line.start, line.length).trimmed());
    return result;
}

TextTruncation::Truncated
TextTruncation::truncateMiddle(const QString& text, const QFont& font, const QSizeF& box, bool wraps)
{
    if (std::optional<QStringList> whole = linesIfFitting(text, font, box, wraps))
        return {text, std::move(*whole)};
    // The longest middle cut that still fits: fitting only gets harder as more characters are kept.
    qsizetype low = 0;
    std::optional<QStringList> lowLines;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (std::optional<QStringList> shown = linesIfFitting(keeping(text, middle), font, box, wraps)) {
            low = middle;
            lowLines = std::move(shown);
        } else {
            high = middle - 1;
        }
    }
    QString kept = keeping(text, low);
    // Keeping no character, the ellipsis alone shows: no check laid it out.
    if (!lowLines)
        lowLines = lines(kept, font, box.width(), wraps);
    return {std::move(kept), std::move(*lowLines)};
}

QStringList TextTruncation::linesTruncatingLastVisible(const QString& text, const QFont& font, const QSizeF& box)
{
    const QFontMetricsF metrics(font);
    const int room = std::max(1, static_cast<int>(std::floor(box.height() / metrics.lineSpacing())));
    // A text layout breaks lines only at the line separator, not at a line feed.
    QString laidOut = text;
    laidOut.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    laidOut.replace(QLatin1Char('\r'), QChar::LineSeparator);
    const qsizetype length = laidOut.size();
    // Every shown character takes a point at least: laying out more of a long text is wasted time.
    laidOut.truncate(qsizetype(room + 1) * (qsizetype(box.width()) + 1));
    QStringList result;
    for (const LineRange& line : wrappedLines(laidOut, font, box.width())) {
        const QString shown = laidOut.mid(line.start, line.length);
        const bool continues = line.start + line.length < length;
        if (result.size() + 1 < room || !continues) {
            result.append(shown.trimmed());
            continue;
        }
        QString rest = laidOut.mid(line.start);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        QString elided = metrics.elidedText(rest.trimmed(), Qt::ElideRight, box.width());
        // The rest fits on one line only once its line breaks are spaces: the line still goes on.
        if (!elided.endsWith(kEllipsis))
            elided = metrics.elidedText(shown.trimmed() + kEllipsis, Qt::ElideRight, box.width());
        result.append(elided);
        break;
    }
    return result;
}
