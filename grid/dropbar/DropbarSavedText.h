#pragma once

#include <QDateTime>
#include <QString>

// The copy of a Drop Bar text item in the "Saved Text" folder, so that the text can be dragged out
// as a file.
namespace DropbarSavedText {

// The file name's stem: the text's first 50 characters, trimmed and cleaned for a file name, or
// "Text Saved at <date>" when nothing of it is left.
QString baseNameForString(const QString& text, const QDateTime& now = QDateTime::currentDateTime());

// Writes the text (UTF-8) to "<base name>.txt", or "<base name>-1.txt" and so on when that name is
// taken, and answers the new file's path; empty after a log line when it cannot be written. A name
// is taken only by creating it, so two texts never share a file.
QString createTextFileForString(const QString& text);

} // namespace DropbarSavedText
