#pragma once

// The login and URL-shortener panes by the names actions give in "OptionsNIB": "Login",
// "UsernameAPIKey", "APIKey", "ShortIO", "InstagramDownloader", "ExtendedLogin" (server uploads),
// "AmazonS3Login" (cloud storage uploads) and "TinyURL".
namespace LoginPanes {

void registerPanes();

} // namespace LoginPanes
