#pragma once

#include "platform/core/SharedInstance.h"

#include <QImage>
#include <QString>

#include <memory>

// The icon cache: one PNG per stored grid action in the support folder's "Icons" folder, named by its
// row id and drawn at 512 by 512, so that the grid shows a chosen icon, or that of a chosen folder or
// application, without working it out again. Which image a grid action shows is the grid action's
// choice; the cache knows files and images only. Main thread only (icon themes need it).
class Icons : public SharedInstance<Icons>
{
public:
    static constexpr int kIconSide = 512;

    // The shared icons are those of the support folder; tests that move it reset them.
    static Icons& sharedIcons() { return shared(); }
    static std::unique_ptr<Icons> makeShared();

    // Creates the folder when it is missing.
    explicit Icons(const QString& iconPath);

    const QString& iconPath() const { return m_iconPath; }
    // Writes the image redrawn at 512 by 512 as PNG, replacing the file whole or not at all.
    bool saveIcon(const QImage& image, qint64 actionId);
    // The cached image of that row; null when there is none.
    QImage cachedIcon(qint64 actionId) const;
    bool deleteIcon(qint64 actionId);
    QString fullPath(qint64 actionId) const;

    // The desktop's icon for a file, folder or application's desktop entry, at 512 by 512; null when
    // the desktop has none.
    static QImage iconForPath(const QString& path);

private:
    QString m_iconPath;
};
