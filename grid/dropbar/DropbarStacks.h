#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// Reading and making the dictionaries of the "DropBars" setting. A stack is a dictionary with
// "items", "title", "id", "locked", "uuid" and optionally "name"; an item is a file ("type" "url",
// "data" bookmark data) or a text ("type" "text", "string", "path" of its saved copy). Anything the
// settings file holds is accepted: a missing or mistyped key reads as absent.
namespace DropbarStacks {

QVariantList items(const QVariantMap& stack);
bool isFileItem(const QVariant& item);
// A stack with items whose first item is no file.
bool isTextStack(const QVariantMap& stack);
bool isLocked(const QVariantMap& stack);
bool hasName(const QVariantMap& stack);
QString uuid(const QVariantMap& stack);
qint64 id(const QVariantMap& stack);

// What the grid shows under the stack: its name, else "<n> Items" for a file stack of several
// items, else its title.
QString displayName(const QVariantMap& stack);
// The "string" of each text item, in order.
QStringList snippets(const QVariantMap& stack);
// The files of the stack that can still be found, in item order.
QList<QUrl> resolvableFileUrls(const QVariantMap& stack);
// What the stack's items are on disk, in item order: each file that can still be found, and the
// saved copy of each text.
QList<QUrl> itemUrls(const QVariantMap& stack);
// Whether a file item's bookmark no longer leads to an existing file.
bool hasMissingSource(const QVariantMap& stack);

// The title of a stack made from the file: its name.
QString fileTitle(const QString& path);
QVariantMap fileItem(const QByteArray& bookmarkData);
QVariantMap textItem(const QString& text, const QString& savedPath);

// Index in a list of stacks (a placeholder first, never matched) of the stack with that uuid; -1 for none.
qsizetype indexWithUuid(const QVariantList& dropbars, const QString& uuid);

// A uuid as UUIDGenerator makes them; stacks' uuids also name files, so nothing else is trusted.
bool isValidUuid(const QString& uuid);

} // namespace DropbarStacks
