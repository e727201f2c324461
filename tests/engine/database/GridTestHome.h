#pragma once

#include "engine/EngineHooks.h"
#include "support/RestoredHooks.h"
#include "support/TemporaryHome.h"

#include <QString>
#include <QVariantMap>

class GridDatabase;

// A private home whose support folder gets a fresh grid database: the shared database, catalogue and
// icon cache are made anew for it and dropped again with it, and the engine's hooks are put back as
// they were.
class GridTestHome
{
public:
    // Loads the shared database unless told not to (tests that prepare the file first).
    explicit GridTestHome(bool load = true);
    ~GridTestHome();

    const TemporaryHome& home() const { return m_home; }
    QString databasePath() const;
    GridDatabase& database() const;

    // A single-script action in the user's Actions folder, with optional extra header lines.
    static void writeUserAction(const QString& name, const QStringList& extraHeaderLines = {});

    // The action dictionary of a row of category 2.
    static QVariantMap actionDict(const QString& name, const QString& type, qint64 position = 0);

private:
    RestoredHooks<EngineHooks> m_hooks;
    TemporaryHome m_home;
};
