/*
 * Builds a dialog of centred labels above a Close button, all in the constructor; the child
 * widgets belong to the dialog and are destroyed with it.
 */
#include "AboutWindow.h"

#include "platform/os/ResourceLocations.h"
#include "shell/startup/AppVersion.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(kObjectName);
    setWindowTitle(tr("About Quillbin"));
    // Closing deletes the object, so it must be created with new, and a pointer kept to it dangles
    // afterwards unless it is a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 16);
    layout->setSpacing(8);

    auto* icon = new QLabel(this);
    const QIcon applicationIcon = QApplication::windowIcon().isNull()
        ? QIcon(ResourceLocations::resourcePath(QStringLiteral("app.svg")))
        : QApplication::windowIcon();
    icon->setPixmap(applicationIcon.pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);

    auto* name = new QLabel(QApplication::applicationName(), this);
    name->setObjectName(QStringLiteral("applicationName"));
    QFont bold = name->font();
    bold.setBold(true);
    // Relative to the label's default font: 10 points become 13.
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    name->setFont(bold);
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    auto* version = new QLabel(tr("Version %1").arg(AppVersion::shortVersionString()), this);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);

    auto* maker = new QLabel(tr("© Velmora"), this);
    maker->setAlignment(Qt::AlignCenter);
    // A palette role rather than a fixed colour, so the text follows a change of theme.
    maker->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(maker);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}
