#pragma once

#include "builtin_actions/sftp/SFTPError.h"

#include <QString>

#include <atomic>
#include <chrono>

// Opens the TCP connection an SSH session runs over. A server that never answers would otherwise
// hold the run for minutes, out of reach of its cancel button, so the connect gives up after a
// time-out and checks the cancel flag while it waits. Name resolution itself cannot be interrupted.
namespace TcpConnector {

// A connected blocking socket, or -1 and *error says why (*cancelled set stops it early).
int connectToHost(const QString& host,
                  int port,
                  std::chrono::milliseconds timeout,
                  const std::atomic_bool* cancelled,
                  SFTPError* error);

} // namespace TcpConnector
