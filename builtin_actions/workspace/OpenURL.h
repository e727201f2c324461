#pragma once

#include "engine/builtin/BuiltInAction.h"

#include <optional>

// Opens the grid item's "url" option, a web address or a file path, with the desktop's default
// application.
class OpenURL : public BuiltInAction
{
public:
    // What the desktop is given for the option's text: an address, or a local path; nothing when
    // the text makes no valid address. The prefixes are matched case-sensitively, so "HTTPS://x"
    // is taken for a host name and gets "https://" in front.
    static std::optional<QString> targetForValue(const QString& value);

    void handleClick() override;
};
