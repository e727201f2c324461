#pragma once

#include <QString>

// The introduction's texts are written with placeholders ("%%SPLASH_WELCOME_TITLE%%") that this fills
// with the translated strings, so that a translation can also move a slide's text down (the margin
// placeholders, which fall back to their numbers when not translated).
namespace SplashPlaceholders {

// The text with every placeholder replaced, in a fixed order, each wherever it occurs.
QString localizedHTMLString(const QString& page);
// One placeholder's text, as a slide shows it.
QString filled(const char* placeholder);

} // namespace SplashPlaceholders
