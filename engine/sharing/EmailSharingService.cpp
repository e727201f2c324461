/*
 * Shares files, text or a plain click through the desktop's mail programs and reports launch
 * failures as alerts. Files, and text first saved to a file, end in composeWithAttachments(); a
 * web address goes to the composer as the message's body. hasMailApplication() runs before either
 * composer call, and launch failures come back through callbacks. A temporary folder made for text
 * passes to composeWithAttachments(), which removes it when no composer starts.
 */
#include "EmailSharingService.h"

#include "platform/core/Logging.h"
#include "platform/gui/AlertHelper.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/MailComposer.h"
#include "platform/os/Workspace.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QSaveFile>
#include <QUrl>

namespace {

const QString kMailtoScheme = QStringLiteral("mailto");

QString sharedTextFileName()
{
    // The quotes keep "at" as text, since a bare "a" in a Qt time format stands for the AM/PM
    // mark. Dots separate the time's parts in place of colons.
    return QStringLiteral("Text %1.txt")
        .arg(QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("yyyy-MM-dd 'at' h.mm.ss AP")));
}

bool isWebAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Both a scheme and a host are needed: a host name typed without a scheme, or a "mailto:"
    // address, counts as plain text. Strict parsing keeps QUrl from repairing ordinary text into
    // an address.
    return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

} // namespace

void EmailSharingService::shareItems(const QStringList& paths)
{
    composeWithAttachments(paths, QString());
}

void EmailSharingService::shareTextItem(const QString& text)
{
    // A web address goes into the message itself; any other text as an attached file.
    if (isWebAddress(text)) {
        if (!hasMailApplication())
            return;
        MailComposer::composeWithBody(text, [](bool launched) {
            if (!launched)
                showLaunchFailedAlert();
        });
        return;
    }
    // A folder of its own (0700), so no other user can swap the file before the composer reads it.
    const QString folder = DirectoryLocations::uniqueTemporaryDirectory();
    if (folder.isEmpty())
        return;
    QSaveFile file(folder + QLatin1Char('/') + sharedTextFileName());
    // QSaveFile puts the file under its name only at commit(), so a failed write leaves no
    // half-written attachment.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit()) {
        qCWarning(lcEngine).noquote() << QStringLiteral("Error writing text to file: %1").arg(file.errorString());
        QDir(folder).removeRecursively();
        return;
    }
    composeWithAttachments({file.fileName()}, folder);
}

void EmailSharingService::handleClick()
{
    openMailAddress(kMailtoScheme + QLatin1Char(':'));
}

void EmailSharingService::openMailAddress(const QString& address)
{
    Workspace::openWithDefaultApplication(address, [](const QString& error) {
        if (error.isEmpty())
            return;
        qCWarning(lcEngine).noquote() << QStringLiteral("Could not open the mail application: ") + error;
        showLaunchFailedAlert(error);
    });
}

void EmailSharingService::composeWithAttachments(const QStringList& paths, const QString& temporaryFolder)
{
    // This check comes after the text file was written, so the folder has to go here too.
    if (!hasMailApplication()) {
        if (!temporaryFolder.isEmpty())
            QDir(temporaryFolder).removeRecursively();
        return;
    }
    // A composer that started keeps the text file: it may read the attachment only when sending.
    MailComposer::composeWithAttachments(paths, [temporaryFolder](bool launched) {
        if (launched)
            return;
        if (!temporaryFolder.isEmpty())
            QDir(temporaryFolder).removeRecursively();
        showLaunchFailedAlert();
    });
}

bool EmailSharingService::hasMailApplication()
{
    // Callers just return on false, because the alert has already been shown.
    if (Workspace::defaultApplicationForUrlScheme(kMailtoScheme))
        return true;
    showMailAlert(QObject::tr("Mail application not found"));
    return false;
}

void EmailSharingService::showLaunchFailedAlert(const QString& reason)
{
    showMailAlert(QObject::tr("Failed to launch your Mail application."), reason);
}

void EmailSharingService::showMailAlert(const QString& title, const QString& reason)
{
    QString message = QObject::tr(
        "Check it is installed correctly or change your default email reader in your desktop's settings.");
    if (!reason.isEmpty())
        message += QStringLiteral("\n\n") + reason;
    AlertHelper::showAlertWithTitle(title, message);
}
