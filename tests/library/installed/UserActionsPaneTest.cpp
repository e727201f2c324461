/*
 * Drives the pane that lists installed actions, from its table model and drawing to its buttons,
 * link and alerts. Actions get there through the real installer, after which a pane is made over
 * the resulting folder and rows are selected through the view's selection model. Answers to
 * dialogs are queued before the click that raises them, and the recorded alerts, the folder's
 * entries and the model's rows are compared afterwards. The drawing tests grab the viewport and
 * measure pixels, so they need the window shown, and active where focus matters.
 */
#include "library/installed/UserActionsPane.h"

#include "engine/EngineHooks.h"
#include "engine/catalogue/ActionFileParser.h"
#include "library/install/ActionFilesController.h"
#include "library/installed/UserActionDetailsDelegate.h"
#include "library/installed/UserActionsController.h"
#include "library/installed/UserActionsTable.h"
#include "library/server/ActionServer.h"
#include "library/support/ImmutableEntry.h"
#include "library/support/InstallTestEnvironment.h"
#include "platform/os/UserDefaults.h"
#include "platform/widgets/ClickableURLTextField.h"
#include "support/BareDesktop.h"
#include "support/FakeFileManager.h"
#include "support/PrivateSessionBus.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class UserActionsPaneTest : public ::testing::Test
{
protected:
    UserActionsPaneTest()
    {
        // Puts a counter in place of the grid's rebuild, so that tests can tell whether an
        // operation asked for one.
        EngineHooks::shared().grid.prepareGrid.set([this] { ++m_gridRebuilds; });
    }

    // Installs a bundle through the real installer, declining to add it to the grid.
    void install(const QString& actionName, const QStringList& headerLines = {})
    {
        const QString bundle = env.itemsFolder() + "/" + actionName + ".qbbundle";
        // Succeeds on a folder that already exists and leaves its content, so a test can put an
        // icon in the bundle before calling this.
        QDir().mkpath(bundle);
        QFile script(bundle + "/action.rb");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(InstallTestEnvironment::header(actionName, headerLines) + "def clicked\nend\n");
        // Flushes the script to disk before the installer reads it.
        script.close();
        // Answers are button positions, and this one has to be waiting before the install raises
        // its question.
        env.alerts.queueAnswer(1);
        env.installer().addActionBundlesOrScripts({env.url(bundle)});
        ASSERT_TRUE(env.waitUntilIdle());
    }

    void installNumbered(int count)
    {
        // Pads to two digits, so 1 gives "Action 01" and row n holds action n + 1 for up to 99
        // actions. Unpadded, "Action 10" would sort before "Action 2".
        for (int i = 1; i <= count; ++i)
            install(QStringLiteral("Action %1").arg(i, 2, 10, QLatin1Char('0')));
    }

    void select(const QList<int>& rows)
    {
        QItemSelectionModel* selection = pane->userActionsTable()->selectionModel();
        // The loop adds rows one by one with Select, which keeps what is already selected, so the
        // previous selection has to be cleared here first.
        selection->clearSelection();
        for (int row : rows)
            selection->select(pane->table()->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QString details(int row) { return pane->table()->index(row, UserActionsTable::DetailsColumn).data().toString(); }

    void makePane()
    {
        // Forgets the questions asked during the installs, so that a test counts just the alerts
        // its own pane raises. Installs meant as preparation therefore come before this call.
        env.alerts.clear();
        pane = std::make_unique<UserActionsPane>();
    }

    // Declared before the pane because members are destroyed in reverse order: the pane goes
    // first, while the environment it works in still exists.
    InstallTestEnvironment env;
    std::unique_ptr<UserActionsPane> pane;
    int m_gridRebuilds = 0;
};

TEST_F(UserActionsPaneTest, TheTableListsTheInstalledActionsWithVersionAndFirstDescriptionLine)
{
    install("Uploader", {"Version: 1.2"});
    install("Upload Every Selected Photograph To The Server");
    makePane();

    ASSERT_EQ(pane->table()->rowCount(), 2);
    EXPECT_EQ(pane->table()->columnCount(), 2);
    // The long name is cut after a whole word, and with no version nothing stands between it and
    // the line break. It comes first because the space after "Upload" sorts before the "e" of
    // "Uploader".
    EXPECT_EQ(details(0), "Upload Every Selected Photograph...\nMade by a test.");
    EXPECT_EQ(details(1), "Uploader 1.2\nMade by a test.");
    const QVariant icon = pane->table()->index(0, UserActionsTable::IconColumn).data(Qt::DecorationRole);
    EXPECT_FALSE(icon.value<QPixmap>().isNull());
    EXPECT_TRUE(pane->checkForUpdates()->isEnabled());
}

// In the order of the names shown, letter case aside, not of the files: a copy follows its original.
TEST_F(UserActionsPaneTest, TheRowsAreInTheOrderOfTheirNames)
{
    // Sorting the file names by character code would fail here: "Foo Copy.qbbundle" comes before
    // "Foo.qbbundle", since a space precedes a dot, and "Zed" comes before "bar".
    for (const char* name : {"Foo Copy", "Zed", "bar", "Foo"})
        install(name);
    makePane();

    QStringList shown;
    // Keeps the part before the first line break, which is the bare name as these actions have no
    // version.
    for (int row = 0; row < pane->table()->rowCount(); ++row)
        shown.append(details(row).section('\n', 0, 0));
    EXPECT_EQ(shown, (QStringList {"bar", "Foo", "Foo Copy", "Zed"}));
    // What a row acts on is the entry it shows.
    select({1});
    ASSERT_EQ(pane->table()->selectedEntries().size(), 1);
    EXPECT_EQ(pane->table()->selectedEntries().front()->actionName(), "Foo");
}

TEST_F(UserActionsPaneTest, ADescriptionShowsOnlyItsFirstLine)
{
    ActionHeader header;
    header.actionName = "Notes";
    // The string holds a backslash and an "n", not a line break: that is how a description marks
    // its lines, and the text must be cut at that mark.
    header.actionDescription = "First line\\nSecond line";
    EXPECT_EQ(UserActionsTable::detailsText(ActionFile(header)), "Notes\nFirst line");
}

struct DetailsLook
{
    const char* name;
    bool highlighted;
    bool dark;
    QColor nameColor;
    QColor versionColor;
    QColor descriptionColor;
};

class UserActionDetailsLook : public testing::TestWithParam<DetailsLook>
{
};

// The name and the version at 13 pixels, the description's first line at 11, each in its colour: a
// grey version and a softer description, all white on a highlighted row.
TEST_P(UserActionDetailsLook, EachPartInItsColour)
{
    ActionHeader header;
    header.actionName = "Uploader";
    header.version = "1.2";
    header.actionDescription = "Sends files\\nto the server";
    const DetailsLook& look = GetParam();
    const QList<UserActionDetailsDelegate::Run> runs
        = UserActionDetailsDelegate::runs(ActionFile(header), look.highlighted, look.dark);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].text, "Uploader");
    // The separators belong to the runs they precede, so joining the texts gives "Uploader 1.2", a
    // line break and "Sends files" with nothing added between them.
    EXPECT_EQ(runs[1].text, " 1.2");
    EXPECT_EQ(runs[2].text, "\nSends files");
    EXPECT_EQ((QList<int> {runs[0].pixelSize, runs[1].pixelSize, runs[2].pixelSize}), (QList<int> {13, 13, 11}));
    EXPECT_EQ(runs[0].color, look.nameColor);
    EXPECT_EQ(runs[1].color, look.versionColor);
    EXPECT_EQ(runs[2].color, look.descriptionColor);
}

