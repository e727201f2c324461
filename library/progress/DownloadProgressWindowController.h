#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QPushButton;

// The small window the action library shows while it downloads, checks for updates or unpacks: a
// bar and a label that its user sets, and a Cancel button passed on to a delegate. A closed window
// is not used again: its Cancel button stays disabled.
class DownloadProgressWindowController : public QDialog
{
    Q_OBJECT
public:
    explicit DownloadProgressWindowController(QWidget* parent = nullptr);

    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    QLabel* progressLabel() const { return m_progressLabel; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    // Receives cancel() when it has an invokable of that name; held weakly.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

    // A determinate bar runs from 0 to 100; an indeterminate one animates.
    void setDeterminate(bool determinate);

    // Centres and raises the window unless it is already visible.
    void showProgressWindow();
    // The Cancel button, and Escape.
    void cancelDownload();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QProgressBar* m_progressIndicator;
    QLabel* m_progressLabel;
    QPushButton* m_cancelButton;
    QPointer<QObject> m_delegate;
};
