/*
 * Asks the C library to trim its heaps, keeping no spare bytes at the top.
 */
#include "FreedMemory.h"

#include <malloc.h>

void FreedMemory::returnToSystem()
{
    malloc_trim(0);
}
