/*
 * Takes key combinations from the X server over a connection of its own and reports their presses
 * and releases by the caller's id. grab() turns a Qt key into keycodes, grabs them on the root
 * window and records them in m_grabs. The socket's notifier runs readEvents(), which matches key
 * events back to those records. m_held keeps the ids whose key is down, so that a repeated press
 * is not reported again and a release finds its grab.
 */
#include "GlobalKeyGrabber.h"

#include "platform/core/Logging.h"
#include "platform/widgets/X11Display.h"

#include <QSocketNotifier>

#include <cstdlib>
#include <optional>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// The header names a field "explicit", which C++ reserves.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit

namespace {

constexpr quint32 kNumLockKeysym = 0xff7f;
constexpr quint32 kFunctionKeysymBase = 0xffbe; // F1
// The core protocol's error when another client already holds the combination asked for.
constexpr uint8_t kBadAccess = 10;

// Gives no value for a key outside the table and the ranges below, which makes grab() answer
// Unavailable.
std::optional<quint32> keysymForKey(Qt::Key key)
{
    static const QMap<Qt::Key, quint32> special {
        {Qt::Key_Space, 0x0020},  {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff8d},      {Qt::Key_Backspace, 0xff08},
        {Qt::Key_Delete, 0xffff}, {Qt::Key_Escape, 0xff1b}, {Qt::Key_Tab, 0xff09},        {Qt::Key_Insert, 0xff63},
        {Qt::Key_Home, 0xff50},   {Qt::Key_End, 0xff57},    {Qt::Key_PageUp, 0xff55},     {Qt::Key_PageDown, 0xff56},
        {Qt::Key_Left, 0xff51},   {Qt::Key_Up, 0xff52},     {Qt::Key_Right, 0xff53},      {Qt::Key_Down, 0xff54},
        {Qt::Key_Print, 0xff61},  {Qt::Key_Pause, 0xff13},  {Qt::Key_ScrollLock, 0xff14},
    };
    if (const auto found = special.constFind(key); found != special.constEnd())
        return *found;
    // Both number the function keys in sequence: F5 is 4 past F1 and gives 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return kFunctionKeysymBase + quint32(key - Qt::Key_F1);
    // Printable Latin-1 keys share their codes with X's keysyms, where letters are the lower case ones.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return quint32(key) + 0x20;
    // Digits and punctuation pass through as they are. The letters lie in this range too, so they
    // have been handled above.
    if (key > Qt::Key_Space && key <= Qt::Key_ydiaeresis)
        return quint32(key);
    return std::nullopt;
}

// Alt is taken as Mod1 and Meta as Mod4, as X keyboards usually have them. Ctrl+Alt gives 0x04 |
// 0x08 = 0x0c. Other Qt modifiers, such as the keypad's, are dropped.
quint16 modifierMask(Qt::KeyboardModifiers modifiers)
{
    quint16 mask = 0;
    if (modifiers.testFlag(Qt::ShiftModifier))
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers.testFlag(Qt::ControlModifier))
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers.testFlag(Qt::AltModifier))
        mask |= XCB_MOD_MASK_1;
    if (modifiers.testFlag(Qt::MetaModifier))
        mask |= XCB_MOD_MASK_4;
    return mask;
}

// The modifier that NumLock sets, which keyboard layouts are free to choose; Mod2 on almost all.
quint16 findNumLockMask(xcb_connection_t* connection, xcb_key_symbols_t* symbols)
{
    // Stays in force when no key carries NumLock, the mapping cannot be read, or no modifier lists
    // the key.
    quint16 mask = XCB_MOD_MASK_2;
    xcb_keycode_t* numLockCodes = xcb_key_symbols_get_keycode(symbols, kNumLockKeysym);
    xcb_get_modifier_mapping_reply_t* mapping
        = xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr);
    if (numLockCodes && mapping) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping);
        const int perModifier = mapping->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                // The reply holds eight rows, Shift, Lock, Control and Mod1 to Mod5, each
                // perModifier codes long and padded with zeros. With four codes to a row, index 17
                // is in row 4, so the mask is 1 << 4 = 0x10, Mod2.
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                for (const xcb_keycode_t* numLock = numLockCodes; code && *numLock; ++numLock) {
                    if (*numLock == code)
                        mask = quint16(1 << modifier);
                }
            }
        }
    }
    std::free(numLockCodes);
    std::free(mapping);
    return mask;
}

