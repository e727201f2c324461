#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// The picture of a stack: the previews of its last four files (at most) piled up from the
// bottom-left corner of a 150 by 150 image, the last file in front. Pure QImage work, safe on any
// thread.
namespace DropbarThumbnailComposer {

constexpr int kThumbnailSide = 150;
constexpr int kMaximumShownFiles = 4;

// The files that are shown, and the side of each one's preview.
QStringList shownPaths(const QStringList& paths);
int previewSide(qsizetype shownCount);

// `fallbacks` holds, for each shown path in order, the picture to use when the file is no image
// that can be read (its type's icon, which only the main thread can make), or a null image.
QImage compose(const QStringList& shown, const QList<QImage>& fallbacks);

} // namespace DropbarThumbnailComposer
