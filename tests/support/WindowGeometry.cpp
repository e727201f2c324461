#include "WindowGeometry.h"

#include "support/TestDisplay.h"

#include <QMap>
#include <QRegularExpression>

namespace {

// The frames xdotool's getwindowgeometry --shell prints for the windows a search finds.
QList<QRect> searchedGeometries(const TestDisplay& display, const QString& search)
{
    const QByteArray found = display.run(
        "sh",
        {"-c", QStringLiteral("xdotool search --onlyvisible %1 getwindowgeometry --shell %@ || true").arg(search)});
    static const QRegularExpression field("(X|Y|WIDTH|HEIGHT)=(-?\\d+)");
    QList<QRect> frames;
    for (const QString& block : QString::fromUtf8(found).split("WINDOW=", Qt::SkipEmptyParts)) {
        QMap<QString, int> values;
        QRegularExpressionMatchIterator match = field.globalMatch(block);
        while (match.hasNext()) {
            const QRegularExpressionMatch next = match.next();
            values.insert(next.captured(1), next.captured(2).toInt());
        }
        if (values.size() == 4)
            frames.append(QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]));
    }
    return frames;
}

} // namespace

QRect windowGeometry(const TestDisplay& display, const QString& titlePattern)
{
    return searchedGeometries(display, QStringLiteral("--name '%1'").arg(titlePattern)).value(0);
}

QList<QRect> windowGeometriesOfClass(const TestDisplay& display, const QString& classNamePattern)
{
    return searchedGeometries(display, QStringLiteral("--classname '%1'").arg(classNamePattern));
}

bool pointerIsOver(const TestDisplay& display, const QString& titlePattern)
{
    const QList<QByteArray> windows
        = display
              .run("sh", {"-c", QStringLiteral("xdotool search --onlyvisible --name '%1' || true").arg(titlePattern)})
              .split('\n');
    for (const QByteArray& line : display.run("xdotool", {"getmouselocation", "--shell"}).split('\n')) {
        if (line.startsWith("WINDOW="))
            return windows.contains(line.mid(7));
    }
    return false;
}
