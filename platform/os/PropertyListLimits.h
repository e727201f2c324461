#pragma once

#include <QtGlobal>

// The limits and the epoch every reader of property lists keeps to: the library's (PropertyList) and
// the checks and the reader that go before it, which PropertyList calls and so cannot include.
namespace PropertyList {

// Deep enough for any settings value, shallow enough that a hostile file cannot exhaust the stack:
// the root is at depth 0, and nothing deeper than this is read.
constexpr int kMaximumDepth = 256;
// Far more values than any settings file or list holds; a binary file whose shared objects stand for
// more would take the library gigabytes to read.
constexpr int kMaximumValues = 1000000;
// Dates count seconds from 2001-01-01 00:00:00 UTC.
constexpr qint64 kReferenceDateOffset = 978307200;

} // namespace PropertyList
