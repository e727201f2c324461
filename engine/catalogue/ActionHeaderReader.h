#pragma once

#include "engine/catalogue/ActionHeader.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <optional>

// The metadata header of a script action: the comment lines after "# Quillbin Action Info" (or
// "# Quillbin Destination Info") up to the first blank line. Pure text in, plain value out, so that it
// can be tested and fuzzed without files, images or a running application.
namespace ActionHeaderReader {

// Reads a whole script's header; nothing when the bytes are not UTF-8 text (and *error then says so).
// A script without a marker line gives a header marked metaDataNotFound.
std::optional<ActionHeader> parseScript(const QByteArray& contents, QString* error = nullptr);
// Applies one header line ("# Key: value") to the header.
void processLine(const QString& line, ActionHeader& header);
// Only "no", in any case, means false.
bool processYesNoField(const QString& value);
// The drag types named by a Handles value.
QSet<QString> processHandlesField(const QString& value);
// The header's problems, each as "-problem\n"; empty when the header is valid.
QString validationErrors(const ActionHeader& header);

} // namespace ActionHeaderReader
