#pragma once

#include <QString>
#include <QStringList>

// Real icons of varied content, as an icon theme or a user's own would give them: the 512 px pictures
// of the Adwaita icon theme (adwaita-icon-theme), stored as the application stores an icon the user
// chose, so that a grid opened on them decodes what a user's grid decodes.
namespace ThemeIcons {

// Every 512 px picture the theme installs, ordered by path; empty when it is not installed.
QStringList pictures();

// Saves the pictures in turn as the icons of grid actions 1 to count in the support folder's icon
// cache, through the application's own icon cache; past the last picture they start again. False,
// said on standard error, when there are fewer than `distinct` pictures or one could not be stored.
bool storeAsChosen(const QString& supportFolder, int count, int distinct);

// A grid of `count` actions in the application's support folder, after removing whatever it held
// (RunningQuillbin::writeGridWithoutIcons), each with a picture of the theme as its icon: a different
// one for each of the first kVaried.
constexpr int kVaried = 50;
bool writeFreshGrid(int count);

} // namespace ThemeIcons
