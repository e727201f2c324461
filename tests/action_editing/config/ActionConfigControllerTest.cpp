/*
 * Drives the window that adds or edits a grid action through its real widgets, which are looked up
 * by object name, and judges it by what it leaves behind. A test opens the window for a catalogue
 * entry or a stored grid action, types into the fields, lets fillPane satisfy the action's own
 * pane and presses a button. It then compares the stored rows, the cached icon, the recorded
 * alerts and the posted notifications. Closing is asynchronous, so closed() must have returned
 * before rows or posts are taken as final. The later tests cover requests that come from the grid
 * and the pane's folder picker.
 */
#include "action_editing/config/ActionConfigController.h"

#include "action_editing/support/EditingFixture.h"
#include "engine/EngineHooks.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"
#include "engine/database/GridDatabase.h"
#include "engine/dispatch/EventsHandler.h"
#include "grid/menus/GridActionMenu.h"
#include "grid/menus/GridActionMenuEntry.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/FilePicker.h"
#include "platform/widgets/ClickableURLTextField.h"
#include "support/BareDesktop.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using Window = ActionConfigController;

// Gives null when the window has no line edit of that object name. fillPane uses this to tell
// whether the Open URL pane is showing; the other callers dereference the result at once, so they
// may ask just for fields the window is sure to have.
QLineEdit* field(Window* window, const char* name)
{
    return window->findChild<QLineEdit*>(name);
}

// Finds the button by object name, since its label can change: "addUpdateButton" reads "Add" or
// "Update". The ASSERT ends this helper but not the test that called it, so the test runs on after
// a missing button. QPushButton::click() does nothing on a disabled button.
void press(Window* window, const char* button)
{
    QPushButton* found = window->findChild<QPushButton*>(button);
    ASSERT_TRUE(found) << button;
    found->click();
}

class ActionConfigWindow : public EditingFixture
{
protected:
    // Gives the action's own pane what it needs to save, as a user would: an address to the Open URL
    // pane, a folder chosen in the folder actions' pane.
    void fillPane(Window* window)
    {
        // A pane without this field is skipped, so the same call serves all the action types used
        // here. A pane with neither an address field nor a Choose button is left as it is.
        if (QLineEdit* url = field(window, "websiteURLTextField"))
            url->setText("https://example.com/docs");
        if (QPushButton* choose = window->findChild<QPushButton*>("chooseButton")) {
            const QString folder = QDir::homePath() + "/Projects";
            // The answer has to be waiting before the click, because the click is what asks the
            // picker for a folder.
            m_picker.queueAnswer({folder});
            choose->click();
            // The chosen folder may reach the pane after click() has returned. Waiting for the
            // label makes sure the pane holds the folder before the caller goes on to save.
            EXPECT_TRUE(waitFor([&] { return window->findChild<QLabel*>("folderName")->text() == folder; }));
        }
    }

    // Waits until the window has gone; its end is posted by then.
    bool closed(Window* window)
    {
        // Compares the pointer's value and never follows it, so the check also works after the
        // window object has been destroyed. The result is false if the window is still listed when
        // waitFor gives up.
        return waitFor([&] { return !openWindows().contains(window); });
    }
    // The size is cast to int so that EXPECT_EQ compares it with plain int literals.
    int finishedPosts() const { return int(posts(NotificationNames::kActionConfigFinished).size()); }
};

// The window's own checks, in add and in edit mode. "Earlier" holds the key "E" and "Second" the key "S".
struct ConfigCheckCase
{
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores but
    // no spaces.
    const char* name;
    // Add opens the window on the catalogue entry, and the stored "Second" is then just another
    // row. Edit opens it on "Second" itself.
    ActionConfigType configType;
    QString actionType; // the catalogue entry added, or the type of the grid action "Second" edited
    QString typedName;
    // An empty key is a valid choice and saves; the check for a key in use applies to a key that
    // was typed.
    QString typedKey;
    QString alertTitle = {}; // empty when the window saves
    QString alertMessage = {};
};

// Takes its parameter through WithParamInterface, not TestWithParam, because the fixture already
// brings in testing::Test and a second copy of that base would be ambiguous. The other
// parameterised suites on this fixture do the same.
class WindowChecks : public ActionConfigWindow, public ::testing::WithParamInterface<ConfigCheckCase>
{
};

