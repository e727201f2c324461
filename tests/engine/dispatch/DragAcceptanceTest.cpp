/*
 * Checks which grid items accept which dragged or pasted content. The main suite crosses a table
 * of pasteboards with thirteen kinds of item, each row spelling out its answers as a string of Y
 * and N. The items, scripts and files are made once for that suite, while each test fills its own
 * pasteboard from its row. Smaller tests cover what Add to Grid takes, a drag event that is still
 * hovering, and the option that makes Run AppleScript take files or clicks.
 */
#include "engine/dispatch/DragAcceptance.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/dispatch/PasteboardTypes.h"
#include "engine/gridaction/GridAction.h"
#include "platform/os/DirectoryLocations.h"
#include "support/RestoredHooks.h"
#include "support/TemporaryHome.h"

#include <QClipboard>
#include <QDir>
#include <QDragMoveEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace {

// The kinds of grid item, in the order of every row's expectations.
enum Item {
    AddToGrid,
    DropBar,
    FileStack,
    OtherFileStack,
    TextStack,
    FilesAction,
    TextAction,
    FilesAndTextAction,
    ClickOnlyAction,
    MissingFolderAction,
    InvalidHeaderAction,
    RunAppleScriptTakingFiles,
    RunAppleScriptOnClick,
    // Comes out as 13, the length each row's string must have. A new kind goes before it and needs
    // a letter in every row and an entry in s_items.
    ItemCount
};

// The stack that an in-application drag starts from.
constexpr qint64 kSourceStackId = GridAction::kDropBarId + 1;

// Writes a script with a header and no body. The join puts "# " before each line, so {"Handles:
// Files", "Creator: Tests"} gives "# Handles: Files" and "# Creator: Tests".
void writeScript(const QString& name, const QStringList& headerLines)
{
    QDir().mkpath(DirectoryLocations::userActionsDirectory());
    QFile file(DirectoryLocations::userActionsDirectory() + "/" + name + ".quillbin");
    file.open(QIODevice::WriteOnly);
    file.write(
        ("#!/bin/sh\n# Quillbin Action Info\n# Name: " + name + "\n# " + headerLines.join("\n# ") + "\n").toUtf8());
}

// Makes an action in memory only; these tests store nothing in a grid database.
GridActionPtr item(qint64 id, const QString& type, const QVariantMap& options = {})
{
    auto action = std::make_shared<GridAction>();
    action->setAId(id);
    action->setType(type);
    action->setExtraVariables(options);
    return action;
}

struct Pasteboard
{
    // A function rather than ready data, because the folder it points into is not known until the
    // suite has been set up.
    std::function<void(QMimeData&, const QString& folder)> fill;
    // Handed to canHandleDragForAction to say that the drag began in the application itself.
    bool fromWithinQuillbin = false;
    // Sends the same content through the system clipboard instead of a drag.
    bool clipboard = false;
};

struct Row
{
    const char* name;
    Pasteboard pasteboard;
    // One letter per item, in the order of Item: Y accepts, N refuses.
    const char* expected;
};

// The strings are parsed as addresses, so a local path has to go through fileUrl first.
void setUrls(QMimeData& data, const QStringList& urls)
{
    QList<QUrl> list;
    for (const QString& url : urls)
        list.append(QUrl(url));
    data.setUrls(list);
}

QString fileUrl(const QString& folder, const QString& name)
{
    return QUrl::fromLocalFile(folder + "/" + name).toString();
}

