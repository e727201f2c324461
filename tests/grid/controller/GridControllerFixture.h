#pragma once

#include "engine/EngineHooks.h"
#include "grid/controller/GridController.h"
#include "grid/controller/GridServicesActivation.h"
#include "grid/layers/ManualAnimationClock.h"
#include "platform/gui/AlertHelper.h"
#include "support/ManualScheduler.h"
#include "support/RestoredHooks.h"
#include "support/TemporaryHome.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>
#include <memory>

// Stands in for the shell's Services provider: the shell lives above the grid.
class ServicesActivationRecord : public GridServicesActivation
{
public:
    bool activatedViaServices() const override { return activated; }
    DragPasteboard pasteboard() const override { return requestPasteboard; }
    void activationCompleted() override
    {
        activated = false;
        ++completions;
    }

    bool activated = false;
    DragPasteboard requestPasteboard;
    int completions = 0;
};

// A grid controller of the test's own over a fresh home: the real grid database and settings with
// their registered defaults, and virtual clocks for its delays and its animations.
class GridControllerFixture : public ::testing::Test
{
protected:
    GridControllerFixture();
    ~GridControllerFixture() override;

    GridController& controller() { return *m_controller; }
    // Stores a grid action in the "Actions" category, of that type (its name when none) and with that
    // services key (none when empty); its row id.
    qint64 addAction(const QString& name, const QString& type = {}, const QString& servicesKey = {});
    // Both virtual clocks move on together.
    void advance(std::chrono::milliseconds delay);
    // The user info of every post of that notification since the fixture was made.
    QList<QVariantMap> posts(const QString& name) const;
    void observe(const QString& name);

    TemporaryHome m_home;
    RestoredHooks<EngineHooks> m_restoredHooks;
    ManualScheduler m_scheduler;
    ManualAnimationClock m_clock;
    AlertRecorder m_alerts;
    ServicesActivationRecord m_services;
    QObject m_observer;
    QList<std::pair<QString, QVariantMap>> m_posts;
    std::unique_ptr<GridController> m_controller;
};
