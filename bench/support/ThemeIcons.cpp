#include "ThemeIcons.h"

#include "RunningQuillbin.h"
#include "engine/icons/Icons.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdio>

namespace {

// Every 512 px picture the theme installs, ordered by path; empty when it is not installed.
QStringList pictures()
{
    QStringList found;
    QDirIterator files(QStringLiteral("/usr/share/icons/Adwaita/512x512"), {QStringLiteral("*.png")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext())
        found.append(files.next());
    std::sort(found.begin(), found.end());
    return found;
}

// Saves the pictures in turn as the icons of grid actions 1 to count in the support folder's icon
// cache, through the application's own icon cache; past the last picture they start again. False, said
// on standard error, when there are fewer than `distinct` pictures or one could not be stored.
bool storeAsChosen(const QString& supportFolder, int count, int distinct)
{
    const QStringList files = pictures();
    if (files.size() < distinct) {
        std::fprintf(stderr, "%d icons of the Adwaita theme at 512 px needed, %d found: install adwaita-icon-theme\n",
                     distinct, int(files.size()));
        return false;
    }
    Icons icons(supportFolder + QStringLiteral("/Icons"));
    for (int id = 1; id <= count; ++id) {
        const int picture = (id - 1) % int(files.size());
        // A picture already stored is the same file again: copied rather than encoded anew.
        const bool stored = id <= files.size() ? icons.saveIcon(QImage(files[picture]), id)
                                               : QFile::copy(icons.fullPath(picture + 1), icons.fullPath(id));
        if (!stored) {
            std::fprintf(stderr, "could not store %s as the icon of grid action %d\n", qPrintable(files[picture]), id);
            return false;
        }
    }
    return true;
}

} // namespace

bool ThemeIcons::writeFreshGrid(int count)
{
    const QString support = RunningQuillbin::supportFolder();
    return QDir(support).removeRecursively() && RunningQuillbin::writeGridWithoutIcons(support, count)
        && storeAsChosen(support, count, std::min(count, kFewestPictures));
}