// Auto-repeat sends a release and a press for each repeat of a held key. Their time stamps are read
// one after the other and may differ, and the two may arrive in separate reads, so the pair cannot be
// told from a real release and press on this side for certain: the XKEYBOARD extension, asked to,
// sends repeats as presses alone. False when the server cannot.
bool makeAutoRepeatDetectable(xcb_connection_t* connection)
{
    // This reply belongs to the connection's cache and must not be freed, unlike the two below.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xkb_id);
    if (!extension || !extension->present)
        return false;
    // XKEYBOARD wants this request from a client before it serves the others.
    xcb_xkb_use_extension_reply_t* use = xcb_xkb_use_extension_reply(
        connection, xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr);
    const bool usable = use && use->supported;
    std::free(use);
    if (!usable)
        return false;
    constexpr uint32_t kDetectable = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    // The flag is passed twice, first as what to change and then as its new value. The reply tells
    // whether the server really set it.
    xcb_xkb_per_client_flags_reply_t* flags = xcb_xkb_per_client_flags_reply(
        connection, xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, kDetectable, kDetectable, 0, 0, 0),
        nullptr);
    const bool detectable = flags && (flags->value & kDetectable);
    std::free(flags);
    return detectable;
}

} // namespace

GlobalKeyGrabber::GlobalKeyGrabber(QObject* parent)
    : QObject(parent)
{
    const std::optional<X11Display::Connection> display = X11Display::connect("grab keys");
    if (!display)
        return;
    xcb_connection_t* connection = display->connection;
    m_root = display->root;
    m_connection = connection;
    m_keySymbols = xcb_key_symbols_alloc(connection);
    m_numLockMask = findNumLockMask(connection, m_keySymbols);
    if (!makeAutoRepeatDetectable(connection))
        qCInfo(lcPlatform) << "The X server cannot mark repeated keys; a held hot key may act more than once";
    // Watches the connection's socket, so key events are read from Qt's event loop without a
    // thread or a timer.
    m_notifier = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &GlobalKeyGrabber::readEvents);
}

GlobalKeyGrabber::~GlobalKeyGrabber()
{
    // The notifier goes before the disconnect closes the socket it watches, and the grabs are
    // released while the connection still stands.
    m_notifier.reset();
    if (!m_connection)
        return;
    ungrabAll();
    xcb_key_symbols_free(m_keySymbols);
    xcb_disconnect(m_connection);
}

// An id holds one combination at a time: its former grab is released first, and stays released
// even when the new one fails.
GlobalKeyGrabber::GrabResult GlobalKeyGrabber::grab(int id, QKeyCombination key)
{
    ungrab(id);
    if (!m_connection)
        return GrabResult::Unavailable;
    const std::optional<quint32> keysym = keysymForKey(key.key());
    xcb_keycode_t* codes = keysym ? xcb_key_symbols_get_keycode(m_keySymbols, *keysym) : nullptr;
    Grab grab;
    grab.modifiers = modifierMask(key.keyboardModifiers());
    // One keysym may sit on several keys, and each of them is grabbed. The list ends with a zero
    // code and is null when no key has the keysym.
    for (const xcb_keycode_t* code = codes; code && *code != XCB_NO_SYMBOL; ++code) {
        if (!grab.keycodes.contains(*code))
            grab.keycodes.append(*code);
    }
    std::free(codes);
    if (grab.keycodes.isEmpty())
        return GrabResult::Unavailable;

    // The requests are all sent before any is checked, so they need not wait for the server one by
    // one. One keycode makes four of them.
    std::vector<xcb_void_cookie_t> cookies;
    for (const quint8 keycode : std::as_const(grab.keycodes)) {
        for (const quint16 modifiers : lockVariants(grab.modifiers)) {
            cookies.push_back(xcb_grab_key_checked(m_connection, 1, m_root, modifiers, keycode, XCB_GRAB_MODE_ASYNC,
                                                   XCB_GRAB_MODE_ASYNC));
        }
    }
    bool inUse = false;
    for (const xcb_void_cookie_t& cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(m_connection, cookie)) {
            inUse = inUse || error->error_code == kBadAccess;
            std::free(error);
        }
    }
    // Half a grab would act with NumLock off and not with it on: all or nothing.
    if (inUse) {
        releaseGrab(grab);
        return GrabResult::InUse;
    }
    m_grabs.insert(id, grab);
    return GrabResult::Grabbed;
}

void GlobalKeyGrabber::ungrab(int id)
{
    // A key still down is forgotten without a released signal, so its later release reports
    // nothing for this id.
    m_held.remove(id);
    const auto found = m_grabs.constFind(id);
    if (found == m_grabs.constEnd())
        return;
    // The record is passed by reference, so it is erased only after its keys have been let go.
    releaseGrab(*found);
    m_grabs.erase(found);
}

