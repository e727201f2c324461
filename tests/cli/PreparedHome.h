#pragma once

#include "support/SshServer.h"
#include "support/TemporaryHome.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// What a test's HOME holds before the application starts: grid actions in the grid database, the
// test actions of tests/fixtures/cmdline in the user's actions folder, and Drop Bar stacks.
namespace PreparedHome {

struct GridRow
{
    QString name;
    QString type;
    QVariantMap options {};
};

// The shipped initial database with these rows, in this order.
bool writeGrid(const TemporaryHome& home, const QList<GridRow>& rows);
// The options the grid database holds for the grid action with that id, as the application saved them.
QVariantMap storedOptions(const TemporaryHome& home, int actionId);
bool installFixtureActions(const TemporaryHome& home);
// The options of an SFTP Upload item that logs in to the server with the test user's key and
// answers with addresses under "https://files.example.com/".
QVariantMap uploadOptions(const SshServer& server);
// The stored form of the Drop Bar: a list of stack dictionaries.
bool writeDropBars(const QVariantList& stacks);
QVariantList storedDropBars();

QVariantMap textStack(const QString& title, const QStringList& texts);

} // namespace PreparedHome
