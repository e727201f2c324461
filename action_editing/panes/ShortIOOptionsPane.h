#pragma once

#include "action_editing/panes/LoginOptionsPane.h"

// The URL-shortening service's login: its API key, kept in the keyring under the domain it shortens
// to, and a link to the service's home page.
class ShortIOOptionsPane : public LoginOptionsPane
{
public:
    ShortIOOptionsPane();

    // Opens the service's home page in the default browser.
    static void openShortIOWebsite();

protected:
    void addControls(QFormLayout& form) override;
};
