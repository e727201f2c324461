/*
 * Checks the table of built-in actions, and the catalogue entries made from its rows, against
 * fixed lists and against each other. Most tests make a BuiltInActions of their own, walk
 * availableActions() or look a row up by name, and question the ActionInfo records they get.
 * Wrapping a record in ActionFile gives the catalogue's view of it, which has to agree with the
 * record. The two icon tests check when pictures are drawn and who shares them. The tests near the
 * end fill in records by hand, to try combinations that no row has.
 */
#include "engine/catalogue/BuiltInActions.h"

#include "engine/catalogue/ActionFile.h"
#include "engine/catalogue/DragTypes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Handles = ActionInfo::HandlesType;
using Event = ActionInfo::EventType;

// The query takes a plain int, so the cast lets the tests speak in enum values. Numbers outside
// the enum are tried directly, without this helper.
bool handles(const ActionInfo& info, Handles type)
{
    return info.canHandleDragTypeWithDragType(static_cast<int>(type));
}

bool answers(const ActionInfo& info, Event event)
{
    return info.canHandleEventTypeWithEventType(static_cast<int>(event));
}

// The name's words joined, each with a capital first letter: "Move to Trash" is run by MoveToTrash.
QString classNameFor(const QString& name)
{
    QString className;
    // Each word is taken by value because its first letter is changed in place. Only that letter
    // is touched: "Open URL" gives "OpenURL", not "OpenUrl". Names need single spaces between
    // words, as an empty word has no first letter to change.
    for (QString word : name.split(QLatin1Char(' '))) {
        word[0] = word[0].toUpper();
        className += word;
    }
    return className;
}

TEST(BuiltInActionTable, TheRowsInTableOrder)
{
    const BuiltInActions table;
    QStringList names;
    for (const std::shared_ptr<ActionInfo>& info : table.availableActions())
        names.append(info->name());
    // Lists compare in order, so a row that is moved fails here just as one that is added or
    // renamed does.
    EXPECT_EQ(names,
              (QStringList {"Open Application", "Resize Images", "Convert Images", "Open URL", "Move to Trash",
                            "Run Shortcut", "SFTP Upload", "Run AppleScript"}));
}

TEST(BuiltInActionTable, EveryRowIsABuiltInActionRunByTheClassOfItsName)
{
    const BuiltInActions table;
    QSet<QString> descriptions;
    for (const std::shared_ptr<ActionInfo>& info : table.availableActions()) {
        // Puts the row's name into each failure message of this round; without it a failure in the
        // loop would not tell which row it was.
        SCOPED_TRACE(info->name().toStdString());
        EXPECT_EQ(info->menuCategory(), static_cast<int>(ActionInfo::MenuCategory::builtIn));
        EXPECT_EQ(info->builtInAction(), classNameFor(info->name()));
        // Shown in the add-action menu: one of its own, in whole sentences.
        EXPECT_TRUE(info->actionDescription().endsWith(QLatin1Char('.')));
        // Looked up before it is inserted, or each row would find its own description.
        EXPECT_FALSE(descriptions.contains(info->actionDescription()));
        descriptions.insert(info->actionDescription());
    }
}

// The add-action menu shows these; they speak of this desktop's keys and folders.
TEST(BuiltInActionTable, DescriptionsNameWhatThisDesktopHas)
{
    const BuiltInActions table;
    // Lookup by name gives an empty pointer for a name that is not in the table, so renaming a row
    // means changing the names used here too.
    EXPECT_EQ(table.getActionWithName("Run Shortcut")->actionDescription(),
              "Allows you to run a selected shortcut: one of the executables in Quillbin's Shortcuts folder.");
    EXPECT_EQ(table.getActionWithName("SFTP Upload")->actionDescription(),
              "Allows files to be uploaded to a remote SFTP server.\n\nIf the Alt key is held down then files are "
              "zipped up before uploading.");
}

