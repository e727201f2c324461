/*
 * Runs file transfers through a runner process and checks where each item lands, what stays behind
 * and what the process prints. One table drives two implementations: a row builds sources and a
 * destination, is turned into a description file, and is run once through a Ruby action and once
 * through a Python probe. The helpers agree on a trailing slash as the mark of a folder, and on
 * file contents that reveal an item's origin. Two separate tests cover a destination that doesn't
 * exist and one that lies inside the source.
 */
#include "RunnerFixtures.h"
#include "RunnerProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A source whose name ends in "/" is a folder holding "inner.txt" and a link to it; a file holds its
// own name, so a copy shows where it came from.
struct FolderCase
{
    const char* name;
    const char* action;
    // Puts the sources under /dev/shm while the destination stays under home, so that a move can't
    // be a plain rename when the two are different file systems.
    bool sourceOnTmpfs;
    QStringList sources;
    QStringList existing; // already in the destination, holding "existing"
    QStringList renamed; // the names typed in the rename dialog
    // Adds the OPERATION variable for a copy, which makes even a move action leave its sources in
    // place.
    bool copyOperation;
    QStringList destinationAfter; // every entry of the destination afterwards
    // Matched to sources by index, so its order is that of the sources, unlike destinationAfter,
    // which is sorted before comparing.
    QStringList placedAs; // where each source ends up (empty when the run is refused)
    bool sourcesRemain;
};

// The number goes before the extension and counts up to the first free name: with "report.pdf" and
// "report 2.pdf" present, the new file becomes "report 3.pdf". A folder gets it at the end, as in
// "photos 2". A typed name follows the same rule, so "final.txt" becomes "final 2.txt".
const FolderCase kFolderCases[] = {
    {"CopyTwoFilesWithQuoteAndNonAscii",
     "Copy Files",
     false,
     {"it's \"quoted\".txt", "résumé 日本.pdf"},
     {},
     {},
     false,
     {"it's \"quoted\".txt", "résumé 日本.pdf"},
     {"it's \"quoted\".txt", "résumé 日本.pdf"},
     true},
    {"CopyFolderKeepsItsLinks", "Copy Files", false, {"photos/"}, {}, {}, false, {"photos"}, {"photos"}, true},
    {"MoveFromTmpfsToDisk",
     "Move Files",
     true,
     {"report.pdf", "photos/"},
     {},
     {},
     false,
     {"photos", "report.pdf"},
     {"report.pdf", "photos"},
     false},
    {"MoveWithinOneFileSystem", "Move Files", false, {"a b.txt"}, {}, {}, false, {"a b.txt"}, {"a b.txt"}, false},
    {"TakenNameGetsNextFreeOne",
     "Copy Files",
     false,
     {"report.pdf"},
     {"report.pdf", "report 2.pdf"},
     {},
     false,
     {"report 2.pdf", "report 3.pdf", "report.pdf"},
     {"report 3.pdf"},
     true},
    {"TakenFolderNameGetsNextFreeOne",
     "Move Files",
     true,
     {"photos/"},
     {"photos/"},
     {},
     false,
     {"photos", "photos 2"},
     {"photos 2"},
     false},
    {"MoveDroppedAsCopyCopies", "Move Files", false, {"keep.txt"}, {}, {}, true, {"keep.txt"}, {"keep.txt"}, true},
    {"RenameAndCopy",
     "Rename & Copy Files",
     false,
     {"draft.txt"},
     {},
     {"final \"v2\" ü.txt"},
     false,
     {"final \"v2\" ü.txt"},
     {"final \"v2\" ü.txt"},
     true},
    {"RenameAndMoveToTakenName",
     "Rename & Move Files",
     true,
     {"draft.txt"},
     {"final.txt"},
     {"final.txt"},
     false,
     {"final 2.txt", "final.txt"},
     {"final 2.txt"},
     false},
    {"RenameRefusesParentFolder", "Rename & Copy Files", false, {"draft.txt"}, {}, {"../x"}, false, {}, {}, true},
    {"RenameRefusesDotDot", "Rename & Move Files", false, {"draft.txt"}, {}, {".."}, false, {}, {}, true},
    {"RenameRefusesSlash", "Rename & Move Files", false, {"draft.txt"}, {}, {"a/b"}, false, {}, {}, true},
};