TEST_P(WindowChecks, RefusesToSaveUntilNameIconAndAFreeKeyAreGiven)
{
    const ConfigCheckCase& check = GetParam();
    // Installed for all the cases, though one alone uses it, so that entry() can find "Plain
    // Script" by name. The script comes without an icon, which is what the last case depends on.
    installUserScript(
        "Plain Script",
        {"# Description: Prints a line.", "# Handles: Files", "# Creator: Tester", "# URL: https://example.com/plain"});
    addAction("Earlier", "Open URL", "E");
    // Stored after "Earlier", so the last row is the one to inspect in both modes: in Edit it is
    // "Second" itself, in Add it is the new row that follows it.
    const qint64 second = addAction("Second", check.actionType, "S");
    // Taken before the window opens, so that a refused save can be held against the whole table
    // and not just against the row it would have touched.
    const QList<QVariantMap> before = actionRows();

    Window* window = check.configType == ActionConfigType::Add
        ? Window::showAddWindowForAction(entry(check.actionType))
        : Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(second));
    ASSERT_TRUE(window);
    field(window, "actionName")->setText(check.typedName);
    field(window, "servicesKey")->setText(check.typedKey);
    // Fills the pane in refusing cases too, so the refusal can come from nothing but the name, the
    // key or the icon.
    fillPane(window);
    press(window, "addUpdateButton");

    if (check.alertTitle.isEmpty()) {
        EXPECT_TRUE(m_alerts.alerts().empty()) << alertTitles().join(", ").toStdString();
        EXPECT_TRUE(closed(window));
        const QVariantMap saved = actionRows().last();
        EXPECT_EQ(saved.value("name"), check.typedName);
        // toString() makes an empty string of both a database null and an empty text, so the case
        // without a key passes whichever of the two is stored.
        EXPECT_EQ(saved.value("services_key").toString(), check.typedKey);
        return;
    }
    // An ASSERT, because the lines below call front(), which must not be called on an empty list.
    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_EQ(m_alerts.alerts().front().style, AlertHelper::Style::Critical);
    EXPECT_EQ(m_alerts.alerts().front().title, check.alertTitle);
    EXPECT_EQ(m_alerts.alerts().front().message, check.alertMessage);
    EXPECT_EQ(openWindows(), QList<Window*>({window})) << "the window stays open with the user's input";
    EXPECT_EQ(field(window, "actionName")->text(), check.typedName);
    EXPECT_EQ(actionRows(), before);
    EXPECT_EQ(finishedPosts(), 0);
}

// The text names both the key and the action that holds it. Adding and editing give the same
// message, so both cases share this constant.
const QString kKeyInUse = QStringLiteral(
    "Services key 'E' is already in use by the 'Earlier' action.\nEnter a different services key or leave this "
    "field blank.");

