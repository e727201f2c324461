#include "ScreenCapture.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace ScreenCapture {

QImage grab(const QString& display)
{
    QProcess import;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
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
