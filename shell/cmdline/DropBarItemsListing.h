#pragma once

#include <QString>
#include <QVariantList>

// The reply to "list-items": the Drop Bar's stacks with their files and texts, as text for people or
// as JSON for scripts. `dropbars` is the Drop Bar's list, element 0 standing for the Drop Bar item;
// an empty list means the Drop Bar could not be reached. Elements that are not stacks are skipped but
// keep their position, and items that are neither a file still found nor a text are left out.
namespace DropBarItemsListing {

QString reply(const QVariantList& dropbars, bool json);

// A text as the text listing shows it: whole up to 80 user-perceived characters, else its first 77
// followed by "...", so that emoji and accented letters are never split.
QString shownText(const QString& text);

} // namespace DropBarItemsListing