// To read a row, match letters to Item: LocalFile has N for Add to Grid, YYY for the Drop Bar and
// both file stacks, N for the text stack, then Y for the files action, N for the text action, and
// Y for the one that takes both.
const Row kRows[] = {
    //                                                                          AD FFT FTBC MIR RR
    {"LocalFile",
     {[](QMimeData& d, const QString& f) {
         setUrls(d, {fileUrl(f, "photo.png")});
     }},
     "NYYYNYNYNNNYN"},
    {"Folder",
     {[](QMimeData& d, const QString& f) {
         // Differs from LocalFile in the first letter only: Add to Grid takes a folder but not a
         // picture.
         setUrls(d, {fileUrl(f, "Folder")});
     }},
     "YYYYNYNYNNNYN"},
    {"WebLinkWithText",
     {[](QMimeData& d, const QString&) {
         setUrls(d, {"https://example.com/page"});
         d.setText("https://example.com/page");
     }},
     "NYNNYNYYNNNNN"},
    {"WebLinkOnly",
     {[](QMimeData& d, const QString&) {
         // Same answers as with text alongside: a web link counts as text even when it comes
         // alone.
         setUrls(d, {"https://example.com/page"});
     }},
     "NYNNYNYYNNNNN"},
    {"Text",
     {[](QMimeData& d, const QString&) {
         d.setText("hello");
     }},
     "NYNNYNYYNNNNN"},
    {"FilesAndText",
     {[](QMimeData& d, const QString& f) {
         // Files come first for the stacks, so the text stack refuses, yet the text action still
         // accepts because text is there too.
         setUrls(d, {fileUrl(f, "photo.png")});
         d.setText("hello");
     }},
     "NYYYNYYYNNNYN"},
    {"TextAndTIFF",
     {[](QMimeData& d, const QString&) {
         // The image outweighs its caption: the answers equal those of TIFFOnly, and the text
         // stack and text action refuse.
         d.setText("caption");
         d.setData(PasteboardTypes::kTIFFType, "II*\0");
     }},
     "NYYYNYNYNNNYN"},
    {"TextAndPNG",
     {[](QMimeData& d, const QString&) {
         d.setText("caption");
         d.setData(PasteboardTypes::kPNGType, "\x89PNG");
     }},
     "NYYYNYNYNNNYN"},
    {"TIFFOnly",
     {[](QMimeData& d, const QString&) {
         d.setData(PasteboardTypes::kTIFFType, "II*\0");
     }},
     "NYYYNYNYNNNYN"},
    {"PortalFiles",
     {[](QMimeData& d, const QString&) {
         d.setData(PasteboardTypes::kPortalFileTransferType, "key");
     }},
     "NYYYNYNYNNNYN"},
    {"IconReorder",
     {[](QMimeData& d, const QString& f) {
         // The folder alone would be accepted by several items, as the Folder row shows. The added
         // action type marks the drag as moving an icon, and then every item refuses.
         setUrls(d, {fileUrl(f, "Folder")});
         d.setData(PasteboardTypes::kActionPboardType, "12");
     }},
     "NNNNNNNNNNNNN"},
    {"ClipboardImage",
     {[](QMimeData& d, const QString&) { d.setData(PasteboardTypes::kTIFFType, "II*\0"); }, false, true},
     "YYYYYYYYYYYYY"},
    {"ClipboardText", {[](QMimeData& d, const QString&) { d.setText("hello"); }, false, true}, "NYNNYNYYNNNNN"},
    {"StackFilesFromWithin",
     {[](QMimeData& d, const QString& f) { setUrls(d, {fileUrl(f, "photo.png")}); }, true},
     "NNNYNYNYNNNYN"},
    {"StackTextFromWithin", {[](QMimeData& d, const QString&) { d.setText("hello"); }, true}, "NNNNYNYYNNNNN"},
    {"StackFilesAndTextFromWithin",
     {[](QMimeData& d, const QString& f) {
          // From within, the Drop Bar and the source stack refuse while the other file stack
          // accepts. The text stack accepts too, unlike in the FilesAndText row, where the same
          // content comes from outside.
          setUrls(d, {fileUrl(f, "photo.png")});
          d.setText("hello");
      },
      true},
     "NNNYYYYYNNNYN"},
};