// Highlighting overrides the dark setting, so the last two rows expect the same colours. The
// version on a highlighted row is white at 60% opacity, and its grey on other rows is the same in
// light and dark.
INSTANTIATE_TEST_SUITE_P(
    Looks,
    UserActionDetailsLook,
    testing::Values(DetailsLook {"Light", false, false, QColor(0, 0, 0), QColor::fromRgbF(0.45f, 0.45f, 0.45f),
                                 QColor::fromRgbF(0.2f, 0.2f, 0.2f)},
                    DetailsLook {"Dark", false, true, QColor(255, 255, 255), QColor::fromRgbF(0.45f, 0.45f, 0.45f),
                                 QColor::fromRgbF(0.7f, 0.7f, 0.7f)},
                    DetailsLook {"HighlightedLight", true, false, QColor(255, 255, 255),
                                 QColor::fromRgbF(1, 1, 1, 0.6f), QColor(255, 255, 255)},
                    DetailsLook {"HighlightedDark", true, true, QColor(255, 255, 255), QColor::fromRgbF(1, 1, 1, 0.6f),
                                 QColor(255, 255, 255)}),
    [](const auto& info) { return std::string(info.param.name); });

// The grey level of the darkest pixel in the area: text drawn smoothed on a light background is
// never darker than its colour, and its strokes' middles are that colour.
int darkest(const QImage& image, const QRect& area)
{
    // White is the starting level, so an area without pixels counts as blank.
    int level = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            level = std::min(level, qGray(image.pixel(x, y)));
    }
    return level;
}

