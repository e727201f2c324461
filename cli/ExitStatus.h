#pragma once

// The statuses follow sysexits.h, so scripts can tell a bad command line and an absent application
// from a command that ran and failed.
enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1,
    ExitUsage = 64,
    ExitUnavailable = 69,
};
