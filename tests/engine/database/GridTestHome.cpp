/*
 * Gives database tests a temporary home and makes sure that no shared object outlives it. The
 * database, icon cache and action catalogue are dropped when a home starts and again when it ends,
 * so each is built anew for the current home.
 */
#include "GridTestHome.h"

#include "engine/catalogue/ActionFileParser.h"
#include "engine/database/GridDatabase.h"
#include "engine/icons/Icons.h"
#include "platform/os/DirectoryLocations.h"

#include <QFile>

namespace {

void dropSharedInstances()
{
    GridDatabase::resetShared();
    Icons::resetShared();
    ActionFileParser::resetShared();
}

} // namespace

// The members are built before this body runs, so the temporary home is already in place when the
// database loads.
GridTestHome::GridTestHome(bool load)
{
    dropSharedInstances();
    if (load)
        database().loadDatabase();
}

// The body runs before the members are destroyed, so the shared objects go while their folder
// still exists.
GridTestHome::~GridTestHome()
{
    dropSharedInstances();
}

QString GridTestHome::databasePath() const
{
    return DirectoryLocations::gridDatabasePath();
}

GridDatabase& GridTestHome::database() const
{
    return GridDatabase::sharedGridDatabase();
}

void GridTestHome::writeUserAction(const QString& name, const QStringList& extraHeaderLines)
{
    QFile file(DirectoryLocations::userActionsDirectory() + QLatin1Char('/') + name + QStringLiteral(".quillbin"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QString header = QStringLiteral("# Quillbin Action Info\n# Name: %1\n# Description: Made by the test\n"
                                    "# Handles: Files\n# Creator: Test\n# URL: https://example.invalid\n")
                         .arg(name);
    for (const QString& line : extraHeaderLines)
        header += QStringLiteral("# ") + line + QLatin1Char('\n');
    file.write(header.toUtf8() + "\nputs 'hello'\n");
    // A list of actions read earlier would not contain the new file.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();
}

QVariantMap GridTestHome::actionDict(const QString& name, const QString& type, qint64 position)
{
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("services_key"), QVariant()},
        {QStringLiteral("type"), type},
        {QStringLiteral("category_id"), qint64(2)},
        {QStringLiteral("position"), position},
        {QStringLiteral("bundled_icon"), QVariant()},
        {QStringLiteral("using_default_icon"), 1},
    };
}
