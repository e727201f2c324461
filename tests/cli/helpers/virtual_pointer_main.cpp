// A pointer for a Wayland compositor that has no input devices (a headless session), as a user's
// mouse: a client of the compositor's virtual-pointer protocol (wlroots' zwlr_virtual_pointer_v1),
// on the compositor at WAYLAND_DISPLAY. Its device also gives the seat the pointer that XWayland's
// programs follow. It prints "ready WIDTH HEIGHT" (the output's size, which absolute positions are
// taken within) once the pointer exists, or "unavailable REASON" and ends. Each line of its input
// is one request, answered once the compositor has taken it:
//   "move X Y"  puts the pointer there            -> "moved X Y"
//   "press"     holds the left button down        -> "pressed"
//   "release"   lets it go                        -> "released"
// It ends with its input.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <linux/input-event-codes.h>
#include <sstream>
#include <string>
#include <wayland-client.h>

namespace {

// The protocol's requests, in its order: the opcode of each is its place here. Written out by hand,
// as the protocol's description ships with no Debian package.
const wl_message kPointerRequests[] = {
    {"motion", "uff", nullptr},   {"motion_absolute", "uuuuu", nullptr},
    {"button", "uuu", nullptr},   {"axis", "uuf", nullptr},
    {"frame", "", nullptr},       {"axis_source", "u", nullptr},
    {"axis_stop", "uu", nullptr}, {"axis_discrete", "uufi", nullptr},
    {"destroy", "", nullptr},
};
constexpr uint32_t kMotionAbsolute = 1;
constexpr uint32_t kButton = 2;
constexpr uint32_t kFrame = 4;
constexpr uint32_t kDestroy = 8;

const wl_interface kPointerInterface = {"zwlr_virtual_pointer_v1", 1, 9, kPointerRequests, 0, nullptr};

const wl_interface* kCreateTypes[] = {&wl_seat_interface, &kPointerInterface};
const wl_message kManagerRequests[] = {{"create_virtual_pointer", "?on", kCreateTypes}};
constexpr uint32_t kCreateVirtualPointer = 0;

const wl_interface kManagerInterface = {"zwlr_virtual_pointer_manager_v1", 1, 1, kManagerRequests, 0, nullptr};

struct Session
{
    wl_seat* seat = nullptr;
    wl_proxy* manager = nullptr;
    wl_output* output = nullptr;
    int32_t width = 0;
    int32_t height = 0;
};

void outputMode(void* data, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t)
{
    if (flags & WL_OUTPUT_MODE_CURRENT) {
        static_cast<Session*>(data)->width = width;
        static_cast<Session*>(data)->height = height;
    }
}

void outputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*, int32_t)
{
}

void outputDone(void*, wl_output*) { }

void outputScale(void*, wl_output*, int32_t) { }

void outputName(void*, wl_output*, const char*) { }

void outputDescription(void*, wl_output*, const char*) { }

const wl_output_listener kOutputListener
    = {outputGeometry, outputMode, outputDone, outputScale, outputName, outputDescription};

void global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* session = static_cast<Session*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !session->seat) {
        session->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, kManagerInterface.name) == 0) {
        session->manager = static_cast<wl_proxy*>(wl_registry_bind(registry, name, &kManagerInterface, 1));
    } else if (std::strcmp(interface, wl_output_interface.name) == 0 && !session->output) {
        session->output = static_cast<wl_output*>(wl_registry_bind(registry, name, &wl_output_interface, 1));
        wl_output_add_listener(session->output, &kOutputListener, session);
    }
}

void globalRemove(void*, wl_registry*, uint32_t) { }

const wl_registry_listener kRegistryListener = {global, globalRemove};

uint32_t now()
{
    return uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        say("unavailable no compositor answers at WAYLAND_DISPLAY");
        return 1;
    }
    Session session;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &session);
    // The globals, then the output's mode.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (!session.manager || !session.seat || session.width <= 0 || session.height <= 0) {
        say("unavailable the compositor offers no virtual pointers, seat or output");
        return 1;
    }
    auto* pointer = wl_proxy_marshal_flags(session.manager, kCreateVirtualPointer, &kPointerInterface, 1, 0,
                                           session.seat, nullptr);
    if (wl_display_roundtrip(display) < 0) {
        say("unavailable the compositor refused a virtual pointer");
        return 1;
    }
    say("ready " + std::to_string(session.width) + ' ' + std::to_string(session.height));

    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string request;
        words >> request;
        std::string answer;
        if (request == "move") {
            uint32_t x = 0;
            uint32_t y = 0;
            words >> x >> y;
            wl_proxy_marshal_flags(pointer, kMotionAbsolute, nullptr, 1, 0, now(), x, y, uint32_t(session.width),
                                   uint32_t(session.height));
            answer = "moved " + std::to_string(x) + ' ' + std::to_string(y);
        } else if (request == "press" || request == "release") {
            const bool press = request == "press";
            wl_proxy_marshal_flags(
                pointer, kButton, nullptr, 1, 0, now(), uint32_t(BTN_LEFT),
                uint32_t(press ? WL_POINTER_BUTTON_STATE_PRESSED : WL_POINTER_BUTTON_STATE_RELEASED));
            answer = press ? "pressed" : "released";
        } else {
            say("unknown request " + line);
            continue;
        }
        wl_proxy_marshal_flags(pointer, kFrame, nullptr, 1, 0);
        if (wl_display_roundtrip(display) < 0) {
            say("unavailable the compositor closed the connection");
            return 1;
        }
        say(answer);
    }
    wl_proxy_marshal_flags(pointer, kDestroy, nullptr, 1, WL_MARSHAL_FLAG_DESTROY);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
