#pragma once

#include <QImage>
#include <QString>

// The application's own pictures, by name: "<name>.png" or "<name>.svg" in the Resources folder.
namespace ResourceImages {

// The picture drawn at side by side pixels; a null image when there is no picture of that name.
QImage imageNamed(const QString& name, int side = 512);

} // namespace ResourceImages
