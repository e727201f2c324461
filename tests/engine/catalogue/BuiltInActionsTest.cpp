#include "engine/catalogue/BuiltInActions.h"

#include "FakeDesktop.h"
#include "engine/catalogue/ActionFile.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/DragTypes.h"
#include "engine/gridaction/GridAction.h"
#include "platform/AlertHelper.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace {

using Handles = ActionInfo::HandlesType;
using Event = ActionInfo::EventType;

struct Row
{
    QString name;
    QList<int> handles; // raw handled types that answer yes
    QList<int> events; // raw event types that answer yes
    QString builtInAction;
    bool hasIcon;
    QString optionsNib;
    QString description;
    QString defaultPort;
    QString keyModifiers;
    bool usesSelectedItemNameAndIcon;
    bool skipConfig;
    bool isUnavailable;
    // What the catalogue entry made from the row reads back.
    QSet<QString> entryHandles;
    QStringList entryEvents;
    bool handlesClicked;
    bool handlesDragged;
    bool handlesTestConnection;
};

const QSet<QString> kFiles {DragTypes::QBFilesDragType};
const QSet<QString> kNone {DragTypes::QBNoDragType};

const Row kRows[] = {
    {"Open Application",
     {0},
     {0, 1},
     "OpenApplication",
     true,
     "ChooseApplication",
     "Allows you to open dropped files with a selected application. You can also launch the application by clicking "
     "on it in the grid.",
     "",
     "",
     true,
     false,
     false,
     kFiles,
     {"Dragged", "Clicked"},
     true,
     true,
     false},
    {"Resize Images",
     {0},
     {1},
     "ResizeImages",
     true,
     "ResizeImages",
     "Resizes dropped images to a different format. Can also reduce image file size when outputting to JPG by "
     "changing image quality.",
     "",
     "",
     false,
     false,
     false,
     kFiles,
     {"Dragged"},
     false,
     true,
     false},
    {"Convert Images",
     {0},
     {1},
     "ConvertImages",
     true,
     "ConvertImages",
     "Converts dropped images to a different format.\n\nSupports images in PNG, JPG, WEBP, TIFF, GIF and HEIC formats.",
     "",
     "",
     false,
     false,
     false,
     kFiles,
     {"Dragged"},
     false,
     true,
     false},
    {"Open URL",
     {2},
     {0},
     "OpenURL",
     true,
     "OpenURL",
     "Opens a given website URL with the default browser.\nAlso supports opening file paths.",
     "",
     "",
     false,
     false,
     false,
     kNone,
     {"Clicked"},
     true,
     false,
     false},
    {"Move to Trash",
     {0},
     {0, 1},
     "MoveToTrash",
     true,
     "",
     "Moves dragged items to the trash.",
     "",
     "",
     false,
     true,
     false,
     kFiles,
     {"Dragged", "Clicked"},
     true,
     true,
     false},
    {"Run Shortcut",
     {0},
     {0, 1},
     "RunShortcut",
     true,
     "RunShortcut",
     "Allows you to run a selected macOS Shortcut.",
     "",
     "",
     false,
     false,
     false,
     kFiles,
     {"Dragged", "Clicked"},
     true,
     true,
     false},
    {"SFTP Upload",
     {0},
     {1, 2},
     "SFTPUpload",
     true,
     "ExtendedLogin",
     "Allows files to be uploaded to a remote SFTP server.\n\nIf the option key is held down then files are zipped up "
     "before uploading.",
     "22",
     "option",
     false,
     false,
     false,
     kFiles,
     {"Dragged", "TestConnection"},
     false,
     true,
     true},
    {"Run AppleScript",
     {},
     {},
     "RunAppleScript",
     false,
     "",
     "Allows you to run provided AppleScript.\n\nIf you choose to handle dragged files then files dropped on the "
     "action are set as a list of POSIX files in the draggedFiles list variable.",
     "",
     "",
     false,
     false,
     true,
     kNone,
     {},
     false,
     false,
     false},
};

TEST(BuiltInActionTable, everyRowHasItsFields)
{
    const BuiltInActions table;
    const auto& rows = table.availableActions();
    ASSERT_EQ(rows.size(), std::size(kRows));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ActionInfo& info = *rows.at(i);
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_EQ(info.name(), row.name);
        EXPECT_EQ(info.menuCategory(), 1);
        for (int raw = -1; raw <= 3; ++raw) {
            EXPECT_EQ(info.canHandleDragTypeWithDragType(raw), row.handles.contains(raw)) << raw;
            EXPECT_EQ(info.canHandleEventTypeWithEventType(raw), row.events.contains(raw)) << raw;
        }
        EXPECT_EQ(info.builtInAction(), row.builtInAction);
        EXPECT_EQ(!info.icon().isNull(), row.hasIcon);
        if (row.hasIcon) {
            EXPECT_EQ(info.icon().size(), QSize(512, 512));
        }
        EXPECT_EQ(info.optionsNib(), row.optionsNib);
        EXPECT_EQ(info.actionDescription(), row.description);
        EXPECT_EQ(info.defaultPort(), row.defaultPort);
        EXPECT_EQ(info.keyModifiers(), row.keyModifiers);
        EXPECT_EQ(info.usesSelectedItemNameAndIcon(), row.usesSelectedItemNameAndIcon);
        EXPECT_EQ(info.skipConfig(), row.skipConfig);
        EXPECT_EQ(info.isUnavailable(), row.isUnavailable);
    }
}

