#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// What an X display shows, as the user would see it (import -window root): windows composited with
// what lies behind them.
namespace ScreenCapture {

// The whole root window, or a null image after a failure reported to the test.
QImage grab(const QString& display);
// The rectangle of what the display shows (global coordinates).
QImage grab(const QString& display, const QRect& area);
// Saves the picture for a person to look at, in QUILLBIN_TEST_SCREENSHOTS when set; the path, or
// nothing when that variable is not set.
QString keep(const QImage& image, const QString& name);

} // namespace ScreenCapture
