#pragma once

// The login panes by the names actions give in "OptionsNIB": "Login", "UsernameAPIKey", "APIKey",
// "ShortIO" and "InstagramDownloader".
namespace LoginPanes {

void registerPanes();

} // namespace LoginPanes
