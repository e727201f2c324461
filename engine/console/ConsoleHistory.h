#pragma once

#include "engine/task/TaskConsole.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <deque>

// What the action console holds: the most recent output of all runs, up to a bound. Older text goes
// a line at a time, counted, so that no amount of output grows it; what goes is freed at once.
//
// A line longer than kLongestLine characters is held, and so shown, in pieces of that many, each on
// a line of its own: a view lays out a line whole, and one line of a megabyte held the main thread
// for minutes. Nothing of the output is lost; only the line breaks between the pieces are added.
//
// The console's view shows it in batches. Each batch takes what changed since the one before: how
// much to remove from the front of what the view shows, and new text for its end, never much more
// than the batch asks for. Text that came and went between two batches is never shown at all, so a
// flood of output costs the view no more than the bound. Pure logic, safe without a display.
class ConsoleHistory
{
public:
    struct Piece
    {
        QString text;
        TaskConsole::Color color = TaskConsole::Color::Text;
        bool bold = false;
    };
    struct Changes
    {
        // Characters to remove from the front of what the view shows.
        qsizetype removedFromFront = 0;
        // New text for the view's end, oldest first.
        QList<Piece> appended;
    };

    // A few MiB of text: the last runs' output and then some, at a size any view lays out at once.
    static constexpr qsizetype kDefaultLimit = 4 * 1024 * 1024;
    // Appended text is kept in pieces of at most this many characters (fewer for a small limit).
    static constexpr qsizetype kPieceLength = 64 * 1024;
    // The most characters a line holds; a longer one goes on in the line below. Wider than any
    // window, so that only output no one reads as one line is broken.
    static constexpr qsizetype kLongestLine = 1000;

    explicit ConsoleHistory(qsizetype limit = kDefaultLimit);

    void append(const QString& text, TaskConsole::Color color, bool bold);
    void clear();

    // Characters held, never more than the limit.
    qsizetype size() const { return m_size; }
    QString text() const;
    qsizetype droppedLines() const { return m_droppedLines; }
    qsizetype droppedCharacters() const { return m_droppedCharacters; }
    // The line that stands above the history once anything was dropped, saying how much; empty before.
    QString droppedNotice() const;

    bool hasChanges() const { return m_removedFromFront > 0 || m_shownPieces < qsizetype(m_pieces.size()); }
    // What changed since the last call, with new text of about `maximum` characters at most (at least
    // one piece, when there is one); the rest comes with the next call.
    Changes takeChanges(qsizetype maximum);

private:
    // Appends text whose lines are no longer than kLongestLine, joined to what came before.
    void appendPieces(const QString& text, TaskConsole::Color color, bool bold);
    void dropFront();
    // The piece's text that is still held.
    QStringView pieceText(size_t index) const;

    std::deque<Piece> m_pieces;
    // Where the first piece's held text starts.
    qsizetype m_frontOffset = 0;
    qsizetype m_limit;
    qsizetype m_pieceLength;
    qsizetype m_size = 0;
    // Characters of the last line so far, which the next text goes on.
    qsizetype m_lineLength = 0;
    // The leading pieces the view holds; only later ones take more text.
    qsizetype m_shownPieces = 0;
    qsizetype m_removedFromFront = 0;
    qsizetype m_droppedLines = 0;
    qsizetype m_droppedCharacters = 0;
};
