#include "ReplacingScope.h"

ReplacingScope::ReplacingScope()
{
    ++s_depth;
}

ReplacingScope::~ReplacingScope()
{
    --s_depth;
}

bool ReplacingScope::isActive()
{
    return s_depth > 0;
}
