#pragma once

#include <QString>
#include <QVariantList>

// Stacks of one small file each, as the Drop Bar stores them, with their files written in a folder of
// the benchmark's own: what the add benchmarks park before they measure an add.
namespace ParkedFileStacks {

// Writes a small file of that name in the folder and answers its path.
QString writeFile(const QString& folder, const QString& name);

// `count` stacks, each of a file of its own written in the folder.
QVariantList make(const QString& folder, int count);

} // namespace ParkedFileStacks
