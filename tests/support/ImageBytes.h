#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

// The PNG file of an image of one colour, as a server or a drop would hand it over.
QByteArray pngBytes(const QSize& size, const QColor& color);