TEST(BuiltInActionTable, EventsAndHandledTypesAgree)
{
    const BuiltInActions table;
    for (const std::shared_ptr<ActionInfo>& info : table.availableActions()) {
        SCOPED_TRACE(info->name().toStdString());
        // The drag answer is the reference for the checks below: the handled types have to follow
        // from the events, not merely be plausible by themselves.
        const bool takesDrags = answers(*info, Event::dragged);
        // A dropped item is always a file: no built-in action takes text.
        EXPECT_EQ(handles(*info, Handles::files), takesDrags);
        EXPECT_FALSE(handles(*info, Handles::text));
        // Three outcomes meet here. "Open Application" answers clicks and drags, so it handles
        // files and is not click-only; "Open URL" answers clicks alone, so it is click-only; "Run
        // AppleScript" answers neither, and both sides are false.
        EXPECT_EQ(handles(*info, Handles::clickOnly), answers(*info, Event::clicked) && !takesDrags);
        // Only a row with a connection test has a server, and so a port to offer.
        EXPECT_EQ(answers(*info, Event::testConnection), !info->defaultPort().isEmpty());
        // Key modifiers are read while dropping.
        if (!info->keyModifiers().isEmpty()) {
            EXPECT_TRUE(takesDrags);
        }
        // Numbers that stand for no event and no drag type must be refused by every row. The two
        // queries are joined, so either one accepting the number fails the check.
        for (int raw : {-1, 3})
            EXPECT_FALSE(info->canHandleEventTypeWithEventType(raw) || info->canHandleDragTypeWithDragType(raw)) << raw;
    }
}

TEST(BuiltInActionTable, WhichRowsAnswerClicksDragsAndConnectionTests)
{
    const BuiltInActions table;
    // A row may be in several lists: "Open Application" is in clicks and drags, "SFTP Upload" in
    // drags and connection tests. Each list keeps the table's order, which the expected lists rely
    // on.
    QStringList clicks;
    QStringList drags;
    QStringList connectionTests;
    for (const std::shared_ptr<ActionInfo>& info : table.availableActions()) {
        if (answers(*info, Event::clicked))
            clicks.append(info->name());
        if (answers(*info, Event::dragged))
            drags.append(info->name());
        if (answers(*info, Event::testConnection))
            connectionTests.append(info->name());
    }
    EXPECT_EQ(clicks, (QStringList {"Open Application", "Open URL", "Move to Trash", "Run Shortcut"}));
    EXPECT_EQ(drags,
              (QStringList {"Open Application", "Resize Images", "Convert Images", "Move to Trash", "Run Shortcut",
                            "SFTP Upload"}));
    EXPECT_EQ(connectionTests, QStringList {"SFTP Upload"});
}

TEST(BuiltInActionTable, OnlyAvailableRowsAnswerEventsAndShowIconsAndPanes)
{
    const BuiltInActions table;
    QStringList unavailable;
    for (const std::shared_ptr<ActionInfo>& info : table.availableActions()) {
        SCOPED_TRACE(info->name().toStdString());
        // Connection tests are left out on purpose of this sum: a row counts as available by what
        // it does on a click or a drop.
        const bool answersAnything = answers(*info, Event::clicked) || answers(*info, Event::dragged);
        EXPECT_EQ(answersAnything, !info->isUnavailable());
        // An unavailable row gives a null image, and an available one must not, so the icon can be
        // used to tell them apart.
        EXPECT_EQ(!info->icon().isNull(), !info->isUnavailable());
        if (info->isUnavailable()) {
            unavailable.append(info->name());
            EXPECT_TRUE(info->optionsNib().isEmpty());
            EXPECT_FALSE(handles(*info, Handles::files) || handles(*info, Handles::clickOnly));
        } else {
            // Added at once with its default icon, or configured first in its pane; never both.
            EXPECT_NE(info->skipConfig(), !info->optionsNib().isEmpty());
        }
    }
    EXPECT_EQ(unavailable, QStringList {"Run AppleScript"});
}

TEST(BuiltInActionTable, TheFieldsThatSetRowsApart)
{
    const BuiltInActions table;
    QStringList usesSelectedItem;
    // A set, since only the names matter here and not their order. Of the eight rows, "Move to
    // Trash" skips its configuration and "Run AppleScript" is unavailable, which leaves six panes.
    QSet<QString> panes;
    for (const std::shared_ptr<ActionInfo>& info : table.availableActions()) {
        if (info->usesSelectedItemNameAndIcon())
            usesSelectedItem.append(info->name());
        if (!info->optionsNib().isEmpty())
            panes.insert(info->optionsNib());
    }
    EXPECT_EQ(usesSelectedItem, QStringList {"Open Application"});
    // The panes that the options panes' layer registers under these names.
    EXPECT_EQ(panes,
              (QSet<QString> {"ChooseApplication", "ResizeImages", "ConvertImages", "OpenURL", "RunShortcut",
                              "ExtendedLogin"}));
    EXPECT_TRUE(table.getActionWithName("Move to Trash")->skipConfig());
    const std::shared_ptr<ActionInfo> sftp = table.getActionWithName("SFTP Upload");
    EXPECT_EQ(sftp->defaultPort(), "22");
    // The record says "option" where the description shown to the user speaks of the Alt key. The
    // catalogue entry is compared with this same word.
    EXPECT_EQ(sftp->keyModifiers(), "option");
    EXPECT_EQ(sftp->optionsNib(), "ExtendedLogin");
}