// The keys "E" and "S" are taken, so "D" and "P" are free. "S" is still accepted when "Second" is
// edited, which shows that the check for a used key must pass over the row being edited. Each
// refusing case breaks a single rule: the script case has a name and the free key "P", so the
// missing icon is all that is left to complain about.
INSTANTIATE_TEST_SUITE_P(
    Fields,
    WindowChecks,
    ::testing::Values(
        ConfigCheckCase {"AddWithAFreeKey", ActionConfigType::Add, "Open URL", "Docs", "D"},
        ConfigCheckCase {"AddWithoutKey", ActionConfigType::Add, "Open URL", "Docs", ""},
        ConfigCheckCase {"AddWithAKeyInUse", ActionConfigType::Add, "Open URL", "Docs", "E", "Services Key In Use",
                         kKeyInUse},
        ConfigCheckCase {"EditKeepingItsOwnKey", ActionConfigType::Edit, "Open URL", "Renamed", "S"},
        ConfigCheckCase {"EditTakingAKeyInUse", ActionConfigType::Edit, "Open URL", "Renamed", "E",
                         "Services Key In Use", kKeyInUse},
        ConfigCheckCase {"EditWithoutName", ActionConfigType::Edit, "Open URL", "", "S", "Name Required",
                         "You must enter a name for this action."},
        ConfigCheckCase {
            "AddAScriptWithoutIcon", ActionConfigType::Add, "Plain Script", "Plain", "P", "No Icon Chosen",
            "You must choose an icon for this action.\n\nDrag an image into the box or click 'Use Default' "
            "to use the actions default icon."}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares the whole stored row, so a new column or a changed default shows up here. The key is
// left as the window filled it in, and the "O" in the row therefore proves that the prefilled key
// is saved like a typed one.
TEST_F(ActionConfigWindow, AddingThroughTheWindowStoresTheRowAndItsIconLastInTheActions)
{
    addAction("Earlier", "Open URL", "E");
    // Recording has to start before the save, or the close request posted by the grid's rebuild
    // would be missed and the count at the end would be 0.
    observe(NotificationNames::kCloseActionConfigWindows);
    Window* window = Window::showAddWindowForAction(entry("Open URL"));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Add Open URL Action");
    EXPECT_EQ(field(window, "actionName")->text(), "Open URL");
    EXPECT_EQ(field(window, "servicesKey")->text(), "O");
    EXPECT_EQ(window->findChild<QPushButton*>("addUpdateButton")->text(), "Add");

    field(window, "actionName")->setText("Docs");
    fillPane(window);
    press(window, "addUpdateButton");

    ASSERT_TRUE(closed(window));
    const QList<QVariantMap> rows = actionRows();
    ASSERT_EQ(rows.size(), 2);
    // The database hands out the id, so it is read back and put into the expected row; the other
    // columns are held against fixed values. Position 1 is the second place counted from 0, right
    // behind "Earlier".
    const qint64 id = rows.last().value("id").toLongLong();
    EXPECT_EQ(rows.last(),
              (QVariantMap {{"id", id},
                            {"name", "Docs"},
                            {"services_key", "O"},
                            {"type", "Open URL"},
                            {"position", 1},
                            {"category_id", 2},
                            {"bundled_icon", QVariant()},
                            {"using_default_icon", 1}}));
    // The icon is stored under the id of the new row, so it can be looked up just after the row
    // exists. It has the full 512 by 512 size although the user supplied no image.
    EXPECT_EQ(cachedIcon(id).size(), QSize(512, 512));
    EXPECT_EQ(finishedPosts(), 1);
    // The grid's rebuild after the save asked every configuration window to close; this one stayed
    // until it had saved.
    EXPECT_EQ(posts(NotificationNames::kCloseActionConfigWindows).size(), 1);
}

TEST_F(ActionConfigWindow, UpdatingStoresTheChangesAndTheDroppedIconAndRebuildsTheGrid)
{
    const qint64 id = addAction("Earlier", "Open URL", "E");
    observe(NotificationNames::kCloseActionConfigWindows);
    Window* window = Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(id));
    ASSERT_TRUE(window);
    EXPECT_EQ(window->findChild<QPushButton*>("addUpdateButton")->text(), "Update");
    // An action that still uses its default icon has nothing to give back, so the button starts
    // disabled. The drop below is what must enable it.
    EXPECT_FALSE(window->findChild<QPushButton*>("updateImageButton")->isEnabled());

    // Twice as wide as high on purpose. Fitted into 512 by 512 the picture becomes 512 by 256 and
    // covers rows 128 to 383; stretched, it covers them all. The centre pixel (256, 256) is red
    // either way, so the check does not depend on how the image is scaled.
    QImage dropped(40, 20, QImage::Format_ARGB32);
    dropped.fill(Qt::red);
    // The events hold a pointer to this object and do not own it, so it has to outlive both
    // sendEvent calls.
    QMimeData data;
    data.setImageData(dropped);
    QWidget* well = window->findChild<QWidget*>("actionImage");
    // The events go straight to the image well, so no real drag with a pointer is needed. The
    // enter comes before the drop, in the order Qt delivers them during a drag.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(well, &drop);
    EXPECT_TRUE(window->findChild<QPushButton*>("updateImageButton")->isEnabled());
    field(window, "actionName")->setText("Later");
    field(window, "servicesKey")->setText("L");
    fillPane(window);
    press(window, "addUpdateButton");

    ASSERT_TRUE(closed(window));
    const QVariantMap stored = actionRows().first();
    EXPECT_EQ(stored.value("name"), "Later");
    EXPECT_EQ(stored.value("services_key"), "L");
    // The dropped image makes the icon the user's own, and the flag must change along with the
    // cached picture. Otherwise the row would still claim the default icon.
    EXPECT_EQ(stored.value("using_default_icon"), 0);
    const QImage icon = cachedIcon(id);
    EXPECT_EQ(icon.size(), QSize(512, 512));
    EXPECT_EQ(icon.pixelColor(256, 256), QColor(Qt::red));
    EXPECT_EQ(posts(NotificationNames::kCloseActionConfigWindows).size(), 1) << "the grid was rebuilt once";
    EXPECT_EQ(finishedPosts(), 1);
}

// Saving rebuilds the grid, and every build asks the configuration windows to close: the saving
// window stays open through its own save's rebuild and ends only after it, so that whoever hears its
// end finds the saved action on a finished grid.
struct SaveCase
{
    const char* name;
    // True edits the stored "Earlier", which leaves one row in the end; false adds an action
    // beside it, which leaves two.
    bool edit;
};

class SavingThroughARebuild : public ActionConfigWindow, public ::testing::WithParamInterface<SaveCase>
{
};

TEST_P(SavingThroughARebuild, TheWindowEndsOnlyAfterTheRebuildItsSaveCaused)
{
    const qint64 earlier = addAction("Earlier", "Open URL", "E");
    // Builds the grid before the observers are registered. The save then has a finished grid to
    // rebuild, and this first build does not count among the recorded close requests.
    controller().prepareGrid();
    Window* window = GetParam().edit
        ? Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(earlier))
        : Window::showAddWindowForAction(entry("Open URL"));
    ASSERT_TRUE(window);
    // Registered after the window's own observer, so each sees the window as the window left it.
    QList<bool> openAtRebuild;
    // These lists are filled inside the notification callback, because the moment matters: once
    // closed() has returned, the grid is finished whatever the order was. Lists instead of single
    // values also reveal an end that is posted twice.
    QList<bool> builtAtEnd;
    QList<QList<qint64>> loadedAtEnd;
    // Declared after the lists that the callbacks capture by reference. Locals are destroyed in
    // reverse order, so the observer goes before the data its callbacks write to.
    QObject observer;
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(&observer, NotificationNames::kCloseActionConfigWindows,
                       [&](const QString&, const QVariantMap&) { openAtRebuild.append(window->isVisible()); });
    center.addObserver(&observer, NotificationNames::kActionConfigFinished, [&](const QString&, const QVariantMap&) {
        builtAtEnd.append(controller().gridInitialized());
        loadedAtEnd.append(controller().lastLoadedActionIds());
    });

    field(window, "actionName")->setText("Docs");
    field(window, "servicesKey")->setText("D");
    fillPane(window);
    press(window, "addUpdateButton");

    ASSERT_TRUE(closed(window));
    const QList<QVariantMap> rows = actionRows();
    ASSERT_EQ(rows.size(), GetParam().edit ? 1 : 2);
    EXPECT_EQ(rows.last().value("name"), "Docs");
    // One entry per close request: two rebuilds would give two entries, and a window that gave way
    // to the request would give false.
    EXPECT_EQ(openAtRebuild, QList<bool> {true}) << "the save's rebuild asked once, and the window stayed";
    ASSERT_EQ(builtAtEnd.size(), 1);
    EXPECT_TRUE(builtAtEnd.first()) << "the window ended in the middle of the grid's build";
    // The saved id must be among those the grid had loaded when the end was posted. A grid that
    // was loaded before the row was stored would lack it when adding.
    EXPECT_TRUE(loadedAtEnd.first().contains(rows.last().value("id").toLongLong()));
}

