/*
 * Builds the introduction's picture slides from a fixed table. makeSlide() takes a row, fills its
 * placeholders with the current texts and stacks picture, title and two paragraphs in a column.
 * setDark() later swaps just the picture on a slide already built, finding its label by object
 * name. Both choose the row by index, so a slide has to be passed back with the index it was made
 * from.
 */
#include "IntroductionSlides.h"

#include "grid/hotkeys/HotKeys.h"
#include "platform/os/ResourceLocations.h"
#include "platform/os/UserDefaults.h"
#include "shell/introduction/SplashPlaceholders.h"

#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One slide's row. The first four fields are placeholder names to pass through filled(), not texts
// to show.
struct Slide
{
    const char* title;
    const char* first;
    const char* second;
    // Resolves to a number of pixels: the gap between the title and the first paragraph.
    const char* marginTop;
    // A picture among the resources; none for the hot key's key cap.
    const char* picture;
    // Its variant for the dark appearance, where it has one.
    const char* darkPicture;
};

// A row's position is its slide's index. kCount sizes the array, so an extra row does not compile,
// while a missing one would leave a slide of null pointers.
const Slide kSlides[IntroductionSlides::kCount] {
    {"%%SPLASH_WELCOME_TITLE%%", "%%SPLASH_HOW_TO_USE_DRAG_FILES%%", "%%SPLASH_HOW_TO_USE_OPEN_FROM_MENU%%",
     "%%SPLASH_SLIDE1_DESC_MARGIN_TOP%%", "app.svg", nullptr},
    {"%%SPLASH_ADDING_ACTIONS_TITLE%%", "%%SPLASH_ADDING_ACTIONS_CLICK_PLUS%%", "%%SPLASH_ADDING_ACTIONS_DRAG_TO_ADD%%",
     "%%SPLASH_SLIDE2_DESC_MARGIN_TOP%%", "grid-add.svg", "grid-add-dark.svg"},
    {"%%SPLASH_KEYBOARD_SHORTCUTS_TITLE%%", "%%SPLASH_KEYBOARD_SHORTCUTS_ACTIVATE%%",
     "%%SPLASH_KEYBOARD_SHORTCUTS_CHANGE_KEY%%", "%%SPLASH_SLIDE3_DESC_MARGIN_TOP%%", nullptr, nullptr},
    {"%%SPLASH_ORGANIZE_GRID_TITLE%%", "%%SPLASH_ORGANIZE_GRID_OPTION_KEY_DELETE_REORDER%%",
     "%%SPLASH_ORGANIZE_GRID_RIGHT_CLICK_OPTIONS%%", "%%SPLASH_SLIDE4_DESC_MARGIN_TOP%%", "gear.svg", "gear-dark.svg"},
    {"%%SPLASH_DROPBAR_TITLE%%", "%%SPLASH_DROPBAR_STASH_AND_COMBINE%%", "%%SPLASH_DROPBAR_DRAG_TO_APPS_OR_ACTIONS%%",
     "%%SPLASH_SLIDE5_DESC_MARGIN_TOP%%", "dropbar.svg", "dropbar-dark.svg"},
};

using SplashPlaceholders::filled;

QLabel* paragraph(const QString& text, int pixelSize, QWidget* parent)
{
    // Our own texts, which break lines with <br>.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // font() hands back a copy, so the changed font has to be set on the label again.
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// Needs a slide that has a picture. Where there is no dark variant the ordinary picture serves
// both appearances, so app.svg stays as it is in the dark.
void showPicture(const Slide& slide, QLabel* label, bool dark)
{
    const char* name = dark && slide.darkPicture ? slide.darkPicture : slide.picture;
    label->setPixmap(QIcon(ResourceLocations::resourcePath(QString::fromLatin1(name))).pixmap(128, 128));
}

QLabel* picture(const Slide& slide, bool dark, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // setDark() looks the label up by this name.
    label->setObjectName(QStringLiteral("picture"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedHeight(150);
    if (slide.picture) {
        showPicture(slide, label, dark);
        return label;
    }
    // Only the third slide gets here. It shows the grid's hot key in large type, as it is set at
    // the moment the slide is built.
    label->setText(UserDefaults::standardUserDefaults().stringForKey(HotKeys::kToggleGridShortcutKey));
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { font-size: 44px; font-weight: bold; }"));
    return label;
}

} // namespace

namespace IntroductionSlides {

// The caller keeps index within 0 to kCount - 1.
QWidget* makeSlide(int index, bool dark, QWidget* parent)
{
    const Slide& slide = kSlides[index];
    auto* page = new QWidget(parent);
    // Names count from one: index 0 becomes slide1.
    page->setObjectName(QStringLiteral("slide%1").arg(index + 1));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(60, 40, 60, 20);
    column->setSpacing(0);
    column->addWidget(picture(slide, dark, page));
    QLabel* title = paragraph(filled(slide.title), 28, page);
    title->setObjectName(QStringLiteral("title"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addSpacing(20);
    column->addWidget(title);
    // toInt() gives 0 for text that is not a number, which merely closes the gap. With the first
    // slide's untranslated "21" this adds 21 pixels.
    column->addSpacing(filled(slide.marginTop).toInt());
    column->addWidget(paragraph(filled(slide.first), 16, page));
    column->addSpacing(14);
    column->addWidget(paragraph(filled(slide.second), 16, page));
    column->addStretch(1);
    return page;
}

void setDark(QWidget* slide, int index, bool dark)
{
    // Setting a pixmap on the key cap's label would replace its text, so that slide is passed
    // over.
    if (kSlides[index].picture)
        showPicture(kSlides[index], slide->findChild<QLabel*>(QStringLiteral("picture")), dark);
}

} // namespace IntroductionSlides