TEST(BuiltInActionIcons, MakingATableDrawsNoIcon)
{
    // With no pictures to read, a table that drew its icons when made would be left without them.
    const QByteArray shareFolder = qgetenv("QUILLBIN_SHARE_DIR");
    QTemporaryDir empty;
    // The variable has to point at the empty folder before the table is made and be back before
    // the first icon() call. Only then does a full-size picture below prove that drawing waited
    // until it was asked for.
    qputenv("QUILLBIN_SHARE_DIR", QFile::encodeName(empty.path()));
    const BuiltInActions table;
    qputenv("QUILLBIN_SHARE_DIR", shareFolder);

    for (const std::shared_ptr<ActionInfo>& info : table.availableActions()) {
        if (!info->isUnavailable()) {
            // Without a size, icon() draws at 512 by 512.
            EXPECT_EQ(info->icon().size(), QSize(512, 512)) << info->name().toStdString();
        }
    }
}

TEST(BuiltInActionIcons, DrawnAtTheSizeAskedForOnceAndSharedWithTheCatalogueEntry)
{
    const BuiltInActions table;
    // Images compare by content, so contains() finds two rows with the same picture even though
    // they were drawn separately.
    QList<QImage> pictures;
    for (const std::shared_ptr<ActionInfo>& info : table.availableActions()) {
        if (info->isUnavailable())
            continue;
        SCOPED_TRACE(info->name().toStdString());
        const QImage small = info->icon(48);
        EXPECT_EQ(small.size(), QSize(48, 48));
        // Equal cache keys mean shared image data, not merely equal pixels: a picture drawn a
        // second time would have another key.
        EXPECT_EQ(info->icon(48).cacheKey(), small.cacheKey());
        EXPECT_EQ(info->icon(512).size(), QSize(512, 512));
        // Asked after the 512 size, so the small picture must have outlived a request for another
        // size. The entry made from the record must hand out that same picture too.
        EXPECT_EQ(ActionFile(*info).icon(48).cacheKey(), small.cacheKey());
        // Every action has a picture of its own.
        EXPECT_FALSE(pictures.contains(small));
        pictures.append(small);
    }
}

TEST(BuiltInActionTable, TheCatalogueEntryOfEveryRow)
{
    const BuiltInActions table;
    for (const std::shared_ptr<ActionInfo>& row : table.availableActions()) {
        const ActionInfo& info = *row;
        SCOPED_TRACE(info.name().toStdString());
        const ActionFile entry(info);
        EXPECT_TRUE(entry.isBuiltInAction());
        EXPECT_FALSE(entry.isUserScript());
        EXPECT_FALSE(entry.isSharingService());
        // A built-in action has no script file behind it, so there is no path to give.
        EXPECT_TRUE(entry.taskPath().isEmpty());
        EXPECT_EQ(entry.actionName(), info.name());
        EXPECT_EQ(entry.actionDescription(), info.actionDescription());
        EXPECT_EQ(entry.optionsNib(), info.optionsNib());
        EXPECT_EQ(entry.defaultPort(), info.defaultPort());
        EXPECT_EQ(entry.skipConfig(), info.skipConfig());
        EXPECT_EQ(entry.useSelectedItemNameAndIcon(), info.usesSelectedItemNameAndIcon());
        EXPECT_EQ(entry.isUnavailable(), info.isUnavailable());
        EXPECT_EQ(entry.icon(), info.icon());
        // Rows that take no files, the unavailable one included, get the explicit "no drag" type
        // and not an empty set.
        EXPECT_EQ(entry.handles(),
                  handles(info, Handles::files) ? QSet<QString> {DragTypes::QBFilesDragType}
                                                : QSet<QString> {DragTypes::QBNoDragType});
        // True even for "Run AppleScript", which has no events: having none still counts as having
        // said so.
        EXPECT_TRUE(entry.eventsDefined());
        EXPECT_EQ(entry.handlesClicked(), answers(info, Event::clicked));
        EXPECT_EQ(entry.handlesDragged(), answers(info, Event::dragged));
        EXPECT_EQ(entry.handlesTestConnection(), answers(info, Event::testConnection));
        EXPECT_EQ(entry.keyModifiersDefined(), !info.keyModifiers().isEmpty());
        EXPECT_EQ(entry.optionKeyModifierEnabled(), info.keyModifiers() == "option");
    }
}

