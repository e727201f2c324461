/*
 * Checks the progress window's placement, its cancel button and the two modes of its bar, without
 * any download running. Cancelling is passed to a plain QObject delegate by method name, so the
 * delegate here is a small counting object with its own meta-object.
 */
#include "library/progress/DownloadProgressWindowController.h"

#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class CancelCounter : public QObject
{
    Q_OBJECT
public:
    int cancels = 0;
    // Invokable so that it can be found by name at run time, with no shared interface.
    Q_INVOKABLE void cancel() { ++cancels; }
};

TEST(DownloadProgressWindowController, ShowingAVisibleWindowLeavesItWhereItIs)
{
    DownloadProgressWindowController window;
    window.showProgressWindow();
    ASSERT_TRUE(window.isVisible());
    // Moves the window off its first position, so that placing it again would be noticed.
    window.move(window.pos() + QPoint(40, 30));
    const QPoint moved = window.pos();
    window.showProgressWindow();
    EXPECT_EQ(window.pos(), moved);
}

TEST(DownloadProgressWindowController, CancelReachesADelegateThatAnswersItAndDisablesTheButton)
{
    CancelCounter answering;
    // Has no cancel method: the click must still hide the window and disable the button.
    QObject silent;
    for (QObject* delegate : {static_cast<QObject*>(&answering), &silent}) {
        DownloadProgressWindowController window;
        window.setDelegate(delegate);
        window.showProgressWindow();
        window.cancelButton()->click();
        EXPECT_FALSE(window.isVisible());
        EXPECT_FALSE(window.cancelButton()->isEnabled());
    }
    EXPECT_EQ(answering.cancels, 1);
}

TEST(DownloadProgressWindowController, TheBarIsDeterminateFromZeroToAHundredOrIndeterminate)
{
    DownloadProgressWindowController window;
    window.setDeterminate(true);
    EXPECT_EQ(window.progressIndicator()->maximum(), 100);
    window.setDeterminate(false);
    // A maximum equal to the minimum of 0 is how QProgressBar shows a busy indicator.
    EXPECT_EQ(window.progressIndicator()->maximum(), 0);
}

} // namespace

#include "DownloadProgressWindowControllerTest.moc"
