#include "ConsoleHistory.h"

#include <QCoreApplication>
#include <QStringView>

#include <algorithm>

ConsoleHistory::ConsoleHistory(qsizetype limit)
    : m_limit(std::max<qsizetype>(limit, 1))
    // Small beside the limit, so that the pieces that go never take much of what should stay.
    , m_pieceLength(std::clamp<qsizetype>(m_limit / 16, 1, kPieceLength))
{
}

void ConsoleHistory::append(const QString& text, TaskConsole::Color color, bool bold)
{
    // Empty while no line is too long: the text is then held as it came, without a copy.
    QString wrapped;
    // Where the text not yet in `wrapped` starts.
    qsizetype copiedUpTo = 0;
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype newline = text.indexOf(QLatin1Char('\n'), at);
        const qsizetype lineEnd = newline < 0 ? text.size() : newline;
        while (m_lineLength + (lineEnd - at) > kLongestLine) {
            at += kLongestLine - m_lineLength;
            wrapped.append(QStringView(text).mid(copiedUpTo, at - copiedUpTo)).append(QLatin1Char('\n'));
            copiedUpTo = at;
            m_lineLength = 0;
        }
        m_lineLength = newline < 0 ? m_lineLength + (lineEnd - at) : 0;
        at = newline < 0 ? text.size() : newline + 1;
    }
    if (wrapped.isEmpty()) {
        appendPieces(text, color, bold);
        return;
    }
    wrapped.append(QStringView(text).mid(copiedUpTo));
    appendPieces(wrapped, color, bold);
}

void ConsoleHistory::appendPieces(const QString& text, TaskConsole::Color color, bool bold)
{
    qsizetype offset = 0;
    while (offset < text.size()) {
        const qsizetype rest = text.size() - offset;
        Piece* last = m_pieces.empty() ? nullptr : &m_pieces.back();
        const bool joins = last && qsizetype(m_pieces.size()) > m_shownPieces && last->color == color
            && last->bold == bold && last->text.size() < m_pieceLength;
        qsizetype length;
        if (joins) {
            length = std::min(m_pieceLength - last->text.size(), rest);
            // Grown by doubling up to the piece length and no further, so a full piece wastes nothing.
            const qsizetype needed = last->text.size() + length;
            if (needed > last->text.capacity())
                last->text.reserve(std::min(m_pieceLength, std::max(needed, 2 * last->text.size())));
            last->text.append(QStringView(text).mid(offset, length));
        } else {
            length = std::min(m_pieceLength, rest);
            m_pieces.push_back({length == text.size() ? text : text.mid(offset, length), color, bold});
        }
        offset += length;
        m_size += length;
    }
    while (m_size > m_limit)
        dropFront();
}

// Drops at least the excess from the oldest piece: up to the end of a line in it, or all of it. A
// piece partly dropped stays whole in memory until the rest of it goes, so no drop copies text.
void ConsoleHistory::dropFront()
{
    const QString& front = m_pieces.front().text;
    const QStringView rest = QStringView(front).mid(m_frontOffset);
    const qsizetype excess = m_size - m_limit;
    qsizetype cut = rest.size();
    if (excess < cut) {
        const qsizetype lineEnd = rest.indexOf(QLatin1Char('\n'), excess - 1);
        if (lineEnd >= 0)
            cut = lineEnd + 1;
    }
    m_droppedLines += rest.left(cut).count(QLatin1Char('\n'));
    m_droppedCharacters += cut;
    m_size -= cut;
    const bool shown = m_shownPieces > 0;
    if (shown)
        m_removedFromFront += cut;
    if (cut < rest.size()) {
        m_frontOffset += cut;
        return;
    }
    m_pieces.pop_front();
    m_frontOffset = 0;
    if (shown)
        --m_shownPieces;
}

QStringView ConsoleHistory::pieceText(size_t index) const
{
    return QStringView(m_pieces[index].text).mid(index == 0 ? m_frontOffset : 0);
}

void ConsoleHistory::clear()
{
    m_pieces.clear();
    m_frontOffset = 0;
    m_size = 0;
    m_lineLength = 0;
    m_shownPieces = 0;
    m_removedFromFront = 0;
    m_droppedLines = 0;
    m_droppedCharacters = 0;
}

QString ConsoleHistory::text() const
{
    QString text;
    text.reserve(m_size);
    for (size_t index = 0; index < m_pieces.size(); ++index)
        text += pieceText(index);
    return text;
}

QString ConsoleHistory::droppedNotice() const
{
    if (m_droppedCharacters == 0)
        return {};
    return QCoreApplication::translate("DebugConsoleController",
                                       "[Earlier output dropped: %L1 lines, %L2 characters. The console keeps the "
                                       "most recent output only.]\n")
        .arg(m_droppedLines)
        .arg(m_droppedCharacters);
}

ConsoleHistory::Changes ConsoleHistory::takeChanges(qsizetype maximum)
{
    Changes changes;
    changes.removedFromFront = std::exchange(m_removedFromFront, 0);
    qsizetype taken = 0;
    while (m_shownPieces < qsizetype(m_pieces.size())) {
        const Piece& piece = m_pieces[size_t(m_shownPieces)];
        const QStringView text = pieceText(size_t(m_shownPieces));
        if (taken > 0 && taken + text.size() > maximum)
            break;
        changes.appended.append(
            {text.size() == piece.text.size() ? piece.text : text.toString(), piece.color, piece.bold});
        taken += text.size();
        ++m_shownPieces;
    }
    return changes;
}
