/*
 * Drives the buttons with synthetic enter, leave and mouse events and checks which background they
 * report, when they click and which cursor they show. The plate goes from plain to hovered to
 * pressed and returns to plain on a leave, so the order of events in each test matters.
 */
#include "platform/widgets/RoundButton.h"

#include "platform/widgets/LinkButton.h"
#include "platform/widgets/PointingHandButton.h"

#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Sent straight to the widget and handled before the call returns; the real cursor does not move,
// so the tests do not depend on where it is.
void enter(QWidget& widget)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(&widget, &event);
}

void leave(QWidget& widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&widget, &event);
}

TEST(RoundButtonTest, ThePlateDarkensUnderThePointerAndMoreWhilePressed)
{
    RoundButton button("Upgrade");
    button.resize(100, 30);
    // The two darker colours derive from this one: 200, 100, 50 times 0.9 is 180, 90, 45, and
    // times 0.7 is 140, 70, 35.
    button.setBgColor(QColor(200, 100, 50));
    // A tenth darker under the pointer, three tenths while pressed, every channel alike.
    EXPECT_EQ(button.bgColorMouseOver()->rgb(), QColor(180, 90, 45).rgb());
    EXPECT_EQ(button.bgColorMouseOver()->red(), 180);
    EXPECT_EQ(button.bgColorHighlighted()->rgb(), QColor(140, 70, 35).rgb());
    EXPECT_EQ(button.bgColorHighlighted()->red(), 140);
    EXPECT_EQ(button.currentBackground(), QColor(200, 100, 50));

    enter(button);
    EXPECT_EQ(button.currentBackground(), button.bgColorMouseOver());
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(button.isMouseDown());
    EXPECT_EQ(button.currentBackground(), button.bgColorHighlighted());
    // Created after the press, which is early enough because the click comes with the release.
    QSignalSpy clicks(&button, &QPushButton::clicked);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.size(), 1);
    // The pressed plate stays until the pointer leaves.
    EXPECT_EQ(button.currentBackground(), button.bgColorHighlighted());
    leave(button);
    EXPECT_EQ(button.currentBackground(), QColor(200, 100, 50));

    // Without a base colour there is nothing to darken, so both derived colours become empty too.
    button.setBgColor(std::nullopt);
    EXPECT_FALSE(button.bgColorMouseOver());
    EXPECT_FALSE(button.bgColorHighlighted());
}

TEST(RoundButtonTest, APressEndingOutsideOrOnADisabledButtonDoesNotClick)
{
    RoundButton button("Upgrade");
    button.resize(100, 30);
    button.setBgColor(QColor(Qt::blue));
    QSignalSpy clicks(&button, &QPushButton::clicked);

    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // The button is 100 wide, so x = 150 lies outside it and the release cancels the click.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(150, 10));
    button.setEnabled(false);
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
    // A disabled button must not even record the press, or it would seem held once enabled again.
    EXPECT_FALSE(button.isMouseDown());
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(10, 10));

    EXPECT_EQ(clicks.size(), 0);
    button.setEnabled(true);
    // Neither press may leave the darker plate behind: the first ended outside and the second was
    // ignored.
    EXPECT_EQ(button.currentBackground(), QColor(Qt::blue));
}

TEST(LinkButtonTest, LinksAndPointingHandButtonsShowThePointingHand)
{
    LinkButton link("Read more");
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.font().pixelSize(), 13);
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    PointingHandButton button("Open");
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
}

} // namespace
