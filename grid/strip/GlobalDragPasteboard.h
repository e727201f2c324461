#pragma once

#include "platform/core/SharedInstance.h"

#include <QStringList>

// What is known of the drag now under way in another program: only its types, since its data can be
// read by the window it is dropped on alone. The grid reads it where it asks what a drag carries
// before the drag reaches one of its own windows. Main thread only.
class GlobalDragPasteboard : public SharedInstance<GlobalDragPasteboard>
{
public:
    // Types that mark a drag the strip must not answer, whatever else it carries.
    static QStringList excludedTypes();

    const QStringList& types() const { return m_types; }
    void setTypes(const QStringList& types) { m_types = types; }
    void clear() { m_types.clear(); }
    // It carries files or text and nothing excluded.
    bool isUsable() const;

private:
    QStringList m_types;
};