// The table as drawn: a black name, its version in a middle grey and the description in a dark grey
// on a row not selected; a row selected in the focused table has all its text lighter than the
// selection it stands on.
TEST_F(UserActionsPaneTest, TheTableDrawsEachPartInItsGrey)
{
    install("Uploader", {"Version: 1.2"});
    install("Zipper", {"Version: 3.10"});
    makePane();
    pane->resize(520, 400);
    pane->show();
    pane->activateWindow();
    // The selection is compared with the palette's active highlight colour below, which the view
    // uses while it has the focus in an active window.
    pane->userActionsTable()->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    QTableView* table = pane->userActionsTable();
    const QRect first = table->visualRect(pane->table()->index(0, UserActionsTable::DetailsColumn));
    const QRect second = table->visualRect(pane->table()->index(1, UserActionsTable::DetailsColumn));
    QFont nameFont = table->font();
    // The size the name is drawn at, so that the measured width marks where the name ends and the
    // version begins.
    nameFont.setPixelSize(13);
    const int nameWidth = QFontMetrics(nameFont).horizontalAdvance("Uploader");

    // Selects Zipper and leaves Uploader unselected, so one grab shows both looks.
    select({1});
    const QImage drawn = table->viewport()->grab().toImage();
    ScreenCapture::keep(pane->grab().toImage(), "installed-actions-selected");
    const QRect firstLine(first.left(), first.top(), first.width(), first.height() / 2);
    // Clear of the name's descenders, which reach below the cell's middle.
    const QRect secondLine(first.left(), first.center().y() + 3, first.width(), first.height() / 2 - 3);
    // Moves the right edge in until just the name's width is left: in a cell 400 wide with a name
    // of 55, the edge moves by -345.
    EXPECT_LE(darkest(drawn, firstLine.adjusted(0, 0, nameWidth - firstLine.width(), 0)), 40) << "the name";
    // Starts 8 pixels past the name, so that none of its black strokes can set the level. The
    // version's 0.45 of 255 is about 115, in the middle of the accepted 105 to 125.
    const int version = darkest(drawn, firstLine.adjusted(nameWidth + 8, 0, 0, 0));
    EXPECT_GE(version, 105);
    EXPECT_LE(version, 125);
    // A grey of 0.2 is level 51, inside 42 to 62. The lower bound also catches a black name
    // reaching into this area, the upper one a description drawn too light or not at all.
    const int description = darkest(drawn, secondLine);
    EXPECT_GE(description, 42);
    EXPECT_LE(description, 62);
    const QColor selection = table->palette().color(QPalette::Active, QPalette::Highlight);
    // The darkest pixel must be the selection itself, give or take 4 levels. Dark text on the
    // selected row would pull the level below that.
    EXPECT_GE(darkest(drawn, second), qGray(selection.rgb()) - 4) << "all text white on the selection";
}

// The table selects whole rows: the icon cell looks the same whichever cell of the current row holds
// the keyboard, so no focus frame shows beside the icon.
TEST_F(UserActionsPaneTest, TheIconCellDrawsNoFocusFrame)
{
    install("Uploader", {"Version: 1.2"});
    makePane();
    pane->resize(520, 400);
    pane->show();
    pane->activateWindow();
    QTableView* table = pane->userActionsTable();
    table->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pane.get()));
    const QModelIndex icon = pane->table()->index(0, UserActionsTable::IconColumn);
    const QRect iconCell = table->visualRect(icon);

    const auto iconCellDrawnWithCurrent = [&](int column) {
        // Both calls select the whole row, so the current cell is the one thing that differs
        // between the two pictures.
        table->selectionModel()->setCurrentIndex(pane->table()->index(0, column),
                                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return table->viewport()->grab().toImage().copy(iconCell);
    };
    const QImage detailsCurrent = iconCellDrawnWithCurrent(UserActionsTable::DetailsColumn);
    const QImage iconCurrent = iconCellDrawnWithCurrent(UserActionsTable::IconColumn);
    // Without the focus no frame would be drawn in either picture, and the comparison would pass
    // without proving anything.
    ASSERT_TRUE(table->hasFocus());
    EXPECT_TRUE(iconCurrent == detailsCurrent) << "the icon cell drew a focus frame";
}

