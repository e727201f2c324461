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
// Installs `count` of them into the folder, every other one as a bundle (Python for every fourth,
// else Ruby) and the rest as single scripts, dated an hour back like files installed before the
// application started, which a catalogue that keeps what it read does not read again.
void install(const QString& folder, int count);

} // namespace GeneratedActions