TEST(BuiltInActionTable, theCatalogueEntryOfEveryRow)
{
    const BuiltInActions table;
    for (qsizetype i = 0; i < table.availableActions().size(); ++i) {
        const ActionInfo& info = *table.availableActions().at(i);
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name.toStdString());
        const ActionFile entry(info);
        EXPECT_TRUE(entry.isBuiltInAction());
        EXPECT_FALSE(entry.isUserScript());
        EXPECT_FALSE(entry.isSharingService());
        EXPECT_TRUE(entry.taskPath().isEmpty());
        EXPECT_EQ(entry.actionName(), row.name);
        EXPECT_EQ(entry.actionDescription(), row.description);
        EXPECT_EQ(entry.optionsNib(), row.optionsNib);
        EXPECT_EQ(entry.defaultPort(), row.defaultPort);
        EXPECT_EQ(entry.skipConfig(), row.skipConfig);
        EXPECT_EQ(entry.useSelectedItemNameAndIcon(), row.usesSelectedItemNameAndIcon);
        EXPECT_EQ(entry.isUnavailable(), row.isUnavailable);
        EXPECT_EQ(entry.icon(), info.icon());
        EXPECT_EQ(entry.handles(), row.entryHandles);
        EXPECT_TRUE(entry.eventsDefined());
        EXPECT_EQ(entry.events(), row.entryEvents);
        EXPECT_EQ(entry.handlesClicked(), row.handlesClicked);
        EXPECT_EQ(entry.handlesDragged(), row.handlesDragged);
        EXPECT_EQ(entry.handlesTestConnection(), row.handlesTestConnection);
        EXPECT_EQ(entry.keyModifiersDefined(), !row.keyModifiers.isEmpty());
        EXPECT_EQ(entry.optionKeyModifierEnabled(), row.keyModifiers == "option");
    }
}

TEST(BuiltInActionTable, lookupByNameIsExact)
{
    const BuiltInActions table;
    ASSERT_TRUE(table.getActionWithName("Open URL"));
    EXPECT_EQ(table.getActionWithName("Open URL"), table.availableActions().at(3));
    EXPECT_EQ(table.getActionWithName("Move to Trash"), table.availableActions().at(4));
    for (const char* name : {"open url", "Open URL ", "", "Email"})
        EXPECT_FALSE(table.getActionWithName(name)) << name;
}

TEST(BuiltInActionTable, lookupByGridActionGoesThroughItsCatalogueEntry)
{
    TemporaryHome home;
    FakeDesktop desktop(home.root(), home.dataHome());
    AlertRecorder alerts;
    ActionFileParser::resetShared();
    const BuiltInActions table;
    const struct
    {
        QString type;
        qsizetype row; // -1: none
    } cases[] = {{"Move to Trash", 4}, {"SFTP Upload", 6}, {"Not Installed", -1}, {"", -1}};
    for (const auto& c : cases) {
        GridAction gridAction;
        gridAction.setType(c.type);
        EXPECT_EQ(table.getActionWithGridAction(gridAction), c.row < 0 ? nullptr : table.availableActions().at(c.row))
            << c.type.toStdString();
    }
    ActionFileParser::resetShared();
}

TEST(BuiltInActionTable, aRecordMadeByHandFollowsTheSameRules)
{
    ActionInfo info;
    info.setName("Custom");
    info.setMenuCategory(ActionInfo::MenuCategory::userActions);
    info.setHandles({Handles::text});
    info.setEvents({Event::testConnection});
    info.setKeyModifiers("Command, Shift");
    const ActionFile entry(info);
    EXPECT_TRUE(entry.isUserScript());
    EXPECT_EQ(entry.handles(), QSet<QString> {DragTypes::QBTextDragType});
    // Only the connection test: the text starts with the separator, as the catalogue writes it.
    EXPECT_EQ(entry.events(), (QStringList {"", "TestConnection"}));
    EXPECT_FALSE(entry.handlesDragged());
    EXPECT_FALSE(entry.handlesTextDragType());
    EXPECT_TRUE(entry.commandKeyModifierEnabled());
    EXPECT_TRUE(entry.shiftKeyModifierEnabled());
}

} // namespace
