#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>
#include <QStringList>

// Fitting label text into a box by cutting it in the middle, so that the beginning and the end of a
// long name stay readable.
namespace TextTruncation {

// The lines the text takes in a box of that width: broken at word boundaries (a word wider than the
// box is broken anywhere) when wrapping, else one line.
QStringList lines(const QString& text, const QFont& font, qreal width, bool wraps);
struct Truncated
{
    QString text;
    QStringList lines;
};
// The text as shown in the box: itself when it fits, else its beginning and end joined by "…",
// keeping as much as fits in the box's lines; with the lines it takes there, found by the same layouts.
Truncated truncateMiddle(const QString& text, const QFont& font, const QSizeF& box, bool wraps);
// The lines of a wrapped text (line breaks kept) that fit whole in the box, at least one; when the
// text goes on past them, the last one shows as much of the rest as fits, ending in "…".
QStringList linesTruncatingLastVisible(const QString& text, const QFont& font, const QSizeF& box);

} // namespace TextTruncation
