#pragma once

#include "DesktopFixture.h"
#include "RecordingScheduler.h"
#include "engine/EngineHooks.h"
#include "engine/gridaction/GridAction.h"
#include "platform/gui/AlertHelper.h"
#include "shell/AppDelegate.h"
#include "shell/ShellHooks.h"
#include "support/RestoredHooks.h"
#include "support/TemporaryHome.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

// One stored grid action as the tests compare it.
struct GridRow
{
    QString name;
    QString type;
    qint64 category = 0;
    qint64 position = 0;
    QString servicesKey;

    bool operator==(const GridRow&) const = default;
};
void PrintTo(const GridRow& row, std::ostream* out);

// Launches of the application inside the test process, each as a fresh process would make it: the
// shared objects are dropped in between, and only the files in the temporary home carry over. The
// later subsystems' launch steps are recorded instead of run; delayed work waits for the test.
class LaunchFixture : public ::testing::Test
{
protected:
    LaunchFixture();
    ~LaunchFixture() override;

    // Makes a new application delegate, lets `prepare` adjust it, and runs the launch together with
    // the work it queues for right after.
    AppDelegate& launch(const std::function<void(AppDelegate&)>& prepare = {});
    // As launch(), but returns once the tray item is offered, before anything has shown it: the rest of
    // the launch has not run yet.
    AppDelegate& beginLaunch(const std::function<void(AppDelegate&)>& prepare = {});
    // Only makes the delegate, as the process does before its event loop runs: no part of the launch
    // has run yet.
    AppDelegate& makeDelegate(const std::function<void(AppDelegate&)>& prepare = {});
    // What the launch asked of the later subsystems, in order.
    const QStringList& calls() const { return m_calls; }
    // The answer the promotion window gives launch; nothing leaves the completion uncalled.
    void setPromotionAnswer(std::optional<bool> answer) { m_promotionAnswer = answer; }

    std::vector<GridRow> gridRows() const;
    QVariant setting(const QString& key) const;
    bool setSetting(const QString& key, const QVariant& value) const;
    // Writes a grid database with the given rows at `path`, as an earlier launch or version left it.
    static void writeDatabase(const QString& path, const std::vector<GridRow>& rows);
    static void dropSharedObjects();

    TemporaryHome m_home;
    DesktopFixture m_desktop;
    RecordingScheduler m_scheduler;
    AlertRecorder m_alerts;
    std::unique_ptr<AppDelegate> m_delegate;

private:
    QStringList m_calls;
    RestoredHooks<EngineHooks> m_restoredEngineHooks;
    RestoredHooks<ShellHooks> m_restoredShellHooks;
    std::optional<bool> m_promotionAnswer = true;
};
