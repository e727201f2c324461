#pragma once

#include <QString>

// The keys of the "DropBars" setting: a list of stack dictionaries, each holding item dictionaries.
namespace DropbarKeys {

inline const QString kDropBars = QStringLiteral("DropBars");

inline const QString kItems = QStringLiteral("items");
inline const QString kTitle = QStringLiteral("title");
inline const QString kId = QStringLiteral("id");
inline const QString kLocked = QStringLiteral("locked");
inline const QString kName = QStringLiteral("name");
// Ids are positions and change whenever the list does, so work that finishes later (a thumbnail, a
// queued add, the end of a drag) finds its stack by this key instead.
inline const QString kUuid = QStringLiteral("uuid");

inline const QString kType = QStringLiteral("type");
inline const QString kFileType = QStringLiteral("url");
inline const QString kTextType = QStringLiteral("text");
inline const QString kData = QStringLiteral("data");
inline const QString kString = QStringLiteral("string");
inline const QString kPath = QStringLiteral("path");

inline const QString kSnippets = QStringLiteral("snippets");

} // namespace DropbarKeys
