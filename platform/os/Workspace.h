#pragma once

#include "platform/os/DesktopEntry.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The desktop around the application: which application handles what, and starting programs.
// Programs are always started with an argument list, never through a shell.
namespace Workspace {

// The desktop's default application for a URL scheme ("mailto"), as xdg-mime reports it; nothing
// when there is none. xdg-mime is slow, so the answer is kept until one of the files or folders that
// decide it (mimeapps.list, defaults.list, the applications folders) or the environment changes.
std::optional<DesktopEntry> defaultApplicationForUrlScheme(const QString& scheme);
// The desktop's default application for a MIME type ("image/png"), found and cached the same way.
// Both wait for a question already asked in the background rather than ask again, and both wait as
// long as xdg-mime takes: a slow answer is still the answer.
std::optional<DesktopEntry> defaultApplicationForMimeType(const QString& mimeType);

// The answer known now, for callers that must never wait for xdg-mime (the catalogue, icons): when
// none is known, or the files that decide it changed since, the question goes to xdg-mime on a
// background thread and the last answer (nothing at first) stands until it is back. Then, if the
// answer changed, the handler set below runs on the main thread.
std::optional<DesktopEntry> knownDefaultApplicationForUrlScheme(const QString& scheme);
std::optional<DesktopEntry> knownDefaultApplicationForMimeType(const QString& mimeType);
// Asks in the background now, so that the answers are known by the time they are first needed.
void prefetchDefaultApplicationForUrlScheme(const QString& scheme);
void prefetchDefaultApplicationForMimeType(const QString& mimeType);
void setDefaultApplicationsChangedHandler(std::function<void()> handler);

// Opens a file, folder or URL with the desktop's default application (xdg-open); false when the
// opener could not be started.
bool openWithDefaultApplication(const QString& pathOrUrl);
// As above, telling the completion on the main thread how it went once xdg-open has ended: an empty
// text when it handed the file or address to an application, else what went wrong (the last line of
// xdg-open's own words when it gave any). xdg-open may wait for the application it started to end.
void openWithDefaultApplication(const QString& pathOrUrl, std::function<void(const QString& error)> completion);

// Hands a file, folder or URL to the desktop's default application ("gio open") and tells the
// completion on the main thread once that application has been started, never waiting for it to end
// as xdg-open does on a desktop without its own opener: an empty text, or what went wrong in the form
// "<what was to be opened>: <why>", in gio's words when it gave any.
void handOffToDefaultApplication(const QString& pathOrUrl, std::function<void(const QString& error)> completion);

// Starts a program found on PATH, or given by path, detached from the application; false when it
// could not be started.
bool launchProgram(const QString& program, const QStringList& arguments);
// Runs a program given by path and tells the completion on the main thread once it has ended: an
// empty text when it succeeded, else what went wrong (the last line of its standard error when it
// wrote any). A program that is not there is told at once, before this returns.
void runProgram(const QString& path,
                const QStringList& arguments,
                std::function<void(const QString& error)> completion);

// Starts the application of a desktop entry file ("gio launch"), with the files it is to open. The
// completion, when given, runs on the main thread once gio has handed the files over: with an empty
// text, or with what went wrong.
void launchDesktopEntry(const QString& desktopFilePath,
                        const QStringList& paths,
                        std::function<void(const QString& error)> completion = {});

// The program's full path on PATH, or empty when it is not there.
QString findExecutable(const QString& program);

} // namespace Workspace
