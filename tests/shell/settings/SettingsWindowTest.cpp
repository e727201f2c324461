/*
 * Drives the settings window through its controller and toolbar and checks what the user would
 * see: the visible pane, the title, the checked item and the window's size. A small fixture maps
 * each pane identifier to its widget and counts the window's did-show notifications. Switching is
 * exercised both by direct calls, whose outcome is checked at once, and by toolbar clicks, which
 * fade and have to be waited for. Two further tests open panes that lead into other parts of the
 * application, the add-on catalogue and the dialog for developing actions.
 */
#include "SettingsFixture.h"
#include "engine/NotificationNames.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine_windows/develop/DevelopActionController.h"
#include "grid/controller/GridController.h"
#include "library/catalogue/AddOnActionsHostingView.h"
#include "library/installed/UserActionsPane.h"
#include "library/server/ActionServer.h"
#include "platform/core/NotificationCenter.h"
#include "platform/os/DirectoryLocations.h"
#include "shell/settings/CommandLinePane.h"
#include "shell/settings/GeneralPane.h"
#include "shell/settings/UpdatesPane.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>

namespace {

// The identifiers double as window titles and toolbar labels, and their order is the order of the
// toolbar's items, which the first test compares.
const QStringList kPanes {"General", "Add-on Actions", "Installed Actions", "Command Line", "Updates"};

class SettingsWindowTest : public SettingsFixture
{
protected:
    SettingsWindowTest()
    {
        // Registered before a test body can open the window, so the count covers its first showing
        // too.
        NotificationCenter::defaultCenter().addObserver(&m_observer, NotificationNames::kSettingsWindowDidShow,
                                                        [this](const QString&, const QVariantMap&) { ++m_shown; });
    }

    QWidget* pane(const QString& identifier)
    {
        // Built anew on each call from the current window's views; an identifier not listed here
        // gives a null pointer.
        const QHash<QString, QWidget*> panes {{"General", window()->generalView()},
                                              {"Add-on Actions", window()->userActionsViewNew()},
                                              {"Installed Actions", window()->userActionsView()},
                                              {"Command Line", window()->cmdLineHelperView()},
                                              {"Updates", window()->updatesView()}};
        return panes.value(identifier);
    }

    QAction* toolbarItem(const QString& identifier)
    {
        for (QAction* item : window()->toolbar()->actions()) {
            if (item->text() == identifier)
                return item;
        }
        // No item carries the label; the recorded failure names it, which the null result alone
        // would not.
        ADD_FAILURE() << identifier.toStdString();
        return nullptr;
    }

