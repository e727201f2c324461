#pragma once

#include <QList>
#include <QString>
#include <QUrl>

// The list of files that the share helper hands over: "sharedfiles.plist" in its own folder, an XML
// property list holding one array of absolute paths. Only read here, never deleted or rewritten:
// every share writes it anew.
class SharedFilesList
{
public:
    static inline const QString kFileName = QStringLiteral("sharedfiles.plist");
    // Far more than anyone shares at once; a longer list is not one the share helper wrote.
    static constexpr qsizetype kMaximumCount = 10000;

    // The share helper's list in its folder under the user's data folder.
    static QString path();
    // The files of the list at `path`, in its order, whether they still exist or not. Empty when the
    // file is missing, unreadable, not an array or too long; entries that are not absolute paths
    // are left out, since they could only be resolved against this program's own folder.
    static QList<QUrl> read(const QString& path);
};
