/*
 * Holds the helper libraries' reading of switches against OptionValues::boolValue(). Twenty stored
 * values travel in one task file, the probe action reports how it read each one, and the answers
 * are compared with the application's own function, so there is no separate table of expected
 * results to keep up to date.
 */
#include "RunnerFixtures.h"
#include "RunnerProcess.h"
#include "engine/gridaction/OptionValues.h"
#include "engine/task/TaskDescriptionWriter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A script reads a switch as the application does, however it was stored: as a pane saves it (an
// integer), or as text an older build or an add-on wrote.
class RunnerSwitchesTest : public ::testing::TestWithParam<QString>
{
};

TEST_P(RunnerSwitchesTest, AScriptReadsEverySwitchAsTheApplicationDoes)
{
    // Integers of two widths stand beside text, including forms such as "01", "+1" and " 1" on
    // which two parsers could easily disagree. A value's place in the array is its switch's number
    // in the task and in the report, from switch_0 to switch_19.
    const QVariant stored[]
        = {qint64(1),        qint64(0), 1,   0,    QString("1"), QString("0"), "yes", "no",  "YES", "true",
           QString("false"), "T",       "2", "01", "+1",         " 1",         "000", "abc", "on",  "off"};
    QTemporaryDir work;
    const QString reportFile = work.filePath(QStringLiteral("report.json"));
    QVariantMap variables {{QStringLiteral("probe"), QStringLiteral("report")},
                           {QStringLiteral("report_file"), reportFile}};
    for (qsizetype at = 0; at < qsizetype(std::size(stored)); ++at)
        variables.insert(QStringLiteral("switch_%1").arg(at), stored[at]);
    const QString text = TaskDescriptionWriter::description(RunnerFixtures::probeAction(GetParam()),
                                                            QStringLiteral("clicked"), variables, QString());
    RunnerProcess runner(RunnerFixtures::write(text, work.path()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());
    ASSERT_TRUE(runner.succeeded()) << runner.output().constData();

    QFile report(reportFile);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QJsonObject switches
        = QJsonDocument::fromJson(report.readAll()).object().value(QStringLiteral("switches")).toObject();
    // toBool() gives false for a missing entry, so without this check a switch the action left out
    // would pass wherever false is expected.
    ASSERT_EQ(switches.size(), qsizetype(std::size(stored)));
    for (qsizetype at = 0; at < qsizetype(std::size(stored)); ++at) {
        EXPECT_EQ(switches.value(QStringLiteral("switch_%1").arg(at)).toBool(), OptionValues::boolValue(stored[at]))
            << stored[at].toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages,
                         RunnerSwitchesTest,
                         ::testing::Values(QStringLiteral("Ruby"), QStringLiteral("Python")),
                         [](const auto& info) { return info.param.toStdString(); });

} // namespace
