#pragma once

#include <QByteArray>
#include <QString>

// Installed actions made up for the benchmarks, so that they measure catalogues of a known size.
namespace GeneratedActions {

// Writes the file whole, replacing what is there.
void writeFile(const QString& path, const QByteArray& contents);
// A header like the shipped actions' for "Generated Action <index>", followed by a script body of a
// realistic length.
QByteArray script(int index);

} // namespace GeneratedActions
