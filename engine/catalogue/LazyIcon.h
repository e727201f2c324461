#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>

#include <functional>

// A picture that is drawn only when first asked for, at the size asked for, and kept from then on, so
// that nothing is drawn for a window that nobody opens. Each size is drawn once.
class LazyIcon
{
public:
    // Draws the picture at side by side pixels; a null image when there is none.
    using Drawing = std::function<QImage(int side)>;

    explicit LazyIcon(Drawing drawing);

    QImage image(int side) const;

private:
    Drawing m_drawing;
    mutable QMutex m_mutex;
    mutable QHash<int, QImage> m_images;
};
