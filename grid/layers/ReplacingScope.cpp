/*
 * Building a scope pushes its pace on a shared list, and destroying one pops the last entry
 * whichever scope is dying, so scopes must end in the reverse order of their creation.
 */
#include "ReplacingScope.h"

#include "grid/layers/KeyedAnimator.h"

ReplacingScope::ReplacingScope()
    : ReplacingScope(kDefaultDuration, KeyedAnimator::easeInEaseOut())
{
}

ReplacingScope::ReplacingScope(std::chrono::milliseconds duration, const QEasingCurve& easing)
{
    s_paces.append({duration, easing});
}

ReplacingScope::~ReplacingScope()
{
    s_paces.removeLast();
}

bool ReplacingScope::isActive()
{
    return !s_paces.isEmpty();
}

std::chrono::milliseconds ReplacingScope::duration()
{
    // With no scope alive, the default stands in for the missing last entry.
    return s_paces.isEmpty() ? kDefaultDuration : s_paces.constLast().duration;
}

QEasingCurve ReplacingScope::easing()
{
    return s_paces.isEmpty() ? KeyedAnimator::easeInEaseOut() : s_paces.constLast().easing;
}
