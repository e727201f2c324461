/*
 * Keeps one drawing per size, null images included; the lock spans the drawing, so a Drawing must
 * not call image() on its own icon.
 */
#include "LazyIcon.h"

#include <QMutexLocker>

LazyIcon::LazyIcon(Drawing drawing)
    : m_drawing(std::move(drawing))
{
}

QImage LazyIcon::image(int side) const
{
    const QMutexLocker locker(&m_mutex);
    const auto found = m_images.constFind(side);
    if (found != m_images.cend())
        return *found;
    const QImage drawn = m_drawing(side);
    m_images.insert(side, drawn);
    return drawn;
}