// A bundle's own icon, of any size, is drawn at the table's icon size in the middle of its cell, so
// that the rows stay apart.
TEST_F(UserActionsPaneTest, ALargeBundleIconIsDrawnAtTheIconSize)
{
    const QString bundle = env.itemsFolder() + "/Red.qbbundle";
    // The icon is saved before install() runs, which then adds the script to this same folder.
    ASSERT_TRUE(QDir().mkpath(bundle));
    QImage red(256, 256, QImage::Format_ARGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(bundle + "/icon.png"));
    install("Red");
    install("Uploader");
    makePane();
    pane->resize(520, 400);
    pane->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
    QTableView* table = pane->userActionsTable();
    const QRect cell = table->visualRect(pane->table()->index(0, UserActionsTable::IconColumn));
    const QImage drawn = table->viewport()->grab().toImage().copy(cell);

    QRect redArea;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor pixel = drawn.pixelColor(x, y);
            // The margins accept pixels slightly altered by scaling while leaving out the
            // background and the text.
            if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60)
                redArea |= QRect(x, y, 1, 1);
        }
    // The grabbed image is in device pixels, so a ratio of 2 doubles the expected side.
    const int side = UserActionsTable::kIconSide * int(table->devicePixelRatio());
    EXPECT_EQ(redArea.size(), QSize(side, side));
    EXPECT_GE(redArea.top(), 4);
    // Leaves 4 clear rows below the icon: in a cell 40 high the last red row may be 35, with 36 to
    // 39 free. The check above asks for the same 4 at the top.
    EXPECT_LE(redArea.bottom(), drawn.height() - 5);
}

struct LinkCase
{
    const char* name;
    QString address; // the "ActionServerAddress" setting
    QString link; // where the link leads; empty: no link shows
};

class UserActionsPaneLink : public UserActionsPaneTest, public testing::WithParamInterface<LinkCase>
{
};

// The link to the add-on actions leads to the action server's address, and shows only while one
// that may be used is set.
TEST_P(UserActionsPaneLink, LeadsToTheActionServer)
{
    // Stored before the pane exists, so the address is there however early the pane reads it.
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, GetParam().address));
    makePane();
    // A child of a hidden window reports itself invisible, so the pane must be shown before the
    // link's visibility means anything.
    pane->show();
    ClickableURLTextField* link = pane->downloadActionsLink();
    EXPECT_EQ(link->isVisible(), !GetParam().link.isEmpty());
    if (GetParam().link.isEmpty())
        return;
    EXPECT_EQ(link->text(), "<a href=\"" + GetParam().link + "\">Install add-on actions from our website</a>");
    // A little in from the left edge and at mid-height, where the link's text is, as the address
    // is looked up by position.
    const QPoint onText(link->contentsRect().left() + 10, link->contentsRect().center().y());
    EXPECT_EQ(link->urlAtMouse(onText), QUrl(GetParam().link));
}

