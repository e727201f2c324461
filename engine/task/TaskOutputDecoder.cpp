#include "TaskOutputDecoder.h"

#include <utility>

TaskOutputDecoder::TaskOutputDecoder()
    : m_decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom)
{
}

std::optional<QString> TaskOutputDecoder::decode(QByteArrayView data)
{
    QString text = m_decoder.decode(data);
    if (m_decoder.hasError()) {
        m_decoder.resetState();
        m_heldLine.clear();
        return std::nullopt;
    }

    const qsizetype lastLineFeed = text.lastIndexOf(QLatin1Char('\n'));
    if (lastLineFeed < 0) {
        m_heldLine.append(text);
        if (m_heldLine.size() > kMaxHeldLineLength)
            return std::exchange(m_heldLine, QString());
        return QString();
    }

    QString lines = std::exchange(m_heldLine, text.mid(lastLineFeed + 1));
    lines.append(QStringView(text).left(lastLineFeed + 1));
    return lines;
}

QString TaskOutputDecoder::finish()
{
    // A byte sequence cut off by the end of the output is dropped with the decoder's state.
    m_decoder.resetState();
    return std::exchange(m_heldLine, QString());
}
