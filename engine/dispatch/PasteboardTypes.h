#pragma once

#include <QString>
#include <QStringList>

// The MIME types that drags, the clipboard and the drop handling talk about.
namespace PasteboardTypes {

// Files: a URI list of which at least one entry is a local file. A list of web addresses only is text.
inline const QString kFileURLType = QStringLiteral("text/uri-list");
inline const QString kStringType = QStringLiteral("text/plain");
// An image on the clipboard or in a drag: the exclusion of text targets and the clipboard rule look
// for either.
inline const QString kTIFFType = QStringLiteral("image/tiff");
inline const QString kPNGType = QStringLiteral("image/png");
// A sandboxed application's files, handed over through the document portal.
inline const QString kPortalFileTransferType = QStringLiteral("application/vnd.portal.filetransfer");
// A grid icon dragged within the grid to a new place.
inline const QString kActionPboardType = QStringLiteral("com.velmora.QBActionPboardType");

// What the file-promise receiver can turn into files: the portal's key, and image data of a drag
// that carries no files (written to a file of its own per drop).
inline QStringList promisedFileTypes()
{
    return {kPortalFileTransferType, kPNGType, kTIFFType};
}

inline QStringList imageTypes()
{
    return {kTIFFType, kPNGType};
}

} // namespace PasteboardTypes
