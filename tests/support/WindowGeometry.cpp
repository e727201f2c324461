#include "WindowGeometry.h"

#include "support/TestDisplay.h"
#include "support/WaitFor.h"

#include <QMap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// What xdotool prints for a search of the windows shown and the commands after it. A window destroyed
// while xdotool walks the window tree ends the search with an X error instead of an answer, though the
// windows searched for may well still be there: the search is then made again.
QByteArray searchShownWindows(const TestDisplay& display, const QString& searchAndCommands)
{
    constexpr int kSearches = 10;
    QByteArray found;
    for (int search = 0; search < kSearches; ++search) {
        found = display.run(
            "sh", {"-c", QStringLiteral("xdotool search --onlyvisible %1 2>&1 || true").arg(searchAndCommands)});
        if (!found.contains("X Error of failed request"))
            return found;
    }
    ADD_FAILURE() << "xdotool's search kept failing: " << found.toStdString();
    return {};
}

// The frames xdotool's getwindowgeometry --shell prints for the windows a search finds.
QList<QRect> searchedGeometries(const TestDisplay& display, const QString& search)
{
    const QByteArray found = searchShownWindows(display, search + QStringLiteral(" getwindowgeometry --shell %@"));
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

QRect framedWindowGeometry(const TestDisplay& display, const QString& titlePattern)
{
    const QByteArray id
        = searchShownWindows(display, QStringLiteral("--name '%1'").arg(titlePattern)).split('\n').value(0);
    if (id.isEmpty())
        return {};
    // The client's place on the root window, and the extents the window manager set on it. A window
    // that closes between the search and these questions gives no answer, as one never mapped.
    const auto ask = [&](const QString& program, const QString& property) {
        return QString::fromUtf8(display.run(
            "sh",
            {"-c",
             QStringLiteral("%1 -id %2 %3 2>/dev/null || true").arg(program, QString::fromLatin1(id), property)}));
    };
    const QString info = ask(QStringLiteral("xwininfo"), QString());
    static const QRegularExpression field("(Absolute upper-left X|Absolute upper-left Y|Width|Height):\\s+(-?\\d+)");
    QMap<QString, int> values;
    QRegularExpressionMatchIterator match = field.globalMatch(info);
    while (match.hasNext()) {
        const QRegularExpressionMatch next = match.next();
        values.insert(next.captured(1), next.captured(2).toInt());
    }
    if (values.size() != 4)
        return {};
    const QRect client(values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"],
                       values["Height"]);
    const QString extents = ask(QStringLiteral("xprop"), QStringLiteral("_NET_FRAME_EXTENTS"));
    static const QRegularExpression numbers("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)");
    const QRegularExpressionMatch frame = numbers.match(extents);
    if (!frame.hasMatch())
        return client;
    return client.marginsAdded(QMargins(frame.captured(1).toInt(), frame.captured(3).toInt(), frame.captured(2).toInt(),
                                        frame.captured(4).toInt()));
}

QRect settledGeometry(const std::function<QRect()>& read)
{
    QRect previous;
    QRect shown;
    waitFor([&] {
        previous = shown;
        shown = read();
        return !shown.isEmpty() && shown == previous;
    });
    return shown;
}

std::string describeGeometry(const QRect& geometry)
{
    return QStringLiteral("(%1, %2) %3 x %4")
        .arg(geometry.x())
        .arg(geometry.y())
        .arg(geometry.width())
        .arg(geometry.height())
        .toStdString();
}

QStringList shownWindowIds(const TestDisplay& display, const QString& titlePattern)
{
    const QString found
        = QString::fromUtf8(searchShownWindows(display, QStringLiteral("--name '%1'").arg(titlePattern))).trimmed();
    return found.isEmpty() ? QStringList() : found.split('\n');
}

QList<QRect> windowGeometriesOfClass(const TestDisplay& display, const QString& classNamePattern)
{
    return searchedGeometries(display, QStringLiteral("--classname '%1'").arg(classNamePattern));
}

bool pointerIsOver(const TestDisplay& display, const QString& titlePattern)
{
    const QList<QByteArray> windows
        = searchShownWindows(display, QStringLiteral("--name '%1'").arg(titlePattern)).split('\n');
    for (const QByteArray& line : display.run("xdotool", {"getmouselocation", "--shell"}).split('\n')) {
        if (line.startsWith("WINDOW="))
            return windows.contains(line.mid(7));
    }
    return false;
}