INSTANTIATE_TEST_SUITE_P(Modes,
                         SavingThroughARebuild,
                         ::testing::Values(SaveCase {"Add", false}, SaveCase {"Edit", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way a window ends posts its end once; the grid's request closes it too.
struct CloseCase
{
    const char* name;
    // Receives the open window. A way of closing that works through the notification center has no
    // use for it.
    std::function<void(Window*)> close;
};

class ClosingTheWindow : public ActionConfigWindow, public ::testing::WithParamInterface<CloseCase>
{
};

// The ways overlap inside the window, since a button or a key also leads to its closing. An exact
// count of 1 therefore guards against an end that is posted once by the button's handling and
// again by the close.
TEST_P(ClosingTheWindow, PostsItsEndOnceAndSavesNothing)
{
    const qint64 id = addAction("Earlier", "Open URL", "E");
    Window* window = Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(id));
    ASSERT_TRUE(window);
    // An unsaved change is typed first, so that a window which saved while closing would show it
    // in the rows.
    field(window, "actionName")->setText("Not saved");
    const QList<QVariantMap> before = actionRows();

    GetParam().close(window);

    EXPECT_TRUE(closed(window));
    EXPECT_EQ(finishedPosts(), 1);
    EXPECT_EQ(actionRows(), before);
}

INSTANTIATE_TEST_SUITE_P(Ways,
                         ClosingTheWindow,
                         ::testing::Values(CloseCase {"Cancel",
                                                      [](Window* window) {
                                                          press(window, "cancel");
                                                      }},
                                           CloseCase {"CloseBox",
                                                      [](Window* window) {
                                                          window->close();
                                                      }},
                                           CloseCase {"EscapeKey",
                                                      [](Window* window) {
                                                          QTest::keyClick(window, Qt::Key_Escape);
                                                      }},
                                           CloseCase {"GridRebuilt",
                                                      [](Window*) {
                                                          // Posts the same request a rebuild of the grid
                                                          // posts. A window that is not saving must obey it,
                                                          // whereas one in the middle of its own save stays
                                                          // open until the save is done.
                                                          NotificationCenter::defaultCenter().post(
                                                              NotificationNames::kCloseActionConfigWindows);
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

// What an edit window shows, or why it does not open.
struct EditCase
{
    const char* name;
    // The name stored on the grid, which the user may have changed; the type beside it is the name
    // by which the catalogue entry is found.
    QString gridName;
    QString type;
    QString title; // empty: no window
    QString alertTitle = {};
};

class OpeningForEdit : public ActionConfigWindow, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(OpeningForEdit, TitlesTheWindowByNameAndTypeOrSaysWhyNot)
{
    const EditCase& edit = GetParam();
    // Leaves out the description, the creator and the address that the valid scripts in these
    // tests carry. The entry can be found but its metadata does not pass, which sets this case
    // apart from a type with no entry at all.
    installUserScript("Broken Action", {"# Handles: Files"});
    const qint64 id = addAction(edit.gridName, edit.type);

    Window* window = Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(id));

    // A refused window is a null pointer, which is turned into an empty string here, so an empty
    // expected title stands for "no window".
    EXPECT_EQ(window ? window->windowTitle() : QString(), edit.title);
    EXPECT_EQ(openWindows().size(), edit.title.isEmpty() ? 0 : 1);
    EXPECT_EQ(alertTitles(), edit.alertTitle.isEmpty() ? QStringList() : QStringList {edit.alertTitle});
}

// The name is added to the title when it differs from the type: "Open URL" named "Docs" gives
// "Edit Open URL - Docs", while the unchanged name gives plain "Edit Open URL". The two refusals
// have different alerts, one for a missing entry and one for an entry with incomplete metadata.
INSTANTIATE_TEST_SUITE_P(
    GridActions,
    OpeningForEdit,
    ::testing::Values(EditCase {"NamedAsItsType", "Open URL", "Open URL", "Edit Open URL"},
                      EditCase {"NamedByTheUser", "Docs", "Open URL", "Edit Open URL - Docs"},
                      EditCase {"EntryGone", "Gone", "Gone", {}, "Can't find the 'Gone' underlying action file."},
                      EditCase {"InvalidMetadata", "Broken", "Broken Action", {}, "Invalid Action Meta Data"}),
    [](const auto& info) { return std::string(info.param.name); });

// A pane of the test's own, with one field.
class FieldPane : public OptionsPane
{
public:
    QWidget* view() override
    {
        // Built on the first call and handed out again on later ones. The pane keeps ownership
        // through the unique_ptr, so callers get a plain pointer that they must not delete.
        if (!m_view)
            m_view = std::make_unique<QLineEdit>();
        return m_view.get();
    }
    // Returns what setContent last stored. Text typed into the line edit does not reach it.
    QVariantMap content() const override { return m_content; }
    void setContent(const QVariantMap& content) override { m_content = content; }

private:
    std::unique_ptr<QLineEdit> m_view;
    QVariantMap m_content;
};

struct PaneCase
{
    const char* name;
    // Used twice: as the name under which FieldPane is registered and as the OptionsNIB value in
    // the script's header. The two must match for the window to find the pane.
    QString optionsNib;
    bool shown;
};

class ShowingThePane : public ActionConfigWindow, public ::testing::WithParamInterface<PaneCase>
{
protected:
    // Registers in the constructor so that the pane is known before the test opens a window;
    // googletest has the parameter ready by then. Both cases register a pane, so a hidden options
    // view comes from the window's own rule and not from a pane that could not be found.
    ShowingThePane()
    {
        OptionsPaneRegistry::registerPane(GetParam().optionsNib, [] { return std::make_unique<FieldPane>(); });
    }
    // The registry is reached through static functions and is not owned by the test, so the name
    // is taken out again to keep later tests from finding this pane.
    ~ShowingThePane() override { OptionsPaneRegistry::unregisterPane(GetParam().optionsNib); }
};

// The image host's account pane is left out of the window, while its catalogue entry keeps naming it.
TEST_P(ShowingThePane, ShowsThePaneTheActionNamesExceptTheImageHostAccount)
{
    installUserScript("Paned",
                      {"# Description: Has a pane.", "# Handles: Files", "# Creator: Tester",
                       "# URL: https://example.com/paned", "# OptionsNIB: " + GetParam().optionsNib});
    const ActionFilePtr actionFile = entry("Paned");

    Window* window = Window::showAddWindowForAction(actionFile);

    ASSERT_TRUE(window);
    EXPECT_EQ(window->findChild<QWidget*>("optionsView")->isVisible(), GetParam().shown);
    // Shows that the window decides for itself to leave the pane out and does not clear the name
    // in the catalogue entry.
    EXPECT_EQ(actionFile->optionsNib(), GetParam().optionsNib);
}

INSTANTIATE_TEST_SUITE_P(Panes,
                         ShowingThePane,
                         ::testing::Values(PaneCase {"ImageHostAccount", "Imgur", false},
                                           PaneCase {"AnyOther", "QuillbinTestFields", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// "Check for Updates" is offered for the user's own actions only, and asks the action library.
TEST_F(ActionConfigWindow, OnlyAUsersOwnActionOffersTheUpdateCheckWhichAsksTheLibrary)
{
    installUserScript(
        "Plain Script",
        {"# Description: Prints a line.", "# Handles: Files", "# Creator: Tester", "# URL: https://example.com/plain"});
    QStringList checks;
    // Replaces the hook with one that writes down its arguments, so no real library is asked. It
    // has to be set before the button is pressed.
    EngineHooks::shared().library.checkForUpdatesForActionFile.set(
        [&](const ActionFilePtr& actionFile, const GridActionPtr& gridAction, ActionConfigType configType) {
            // The form of arg() that takes several strings replaces all the markers in one pass,
            // so a percent sign inside a name could not be taken for another marker.
            checks.append(QStringLiteral("%1 %2 %3")
                              .arg(actionFile->actionName(), gridAction->name(),
                                   configType == ActionConfigType::Edit ? "edit" : "add"));
        });
    const qint64 id = addAction("Mine", "Plain Script");

    Window* builtIn = Window::showAddWindowForAction(entry("Open URL"));
    Window* own = Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(id));
    ASSERT_TRUE(builtIn && own);
    EXPECT_FALSE(builtIn->findChild<QWidget*>("userActionControls")->isVisible());
    ASSERT_TRUE(own->findChild<QWidget*>("userActionControls")->isVisible());
    press(own, "checkForUpdates");

    // Compares the complete list, so a second request or one sent for the built-in action's window
    // would fail as well. The text reads entry name, grid action name and mode: "Plain Script",
    // "Mine", "edit".
    EXPECT_EQ(checks, QStringList {"Plain Script Mine edit"});
}

// With nothing to open the action's web page, a click on its creator tells the user why.
TEST_F(ActionConfigWindow, TheCreatorLinkWithNothingToOpenItSaysWhy)
{
    installUserScript(
        "Plain Script",
        {"# Description: Prints a line.", "# Handles: Files", "# Creator: Tester", "# URL: https://example.com/plain"});
    const qint64 id = addAction("Mine", "Plain Script");
    // Made before the window and kept to the end of the test, so that the click happens while it
    // is in place.
    const BareDesktop desktop(m_home.root());
    ASSERT_TRUE(desktop.hasOpener()) << "the system has xdg-open";
    Window* window = Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(id));
    ASSERT_TRUE(window);
    auto* creator = window->findChild<ClickableURLTextField*>("actionCreator");
    ASSERT_TRUE(creator && creator->isVisible());
    // Aims 10 pixels inside the left edge at half the height, where the text begins. The middle of
    // the field could lie beyond the end of a short name and miss the link.
    QTest::mouseClick(creator, Qt::LeftButton, {},
                      QPoint(creator->contentsRect().left() + 10, creator->contentsRect().center().y()));
    ASSERT_TRUE(waitFor([&] { return !m_alerts.alerts().empty(); }));
    ASSERT_EQ(m_alerts.alerts().size(), 1u);
    EXPECT_EQ(m_alerts.alerts().front().title, "Could not open https://example.com/plain");
    EXPECT_TRUE(m_alerts.alerts().front().message.contains(BareDesktop::kNoMethod))
        << m_alerts.alerts().front().message.toStdString();
}

// What a pane reports of the user's choice shows in the window's name and icon.
struct PaneChangeCase
{
    const char* name;
    QString actionType;
    // A map of what a pane would report, posted as it is. The cases use the keys "title", "image"
    // and "path".
    QVariantMap userInfo; // "HOME/" in "path" stands for the home folder
    QString shownName;
    bool showsReportedImage; // the red image the case reports
    bool usingDefaultIcon;
    // When set, the window edits a stored grid action named after its type that holds these options,
    // for a pane that saves only once the user has chosen something.
    QVariantMap storedOptions = {};
};

class MirroringPaneChanges : public ActionConfigWindow, public ::testing::WithParamInterface<PaneChangeCase>
{
};

// Posts the change notification itself in place of a real choice in the pane, then saves, so that
// both the shown state and the stored icon can be checked.
TEST_P(MirroringPaneChanges, NamesTheActionAfterTheChoiceAndShowsItsIcon)
{
    const PaneChangeCase& change = GetParam();
    ASSERT_TRUE(QDir().mkpath(QDir::homePath() + "/Projects"));
    Window* window = nullptr;
    if (change.storedOptions.isEmpty()) {
        window = Window::showAddWindowForAction(entry(change.actionType));
    } else {
        // Without a name of its own the action is called after its type, which is the name the
        // case with an empty title expects to see. The options are stored before the window opens
        // and the grid action is read again after that, so that the window starts with them.
        const qint64 id = addAction(change.actionType);
        ASSERT_TRUE(GridDatabase::sharedGridDatabase().setExtraVariablesForActionId(id, change.storedOptions));
        window = Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(id));
    }
    ASSERT_TRUE(window);
    QVariantMap userInfo = change.userInfo;
    // The table of cases is built before a test runs, so the home folder is filled in here. With
    // the home "/home/u", "HOME/Projects" becomes "/home/u/Projects", and the window is expected
    // to show its last part, "Projects".
    if (userInfo.contains("path"))
        userInfo["path"] = userInfo["path"].toString().replace("HOME/", QDir::homePath() + "/");

    // Comes before the post because choosing a folder is a change in its own right. In this order
    // the reported choice has the last word on the name and the icon.
    fillPane(window);
    NotificationCenter::defaultCenter().post(NotificationNames::kActionOptionsChanged, userInfo);

    EXPECT_EQ(field(window, "actionName")->text(), change.shownName);
    EXPECT_EQ(window->usingDefaultIcon(), change.usingDefaultIcon);
    // An icon other than the action's own can be given back for it.
    EXPECT_EQ(window->findChild<QPushButton*>("updateImageButton")->isEnabled(), !change.usingDefaultIcon);
    press(window, "addUpdateButton");
    ASSERT_TRUE(closed(window));
    const QImage icon = cachedIcon(actionRows().last().value("id").toLongLong());
    ASSERT_EQ(icon.size(), QSize(512, 512));
    // Compares two truth values, so the case fails both when a reported image is lost and when a
    // red icon turns up that nobody reported.
    EXPECT_EQ(icon.pixelColor(256, 256) == QColor(Qt::red), change.showsReportedImage);
}

// A single colour, so that the centre pixel survives any scaling to the icon size unchanged.
// QImage needs no running application, so the image can be made while the cases are being set up.
QImage redImage()
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

// An empty title leaves the action's own name, "Run Shortcut", instead of a blank field. A folder
// gives its name but no icon of its own. The last case shows that a title is taken up from certain
// panes and not from whichever pane posts one: "Resize Images" keeps its name although "Ignored"
// is reported.
INSTANTIATE_TEST_SUITE_P(
    Panes,
    MirroringPaneChanges,
    ::testing::Values(
        PaneChangeCase {"OpenURLPage", "Open URL", {{"title", "Docs"}, {"image", redImage()}}, "Docs", true, false},
        PaneChangeCase {"OpenURLWithoutImage", "Open URL", {{"title", "Docs"}}, "Docs", false, true},
        PaneChangeCase {"ShortcutTitle",
                        "Run Shortcut",
                        {{"title", "Make GIF"}},
                        "Make GIF",
                        false,
                        true,
                        {{"shortcut_name", "Make GIF"}}},
        PaneChangeCase {"ShortcutEmptyTitle",
                        "Run Shortcut",
                        {{"title", ""}},
                        "Run Shortcut",
                        false,
                        true,
                        {{"shortcut_name", "Make GIF"}}},
        PaneChangeCase {"ChosenFolder", "Move Files", {{"path", "HOME/Projects"}}, "Projects", false, true},
        PaneChangeCase {"OtherPane", "Resize Images", {{"title", "Ignored"}}, "Resize Images", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The engine's and the grid's requests to edit a grid action open its window.
TEST_F(ActionConfigWindow, AClickOnAnItemThatDoesNotRunOnClicksAndTheMenusEditOpenTheEditWindow)
{
    const qint64 id = addAction("Shrink", "Resize Images");
    controller().prepareGrid();
    controller().openGrid();
    EventsHandler handler;

    handler.performActionClick(GridDatabase::sharedGridDatabase().getGridActionWithId(id));
    Window* window = onlyWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->configType(), ActionConfigType::Edit);
    EXPECT_EQ(window->windowTitle(), "Edit Resize Images - Shrink");
    EXPECT_FALSE(controller().isGridOpen());

    // The first window has to be gone before the menu is tried. A second edit of the same item
    // would bring that window forward, and the test could not tell whether the menu's command had
    // opened anything.
    press(window, "cancel");
    ASSERT_TRUE(closed(window));

    // The first request closed the grid, so it is opened again; otherwise the final check that the
    // grid is closed would pass without the menu having done it.
    controller().openGrid();
    // popUp tells the menu which grid action it is for, and perform then runs the command on that
    // one, so the two calls belong together in this order.
    GridActionMenu::sharedGridActionMenu().popUp(GridDatabase::sharedGridDatabase().getGridActionWithId(id),
                                                 QPoint(200, 200));
    GridActionMenu::sharedGridActionMenu().perform(GridActionMenuCommand::Edit);
    window = onlyWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), "Edit Resize Images - Shrink");
    EXPECT_FALSE(controller().isGridOpen());
    GridActionMenu::resetShared();
}

// A second Edit of a grid action brings forward the window open for it, with what was typed there;
// another grid action gets a window of its own.
TEST_F(ActionConfigWindow, ASecondEditOfAnItemRaisesTheWindowAlreadyOpenForIt)
{
    const qint64 first = addAction("Shrink", "Resize Images");
    const qint64 second = addAction("Grow", "Resize Images");
    Window* window = Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(first));
    ASSERT_TRUE(window);
    // Typed but not saved, so the text can be found again just in this window and not in one
    // freshly filled from the database.
    field(window, "actionName")->setText("Shrink More");
    Window* other = Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(second));
    ASSERT_TRUE(other && other != window);
    // Waits until the other window is active. Without this, the final check on the first window
    // could pass because it had never lost its place.
    ASSERT_TRUE(waitFor([&] { return other->isActiveWindow(); }));

    Window* again = Window::showEditWindowForAction(GridDatabase::sharedGridDatabase().getGridActionWithId(first));
    EXPECT_EQ(again, window);
    EXPECT_EQ(openWindows().size(), 2);
    EXPECT_EQ(field(window, "actionName")->text(), "Shrink More");
    EXPECT_TRUE(waitFor([&] { return window->isActiveWindow(); }));
}

// The folder picker of a pane belongs to the pane's window: modal to it and in front of it, one at a
// time however often Choose is pressed.
TEST_F(ActionConfigWindow, APanesFolderPickerIsModalToItsWindowAndOpensOnce)
{
    // Takes the fixture's prepared answers out of the way, so that a real QFileDialog appears
    // whose parent and modality can be examined.
    FilePicker::setPresenter({});
    Window* window = Window::showAddWindowForAction(entry("Move Files"));
    ASSERT_TRUE(window);
    QPushButton* choose = window->findChild<QPushButton*>("chooseButton");
    ASSERT_TRUE(choose);
    // Looks at visible dialogs alone, because a rejected picker may still exist as a hidden widget
    // for a while and must not be counted.
    const auto pickers = [] {
        QList<QFileDialog*> shown;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* picker = qobject_cast<QFileDialog*>(widget); picker && picker->isVisible())
                shown.append(picker);
        }
        return shown;
    };
    QTest::mouseClick(choose, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return pickers().size() == 1; }));
    QFileDialog* picker = pickers().first();
    EXPECT_EQ(picker->parentWidget(), window);
    EXPECT_EQ(picker->windowModality(), Qt::WindowModal);
    // A widget has a window handle once its native window has been created. The next line compares
    // the handles: the transient parent is what the window system uses to keep the picker in
    // front, while parentWidget() above is Qt's own ownership.
    ASSERT_TRUE(picker->windowHandle());
    EXPECT_EQ(picker->windowHandle()->transientParent(), window->windowHandle());

    QTest::mouseClick(choose, Qt::LeftButton);
    // click() calls the button directly, without an input event that the modal picker could hold
    // back. The limit of one picker must therefore be kept by the code behind the button as well.
    choose->click();
    // Gives a second picker the chance to appear before the count, in case it is opened by a
    // queued event.
    QCoreApplication::processEvents();
    EXPECT_EQ(pickers().size(), 1);
    picker->reject();
    ASSERT_TRUE(waitFor([&] { return pickers().isEmpty(); }));
    choose->click();
    EXPECT_TRUE(waitFor([&] { return pickers().size() == 1; })) << "a new picker once the first is gone";
    // Dismisses the last picker so that no modal dialog is left open when the test ends.
    pickers().first()->reject();
}

} // namespace
