#pragma once

#include "engine/catalogue/ActionFile.h"

// The sharing actions' catalogue entries, one for each service the desktop offers (SharingServices).
class SharingServiceActions
{
public:
    // "Email" when the desktop has a handler for "mailto:" addresses, else nothing.
    static ActionFileList sharingServiceActionFiles();
    // A new entry with the values every sharing entry starts from.
    static ActionFilePtr sharingServiceActionFileTemplate();
};
