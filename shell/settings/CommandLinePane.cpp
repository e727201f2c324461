/*
 * Builds the settings pane for the qb link and keeps its texts in step with the disk. The button
 * runs CmdLineToolLink::install(), and refreshStatus() then derives the button's label, the dot,
 * the status and the PATH hint from the link's real state. The same refresh runs at the end of
 * construction and at every show event, so the pane needs no notification of changes.
 */
#include "CommandLinePane.h"

#include "platform/gui/AlertHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kDotSize = 10;

QLabel* makeCaption(const QString& text, QWidget* parent)
{
    auto* caption = new QLabel(text, parent);
    QFont font = caption->font();
    // Relative to the inherited font: a 10 point font gives a 9 point caption.
    font.setPointSizeF(font.pointSizeF() * 0.9);
    caption->setFont(font);
    caption->setForegroundRole(QPalette::PlaceholderText);
    caption->setWordWrap(true);
    return caption;
}

} // namespace

CommandLinePane::CommandLinePane(QWidget* parent)
    : CommandLinePane(CmdLineToolLink::forThisInstallation(), parent)
{
}

CommandLinePane::CommandLinePane(CmdLineToolLink link, QWidget* parent)
    : QWidget(parent)
    , m_link(std::move(link))
    , m_installButton(new QPushButton(this))
    , m_statusDot(new QLabel(this))
    , m_statusText(makeCaption(QString(), this))
    , m_pathHint(makeCaption(QString(), this))
{
    setObjectName(QStringLiteral("cmdLineHelperView"));
    m_installButton->setObjectName(QStringLiteral("installTool"));
    m_statusText->setObjectName(QStringLiteral("installStatus"));
    // Undoes the wrapping makeCaption sets, so the short status stays on one line beside the dot.
    m_statusText->setWordWrap(false);
    m_statusDot->setObjectName(QStringLiteral("installStatusDot"));
    m_statusDot->setFixedSize(kDotSize, kDotSize);
    m_pathHint->setObjectName(QStringLiteral("pathHint"));
    connect(m_installButton, &QPushButton::clicked, this, &CommandLinePane::installTool);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(20);
    // Paired with the stretch at the end of the layout, this keeps the content vertically centred.
    layout->addStretch();
    auto* intro = new QLabel(
        tr("Install the command line helper to run Quillbin actions and manage Drop Bar from a terminal."), this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(m_installButton);
    auto* status = new QHBoxLayout;
    status->setSpacing(6);
    status->addWidget(m_statusDot);
    status->addWidget(m_statusText);
    row->addLayout(status);
    row->addStretch();
    layout->addLayout(row);

    layout->addWidget(makeCaption(tr("After installing, open a terminal and type \"qb\""), this));
    layout->addWidget(m_pathHint);
    layout->addStretch();
    refreshStatus();
}

void CommandLinePane::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The link may have been made or removed outside the application while the pane was hidden.
    refreshStatus();
}

void CommandLinePane::refreshStatus()
{
    m_isInstalled = m_link.isInstalled();
    m_installButton->setText(m_isInstalled ? tr("Reinstall Tool…") : tr("Install Tool…"));
    m_statusText->setText(m_isInstalled ? tr("Installed") : tr("Not installed"));
    // A radius of half the size turns the square label into a circle: 10 / 2 gives 5px.
    m_statusDot->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                                   .arg(m_isInstalled ? QStringLiteral("#34c759") : QStringLiteral("#ff3b30"))
                                   .arg(kDotSize / 2));
    // Shown as the user's shell writes it.
    const auto shortened = [](QString path) {
        return path.replace(QDir::homePath(), QStringLiteral("~"));
    };
    // For a home of /home/u, /home/u/.local/bin/qb is shown as ~/.local/bin/qb.
    const QString link = shortened(m_link.linkPath());
    m_pathHint->setText(m_link.isLinkFolderOnPath()
                            ? tr("The link is %1.").arg(link)
                            : tr("The link is %1; add %2 to your PATH to type \"qb\" from any folder.")
                                  .arg(link, shortened(QFileInfo(m_link.linkPath()).absolutePath())));
}

void CommandLinePane::installTool()
{
    if (const std::optional<QString> error = m_link.install())
        AlertHelper::showCriticalAlertWithTitle(tr("The command line helper could not be installed"), *error);
    // Runs after a failure too: the status comes from the disk, not from install()'s result, so an
    // earlier link that survived a failed attempt still shows as installed.
    refreshStatus();
    window()->raise();
    window()->activateWindow();
}
