#pragma once

#include <QImage>
#include <QString>

// The application's own pictures, by name: "<name>.png" or "<name>.svg" in the Resources folder,
// or "<name>@<side>.png" where one was drawn in advance at the side asked for.
namespace ResourceImages {

// The side of action icons wherever no other size is asked for.
constexpr int kDefaultSide = 512;

// The picture drawn at side by side pixels; a null image when there is no picture of that name.
QImage imageNamed(const QString& name, int side = kDefaultSide);

} // namespace ResourceImages