    QObject m_observer;
    int m_shown = 0;
};

TEST_F(SettingsWindowTest, EachPaneShowsAloneUnderItsTitleClosesTheGridAndIsAnnounced)
{
    // The grid is made once and reopened on each pass below, so each pane is seen to close it, not
    // just the first.
    buildGrid();
    GridController* grid = m_delegate->gridController();
    for (qsizetype i = 0; i < kPanes.size(); ++i) {
        const QString& identifier = kPanes.at(i);
        grid->openGrid();
        // Without this, the later check that the grid is closed could pass on a grid that never
        // opened.
        ASSERT_TRUE(grid->isGridOpen());
        settings().showSettingsWithViewIdentifier(identifier);

        EXPECT_TRUE(window()->isVisible());
        EXPECT_EQ(window()->windowTitle(), identifier);
        EXPECT_EQ(settings().currentToolbarItem(), identifier);
        EXPECT_TRUE(toolbarItem(identifier)->isChecked()) << identifier.toStdString();
        // All five panes are checked on each pass: for "Updates", that one has to be visible and
        // the other four hidden.
        for (const QString& other : kPanes)
            EXPECT_EQ(pane(other)->isVisible(), other == identifier)
                << identifier.toStdString() << " / " << other.toStdString();
        // The window is as wide as its pane and taller by exactly the toolbar, so its size follows
        // the pane shown.
        EXPECT_EQ(window()->size(),
                  QSize(pane(identifier)->width(), pane(identifier)->height() + window()->toolbarHeight()));
        EXPECT_FALSE(grid->isGridOpen()) << identifier.toStdString();
        // One announcement for each call: after "Command Line", at index 3, the count is 4.
        EXPECT_EQ(m_shown, i + 1);
    }

    QStringList toolbar;
    for (const QAction* item : window()->toolbar()->actions())
        toolbar.append(item->text());
    EXPECT_EQ(toolbar, kPanes) << "one item per pane, however often the window was shown";

    // The loop ended on "Updates", so finding General here can't be a leftover of the last pass.
    settings().showSettings();
    EXPECT_EQ(window()->windowTitle(), "General") << "the plain command always opens General";
}

// Every toolbar label reads whole in its item, in one size for all, across the pane's width.
TEST_F(SettingsWindowTest, EveryToolbarLabelFitsItsItem)
{
    settings().showSettingsWithViewIdentifier("Installed Actions");
    QFont shown;
    for (QAction* item : window()->toolbar()->actions()) {
        SCOPED_TRACE(item->text().toStdString());
        QWidget* button = window()->toolbar()->widgetForAction(item);
        EXPECT_EQ(button->width(), SettingsWindow::kToolbarItemWidth);
        // The hint may equal the item's width, but the bare text has to be strictly narrower.
        EXPECT_LE(button->sizeHint().width(), button->width());
        EXPECT_LT(button->fontMetrics().horizontalAdvance(item->text()), button->width());
        // A floor on the font size, so that labels can't pass the width checks by shrinking until
        // nobody can read them.
        EXPECT_GE(button->font().pointSizeF(), 6.0);
        // The first item sets the font that the others are held to. It is taken before the
        // comparison, so the first item simply equals itself.
        if (item == window()->toolbar()->actions().constFirst())
            shown = button->font();
        EXPECT_EQ(button->font(), shown) << "one size for every label";
    }
    // The items together may fill the window's width exactly but not run past it.
    EXPECT_LE(window()->toolbar()->actions().size() * SettingsWindow::kToolbarItemWidth, window()->width());
}

TEST_F(SettingsWindowTest, ASwitchFadesKeepsTheTopLeftCornerAndIgnoresClicksMeanwhile)
{
    settings().showSettings();
    // Taken before the switch, because the size changes with the pane and only this corner has to
    // stay put.
    const QPoint corner = window()->geometry().topLeft();

    toolbarItem("Command Line")->trigger();
    EXPECT_TRUE(settings().isAnimatingViewChange());
    EXPECT_EQ(window()->windowTitle(), "Command Line") << "the title follows at once";
    toolbarItem("Updates")->trigger();
    EXPECT_EQ(window()->windowTitle(), "Command Line") << "a click during the fade is ignored";
    // Triggering a checkable action changes its check state before its handler runs, so an ignored
    // click also has to leave the mark on the pane being faded in.
    EXPECT_TRUE(toolbarItem("Command Line")->isChecked());

    // The pane's visibility and the window's final size are checked only after the fade has ended;
    // a timeout stops the test here.
    ASSERT_TRUE(waitFor([&] { return !settings().isAnimatingViewChange(); }));
    EXPECT_TRUE(pane("Command Line")->isVisible());
    EXPECT_FALSE(pane("General")->isVisible());
    EXPECT_EQ(window()->geometry().topLeft(), corner);
    EXPECT_EQ(window()->size(),
              QSize(pane("Command Line")->width(), pane("Command Line")->height() + window()->toolbarHeight()));

    // The shown pane's own item changes nothing but the title.
    toolbarItem("Command Line")->trigger();
    EXPECT_FALSE(settings().isAnimatingViewChange());
    EXPECT_TRUE(pane("Command Line")->isVisible());
}

TEST_F(SettingsWindowTest, TheAddOnActionsPaneMakesItsCatalogueWhenFirstShown)
{
    // Showing General first gives a window in which the add-on pane exists but has not been shown.
    settings().showSettingsWithViewIdentifier("General");
    auto* hosting = qobject_cast<AddOnActionsHostingView*>(pane("Add-on Actions"));
    ASSERT_TRUE(hosting);
    EXPECT_FALSE(hosting->hostingView()) << "nothing of the catalogue before the pane is shown";

    settings().showSettingsWithViewIdentifier("Add-on Actions");
    // The null test comes first because the poll may run before the catalogue's view has been
    // made.
    ASSERT_TRUE(waitFor([&] { return hosting->hostingView() && hosting->hostingView()->isVisible(); }));
    // No action server is set here: the pane says how to set one.
    const QLabel* text = control<QLabel>("noServerText");
    ASSERT_TRUE(text);
    EXPECT_TRUE(waitFor([&] { return text->isVisible(); }));
    EXPECT_EQ(text->text(), ActionServer::noServerMessage());
}

TEST_F(SettingsWindowTest, TheInstalledActionsPaneOpensAnEditableCopyInTheDevelopActionDialog)
{
    const QString bundle = DirectoryLocations::userActionsDirectory() + "/Notes.qbbundle";
    ASSERT_TRUE(QDir().mkpath(bundle));
    QFile script(bundle + "/action.rb");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The header names the action "Notes", from which the dialog's "Notes Copy" is derived below.
    script.write("# Quillbin Action Info\n# Name: Notes\n# Description: Keeps notes.\n# Handles: Files\n"
                 "# Events: Clicked, Dragged\n# Creator: Tests\n# URL: https://example.com\n\ndef clicked\nend\n");
    // Closing writes out what is still buffered, so that the parser finds the whole script.
    script.close();
    // The bundle was added after launch, so a list of actions cached earlier would not contain it.
    ActionFileParser::sharedActionFileParser().invalidateActionsCache();

    settings().showSettingsWithViewIdentifier("Installed Actions");
    auto* table = control<QTableView>("userActionsTable");
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->isVisible());
    // An exact count, so that row 0 below can only be the bundle just written.
    ASSERT_EQ(table->model()->rowCount(), 1);
    // The edit button works on the table's selection, so the row is selected before the click.
    table->selectionModel()->select(table->model()->index(0, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    control<QPushButton>("editUserScript")->click();

    DevelopActionController& dialog = DevelopActionController::sharedDevelopActionController();
    EXPECT_TRUE(waitFor([&] { return dialog.isVisible(); }));
    EXPECT_EQ(dialog.actionName()->text(), "Notes Copy");
    // The copy has a new name but still points to the bundle it was made from.
    EXPECT_EQ(dialog.actionFile()->taskPath().toStdString(), bundle.toStdString());
    dialog.hide();
    // The dialog's controller is shared, and SettingsFixture's own destructor resets only the
    // settings controller, so it is dropped here.
    DevelopActionController::resetShared();
}

} // namespace
