#pragma once

#include <memory>
#include <systemd/sd-bus.h>

// Owning handles for sd-bus objects. A connection is flushed and closed before it is released, so
// that its floating match rules and pending calls go with it and call back nothing.
struct SdBusRelease
{
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};

template<typename T>
using SdBusPointer = std::unique_ptr<T, SdBusRelease>;

// An error filled in by a call, freed with the holder.
struct SdBusError
{
    SdBusError() = default;
    SdBusError(const SdBusError&) = delete;
    SdBusError& operator=(const SdBusError&) = delete;
    ~SdBusError() { sd_bus_error_free(&error); }

    sd_bus_error error = SD_BUS_ERROR_NULL;
};
