#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <optional>

// Turns the reads of a script's output into text for the output handler. Each read stands by itself:
// a read that does not end in a line feed still ends its last line, since a script writes one command
// and then waits for its acknowledgement. Two things are carried over to the next read: a multi-byte
// character cut at the very end of a read, and, only while the writer is plainly still in the middle
// of writing a line (the read emptied the pipe and more followed at once), that unfinished line.
class TaskOutputDecoder
{
public:
    // The longest line held while its writer goes on writing it. A longer one is not handed on cut
    // short: the decoder reports it, and the run fails.
    static constexpr qsizetype kMaxLineLength = 16 * 1024 * 1024;

    enum class Status { Text, NotUtf8, LineTooLong };
    struct Decoded
    {
        Status status = Status::Text;
        // The text this read completed; empty while a line is held for the next read.
        QString text;
    };

    TaskOutputDecoder();

    // One read. `writerStillWriting` says more output followed this read at once, so an unfinished
    // last line is held and joined to the next read instead of being ended here. A read that is not
    // UTF-8 is dropped together with anything held.
    Decoded decode(QByteArrayView data, bool writerStillWriting);
    // What is held at the end of the output.
    QString finish();

private:
    QStringDecoder m_decoder;
    QString m_heldLine;
};
