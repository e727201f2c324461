/*
 * Checks that containsObjectsIn is true as soon as one element is in the collection.
 */
#include "platform/core/CollectionHelpers.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

TEST(CollectionHelpers, ContainsObjectsInNeedsOneSharedElement)
{
    const QSet<QString> collection {"text/plain", "text/uri-list"};
    const struct
    {
        QStringList elements;
        bool expected;
    } cases[] = {
        {{"image/png", "text/uri-list"}, true},
        {{"image/png"}, false},
        {{}, false},
    };
    // No elements at all gives false, since nothing is shared. Each case runs against the set and
    // a list of its values.
    for (const auto& c : cases) {
        EXPECT_EQ(CollectionHelpers::containsObjectsIn(c.elements, collection), c.expected)
            << c.elements.join(',').toStdString();
        EXPECT_EQ(CollectionHelpers::containsObjectsIn(c.elements, collection.values()), c.expected);
    }
}

} // namespace
