/*
 * Serialises paths as a property list and writes it through a QSaveFile, whose content reaches the
 * target name only on commit. toXml() does not check its input, so callers must first pass each
 * path through canHold().
 */
#include "SharedPathList.h"

#include <QSaveFile>

namespace SharedPathList {

bool canHold(const QString& path)
{
    for (const QChar character : path) {
        const char16_t code = character.unicode();
        if ((code < 0x20 && code != u'\t' && code != u'\n' && code != u'\r') || code == 0xFFFE || code == 0xFFFF)
            return false;
    }
    return true;
}

QByteArray toXml(const QStringList& paths)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                 "<plist version=\"1.0\">\n<array>\n");
    // Escaping comes before the carriage return is replaced; the other way round, the ampersand of
    // the reference would itself be escaped.
    for (const QString& path : paths)
        // A reader turns a raw carriage return into a line feed; a character reference keeps it.
        xml += QStringLiteral("\t<string>%1</string>\n")
                   .arg(path.toHtmlEscaped().replace(QLatin1Char('\r'), QLatin1String("&#13;")));
    xml += QStringLiteral("</array>\n</plist>\n");
    return xml.toUtf8();
}

bool write(const QString& filePath, const QStringList& paths, QString* error)
{
    QSaveFile file(filePath);
    // The steps stop at the first failure; without a commit an existing list stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(toXml(paths)) < 0 || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace SharedPathList