// A folder is made first and then filled by a recursive call with "/inner" added to the content:
// "photos/" with the content "photos/" gives an inner.txt holding "photos//inner".
void createEntry(const QString& folder, const QString& name, const QByteArray& content)
{
    if (name.endsWith(QLatin1Char('/'))) {
        QDir(folder).mkpath(name);
        createEntry(folder + QLatin1Char('/') + name, QStringLiteral("inner.txt"), content + "/inner");
        // The link target is relative, so the link still works after its folder has moved, and a
        // copy's link points into the copy.
        QFile::link(QStringLiteral("inner.txt"), folder + QLatin1Char('/') + name + QStringLiteral("link"));
        return;
    }
    QFile file(folder + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

// A folder is represented by its inner.txt, so the path must come without a trailing slash but may
// name either kind of entry.
QByteArray contentOf(const QString& path)
{
    QFile file(QFileInfo(path).isDir() ? path + QStringLiteral("/inner.txt") : path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Sorted and joined, so that a failure shows the names.
std::string listedNames(QStringList names)
{
    names.sort();
    return names.join(QLatin1Char('|')).toStdString();
}

// Hidden and System bring in dot files, broken links and special files, so leftovers of these
// kinds also fail a comparison.
std::string listedNames(const QString& folder)
{
    return listedNames(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

// The same cases run through the shipped Ruby actions and through the Python library's
// transfer_item, which must behave alike.
class FolderActionsTest : public ::testing::TestWithParam<std::tuple<FolderCase, bool>>
{
};

// Each run gets fresh folders. After it, the test checks in turn the destination, the surrounding
// work folder, the placed items, the entries that were there before, the sources and the printed
// lines.
TEST_P(FolderActionsTest, ItemsLandUnderFreeNamesAndNothingIsOverwritten)
{
    const auto& [folderCase, throughPython] = GetParam();
    QTemporaryDir work(QDir::homePath() + QStringLiteral("/work-XXXXXX"));
    QTemporaryDir tmpfs(QStringLiteral("/dev/shm/quillbin-test-XXXXXX"));
    ASSERT_TRUE(work.isValid() && tmpfs.isValid());
    const QString sourceFolder = (folderCase.sourceOnTmpfs ? tmpfs.path() : work.path()) + QStringLiteral("/source");
    const QString destination = work.path() + QStringLiteral("/Destination ü");
    QDir().mkpath(sourceFolder);
    QDir().mkpath(destination);
    QStringList items;
    for (const QString& source : folderCase.sources) {
        createEntry(sourceFolder, source, source.toUtf8());
        // The slash only marks a folder in the table; the dropped path is given without it,
        // "photos/" becoming ".../source/photos".
        items << sourceFolder + QLatin1Char('/') + source.chopped(source.endsWith(QLatin1Char('/')) ? 1 : 0);
    }
    for (const QString& existing : folderCase.existing)
        createEntry(destination, existing, "existing");

    // The table has no field for this: the action's name decides, and copyOperation can still turn
    // the move into a copy.
    const bool move = QString::fromUtf8(folderCase.action).contains(QLatin1String("Move"));
    // The destination is written relative to home with "~/", so the Ruby action has to expand it.
    // This works because the work folder lies under home. Path must stay the second entry, as the
    // Python branch replaces it by index.
    RunnerFixtures::Variables variables {
        {QStringLiteral("dragged_type"), QStringLiteral("files")},
        {QStringLiteral("path"), QStringLiteral("~/") + QDir::home().relativeFilePath(destination)}};
    if (folderCase.copyOperation)
        variables.append({QStringLiteral("OPERATION"), QStringLiteral("NSDragOperationCopy")});
    // Numbering starts at 0 and follows the order of the dropped items.
    for (qsizetype i = 0; i < folderCase.renamed.size(); ++i)
        variables.append({QStringLiteral("RENAMED_FILENAME_%1").arg(i), folderCase.renamed[i]});
    QString action = RunnerFixtures::shippedAction(QString::fromUtf8(folderCase.action));
    // The probe receives as variables what the Ruby actions imply by their names: whether to move
    // and whether to rename. A move dropped as a copy is passed as "0", and the path is given in
    // full, without the tilde.
    if (throughPython) {
        action = RunnerFixtures::probeAction(QStringLiteral("Python"));
        variables.append({QStringLiteral("probe"), QStringLiteral("transfer")});
        variables.append({QStringLiteral("move"), move && !folderCase.copyOperation ? "1" : "0"});
        variables.append({QStringLiteral("rename"), folderCase.renamed.isEmpty() ? "0" : "1"});
        variables[1].second = destination;
    }
    RunnerProcess runner(RunnerFixtures::write(
        RunnerFixtures::description(action, QStringLiteral("dragged"), variables, items), work.path()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());
    const QString transcript = QString::fromUtf8(runner.output());

    // Refused runs must also exit with 0; a refusal shows only in the output and in the untouched
    // files.
    EXPECT_EQ(runner.exitCode(), 0) << transcript.toStdString();
    // The complete list of what may lie beside the destination. A name such as "../x" that escaped
    // would add an entry here and fail.
    QStringList workAfter {QStringLiteral("Destination ü"), QStringLiteral("task-12345")};
    if (!folderCase.sourceOnTmpfs)
        workAfter << QStringLiteral("source");
    EXPECT_EQ(listedNames(destination), folderCase.destinationAfter.join(QLatin1Char('|')).toStdString())
        << transcript.toStdString();
    EXPECT_EQ(listedNames(work.path()), listedNames(workAfter));
    // A refused row has no placedAs entries and skips this loop. Comparing only the start suits
    // both kinds: a file holds exactly its name, while a folder's inner.txt holds the name
    // followed by "/inner".
    for (qsizetype i = 0; i < folderCase.placedAs.size(); ++i) {
        const QString placed = destination + QLatin1Char('/') + folderCase.placedAs[i];
        EXPECT_TRUE(contentOf(placed).startsWith(folderCase.sources[i].toUtf8())) << placed.toStdString();
        if (folderCase.sources[i].endsWith(QLatin1Char('/'))) {
            // symLinkTarget() gives an absolute path, resolved from the link's own folder, so a
            // link still pointing at the source would differ.
            EXPECT_EQ(QFileInfo(placed + QStringLiteral("/link")).symLinkTarget(),
                      placed + QStringLiteral("/inner.txt"));
        }
    }
    // Entries that were there first must keep their content: "existing" for a file,
    // "existing/inner" for a folder.
    for (const QString& existing : folderCase.existing)
        EXPECT_EQ(contentOf(destination + QLatin1Char('/') + existing.chopped(existing.endsWith('/') ? 1 : 0)),
                  existing.endsWith('/') ? "existing/inner" : "existing");
    for (const QString& item : items)
        EXPECT_EQ(QFileInfo::exists(item), folderCase.sourcesRemain) << item.toStdString();

    const bool refused = folderCase.placedAs.isEmpty();
    if (!throughPython) {
        // An error line may be the first line or follow another, so both positions are tried; a
        // plain search for "Error: " would also match inside other text.
        EXPECT_EQ(transcript.contains(QLatin1String("\nError: ")) || transcript.startsWith(QLatin1String("Error: ")),
                  refused)
            << transcript.toStdString();
        // A completed Ruby run ends with "Text: 0", and a refused one must not.
        EXPECT_EQ(transcript.endsWith(QLatin1String("Text: 0\n")), !refused) << transcript.toStdString();
    } else if (refused) {
        EXPECT_TRUE(transcript.startsWith(QLatin1String("Text: error: "))) << transcript.toStdString();
    }
}

// Combine pairs each row with false and true, so a new row adds two tests, such as
// RenameAndCopyRubyAction and RenameAndCopyPython.
INSTANTIATE_TEST_SUITE_P(Cases,
                         FolderActionsTest,
                         ::testing::Combine(::testing::ValuesIn(kFolderCases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name)
                                 + (std::get<1>(info.param) ? "Python" : "RubyAction");
                         });

// The folder "gone" is never created. The action has to report that and leave the source where it
// is, not create the folder or move the file under that name.
TEST(FolderActionsTest, MissingDestinationFolderIsAnErrorAndTouchesNothing)
{
    QTemporaryDir work;
    createEntry(work.path(), QStringLiteral("keep.txt"), "keep");
    const QString item = work.filePath(QStringLiteral("keep.txt"));
    RunnerProcess runner(RunnerFixtures::write(
        RunnerFixtures::description(RunnerFixtures::shippedAction(QStringLiteral("Move Files")),
                                    QStringLiteral("dragged"),
                                    {{QStringLiteral("dragged_type"), QStringLiteral("files")},
                                     {QStringLiteral("path"), work.filePath(QStringLiteral("gone"))}},
                                    {item}),
        work.path()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());
    // value() gives an empty string for a line that isn't there, so short output fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(runner.lines().value(0), QStringLiteral("Error_Title: Folder not found"));
    EXPECT_TRUE(runner.lines().value(1).startsWith(QStringLiteral("Error: The folder \"")));
    EXPECT_TRUE(QFileInfo::exists(item));
}

// The destination lies inside the source, so a recursive copy could keep meeting its own output.
// The refusal must come before anything is written, hence the empty listing at the end.
TEST(FolderActionsTest, FolderCannotBeCopiedIntoItself)
{
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("outer/inner"));
    RunnerProcess runner(RunnerFixtures::write(
        RunnerFixtures::description(RunnerFixtures::shippedAction(QStringLiteral("Copy Files")),
                                    QStringLiteral("dragged"),
                                    {{QStringLiteral("dragged_type"), QStringLiteral("files")},
                                     {QStringLiteral("path"), work.filePath(QStringLiteral("outer/inner"))}},
                                    {work.filePath(QStringLiteral("outer"))}),
        work.path()));
    runner.start();
    ASSERT_TRUE(runner.waitForFinished());
    EXPECT_TRUE(runner.output().contains("\nError: outer: outer cannot be put into itself"))
        << runner.output().constData();
    EXPECT_EQ(listedNames(work.filePath(QStringLiteral("outer/inner"))), "");
}

} // namespace
