#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <functional>

// What an X display shows, as the user would see it (import -window root): windows composited with
// what lies behind them.
namespace ScreenCapture {

// The whole root window, or a null image after a failure reported to the test.
QImage grab(const QString& display);
// The rectangle of what the display shows (global coordinates).
QImage grab(const QString& display, const QRect& area);
// The area once the display holds still: the second of two pictures taken 300 ms apart that are the
// same, with the area asked afresh for each pair. A busy machine draws and takes pictures slowly, so
// the tries are counted rather than timed; a null image, reported to the test, when the area never
// held still in all of them.
QImage grabWhenStill(const QString& display, const std::function<QRect()>& area);
// Saves the picture for a person to look at, in QUILLBIN_TEST_SCREENSHOTS when set; the path, or
// nothing when that variable is not set.
QString keep(const QImage& image, const QString& name);

} // namespace ScreenCapture
