/*
 * Takes pictures of an X display by running ImageMagick's import as a child process and reading
 * the PNG from its standard output. Failures are reported to the running test and give a null
 * image, which the cropping grab() passes on and grabWhenStill() answers with another try.
 */
#include "ScreenCapture.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>

#include <gtest/gtest.h>

namespace ScreenCapture {

QImage grab(const QString& display)
{
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the child only; the test's own DISPLAY stays as it is.
    environment.insert(QStringLiteral("DISPLAY"), display);
    import.setProcessEnvironment(environment);
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(30000) || import.exitCode() != 0) {
        ADD_FAILURE() << "import failed: " << import.readAllStandardError().toStdString();
        return {};
    }
    QImage image = QImage::fromData(import.readAllStandardOutput(), "PNG");
    if (image.isNull())
        ADD_FAILURE() << "import gave no picture";
    return image;
}

QImage grab(const QString& display, const QRect& area)
{
    const QImage image = grab(display);
    return image.isNull() ? image : image.copy(area);
}

QImage grabWhenStill(const QString& display, const std::function<QRect()>& area)
{
    // With the pause in each, 100 tries last at least 30 seconds, and longer by the time the
    // pictures take.
    constexpr int kTries = 100;
    constexpr int kStillMilliseconds = 300;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        const QRect shownArea = area();
        // An empty area means there is nothing to picture yet, so this try only waits.
        const QImage before = shownArea.isEmpty() ? QImage() : grab(display, shownArea);
        QEventLoop wait;
        QTimer::singleShot(kStillMilliseconds, &wait, &QEventLoop::quit);
        // An event loop instead of a sleep lets the test's own timers and sockets go on between
        // the two pictures.
        wait.exec();
        if (before.isNull())
            continue;
        const QImage after = grab(display, shownArea);
        if (!after.isNull() && after == before)
            return after;
    }
    ADD_FAILURE() << "the display never held still for " << kStillMilliseconds << " ms in " << kTries << " tries";
    return {};
}

QString keep(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("QUILLBIN_TEST_SCREENSHOTS");
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    image.save(path);
    return path;
}

} // namespace ScreenCapture