// Unencrypted HTTP counts as usable for the local machine alone, so the last row has an address
// set and still shows no link.
INSTANTIATE_TEST_SUITE_P(Addresses,
                         UserActionsPaneLink,
                         testing::Values(LinkCase {"NoneSet", "", ""},
                                         LinkCase {"Local", "http://127.0.0.1:8080", "http://127.0.0.1:8080"},
                                         LinkCase {"Hosted", "https://actions.example.org/quillbin/",
                                                   "https://actions.example.org/quillbin/"},
                                         LinkCase {"PlainHttpElsewhere", "http://actions.example.org", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// With nothing to open the link, a click on it tells the user why, naming the address.
TEST_F(UserActionsPaneTest, TheLinkWithNothingToOpenItSaysWhy)
{
    const QString address = "https://actions.example.org/quillbin/";
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(ActionServer::kAddressKey, address));
    const BareDesktop desktop(env.home.root());
    ASSERT_TRUE(desktop.hasOpener()) << "the system has xdg-open";
    makePane();
    pane->show();
    ClickableURLTextField* link = pane->downloadActionsLink();
    const QPoint onText(link->contentsRect().left() + 10, link->contentsRect().center().y());
    QTest::mouseClick(link, Qt::LeftButton, {}, onText);
    // The report need not arrive during the click, so the test waits for it before counting.
    ASSERT_TRUE(waitFor([&] { return !env.alerts.alerts().empty(); }));
    ASSERT_EQ(env.alerts.alerts().size(), 1u);
    EXPECT_EQ(env.alerts.alerts().front().title, "Could not open " + address);
    EXPECT_TRUE(env.alerts.alerts().front().message.contains(BareDesktop::kNoMethod))
        << env.alerts.alerts().front().message.toStdString();
}

TEST_F(UserActionsPaneTest, WithNothingInstalledTheTableIsEmptyAndNoButtonWorks)
{
    makePane();
    EXPECT_EQ(pane->table()->rowCount(), 0);
    // The update check is in this list too: it needs an installed action, unlike the other three,
    // which need a selected one.
    for (QPushButton* button :
         {pane->removeUserScript(), pane->revealUserScript(), pane->editUserScript(), pane->checkForUpdates()})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

// Editing takes exactly one action, removing and revealing take one or more, and the update check
// does not depend on the selection.
TEST_F(UserActionsPaneTest, TheButtonsFollowTheSelection)
{
    installNumbered(3);
    makePane();
    const struct
    {
        QList<int> rows;
        bool remove;
        bool reveal;
        bool edit;
    } cases[] = {
        {{}, false, false, false},
        {{1}, true, true, true},
        {{0, 2}, true, true, false},
        {{0, 1, 2}, true, true, false},
    };
    for (const auto& c : cases) {
        select(c.rows);
        EXPECT_EQ(pane->removeUserScript()->isEnabled(), c.remove) << c.rows.size();
        EXPECT_EQ(pane->revealUserScript()->isEnabled(), c.reveal) << c.rows.size();
        EXPECT_EQ(pane->editUserScript()->isEnabled(), c.edit) << c.rows.size();
        EXPECT_TRUE(pane->checkForUpdates()->isEnabled());
    }
}

// One action is named in the title, three are listed in the message and twelve are just counted.
// The rows 3, 0, 2 are selected out of order, yet the message lists them in table order. The
// cancelled case must leave the folder, the table and the grid as they were.
TEST_F(UserActionsPaneTest, RemovingAsksFirstAndDeletesOnlyWhatTheUserConfirmed)
{
    const struct
    {
        int installed;
        QList<int> rows;
        int answer; // 0 "Delete", 1 "Cancel"
        QString title;
        QString message;
        int left;
    } cases[] = {
        {2,
         {1},
         0,
         "Delete Action 02",
         "Are you sure you want to delete this action?\n\nAny actions setup in your grid that use it will no longer "
         "work.",
         1},
        {4,
         {3, 0, 2},
         0,
         "Delete 3 User Actions",
         "Are you sure you want to delete the following user actions?\n\n- Action 01\n- Action 03\n- Action 04\n\nAny "
         "actions you have setup in the grid using these will no longer work.",
         1},
        {12,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         0,
         "Delete 12 User Actions",
         "Are you sure you want to delete these actions?\n\nAny actions you have setup in the grid using these will no "
         "longer work.",
         0},
        {3,
         {0, 1},
         1,
         "Delete 2 User Actions",
         "Are you sure you want to delete the following user actions?\n\n- Action 01\n- Action 02\n\nAny actions you "
         "have setup in the grid using these will no longer work.",
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QDir(env.userActionsFolder()).removeRecursively();
        // The folder was emptied behind the parser's back, so its cached actions have to be
        // dropped or the next case would start with those of the last.
        ActionFileParser::sharedActionFileParser().invalidateActionsCache();
        installNumbered(c.installed);
        makePane();
        // Reset after the installs, so that the count covers the removal alone.
        m_gridRebuilds = 0;
        select(c.rows);
        env.alerts.queueAnswer(c.answer);
        pane->removeUserScript()->click();

        ASSERT_EQ(env.alerts.alerts().size(), 1u);
        const AlertHelper::Alert& alert = env.alerts.alerts().front();
        EXPECT_EQ(alert.title, c.title);
        EXPECT_EQ(alert.message, c.message);
        EXPECT_EQ(alert.buttons, (QStringList {"Delete", "Cancel"}));
        // The folder and the model are checked separately, since a row could vanish while its file
        // stayed, or the reverse.
        EXPECT_EQ(env.userActionsEntries().size(), c.left);
        EXPECT_EQ(pane->table()->rowCount(), c.left);
        EXPECT_EQ(m_gridRebuilds, c.answer == 0 ? 1 : 0) << "the grid is rebuilt only after a removal";
    }
}

// A deletion that fails says which action stayed and why; the others are gone.
TEST_F(UserActionsPaneTest, AnActionThatCannotBeDeletedIsShownWithItsReason)
{
    installNumbered(3);
    const QString kept = env.userActionsFolder() + "/Action 02.qbbundle";
    // Locks a file inside the bundle rather than the bundle, so the removal fails partway down and
    // the message has to name both paths.
    const ImmutableEntry locked(kept + "/action.rb");
    ASSERT_TRUE(locked.isSet()) << locked.error().toStdString();
    makePane();
    select({0, 1});
    env.alerts.queueAnswer(0);
    pane->removeUserScript()->click();

    // The first alert is the confirmation, the second the failure. Action 01 is deleted and Action
    // 02 stays, so one failure does not undo the other removal.
    ASSERT_EQ(env.alerts.alerts().size(), 2u);
    const AlertHelper::Alert& failure = env.alerts.alerts().at(1);
    EXPECT_EQ(failure.title, "Action 02 could not be deleted");
    EXPECT_EQ(failure.style, AlertHelper::Style::Critical);
    EXPECT_EQ(failure.message, kept + " could not be removed: " + kept + "/action.rb: Operation not permitted.");
    EXPECT_EQ(env.userActionsEntries(), (QStringList {"Action 02.qbbundle", "Action 03.qbbundle"}));
    EXPECT_EQ(pane->table()->rowCount(), 2);
}

TEST_F(UserActionsPaneTest, AnInstallWhileThePaneIsOpenAddsItsRow)
{
    install("Uploader");
    makePane();
    pane->show();
    ASSERT_EQ(pane->userActionsTable()->verticalHeader()->count(), 1);
    ASSERT_TRUE(waitFor([&] { return pane->isVisible(); }));

    install("Zipper");
    // The rows the view knows of, not the model's live count: the view learns of new rows only when told.
    EXPECT_EQ(pane->userActionsTable()->verticalHeader()->count(), 2);
    EXPECT_EQ(pane->userActionsTable()->model()->index(1, 1).data().toString(), "Zipper\nMade by a test.");
}

TEST_F(UserActionsPaneTest, RevealShowsTheSelectedActionsInTheFileManager)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    FakeFileManager manager(bus.connect("file-manager"));
    ASSERT_TRUE(manager.isRegistered());
    installNumbered(3);
    makePane();
    // A controller of the test's own, given a connection to the private bus, so that the request
    // reaches the fake file manager and not the desktop's.
    UserActionsController controller(pane->table(), bus.connect("application"));

    select({0, 2});
    controller.revealInFinder();

    ASSERT_TRUE(waitFor([&] { return !manager.shown.isEmpty(); }, 10000));
    // The folder's path is absolute, so the address begins with three slashes. Spaces in the names
    // arrive as "%20".
    const QString folder = "file://" + env.userActionsFolder();
    EXPECT_EQ(manager.shown.first().join('|').toStdString(),
              (folder + "/Action%2001.qbbundle|" + folder + "/Action%2003.qbbundle").toStdString());
}

TEST_F(UserActionsPaneTest, EditingHandsTheOneSelectedActionOnForACopy)
{
    installNumbered(2);
    makePane();
    QStringList copied;
    // Stands in for the copy editor and records the names handed over, so a second call or a wrong
    // row would show in the list.
    pane->controller()->setEditCopyHandler([&](const ActionFilePtr& entry) { copied.append(entry->actionName()); });

    select({1});
    pane->editUserScript()->click();
    EXPECT_EQ(copied, QStringList {"Action 02"});
}

} // namespace
