#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

// The bus's authentication by the credentials the kernel passes with the socket (SASL EXTERNAL).
namespace SaslExternal {

// What the client sends first: a NUL byte, AUTH EXTERNAL with the user id (its decimal digits in hex),
// and BEGIN at once, so that the messages written behind it need no wait for the bus's answer.
std::string request(uid_t user);

// Whether the bus's first line, without its CR LF, accepts the client ("OK" and the bus's id).
bool accepts(std::string_view line);

} // namespace SaslExternal