void GlobalKeyGrabber::ungrabAll()
{
    // keys() returns a list of its own, so ungrab() may erase from m_grabs during the loop.
    for (const int id : m_grabs.keys())
        ungrab(id);
}

quint16 GlobalKeyGrabber::ignoredModifierMask() const
{
    return quint16(XCB_MOD_MASK_LOCK | m_numLockMask);
}

// A grab matches only the exact modifier state, so each state of CapsLock and NumLock needs its
// own. Ctrl+Alt (0x0c) with NumLock on 0x10 gives 0x0c, 0x0e, 0x1c and 0x1e.
QList<quint16> GlobalKeyGrabber::lockVariants(quint16 modifiers) const
{
    return {modifiers, quint16(modifiers | XCB_MOD_MASK_LOCK), quint16(modifiers | m_numLockMask),
            quint16(modifiers | XCB_MOD_MASK_LOCK | m_numLockMask)};
}

void GlobalKeyGrabber::releaseGrab(const Grab& grab)
{
    // Variants another program holds fail to ungrab harmlessly: an ungrab never touches others' grabs.
    for (const quint8 keycode : grab.keycodes) {
        for (const quint16 modifiers : lockVariants(grab.modifiers))
            xcb_ungrab_key(m_connection, keycode, m_root, modifiers);
    }
    // Nothing waits for a reply to these requests, so without the flush they could stay in the
    // buffer.
    xcb_flush(m_connection);
}

int GlobalKeyGrabber::grabIdFor(quint8 keycode, quint16 state) const
{
    constexpr quint16 kModifierBits = 0xff;
    // The bits above the low eight hold mouse buttons and the like. With those and the locks
    // removed, Ctrl+Alt under NumLock, 0x1c, compares as 0x0c, the form grab() stored.
    const quint16 modifiers = state & kModifierBits & ~ignoredModifierMask();
    for (auto grab = m_grabs.constBegin(); grab != m_grabs.constEnd(); ++grab) {
        if (grab->modifiers == modifiers && grab->keycodes.contains(keycode))
            return grab.key();
    }
    return -1;
}

int GlobalKeyGrabber::heldIdFor(quint8 keycode) const
{
    for (const int id : m_held) {
        if (m_grabs.value(id).keycodes.contains(keycode))
            return id;
    }
    return -1;
}

void GlobalKeyGrabber::readEvents()
{
    std::vector<xcb_generic_event_t*> events;
    // The queue is emptied first so that a release can be compared with the event after it. The
    // events are freed only at the end, as the loop points into them.
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        events.push_back(event);
    if (xcb_connection_has_error(m_connection)) {
        // A broken socket stays readable and would call this again and again. Events already read
        // are still handled below.
        m_notifier->setEnabled(false);
        qCWarning(lcPlatform) << "Lost the X display connection that grabs keys";
    }
    for (size_t i = 0; i < events.size(); ++i) {
        const uint8_t type = events[i]->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY) {
            // Brings the symbol table up to date with a changed layout, so later grabs look their
            // keys up in it.
            xcb_refresh_keyboard_mapping(m_keySymbols, reinterpret_cast<xcb_mapping_notify_event_t*>(events[i]));
            continue;
        }
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            continue;
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(events[i]);
        if (type == XCB_KEY_RELEASE) {
            // Without the server's marking, the release and press of a repeat mostly come together, at
            // the same time.
            if (i + 1 < events.size() && (events[i + 1]->response_type & 0x7f) == XCB_KEY_PRESS) {
                const auto* next = reinterpret_cast<const xcb_key_press_event_t*>(events[i + 1]);
                if (next->detail == key->detail && next->time == key->time) {
                    // Skips the press along with its release, so the key stays held and neither
                    // signal is sent.
                    ++i;
                    continue;
                }
            }
            // The modifiers may have gone up first: the key alone tells which grab is let go.
            if (const int id = heldIdFor(key->detail); id >= 0) {
                m_held.remove(id);
                emit released(id, X11Display::qtGlobalPosition(QPoint(key->root_x, key->root_y)));
            }
            continue;
        }
        const int id = grabIdFor(key->detail, key->state);
        // A repeat marked by the server comes as another press without a release and stops here.
        // The id is recorded before the signal, so a slot that calls ungrab() finds the state
        // settled.
        if (id >= 0 && !m_held.contains(id)) {
            m_held.insert(id);
            emit pressed(id);
        }
    }
    for (xcb_generic_event_t* event : events)
        std::free(event);
}
