/*
 * Puts the cursor on each screen in turn and then beyond them all, and checks which screen is
 * reported as being under it.
 */
#include "platform/widgets/ScreenHelpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(ScreenHelpers, ScreenMouseIsOnFindsTheScreenUnderThePointer)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_FALSE(screens.isEmpty());
    for (QScreen* screen : screens) {
        QCursor::setPos(screen->geometry().center());
        QScreen* found = ScreenHelpers::screenMouseIsOn();
        ASSERT_NE(found, nullptr);
        // Containment rather than identity, because screens can overlap, for example when
        // mirrored, and an earlier one may rightly be found.
        EXPECT_TRUE(found->geometry().contains(screen->geometry().center()));
        EXPECT_LE(screens.indexOf(found), screens.indexOf(screen)); // the first one in order wins
    }

    QRect everything;
    for (QScreen* screen : screens)
        everything |= screen->geometry();
    // The corner of the rectangle around all screens plus 1000 each way lies on none of them.
    QCursor::setPos(everything.bottomRight() + QPoint(1000, 1000));
    EXPECT_EQ(ScreenHelpers::screenMouseIsOn(), nullptr);
}

} // namespace
