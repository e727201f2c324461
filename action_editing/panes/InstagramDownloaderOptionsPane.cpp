/*
 * Adds a destination folder to the user name and password of the login pane. The base class
 * builds, binds and saves the login, and this class supplies its description and one more row. The
 * folder label is not bound to the content, so displayView() fills it from "path" and the folder
 * dialog's answer updates both together.
 */
#include "InstagramDownloaderOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "platform/gui/FilePicker.h"

#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kPath = QStringLiteral("path");

using OptionsPaneText::tr;

} // namespace

// "path" is among the required values but not among the credential keys. Dropping an incomplete
// login on saving therefore leaves the chosen folder in place.
InstagramDownloaderOptionsPane::InstagramDownloaderOptionsPane()
    : LoginOptionsPane({{{"username", "usernameField", "Username:"}, {"password", "passwordField", "Password:", true}},
                        QStringLiteral("Quillbin Instagram Login"),
                        QStringLiteral("username"),
                        QStringLiteral("password"),
                        {QStringLiteral("username"), QStringLiteral("password")},
                        {{"username", "You must enter a username for this action."},
                         {"password", "You must enter a password for this action."},
                         {"path", "You must select a destination folder."}}})
{
}

void InstagramDownloaderOptionsPane::displayView()
{
    if (!m_folderName)
        return;
    QString path = content().value(kPath).toString();
    // Expands the home folder for display only; the content keeps the short form. "~/Videos" loses
    // its first character and becomes the home path plus "/Videos", and "~" alone becomes the home
    // path. A form such as "~other/x" is shown unchanged.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    m_folderName->setText(path.isEmpty() ? tr("Select a destination folder") : path);
}

void InstagramDownloaderOptionsPane::showFileOpenDialog()
{
    FilePicker::Request request;
    request.kind = FilePicker::Kind::Folder;
    request.directory = QDir::homePath();
    request.window = loadedView();
    // The label goes with the pane; a pane closed meanwhile takes the answer nowhere.
    FilePicker::choose(request, [this, label = m_folderName](const QStringList& paths) {
        // The label is checked before anything of the pane is touched, because the captured pane
        // pointer cannot tell by itself that the pane is gone. An empty answer keeps the earlier
        // folder.
        if (!label || paths.isEmpty())
            return;
        mutableContent().insert(kPath, paths.first());
        label->setText(paths.first());
    });
}

// Called at the end of LoginOptionsPane::buildView(), so this row comes below the login fields.
void InstagramDownloaderOptionsPane::addControls(QFormLayout& form)
{
    auto* row = new QHBoxLayout;
    m_folderName = new QLabel;
    m_folderName->setObjectName(QStringLiteral("folderName"));
    auto* choose = new QPushButton(tr("Choose..."));
    choose->setObjectName(QStringLiteral("chooseFolderButton"));
    QObject::connect(choose, &QPushButton::clicked, choose, [this] { showFileOpenDialog(); });
    row->addWidget(m_folderName, 1);
    row->addWidget(choose);
    form.addRow(tr("Destination:"), row);
}
