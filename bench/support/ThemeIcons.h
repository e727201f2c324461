#pragma once

// Real icons of varied content, as an icon theme or a user's own would give them: the 512 px pictures
// of the Adwaita icon theme (adwaita-icon-theme), stored as the application stores an icon the user
// chose, so that a grid opened on them decodes what a user's grid decodes.
namespace ThemeIcons {

// The fewest pictures the theme must install for a grid to count as varied: a grid of up to that many
// actions shows no picture twice. A larger theme gives more.
constexpr int kFewestPictures = 50;

// A grid of `count` actions in the application's support folder, after removing whatever it held
// (RunningQuillbin::writeGridWithoutIcons), each with a picture of the theme as its icon: every picture
// the theme installs in turn, starting again past the last. False, said on standard error, when the
// theme installs fewer than kFewestPictures (or than `count`, when smaller) or a picture could not be
// stored.
bool writeFreshGrid(int count);

} // namespace ThemeIcons
