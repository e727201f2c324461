#pragma once

#include <QByteArray>
#include <QUrl>

// Bookmark data for files that are kept across launches (Drop Bar items): a versioned record of the
// file's path and of its device and inode. Resolving gives the path when something is there (an
// editor's atomic save leaves the same path with a new inode), else the file of the same inode in the
// original folder (a rename), else nothing. A move to another folder is not followed.
namespace URLBookmarks {

// Bookmark data of a local file URL, or empty (after a log line) when the file cannot be examined.
QByteArray getBookmarkData(const QUrl& url);
// The file URL the data leads to, or an empty URL when it leads nowhere or is not bookmark data.
QUrl urlFromBookmark(const QByteArray& bookmarkData);
// Whether the data leads to a file that exists, through links: what urlFromBookmark() and a look at
// the file it gives would say, with a single look at the disk while the file is where it was.
bool leadsToExistingFile(const QByteArray& bookmarkData);

} // namespace URLBookmarks