TEST(BuiltInActionTable, TheCatalogueEntriesNamedInTheirOwnRight)
{
    const BuiltInActions table;
    // Written out as fixed values, where the test above compares entry with record and would pass
    // if both were wrong in the same way.
    const ActionFile openURL(*table.getActionWithName("Open URL"));
    EXPECT_EQ(openURL.handles(), QSet<QString> {DragTypes::QBNoDragType});
    EXPECT_EQ(openURL.events(), QStringList {"Clicked"});
    const ActionFile sftp(*table.getActionWithName("SFTP Upload"));
    EXPECT_EQ(sftp.events(), (QStringList {"Dragged", "TestConnection"}));
    EXPECT_EQ(sftp.enabledKeyModifiers(), QStringList {"option"});
    // A row without events defines them as none.
    EXPECT_TRUE(ActionFile(*table.getActionWithName("Run AppleScript")).events().isEmpty());
}

TEST(BuiltInActionTable, EventsBecomeTheCatalogueEntrysEventText)
{
    // The first two cases give the same events in opposite orders and expect the same text, so
    // "Dragged" comes before "Clicked" however the record was filled. No events must give an empty
    // list, not a list with one empty text.
    const struct
    {
        QList<Event> events;
        QStringList text;
    } cases[] = {
        {{Event::dragged, Event::clicked}, {"Dragged", "Clicked"}},
        {{Event::clicked, Event::dragged}, {"Dragged", "Clicked"}},
        {{Event::clicked}, {"Clicked"}},
        {{Event::dragged}, {"Dragged"}},
        {{Event::dragged, Event::testConnection}, {"Dragged", "TestConnection"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        ActionInfo info;
        info.setMenuCategory(ActionInfo::MenuCategory::builtIn);
        // The same in every case, so only the events can make a difference to the result.
        info.setHandles({Handles::files});
        info.setEvents(c.events);
        EXPECT_EQ(ActionFile(info).events(), c.text) << c.text.join(',').toStdString();
    }
}

TEST(BuiltInActionTable, LookupByNameIsExact)
{
    const BuiltInActions table;
    for (const std::shared_ptr<ActionInfo>& info : table.availableActions()) {
        // Shared pointers compare by address: the lookup has to return the table's own record, not
        // an equal copy.
        EXPECT_EQ(table.getActionWithName(info->name()), info);
        // For "Open URL" these are "open url", "OPEN URL" and the name with a space after it. The
        // names mix upper and lower case, so each variant differs from the real one.
        for (const QString& other : {info->name().toLower(), info->name().toUpper(), info->name() + " "})
            EXPECT_FALSE(table.getActionWithName(other)) << other.toStdString();
    }
    for (const char* name : {"", "Email"})
        EXPECT_FALSE(table.getActionWithName(name)) << name;
}

TEST(BuiltInActionTable, ARecordMadeByHandFollowsTheSameRules)
{
    ActionInfo info;
    info.setName("Custom");
    info.setMenuCategory(ActionInfo::MenuCategory::userActions);
    info.setHandles({Handles::text});
    info.setEvents({Event::testConnection});
    // Capital letters and a space after the comma, unlike the table's "option"; both modifiers
    // must still be recognised below.
    info.setKeyModifiers("Command, Shift");
    const ActionFile entry(info);
    EXPECT_TRUE(entry.isUserScript());
    EXPECT_EQ(entry.handles(), QSet<QString> {DragTypes::QBTextDragType});
    // Only the connection test: the text starts with the separator, as the catalogue writes it.
    EXPECT_EQ(entry.events(), (QStringList {"", "TestConnection"}));
    EXPECT_FALSE(entry.handlesDragged());
    // Text is among the entry's types, yet this is false while the record has no dragged event:
    // the type alone does not make it accept a drop.
    EXPECT_FALSE(entry.handlesTextDragType());
    EXPECT_TRUE(entry.commandKeyModifierEnabled());
    EXPECT_TRUE(entry.shiftKeyModifierEnabled());
    EXPECT_TRUE(entry.icon().isNull());
}

} // namespace
