/*
 * Finds an application's desktop file and takes its name and icon from it. findById tries the
 * paths an id may stand for in each applications folder and hands the first existing file to load,
 * which keeps only the icon's name. The image itself is looked up by icon, anew on each call.
 */
#include "DesktopEntry.h"

#include "platform/core/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// Desktop files are small; a bound keeps a stray huge file from being read whole.
constexpr qint64 kMaximumDesktopFileSize = 1024 * 1024;

// The candidate paths of an id below one applications folder: the id itself, then each "-" taken
// as a subfolder separator from the left ("kde-org.foo.desktop" may be "kde/org.foo.desktop").
QStringList candidatePaths(const QString& applicationsFolder, const QString& desktopFileId)
{
    QStringList paths {applicationsFolder + QLatin1Char('/') + desktopFileId};
    QString relative = desktopFileId;
    // Dashes replaced earlier stay replaced, so "a-b-c.desktop" gives "a-b-c.desktop",
    // "a/b-c.desktop" and "a/b/c.desktop", but not "a-b/c.desktop". A dash at the very start ends
    // the loop, leaving the id alone.
    for (qsizetype dash = relative.indexOf(QLatin1Char('-')); dash > 0;
         dash = relative.indexOf(QLatin1Char('-'), dash + 1)) {
        relative[dash] = QLatin1Char('/');
        paths.append(applicationsFolder + QLatin1Char('/') + relative);
    }
    return paths;
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::load(const QString& path)
{
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path);
    if (!file || file->size() > kMaximumDesktopFileSize)
        return std::nullopt;
    QTextStream stream(file.get());
    DesktopEntry entry;
    entry.m_path = path;
    bool inGroup = false;
    bool foundGroup = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each group header switches reading on or off, so a Name in another group, such as
            // that of an action, is not taken for the application's.
            inGroup = line == QLatin1String("[Desktop Entry]");
            foundGroup = foundGroup || inGroup;
            continue;
        }
        if (!inGroup || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // The first value that is not empty wins. A translated key such as "Name[de]" does not
        // equal "Name", so the name kept is the untranslated one.
        if (key == QLatin1String("Name") && entry.m_name.isEmpty())
            entry.m_name = value;
        else if (key == QLatin1String("Icon") && entry.m_iconName.isEmpty())
            entry.m_iconName = value;
    }
    if (!foundGroup)
        return std::nullopt;
    return entry;
}

std::optional<DesktopEntry> DesktopEntry::findById(const QString& desktopFileId)
{
    if (desktopFileId.isEmpty() || desktopFileId.contains(QLatin1Char('/'))
        || !desktopFileId.endsWith(QLatin1String(".desktop")))
        return std::nullopt;
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    // The first existing file settles the search: if load finds no usable entry in it, the result
    // is nothing, not a match from a later folder.
    for (const QString& folder : folders)
        for (const QString& path : candidatePaths(folder, desktopFileId))
            if (QFileInfo(path).isFile())
                return load(path);
    return std::nullopt;
}

QImage DesktopEntry::icon(int size) const
{
    if (m_iconName.isEmpty())
        return {};
    QImage image;
    if (QFileInfo(m_iconName).isAbsolute()) {
        if (const std::unique_ptr<QFile> file = RegularFile::openForReading(m_iconName))
            image.load(file.get(), QFileInfo(m_iconName).suffix().toLower().toLatin1().constData());
    } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Theme icons are drawn through pixmaps, which exist only in an application with a GUI.
        const QIcon themed = QIcon::fromTheme(m_iconName);
        if (!themed.isNull())
            image = themed.pixmap(size, size).toImage();
    }
    if (image.isNull())
        return {};
    // The proportions are kept, so one side may be shorter than asked: a 64 by 32 image at size 48
    // becomes 48 by 24.
    return image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}
