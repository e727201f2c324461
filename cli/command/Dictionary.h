#pragma once

#include <map>
#include <string>
#include <variant>
#include <vector>

// A value of a parsed command line and of the request sent for it: a flag, a whole number, a text or
// a list of texts. Each has one D-Bus type (b, x, s, as), the types the application reads.
using DictionaryValue = std::variant<bool, long long, std::string, std::vector<std::string>>;

// Values by name, in the order of their names, which is the order the request's entries go out in.
using Dictionary = std::map<std::string, DictionaryValue, std::less<>>;
