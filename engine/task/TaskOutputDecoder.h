#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

// Turns the reads of a script's output into whole lines of text. A character or a line split across
// two reads is held until the rest arrives, so a command is never cut in two.
class TaskOutputDecoder
{
public:
    // A line longer than this is handed on as it stands, so a script that never ends its line cannot
    // make the application hold its output without limit.
    static constexpr qsizetype kMaxHeldLineLength = 1 << 20;

    TaskOutputDecoder();

    // The complete lines that this read finished, each ending in a line feed (empty when the read
    // finished none), or nothing when the read is not UTF-8; the part of a line held from earlier
    // reads is dropped with such a read.
    std::optional<QString> decode(QByteArrayView data);
    // The held rest at the end of the output.
    QString finish();

private:
    QStringDecoder m_decoder;
    QString m_heldLine;
};
