#include "TextTruncation.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

bool fits(const QString& text, const QFont& font, const QSizeF& box, bool wraps)
{
    const QFontMetricsF metrics(font);
    if (!wraps)
        return metrics.horizontalAdvance(text) <= box.width();
    const int lineRoom = std::max(1, static_cast<int>(std::floor(box.height() / metrics.lineSpacing())));
    return TextTruncation::lines(text, font, box.width(), true).size() <= lineRoom;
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
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList result;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        result.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return result;
}

QString TextTruncation::truncateMiddle(const QString& text, const QFont& font, const QSizeF& box, bool wraps)
{
    if (fits(text, font, box, wraps))
        return text;
    // The longest middle cut that still fits: fitting only gets harder as more characters are kept.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        const qsizetype middle = (low + high + 1) / 2;
        if (fits(keeping(text, middle), font, box, wraps))
            low = middle;
        else
            high = middle - 1;
    }
    return keeping(text, low);
}
