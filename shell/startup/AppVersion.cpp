#include "AppVersion.h"

#include "QuillbinVersion.h"

#include <QRegularExpression>

namespace AppVersion {

QString shortVersionString()
{
    return QStringLiteral(QUILLBIN_VERSION);
}

double leadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch match = number.match(text);
    return match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0;
}

} // namespace AppVersion
