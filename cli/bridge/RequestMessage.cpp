#include "RequestMessage.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <variant>

namespace {

// sd-bus refuses texts that hold a Unicode noncharacter, which D-Bus allows and the application
// accepts. Every text here is valid UTF-8 already (the arguments are made so on the way in), so
// it goes in as it is.
int appendText(sd_bus_message* message, std::string_view text)
{
    char* space = nullptr;
    const int result = sd_bus_message_append_string_space(message, text.size(), &space);
    if (result >= 0)
        std::memcpy(space, text.data(), text.size());
    return result;
}

template<typename Append>
int appendVariant(sd_bus_message* message, const char* signature, Append append)
{
    int result = sd_bus_message_open_container(message, SD_BUS_TYPE_VARIANT, signature);
    if (result >= 0)
        result = append();
    if (result >= 0)
        result = sd_bus_message_close_container(message);
    return result;
}

int appendValue(sd_bus_message* message, bool flag)
{
    return appendVariant(message, "b", [&] {
        const int value = flag;
        return sd_bus_message_append_basic(message, SD_BUS_TYPE_BOOLEAN, &value);
    });
}

int appendValue(sd_bus_message* message, long long number)
{
    return appendVariant(message, "x", [&] {
        const std::int64_t value = number;
        return sd_bus_message_append_basic(message, SD_BUS_TYPE_INT64, &value);
    });
}

int appendValue(sd_bus_message* message, const std::string& text)
{
    return appendVariant(message, "s", [&] { return appendText(message, text); });
}

int appendValue(sd_bus_message* message, const std::vector<std::string>& texts)
{
    return appendVariant(message, "as", [&] {
        int result = sd_bus_message_open_container(message, SD_BUS_TYPE_ARRAY, "s");
        for (auto text = texts.begin(); result >= 0 && text != texts.end(); ++text)
            result = appendText(message, *text);
        if (result >= 0)
            result = sd_bus_message_close_container(message);
        return result;
    });
}

} // namespace

int RequestMessage::appendDictionary(sd_bus_message* message, const Dictionary& dictionary)
{
    int result = sd_bus_message_open_container(message, SD_BUS_TYPE_ARRAY, "{sv}");
    for (auto entry = dictionary.begin(); result >= 0 && entry != dictionary.end(); ++entry) {
        result = sd_bus_message_open_container(message, SD_BUS_TYPE_DICT_ENTRY, "sv");
        if (result >= 0)
            result = appendText(message, entry->first);
        if (result >= 0)
            result = std::visit([message](const auto& value) { return appendValue(message, value); }, entry->second);
        if (result >= 0)
            result = sd_bus_message_close_container(message);
    }
    if (result >= 0)
        result = sd_bus_message_close_container(message);
    return result;
}
