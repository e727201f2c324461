/*
 * Turns placeholder names into the texts the introduction shows. One table ties each name to a
 * translation key, localized() resolves a row to its final text, and localizedHTMLString() puts
 * the results into a page. filled() is the same path for a page that consists of a single
 * placeholder. Nothing is cached, so a new translation or hot key appears the next time a slide is
 * built.
 */
#include "SplashPlaceholders.h"

#include "grid/hotkeys/HotKeys.h"
#include "platform/os/UserDefaults.h"

#include <QCoreApplication>

namespace {

// One row of the table. Rows come in two kinds: for a text, key is the English sentence itself and
// untranslated is null; for a margin, key is an invented name such as
// SplashSlide1DescriptionMarginTop and untranslated holds a number.
struct Placeholder
{
    const char* placeholder;
    // Looked up in the "Splash" context. For a sentence it doubles as the text shown when no
    // translation exists, so changing its wording also cuts it off from the existing translations.
    const char* key;
    // For a margin: the number used while the key is not translated.
    const char* untranslated;
};

// Texts that spoke of another desktop say what is true here: the tray icon rather than a menu bar,
// the Alt key, and the gear menu rather than a Help menu.
const Placeholder kPlaceholders[] {
    {"%%SPLASH_WELCOME_TITLE%%", QT_TRANSLATE_NOOP("Splash", "How to use Quillbin"), nullptr},
    {"%%SPLASH_HOW_TO_USE_DRAG_FILES%%",
     QT_TRANSLATE_NOOP("Splash",
                       "To use Quillbin, drag files onto the target area that will appear at the top of "
                       "your screen."),
     nullptr},
    {"%%SPLASH_HOW_TO_USE_OPEN_FROM_MENU%%",
     QT_TRANSLATE_NOOP("Splash", "You can also open Quillbin by clicking on its icon in your system tray."), nullptr},
    {"%%SPLASH_SLIDE1_DESC_MARGIN_TOP%%", "SplashSlide1DescriptionMarginTop", "21"},
    {"%%SPLASH_ADDING_ACTIONS_TITLE%%", QT_TRANSLATE_NOOP("Splash", "Adding Actions"), nullptr},
    {"%%SPLASH_ADDING_ACTIONS_CLICK_PLUS%%",
     QT_TRANSLATE_NOOP("Splash",
                       "Add more actions to your grid by clicking the + icon and choosing an action from "
                       "the list."),
     nullptr},
    {"%%SPLASH_ADDING_ACTIONS_DRAG_TO_ADD%%",
     QT_TRANSLATE_NOOP("Splash",
                       "You can also add apps or folders to your grid by dragging them onto the 'Add to "
                       "Grid' area."),
     nullptr},
    {"%%SPLASH_SLIDE2_DESC_MARGIN_TOP%%", "SplashSlide2DescriptionMarginTop", "21"},
    {"%%SPLASH_KEYBOARD_SHORTCUTS_TITLE%%", QT_TRANSLATE_NOOP("Splash", "Keyboard Shortcuts"), nullptr},
    // %1: the grid's hot key as the user set it.
    {"%%SPLASH_KEYBOARD_SHORTCUTS_ACTIVATE%%",
     QT_TRANSLATE_NOOP("Splash",
                       "Activate actions using the keyboard by pressing %1 to open the grid and then "
                       "pressing the key shown overlayed on the action."),
     nullptr},
    {"%%SPLASH_KEYBOARD_SHORTCUTS_CHANGE_KEY%%",
     QT_TRANSLATE_NOOP("Splash",
                       "You can change the key assigned to an action by right clicking on an action and "
                       "choosing Edit from the menu."),
     nullptr},
    {"%%SPLASH_SLIDE3_DESC_MARGIN_TOP%%", "SplashSlide3DescriptionMarginTop", "10"},
    {"%%SPLASH_ORGANIZE_GRID_TITLE%%", QT_TRANSLATE_NOOP("Splash", "Organizing your Grid"), nullptr},
    {"%%SPLASH_ORGANIZE_GRID_OPTION_KEY_DELETE_REORDER%%",
     QT_TRANSLATE_NOOP("Splash",
                       "Hold down the Alt key to delete grid actions.<br>You can also reorder your actions "
                       "by dragging them."),
     nullptr},
    {"%%SPLASH_ORGANIZE_GRID_RIGHT_CLICK_OPTIONS%%",
     QT_TRANSLATE_NOOP("Splash", "Right click on an action to show additional options."), nullptr},
    {"%%SPLASH_SLIDE4_DESC_MARGIN_TOP%%", "SplashSlide4DescriptionMarginTop", "30"},
    {"%%SPLASH_DROPBAR_TITLE%%", QT_TRANSLATE_NOOP("Splash", "Drop Bar"), nullptr},
    {"%%SPLASH_DROPBAR_STASH_AND_COMBINE%%",
     QT_TRANSLATE_NOOP("Splash",
                       "Drop Bar provides a place to stash files for later.<br />Drag files onto Drop Bar "
                       "and then drag them back off when you're ready to use them. You can also combine "
                       "files from different stacks by dragging them onto each other."),
     nullptr},
    {"%%SPLASH_DROPBAR_DRAG_TO_APPS_OR_ACTIONS%%",
     QT_TRANSLATE_NOOP("Splash",
                       "You can drag files from Drop Bar onto other applications or onto a Quillbin "
                       "action."),
     nullptr},
    {"%%SPLASH_SLIDE5_DESC_MARGIN_TOP%%", "SplashSlide5DescriptionMarginTop", "5"},
    {"%%SPLASH_THANKYOU_TITLE%%", QT_TRANSLATE_NOOP("Splash", "Thank You"), nullptr},
    {"%%SPLASH_THANKYOU_HOPE_ENJOY%%", QT_TRANSLATE_NOOP("Splash", "We hope you enjoy using Quillbin."), nullptr},
    {"%%SPLASH_THANKYOU_JOIN_MAILING_LIST_X%%",
     QT_TRANSLATE_NOOP("Splash", "Join our mailing list and follow us on X to learn about new actions and updates."),
     nullptr},
    {"%%SPLASH_THANKYOU_EMAIL_PLACEHOLDER%%", QT_TRANSLATE_NOOP("Splash", "Your Email"), nullptr},
    {"%%SPLASH_THANKYOU_JOIN_BUTTON%%", QT_TRANSLATE_NOOP("Splash", "Join"), nullptr},
    {"%%SPLASH_THANKYOU_MAILING_LIST_SUCCESS_THANKS%%",
     QT_TRANSLATE_NOOP("Splash", "Thanks! - We've added you to our mailing list."), nullptr},
    {"%%SPLASH_THANKYOU_MAILING_LIST_SUCCESS_WILL_UPDATE%%",
     QT_TRANSLATE_NOOP("Splash", "We will keep you updated on Quillbin."), nullptr},
    {"%%SPLASH_THANKYOU_CONTACT_US%%",
     QT_TRANSLATE_NOOP("Splash",
                       "If you have any issues or questions we'd love to hear from you. You can contact us "
                       "from the gear menu of the Quillbin grid."),
     nullptr},
    {"%%SPLASH_THANKYOU_START_USING_BUTTON%%", QT_TRANSLATE_NOOP("Splash", "Start Using Quillbin"), nullptr},
};

// Resolves one row in three steps: translate the key, fall back to the number for an untranslated
// margin, then put in the hot key where the text asks for it.
QString localized(const Placeholder& row)
{
    const QString translated = QCoreApplication::translate("Splash", row.key);
    // translate() returns the key itself when it finds nothing, which is how a missing translation
    // is recognised. The first slide's margin then comes out as "21" instead of its key name; a
    // translation of "35" would differ from the key and be returned as it is. Rows without a
    // number skip this, since their key is already a readable sentence.
    if (row.untranslated && translated == QLatin1String(row.key))
        return QString::fromLatin1(row.untranslated);
    // The check is made on the translated text, not on the key, so a translation that leaves out
    // %1 comes through unchanged. Calling arg() on text without a marker would make Qt print a
    // warning.
    if (translated.contains(QLatin1String("%1")))
        return translated.arg(UserDefaults::standardUserDefaults().stringForKey(HotKeys::kToggleGridShortcutKey));
    return translated;
}

} // namespace

namespace SplashPlaceholders {

// Works on a copy, one row after another in table order. Text put in by an earlier row is searched
// again by the later ones, so a translation containing a later row's placeholder would have that
// filled as well. The %% at both ends keeps a name from matching inside a longer one.
QString localizedHTMLString(const QString& page)
{
    QString filled = page;
    // localized() runs for every row, whether or not the page holds its placeholder, so each call
    // translates the whole table.
    for (const Placeholder& row : kPlaceholders)
        filled.replace(QLatin1String(row.placeholder), localized(row), Qt::CaseSensitive);
    return filled;
}

QString filled(const char* placeholder)
{
    // A name missing from the table comes back unchanged, so a misspelt one shows up on the slide
    // as its raw placeholder, or as a gap of 0 where makeSlide() reads a margin.
    return localizedHTMLString(QString::fromLatin1(placeholder));
}

} // namespace SplashPlaceholders
