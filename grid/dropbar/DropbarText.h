#pragma once

#include <QCoreApplication>
#include <QString>

// The Drop Bar's own texts share one translation context, whichever part of it shows them.
namespace DropbarText {

inline QString tr(const char* text)
{
    return QCoreApplication::translate("DropbarController", text);
}

} // namespace DropbarText
