/*
 * Turns pointer calls into request lines for a helper process and compares each answer line with
 * the expected text. The constructor consumes the greeting, and request() continues the line count
 * from there.
 */
#include "VirtualPointer.h"

#include <QProcessEnvironment>

namespace {

QProcessEnvironment helperEnvironment(const QString& waylandDisplay)
{
    QProcessEnvironment environment;
    environment.insert("WAYLAND_DISPLAY", waylandDisplay);
    return environment;
}

} // namespace

VirtualPointer::VirtualPointer(const QString& waylandDisplay)
    : m_helper("virtual_pointer", helperEnvironment(waylandDisplay))
{
    // An empty list yields an empty string here, which is reported below as a helper that did not
    // start.
    const QString first = m_helper.waitForLines(1).value(0);
    m_linesSeen = 1;
    if (!first.startsWith(QLatin1String("ready ")))
        m_unavailable = first.isEmpty() ? QStringLiteral("the virtual pointer did not start") : first;
}

bool VirtualPointer::moveTo(const QPoint& position)
{
    // For the point (10, 20) this sends "move 10 20" and succeeds only on "moved 10 20".
    return request(QStringLiteral("move %1 %2").arg(position.x()).arg(position.y()).toUtf8(),
                   QStringLiteral("moved %1 %2").arg(position.x()).arg(position.y()));
}

bool VirtualPointer::press()
{
    return request("press", QStringLiteral("pressed"));
}

bool VirtualPointer::release()
{
    return request("release", QStringLiteral("released"));
}

bool VirtualPointer::request(const QByteArray& line, const QString& answer)
{
    if (!m_unavailable.isEmpty())
        return false;
    m_helper.writeLine(line);
    // The count is a running total: after the greeting, the first request waits for two lines.
    const QStringList lines = m_helper.waitForLines(m_linesSeen + 1);
    if (lines.size() <= m_linesSeen)
        return false;
    m_linesSeen = lines.size();
    return lines.constLast() == answer;
}
