#pragma once

#include "grid/controller/GridControllerFixture.h"

#include <QJsonObject>
#include <QRectF>
#include <QTemporaryDir>

class IconLayer;

// A grid controller over a fresh home whose grid the test fills with actions and stacks, and reads
// back through the scene dump.
class GridContentFixture : public GridControllerFixture
{
protected:
    static constexpr qint64 kFoldersCategory = 1;
    static constexpr qint64 kActionsCategory = 2;

    // Stores a grid action of a type with a bundled action file (none for an unknown type); its row id.
    qint64 addGridAction(const QString& name, const QString& type, qint64 category = kActionsCategory);
    // Adds stacks of one file each to the Drop Bar.
    void addStacks(int count);
    // Builds and opens the grid at that icon size, and lets the opening end.
    void buildAndOpen(int iconSize = 64);

    // Every named layer of the grid's scene by name, and one of them (an empty object when absent).
    QMap<QString, QJsonObject> sceneLayers() const;
    QJsonObject sceneLayer(const QString& name) const { return sceneLayers().value(name); }
    static QRectF frameOf(const QJsonObject& layer);
    IconLayer* iconLayer(qint64 id) const;

    QTemporaryDir m_files;
};
