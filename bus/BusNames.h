#pragma once

// The names under which the running application is reached on the session bus. Plain constants with
// no Qt, so that the application, the share helper and qb, which links no Qt, share one definition.

namespace BusNames {
// The one well-known name the running application owns.
inline constexpr char service[] = "com.velmora.Quillbin";
} // namespace BusNames

// The command-line bridge that qb calls.
namespace CmdLineBridgeNames {
using BusNames::service;
inline constexpr char objectPath[] = "/com/velmora/Quillbin/CmdLine";
inline constexpr char interface[] = "com.velmora.Quillbin.CmdLine";
inline constexpr char submitMethod[] = "Submit";
inline constexpr char responseSignal[] = "Response";
inline constexpr char finishSignal[] = "Finish";
// What the run is doing meanwhile, for the person at the terminal rather than for the run's output.
inline constexpr char noticeSignal[] = "Notice";
inline constexpr char requestIdKey[] = "requestId";
} // namespace CmdLineBridgeNames

// Where a later start hands the running application its files and URLs.
namespace ApplicationInstanceNames {
using BusNames::service;
inline constexpr char objectPath[] = "/com/velmora/Quillbin";
inline constexpr char interface[] = "com.velmora.Quillbin.Application";
inline constexpr char openMethod[] = "Open";
} // namespace ApplicationInstanceNames

// What other programs' selections reach: the file-manager entries and desktop shortcuts.
namespace ServicesNames {
using BusNames::service;
inline constexpr char objectPath[] = "/com/velmora/Quillbin/Services";
inline constexpr char interface[] = "com.velmora.Quillbin.Services";
} // namespace ServicesNames

// Automation: run a grid action, on files or on a text, or add files to the Drop Bar.
namespace IntentsNames {
using BusNames::service;
inline constexpr char objectPath[] = "/com/velmora/Quillbin/Intents";
inline constexpr char interface[] = "com.velmora.Quillbin.Intents";
} // namespace IntentsNames