// Every row reads the same items, so the catalogue and the files are made once for the suite.
class DragAcceptanceTest : public ::testing::TestWithParam<Row>
{
protected:
    // The order matters: the home must exist before scripts are written into its folders, and the
    // old catalogue must go before items are judged against the new scripts.
    static void SetUpTestSuite()
    {
        s_home = std::make_unique<TemporaryHome>();
        s_folder = s_home->root() + "/dropped";
        ActionFileParser::resetShared();
        const QStringList common {"Description: A test action.", "Creator: Tests", "URL: https://example.com"};
        writeScript("Takes Files", common + QStringList {"Handles: Files"});
        writeScript("Takes Text", common + QStringList {"Handles: Text"});
        writeScript("Takes Both", common + QStringList {"Handles: Files, Text"});
        // Leaves out the description, creator and address that the other scripts share. It claims
        // to handle both files and text, so its refusals of drags come from the incomplete header.
        writeScript("Broken Header", {"Handles: Files, Text"});

        QDir().mkpath(s_folder + "/Folder");
        // Opening the file for writing is enough to create it; its content stays empty.
        QFile photo(s_folder + "/photo.png");
        photo.open(QIODevice::WriteOnly);

        s_items[AddToGrid] = item(GridAction::kAddToGridId, QString());
        s_items[DropBar] = item(GridAction::kDropBarId, GridAction::kDropBarFilesType);
        // Carries the id that the hook in SetUp reports as the drag's origin, so this is the stack
        // that must not take back its own files.
        s_items[FileStack] = item(kSourceStackId, GridAction::kDropBarFilesType);
        s_items[OtherFileStack] = item(GridAction::kDropBarId + 3, GridAction::kDropBarFilesType);
        s_items[TextStack] = item(GridAction::kDropBarId + 2, GridAction::kDropBarTextType);
        s_items[FilesAction] = item(1, "Takes Files");
        s_items[TextAction] = item(2, "Takes Text");
        s_items[FilesAndTextAction] = item(3, "Takes Both");
        s_items[ClickOnlyAction] = item(4, "Open URL");
        // Same type as the item that takes both, but its folder is never created, so the missing
        // path alone explains why it refuses drags.
        s_items[MissingFolderAction] = item(5, "Takes Both", {{"path", s_folder + "/Gone"}});
        s_items[InvalidHeaderAction] = item(6, "Broken Header");
        // One option is text and the other a number, so both forms of the value are read.
        s_items[RunAppleScriptTakingFiles] = item(7, "Run AppleScript", {{"handles_option", "1"}});
        s_items[RunAppleScriptOnClick] = item(8, "Run AppleScript", {{"handles_option", 0}});
    }

    // The items and the catalogue are released before the home whose files they describe.
    static void TearDownTestSuite()
    {
        s_items.clear();
        ActionFileParser::resetShared();
        s_home.reset();
    }

    void SetUp() override
    {
        // Set before each test, not once for the suite, because m_restoredHooks belongs to the
        // single test and puts the hooks back after it.
        EngineHooks::shared().dropbar.lastDropbarIdDraggedFrom.set([] { return kSourceStackId; });
    }
    RestoredHooks<EngineHooks> m_restoredHooks;

    static inline std::unique_ptr<TemporaryHome> s_home;
    static inline QString s_folder;
    static inline std::map<int, GridActionPtr> s_items;
};

