#include "GridWindowProbe.h"

#include "support/TestDisplay.h"

#include <QMap>
#include <QRegularExpression>

QRect gridWindowGeometry(const TestDisplay& display)
{
    return visibleWindowGeometry(display, QStringLiteral("GridWindow"));
}

QRect visibleWindowGeometry(const TestDisplay& display, const QString& title)
{
    const QByteArray found = display.run(
        "sh",
        {"-c",
         QStringLiteral("xdotool search --onlyvisible --name '^%1$' getwindowgeometry --shell || true").arg(title)});
    static const QRegularExpression field("(X|Y|WIDTH|HEIGHT)=(-?\\d+)");
    QMap<QString, int> values;
    QRegularExpressionMatchIterator match = field.globalMatch(QString::fromUtf8(found));
    while (match.hasNext()) {
        const QRegularExpressionMatch next = match.next();
        values.insert(next.captured(1), next.captured(2).toInt());
    }
    if (values.size() != 4)
        return {};
    return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
}
