/*
 * Decides, from the first platform in QT_QPA_PLATFORM and from whether an X server answers, if the
 * application can run and on which platform. It reads and writes the process environment, so it
 * has to run before the Qt application object picks its platform. When it returns false the
 * variable is left as it was.
 */
#include "WindowSystemChoice.h"

#include "platform/core/Logging.h"
#include "platform/widgets/X11Display.h"

#include <QByteArray>
#include <QList>

namespace {

// Qt takes a list ("wayland;xcb"), each platform with options after a colon, and starts the first
// that can.
QByteArray firstPlatform(const QByteArray& platforms)
{
    // For "wayland:opt;xcb" the first split gives "wayland:opt" and the second "wayland".
    // Splitting an empty value still yields one empty part, so constFirst() has an element to
    // return.
    return platforms.split(';').constFirst().split(':').constFirst().trimmed();
}

} // namespace

bool WindowSystemChoice::chooseX11()
{
    const QByteArray asked = qgetenv("QT_QPA_PLATFORM");
    const QByteArray platform = firstPlatform(asked);
    if (platform == "offscreen" || platform == "minimal")
        return true;
    const QString display = qEnvironmentVariable("DISPLAY");
    if (!X11Display::isServerReachable()) {
        qCCritical(lcShell).noquote()
            << QStringLiteral("Quillbin needs an X server, which a Wayland session offers through XWayland, and "
                              "none answers at DISPLAY=\"%1\"")
                   .arg(display);
        return false;
    }
    if (platform == "xcb")
        return true;
    if (!platform.isEmpty()) {
        qCInfo(lcShell).noquote()
            << QStringLiteral("Running on the X server at DISPLAY=\"%1\" (XWayland in a Wayland session) although "
                              "QT_QPA_PLATFORM asks for \"%2\": the grid's placement, drags and hot keys need X11")
                   .arg(display, QString::fromLocal8Bit(asked));
    }
    // The whole list is replaced, so no other platform is left to fall back on.
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}
