#pragma once

#include <QString>
#include <QStringList>

// The "Email" sharing action: dropped files become the attachments of a new message in the desktop's
// mail composer, and a click opens the desktop's mail application. Problems are alerts; a share that
// started reports nothing more.
class EmailSharingService
{
public:
    static void shareItems(const QStringList& paths);
    // A web address becomes the message's body; any other text goes as an attached text file,
    // "Text <date and time>.txt" in a private temporary folder.
    static void shareTextItem(const QString& text);
    static void handleClick();
    // Whether an application handles "mailto:" addresses; tells the user when none does.
    static bool hasMailApplication();
    // Opens a "mailto:" address in the mail application; tells the user why when it could not.
    static void openMailAddress(const QString& address);
    // Tells the user that the mail application could not be started, and why when that is known.
    static void showLaunchFailedAlert(const QString& reason = {});

private:
    // Removes the text file's folder once the composer reports it did not start.
    static void composeWithAttachments(const QStringList& paths, const QString& temporaryFolder);
    static void showMailAlert(const QString& title, const QString& reason = {});
};
