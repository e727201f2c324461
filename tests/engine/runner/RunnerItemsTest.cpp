/*
 * Sends lists of items that are hard to quote through the application's writer, the runner and the
 * probe action, then compares the list in the action's JSON report with the one sent. Each case
 * runs in Ruby and in Python. The report's path travels to the action as a variable, and the
 * report is read only after the run has succeeded.
 */
#include "RunnerFixtures.h"
#include "RunnerProcess.h"
#include "engine/task/TaskDescriptionWriter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <ostream>

// Every dropped item reaches the action whole, through the file the application writes and the real
// runner and helper library of each language.
namespace {

struct ItemsCase
{
    // Becomes part of the test's name, so it has to be unique and free of blanks and punctuation.
    const char* name;
    const char* draggedType;
    QStringList items;
};

// Many items imitate the task file's own syntax: one contains the quote, blank and quote that
// stand between two items, others put a backslash where it could be taken for the escape of the
// closing quote.
const ItemsCase kItemsCases[] = {
    {"AbsoluteThenRelative", "files", {QStringLiteral("/tmp/files/plain.txt"), QStringLiteral("nonexist.txt")}},
    {"RelativeThenAbsolute", "files", {QStringLiteral("plain.txt"), QStringLiteral("/tmp/other.txt")}},
    {"OnlyRelative", "files", {QStringLiteral("a.txt"), QStringLiteral("sub/b.txt"), QStringLiteral("../c.txt")}},
    {"QuotesAndSeparators",
     "files",
     {QStringLiteral("\"quoted\".txt"), QStringLiteral("has\" \"separator"), QStringLiteral("\" \""),
      QStringLiteral("\"")}},
    {"EmptyItems", "files", {QString(), QStringLiteral("x"), QString()}},
    {"OneEmptyItem", "files", {QString()}},
    {"NonAscii", "files", {QStringLiteral("ünïcödé 日本.pdf"), QStringLiteral("/tmp/Ордер/файл \"ü\".txt")}},
    {"Backslashes",
     "files",
     {QStringLiteral("ends with backslash\\"), QStringLiteral("\\"), QStringLiteral("back\\\"slash quote"),
      QStringLiteral("a\\\" \"b\\"), QStringLiteral("trailing \\\\")}},
    {"BlanksAndLineBreaks",
     "files",
     {QStringLiteral(" "), QStringLiteral("line one\nline two"), QStringLiteral("ends with space "),
      QStringLiteral("\n\" \"\n")}},
    {"TextWithQuotesIsOneItem", "text", {QStringLiteral("He said \"a\" \"b\" and \\\" left")}},
};

// GoogleTest finds this through the argument's namespace, so it has to stay beside ItemsCase;
// without it a failure would print the struct's raw bytes.
void PrintTo(const ItemsCase& itemsCase, std::ostream* stream)
{
    *stream << itemsCase.name;
}

class RunnerItemsTest : public ::testing::TestWithParam<std::tuple<ItemsCase, QString>>
{
};

TEST_P(RunnerItemsTest, EveryItemArrivesWhole)
{
    const auto& [itemsCase, language] = GetParam();
    QTemporaryDir work;
    const QString reportFile = work.filePath(QStringLiteral("report.json"));
    const QString draggedType = QString::fromLatin1(itemsCase.draggedType);
    // The type is given twice, as a variable in the file and as the flag that tells itemsLine()
    // how to quote. Both come from draggedType, so they cannot disagree.
    const QString text = TaskDescriptionWriter::description(
        RunnerFixtures::probeAction(language), QStringLiteral("dragged"),
        {{QStringLiteral("probe"), QStringLiteral("report")},
         {QStringLiteral("report_file"), reportFile},
         {QStringLiteral("dragged_type"), draggedType}},
        TaskDescriptionWriter::itemsLine(itemsCase.items, draggedType == QLatin1String("files")));
    RunnerProcess runner(RunnerFixtures::write(text, work.path()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());
    ASSERT_TRUE(runner.succeeded()) << runner.output().constData();

    QFile report(reportFile);
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QJsonArray items
        = QJsonDocument::fromJson(report.readAll()).object().value(QStringLiteral("items")).toArray();
    // Count and order matter as well as content: an empty item, "x" and another empty item must
    // come back as three entries.
    EXPECT_EQ(items.toVariantList(), QVariant(itemsCase.items).toList()) << text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Items,
                         RunnerItemsTest,
                         ::testing::Combine(::testing::ValuesIn(kItemsCases),
                                            ::testing::Values(QStringLiteral("Ruby"), QStringLiteral("Python"))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).toStdString();
                         });

} // namespace
