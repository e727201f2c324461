#pragma once

#include <QCoreApplication>
#include <QString>

// The options panes' own texts share one translation context, whichever pane shows them.
namespace OptionsPaneText {

inline QString tr(const char* text)
{
    return QCoreApplication::translate("OptionsPane", text);
}

} // namespace OptionsPaneText
