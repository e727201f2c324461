#pragma once

// The D-Bus names of the command-line bridge, shared by qb and the application that serves it.
namespace CmdLineBridgeNames {
inline constexpr char service[] = "com.velmora.Quillbin";
inline constexpr char objectPath[] = "/com/velmora/Quillbin/CmdLine";
inline constexpr char interface[] = "com.velmora.Quillbin.CmdLine";
inline constexpr char submitMethod[] = "Submit";
inline constexpr char responseSignal[] = "Response";
inline constexpr char finishSignal[] = "Finish";
inline constexpr char requestIdKey[] = "requestId";
} // namespace CmdLineBridgeNames
