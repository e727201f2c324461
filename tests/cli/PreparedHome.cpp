/*
 * Prepares what the application finds in its home before it starts, and reads back what is stored
 * there. Actions and their options go through the sqlite3 command line tool into a database copied
 * from the shared resources, while the Drop Bar's stacks go through the user defaults. The
 * functions that write report failure only by returning false, so a caller has to check the result
 * before it starts the application.
 */
#include "PreparedHome.h"

#include "platform/os/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace PreparedHome {

namespace {

// Doubles each apostrophe, as SQL escapes it, so that it's becomes 'it''s' and can't end the
// literal early.
QString sqlText(const QString& text)
{
    QString quoted = text;
    quoted.replace("'", "''");
    return "'" + quoted + "'";
}

} // namespace

// QFile::copy does not overwrite, so this works once per home; a second call returns false.
bool writeGrid(const TemporaryHome& home, const QList<GridRow>& rows)
{
    const QString database = home.supportFolder() + "/Actions.qbdb";
    if (!QDir().mkpath(home.supportFolder())
        || !QFile::copy(qEnvironmentVariable("QUILLBIN_SHARE_DIR") + "/Resources/Actions.qbdb", database))
        return false;
    QString sql = "BEGIN;\n";
    for (qsizetype position = 0; position < rows.size(); ++position) {
        const GridRow& row = rows.at(position);
        // The first row has position 0 and id 1, and the options inserted below refer to their
        // action by that id.
        const qsizetype id = position + 1;
        sql += QString("INSERT INTO actions (id, name, services_key, type, position, category_id, "
                       "using_default_icon) VALUES (%1, %2, '', %3, %4, 2, 1);\n")
                   .arg(QString::number(id), sqlText(row.name), sqlText(row.type), QString::number(position));
        for (auto option = row.options.cbegin(); option != row.options.cend(); ++option)
            sql += QString("INSERT INTO action_variables (action_id, variable_name, variable_value) "
                           "VALUES (%1, %2, %3);\n")
                       .arg(QString::number(id), sqlText(option.key()), sqlText(option.value().toString()));
    }
    sql += "COMMIT;\n";

    QProcess sqlite;
    sqlite.start("sqlite3", {database});
    sqlite.write(sql.toUtf8());
    // sqlite3 reads statements until its input ends; with the channel left open it would wait for
    // more until the timeout.
    sqlite.closeWriteChannel();
    return sqlite.waitForFinished(30000) && sqlite.exitStatus() == QProcess::NormalExit && sqlite.exitCode() == 0;
}

// An empty map means either that the action has no options or that the query failed.
QVariantMap storedOptions(const TemporaryHome& home, int actionId)
{
    QProcess sqlite;
    sqlite.start(
        "sqlite3",
        {"-separator", "\t", home.supportFolder() + "/Actions.qbdb",
         QString("SELECT variable_name, variable_value FROM action_variables WHERE action_id = %1;").arg(actionId)});
    QVariantMap options;
    if (!sqlite.waitForFinished(30000) || sqlite.exitStatus() != QProcess::NormalExit || sqlite.exitCode() != 0)
        return options;
    for (const QString& line : QString::fromUtf8(sqlite.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        const qsizetype tab = line.indexOf('\t');
        // Only the first tab separates name from value, so later tabs stay in the value.
        if (tab > 0)
            options.insert(line.left(tab), line.mid(tab + 1));
    }
    return options;
}

bool installFixtureActions(const TemporaryHome& home)
{
    const QDir fixtures(QUILLBIN_TEST_FIXTURES "/cmdline/Actions");
    const QString target = home.supportFolder() + "/Actions";
    if (!QDir().mkpath(target))
        return false;
    // Stops at the first file that can't be copied, such as one already there, and leaves the
    // earlier copies in place.
    for (const QString& name : fixtures.entryList(QDir::Files)) {
        if (!QFile::copy(fixtures.filePath(name), target + "/" + name))
            return false;
    }
    return true;
}

QVariantMap uploadOptions(const SshServer& server)
{
    QVariantMap options = server.keyLoginOptions();
    options.insert("root_url", "https://files.example.com/");
    return options;
}

bool writeDropBars(const QVariantList& stacks)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Written out before the application reads them.
    const bool stored = defaults.setValue("DropBars", stacks);
    UserDefaults::resetShared();
    return stored;
}

QVariantList storedDropBars()
{
    // The shared defaults are reset before each read because tests poll this while the
    // application, a separate process, changes the stacks.
    UserDefaults::resetShared();
    return UserDefaults::standardUserDefaults().arrayForKey("DropBars");
}

QVariantMap textStack(const QString& title, const QStringList& texts)
{
    QVariantList items;
    for (const QString& text : texts)
        items.append(QVariantMap {{"type", "text"}, {"string", text}});
    return {{"title", title}, {"items", items}, {"locked", false}};
}

} // namespace PreparedHome
