#pragma once

// Conveniences over Qt and standard containers.
namespace CollectionHelpers {

// True when at least one element of `elements` is in `collection`, by the collection's own
// contains(); false for no elements.
template<typename Elements, typename Collection>
bool containsObjectsIn(const Elements& elements, const Collection& collection)
{
    for (const auto& element : elements) {
        if (collection.contains(element))
            return true;
    }
    return false;
}

} // namespace CollectionHelpers
