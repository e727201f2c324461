#include "TaskOutputDecoder.h"

#include <utility>

TaskOutputDecoder::TaskOutputDecoder()
    : m_decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
{
}

TaskOutputDecoder::Decoded TaskOutputDecoder::decode(QByteArrayView data, bool writerStillWriting)
{
    // The decoder keeps a character cut at the end of the read (at most three bytes) for the next one.
    QString text = m_decoder.decode(data);
    if (m_decoder.hasError()) {
        m_decoder.resetState();
        m_heldLine.clear();
        return {Status::NotUtf8, {}};
    }

    if (!writerStillWriting || text.endsWith(QLatin1Char('\n'))) {
        QString completed = std::exchange(m_heldLine, QString());
        completed.append(text);
        return {Status::Text, completed};
    }

    QString completed;
    const qsizetype lastLineFeed = text.lastIndexOf(QLatin1Char('\n'));
    if (lastLineFeed < 0) {
        m_heldLine.append(text);
    } else {
        completed = std::exchange(m_heldLine, text.mid(lastLineFeed + 1));
        completed.append(QStringView(text).left(lastLineFeed + 1));
    }
    if (m_heldLine.size() > kMaxLineLength) {
        m_heldLine.clear();
        return {Status::LineTooLong, completed};
    }
    return {Status::Text, completed};
}

QString TaskOutputDecoder::finish()
{
    // A byte sequence cut off by the end of the output is dropped with the decoder's state.
    m_decoder.resetState();
    return std::exchange(m_heldLine, QString());
}
