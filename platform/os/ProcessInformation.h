#pragma once

#include <QSet>
#include <QString>

// Facts about the machine and system the application runs on.
namespace ProcessInformation {

// The processor name of uname ("x86_64", "aarch64", ...), trimmed of control characters; empty when
// it cannot be read.
QString machineHardwareName();
// Whether the processor is a 64-bit ARM one, whichever name the system gives it ("arm64", "aarch64").
bool isArm64(const QString& machineHardwareName);
// Every command-line argument of every running process this user may see; empty when the process
// table cannot be read.
QSet<QString> argumentsOfRunningProcesses();
// The kernel release of uname ("6.1.0-18-amd64"); empty when it cannot be read.
QString kernelRelease();

} // namespace ProcessInformation
