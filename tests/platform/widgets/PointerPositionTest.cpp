/*
 * Moves the real cursor between two points and checks what PointerPosition::current() answers with
 * and without a Snapshot alive. Snapshots nest through scopes, and the outermost one decides the
 * answer until it is destroyed; after that the live pointer counts again.
 */
#include "platform/widgets/PointerPosition.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

class PointerPositionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        ASSERT_NE(screen, nullptr);
        // The points lie up to 240 across and 260 down from the corner, so 300 each way keeps both
        // on the screen.
        ASSERT_GE(screen->geometry().width(), 300);
        ASSERT_GE(screen->geometry().height(), 300);
        m_first = screen->geometry().topLeft() + QPoint(100, 120);
        m_second = screen->geometry().topLeft() + QPoint(240, 260);
    }

    // Global coordinates that differ in both x and y, so the two answers cannot be confused.
    QPoint m_first;
    QPoint m_second;
};

TEST_F(PointerPositionTest, WithoutASnapshotEveryQuestionFollowsThePointer)
{
    QCursor::setPos(m_first);
    EXPECT_EQ(PointerPosition::current(), m_first);
    QCursor::setPos(m_second);
    EXPECT_EQ(PointerPosition::current(), m_second);
}

TEST_F(PointerPositionTest, ASnapshotKeepsTheFirstAnswerUntilItsOutermostScopeEnds)
{
    QCursor::setPos(m_first);
    {
        const PointerPosition::Snapshot outer;
        // Asked at the first question, not when the snapshot was made.
        QCursor::setPos(m_second);
        EXPECT_EQ(PointerPosition::current(), m_second);
        QCursor::setPos(m_first);
        EXPECT_EQ(PointerPosition::current(), m_second);
        {
            const PointerPosition::Snapshot inner;
            // The inner snapshot takes over the outer's answer, and its end at the brace must not
            // release it, as the next check shows.
            EXPECT_EQ(PointerPosition::current(), m_second);
        }
        EXPECT_EQ(PointerPosition::current(), m_second);
    }
    EXPECT_EQ(PointerPosition::current(), m_first);
}

TEST_F(PointerPositionTest, ASnapshotFromAnInputEventAnswersWithItsPositionInsideItToo)
{
    QCursor::setPos(m_first);
    {
        // Given a position, the snapshot has its answer from the start: the pointer is at m_first
        // and is never asked.
        const PointerPosition::Snapshot atTheEvent(m_second);
        EXPECT_EQ(PointerPosition::current(), m_second);
        {
            const PointerPosition::Snapshot inner;
            EXPECT_EQ(PointerPosition::current(), m_second);
        }
        // An inner one made from another event keeps the outer answer as well.
        const PointerPosition::Snapshot innerFromEvent(m_first);
        EXPECT_EQ(PointerPosition::current(), m_second);
    }
    EXPECT_EQ(PointerPosition::current(), m_first);
}

} // namespace
