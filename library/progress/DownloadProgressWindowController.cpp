/*
 * Builds a small progress dialog and turns Cancel and Escape into one call to the delegate,
 * followed by closing. Both end in cancelDownload(), since reject() only forwards there. Closing
 * by code takes another path: closeEvent() accepts without calling reject(), so the delegate hears
 * nothing.
 */
#include "DownloadProgressWindowController.h"

#include "platform/widgets/WindowHelpers.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QByteArray kCancelSignature = QByteArrayLiteral("cancel()");

} // namespace

DownloadProgressWindowController::DownloadProgressWindowController(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_progressIndicator(new QProgressBar(this))
    , m_progressLabel(new QLabel(this))
    , m_cancelButton(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("DownloadProgress"));
    setWindowTitle(QStringLiteral("Quillbin"));
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    m_progressLabel->setObjectName(QStringLiteral("progressLabel"));
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_progressIndicator->setTextVisible(false);
    // A range of 0 to 0 is how QProgressBar is told to animate without a value.
    m_progressIndicator->setRange(0, 0);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_progressLabel);
    layout->addWidget(m_progressIndicator);
    layout->addLayout(buttons);
    setFixedWidth(380);

    connect(m_cancelButton, &QPushButton::clicked, this, &DownloadProgressWindowController::cancelDownload);
}

void DownloadProgressWindowController::setDeterminate(bool determinate)
{
    if (determinate)
        m_progressIndicator->setRange(0, 100);
    else
        m_progressIndicator->setRange(0, 0);
}

void DownloadProgressWindowController::showProgressWindow()
{
    if (isVisible())
        return;
    // Fits the height to the current label first, because centring needs the final size.
    adjustSize();
    WindowHelpers::showCentred(this);
}

void DownloadProgressWindowController::cancelDownload()
{
    // The lookup needs the exact signature, so a cancel with parameters is not found. The direct
    // call finishes the delegate's work before the window closes.
    if (m_delegate && m_delegate->metaObject()->indexOfMethod(kCancelSignature.constData()) >= 0)
        QMetaObject::invokeMethod(m_delegate, "cancel", Qt::DirectConnection);
    close();
}

void DownloadProgressWindowController::reject()
{
    cancelDownload();
}

// QDialog's own handler would call reject(), which leads through cancelDownload() back to close().
void DownloadProgressWindowController::closeEvent(QCloseEvent* event)
{
    m_cancelButton->setEnabled(false);
    event->accept();
}
