/*
 * Builds the prompt for one path's new name and turns the user's answer into two signals. The
 * constructor does nearly all the work, with the static helpers giving it the title, the window
 * width and the part of the name to select. A click on Rename is only signalled: the dialog stays
 * open and renames nothing, so whoever receives the signal reads enteredName() and decides.
 */
#include "RenameDialog.h"

#include "engine_windows/dispatch/ShakingTextField.h"
#include "platform/widgets/WindowHelpers.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kContentHeight = 100;
constexpr int kFieldHeight = 22;
constexpr int kMaxNameWidth = 800;
constexpr int kNarrowNameWidth = 300;
constexpr int kNarrowWindowWidth = 350;
constexpr int kNameWidthPadding = 80;

} // namespace

RenameDialog::RenameDialog(const QString& path, const QString& verb, qsizetype index, qsizetype count, QWidget* parent)
    : QDialog(parent)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    setWindowTitle(titleFor(verb, index, count));

    m_label = new QLabel(info.isDir() ? tr("New Folder Name:") : tr("New Filename:"), this);
    m_label->setObjectName(QStringLiteral("label"));
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);

    m_filenameTextField = new ShakingTextField(this);
    m_filenameTextField->setObjectName(QStringLiteral("filenameTextField"));
    m_filenameTextField->setFixedHeight(kFieldHeight);
    m_filenameTextField->setText(name);

    m_renameButton = new QPushButton(tr("Rename"), this);
    m_renameButton->setObjectName(QStringLiteral("renameButton"));
    m_renameButton->setDefault(true);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // Push buttons in a QDialog are auto-default, so with the focus on Cancel, Return would press
    // it.
    m_cancelButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    buttons->addSpacing(10);
    buttons->addWidget(m_renameButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 10, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(m_label);
    layout->addWidget(m_filenameTextField);
    layout->addLayout(buttons);

    // The Rename button is the default one, so Return in the field presses it; Escape rejects.
    connect(m_renameButton, &QPushButton::clicked, this, &RenameDialog::renameButtonClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &RenameDialog::reject);
    // The Cancel button, Escape and closing the window all end in reject(), so listening to
    // rejected rather than to the button reports each of them once.
    connect(this, &QDialog::rejected, this, &RenameDialog::cancelButtonClicked);

    const int nameWidth = QFontMetrics(QGuiApplication::font()).horizontalAdvance(name);
    resize(widthForNameWidth(nameWidth), kContentHeight);
    WindowHelpers::centreOnScreen(this);

    m_filenameTextField->setFocus();
    m_filenameTextField->setSelection(0, int(baseNameLength(name)));
}

QString RenameDialog::titleFor(const QString& verb, qsizetype index, qsizetype count)
{
    // The plural "s" travels with the counter: index 1 of 3 gives "s (2 of 3)", while a single
    // item gives an empty text and so plain "File".
    const QString counter = count > 1 ? QStringLiteral("s (%1 of %2)").arg(index + 1).arg(count) : QString();
    return tr("Rename and %1 File%2").arg(verb, counter);
}

int RenameDialog::widthForNameWidth(int nameWidth)
{
    const int width = std::min(nameWidth, kMaxNameWidth);
    // A width of 299 gives 350, 300 gives 380, and 900 is first cut to 800 and gives 880.
    return width < kNarrowNameWidth ? kNarrowWindowWidth : width + kNameWidthPadding;
}

qsizetype RenameDialog::baseNameLength(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "archive.tar.gz" gives 11, so only ".gz" stays unselected; ".profile" (dot at 0) and
    // "README" (dot at -1) give their whole length.
    return dot > 0 ? dot : name.size();
}

QString RenameDialog::enteredName() const
{
    return m_filenameTextField->text();
}
