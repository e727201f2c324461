#pragma once

#include "engine/catalogue/FakeDesktop.h"
#include "engine/dispatch/support/DispatchTestEnvironment.h"
#include "engine/task/support/RecordingReplyTarget.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <memory>

// The built-in actions registered as at start-up, run by the real runner in a task environment of
// the test's own, with the desktop's programs (xdg-open, gio) replaced by recording stand-ins.
class BuiltInRunFixture : public ::testing::Test
{
protected:
    BuiltInRunFixture();
    ~BuiltInRunFixture() override;

    // Runs the stored item as the grid would, for a command-line request whose replies it keeps.
    std::shared_ptr<RecordingReplyTarget> click(const GridActionPtr& item);
    std::shared_ptr<RecordingReplyTarget> drop(const GridActionPtr& item, const QStringList& paths);
    // Until the run has told its command-line request that it is over.
    bool waitForFinish(const RecordingReplyTarget& reply);
    // The system notifications sent so far, as "summary|body".
    QStringList sentNotifications() const;

    DispatchTestEnvironment dispatch;
    QString m_desktopRoot = dispatch.env.home.root() + "/desktop";
    FakeDesktop desktop {m_desktopRoot, dispatch.env.home.dataHome()};
};