// Fills one pasteboard from the row, then asks every item about it and compares the answer with
// the letter at the same index.
TEST_P(DragAcceptanceTest, EveryItemKindAnswersAsTheMatrixSays)
{
    const Row& row = GetParam();
    QMimeData data;
    row.pasteboard.fill(data, s_folder);
    DragPasteboard pasteboard = DragPasteboard::withMimeData(data);
    if (row.pasteboard.clipboard) {
        // The clipboard takes ownership of the object it is given, so it needs a separate one on
        // the heap and cannot share the local one.
        auto* clipboardData = new QMimeData;
        row.pasteboard.fill(*clipboardData, s_folder);
        QGuiApplication::clipboard()->setMimeData(clipboardData);
        pasteboard = DragPasteboard::generalPasteboard();
    }
    // Checked before the loop because a shorter string would be read past its end.
    ASSERT_EQ(strlen(row.expected), size_t(ItemCount));
    for (int index = 0; index < ItemCount; ++index) {
        const bool expected = row.expected[index] == 'Y';
        // A click-only item is among those asked. It refuses all dragged content but accepts
        // ClipboardImage, the one row in which every item says yes.
        EXPECT_EQ(
            DragAcceptance::canHandleDragForAction(*s_items[index], pasteboard, row.pasteboard.fromWithinQuillbin),
            expected)
            << row.name << ": item " << index << " type " << s_items[index]->type().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix,
                         DragAcceptanceTest,
                         ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

struct AddToGridCase
{
    const char* name;
    QStringList entries; // a trailing "/" makes a folder
    bool expected;
};

// Each case has a home to itself, so the entries of one never appear in another.
class AddToGridAcceptanceTest : public ::testing::TestWithParam<AddToGridCase>
{
protected:
    TemporaryHome m_home;
};

TEST_P(AddToGridAcceptanceTest, TakesFoldersApplicationsBundlesAndScripts)
{
    const AddToGridCase& testCase = GetParam();
    QList<QUrl> urls;
    // Creates real entries, since a folder can only be told from a file on disk. The files stay
    // empty, so no answer can rest on their content.
    for (const QString& entry : testCase.entries) {
        const QString path = m_home.root() + "/" + entry;
        if (entry.endsWith('/')) {
            QDir().mkpath(path);
        } else {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        urls.append(QUrl::fromLocalFile(path));
    }
    QMimeData data;
    data.setUrls(urls);
    EXPECT_EQ(DragAcceptance::addToGridCanHandlePasteboard(DragPasteboard::withMimeData(data)), testCase.expected);
}

// Endings match in any case, as "Tool.QUILLBIN" shows, but "Tool.qbbundle.zip" is refused. In the
// last case a suitable folder after an unsuitable file is enough for the whole drag.
INSTANTIATE_TEST_SUITE_P(Cases,
                         AddToGridAcceptanceTest,
                         ::testing::Values(AddToGridCase {"PlainFolder", {"Projects/"}, true},
                                           AddToGridCase {"DesktopEntry", {"editor.desktop"}, true},
                                           AddToGridCase {"UpperCaseScript", {"Tool.QUILLBIN"}, true},
                                           AddToGridCase {"UpperCaseBundleFile", {"Tool.QbBundle"}, true},
                                           AddToGridCase {"ZippedBundle", {"Tool.qbbundle.zip"}, false},
                                           AddToGridCase {"OrdinaryFile", {"notes.txt"}, false},
                                           AddToGridCase {"FolderAfterAFile", {"notes.txt", "Projects/"}, true}),
                         [](const ::testing::TestParamInfo<AddToGridCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(DragAcceptanceOfADragUnderWay, ADragFromAnotherApplicationIsJudgedAsItHovers)
{
    TemporaryHome home;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(home.root())});
    // Built by hand with no drag running in this process, so source() is null, which is how Qt
    // reports a drag from another application.
    const QDragMoveEvent event(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    ASSERT_EQ(event.source(), nullptr);
    // Has the id of the matrix's source stack but accepts the folder, since this drag did not
    // start inside the application.
    EXPECT_TRUE(DragAcceptance::canHandleDragForAction(*item(GridAction::kDropBarId + 1, GridAction::kDropBarFilesType),
                                                       event));
    EXPECT_FALSE(
        DragAcceptance::canHandleDragForAction(*item(GridAction::kDropBarId + 2, GridAction::kDropBarTextType), event));
}

// A value of 1 takes drags and 0 takes clicks, while 2 takes neither, so the two answers are not
// simply opposites.
TEST(DragAcceptanceRunAppleScript, TheHandlesOptionDecidesBetweenFilesAndClicks)
{
    TemporaryHome home;
    ActionFileParser::resetShared();
    const struct
    {
        // Empty means that the option is left out of the map altogether, which must act like 0.
        std::optional<QVariant> option;
        bool drags;
        bool clicks;
    } cases[] = {
        // Read as every option value is: text without leading digits is 0.
        {std::nullopt, false, true}, {QVariant(0), false, true},  {QVariant("0"), false, true},
        {QVariant(1), true, false},  {QVariant(2), false, false}, {QVariant("many"), false, true},
    };
    for (const auto& testCase : cases) {
        QVariantMap options;
        if (testCase.option)
            options.insert("handles_option", *testCase.option);
        const GridActionPtr action = item(9, "Run AppleScript", options);
        EXPECT_EQ(DragAcceptance::isRunAppleScriptWithDragHandling(*action), testCase.drags)
            << (testCase.option ? testCase.option->toString().toStdString() : "absent");
        EXPECT_EQ(DragAcceptance::isRunAppleScriptWithClickHandling(*action), testCase.clicks)
            << (testCase.option ? testCase.option->toString().toStdString() : "absent");
    }
    // The same option on another type has no effect: it is read for Run AppleScript only.
    const GridActionPtr other = item(10, "Open URL", {{"handles_option", 0}});
    EXPECT_FALSE(DragAcceptance::isRunAppleScriptWithClickHandling(*other));
    // Drops the catalogue while this test's home still exists, so that later tests do not inherit
    // it.
    ActionFileParser::resetShared();
}

} // namespace
