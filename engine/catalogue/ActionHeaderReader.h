#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

// The metadata header of a script action: the comment lines after "# Quillbin Action Info" (or
// "# Quillbin Destination Info") up to the first blank line. Pure text in, record out, so that it can
// be tested and fuzzed without files or a running application.
namespace ActionHeaderReader {

// Applies a whole script's header to a new record; nothing when the bytes are not UTF-8 text (and
// *error then says so).
ActionFilePtr parseScript(const QByteArray& contents, bool userScript, QString* error = nullptr);
// Applies one header line ("# Key: value") to the record.
void processLine(const QString& line, ActionFile& actionFile);
// Only "no", in any case, means false.
bool processYesNoField(const QString& value);
// The drag types named by a Handles value.
QSet<QString> processHandlesField(const QString& value);
// The items of a list value: separated by ",", each trimmed of blanks and tabs.
QStringList listItems(const QString& value);
// The header's problems, each as "-problem\n"; empty when the header is valid.
QString validationErrors(const ActionFile& actionFile);

} // namespace ActionHeaderReader
