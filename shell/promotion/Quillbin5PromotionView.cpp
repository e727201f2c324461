/*
 * Builds a fixed-width column from top to bottom: a blank slot for the icon, the heading, the
 * feature rows, a note and the button row. The icon itself is outside the layout and is placed
 * over its slot in resizeEvent(), because its glow is larger than the space reserved for it. While
 * the rows are built, texts of the secondary colour are collected in a list, which setDark() later
 * recolours together with the custom widgets. User actions leave as signals, except the checkbox,
 * which writes its setting directly.
 */
#include "Quillbin5PromotionView.h"

#include "platform/os/UserDefaults.h"
#include "shell/promotion/PromotionCapsuleButton.h"
#include "shell/promotion/PromotionFeatureTile.h"
#include "shell/promotion/PromotionSchedule.h"
#include "shell/promotion/Quillbin5PromotionHeading.h"
#include "shell/promotion/Quillbin5PromotionIcon.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr int kIconHeight = 174;
constexpr int kIconTop = 14;
// The heading sits this much into the icon's frame.
constexpr int kHeadingPull = 8;

struct Feature
{
    PromotionFeatureTile::Symbol symbol;
    const char* title;
    const char* description;
};

// The macro only marks these strings for translators; tr() in makeFeatures() looks them up when
// the rows are built. The context given here must stay equal to the class name, or the lookup
// finds nothing and the English text appears.
const Feature kFeatures[] {
    {PromotionFeatureTile::Symbol::Sparkles, QT_TRANSLATE_NOOP("Quillbin5PromotionView", "Completely Redesigned"),
     QT_TRANSLATE_NOOP("Quillbin5PromotionView",
                       "Updated with a fresh, modern interface that follows your desktop's light and dark styles.")},
    {PromotionFeatureTile::Symbol::Grids, QT_TRANSLATE_NOOP("Quillbin5PromotionView", "Add Multiple Grids"),
     QT_TRANSLATE_NOOP("Quillbin5PromotionView",
                       "Create grids for different workflows and switch between them instantly.")},
    {PromotionFeatureTile::Symbol::WatchedFolder, QT_TRANSLATE_NOOP("Quillbin5PromotionView", "Folder Monitoring"),
     QT_TRANSLATE_NOOP("Quillbin5PromotionView",
                       "Watch folders and automatically add new files to Drop Bar or run actions on them.")},
};

// Without a colour of its own, a label takes the view's text colour.
QLabel* makeLabel(const QString& text, int pixelSize, QFont::Weight weight, QWidget* parent)
{
    // With word wrap a label's height depends on its width, which is why the constructor works out
    // the total height for the fixed width.
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

} // namespace

Quillbin5PromotionView::Quillbin5PromotionView(bool dark, QWidget* parent)
    : QWidget(parent)
    , m_dark(dark)
    , m_iconSlot(new QWidget(this))
    // Made first, so that it lies behind the rows its glow spreads under.
    , m_icon(new Quillbin5PromotionIcon(QColor(168, 85, 247), dark, this))
    , m_heading(new Quillbin5PromotionHeading(QColor(122, 117, 244), dark, this))
{
    setObjectName(QStringLiteral("Quillbin5PromotionView"));
    setFixedWidth(kWidth);
    // Fills the view with the palette's Window colour, which is how setDark() changes the
    // background.
    setAutoFillBackground(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, kIconTop, 0, 0);
    column->setSpacing(0);
    // 174 - 8 = 166, so the heading starts at y 180 while the icon's frame reaches down to 188.
    m_iconSlot->setFixedHeight(kIconHeight - kHeadingPull);
    column->addWidget(m_iconSlot);

    column->addWidget(m_heading, 0, Qt::AlignHCenter);

    column->addWidget(makeFeatures());

    QLabel* note = makeLabel(tr("Quillbin 5 requires a Linux desktop with Qt 6.4 or later, such as Debian 12."), 12,
                             QFont::Normal, this);
    note->setObjectName(QStringLiteral("requirementNote"));
    m_secondaryTexts.append(note);
    note->setAlignment(Qt::AlignHCenter);
    column->addSpacing(32);
    column->addWidget(note);
    column->setAlignment(note, Qt::AlignHCenter);
    // 570 pixels: a fixed width makes the centred note wrap there, where a centred label would
    // otherwise get its own preferred width.
    note->setFixedWidth(kWidth - 2 * 25);
    column->addSpacing(18);

    column->addWidget(makeButtonRow());
    // Wrapped texts need their height at the fixed width, which the window's size does not ask.
    column->activate();
    setFixedHeight(column->totalHeightForWidth(kWidth));
    // Has to come last: it uses both buttons, which are null until makeButtonRow() has run, and
    // the list of secondary texts, which the steps above fill.
    setDark(dark);
}

void Quillbin5PromotionView::setDark(bool dark)
{
    m_dark = dark;
    QPalette colours = palette();
    colours.setColor(QPalette::Window, dark ? QColor(40, 40, 42) : QColor(246, 246, 246));
    colours.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
    // Child labels without a colour of their own inherit this palette, so the feature titles
    // follow without being listed.
    setPalette(colours);
    // Alpha 153 of 255 is 60 percent, so these texts let some of the background through in either
    // appearance.
    const QColor secondary = dark ? QColor(235, 235, 245, 153) : QColor(60, 60, 67, 153);
    for (QWidget* text : std::as_const(m_secondaryTexts)) {
        QPalette textColours = text->palette();
        textColours.setColor(QPalette::WindowText, secondary);
        text->setPalette(textColours);
    }
    m_icon->setDark(dark);
    m_heading->setDark(dark);
    m_notNow->setDark(dark);
    m_upgradeNow->setDark(dark);
}

QWidget* Quillbin5PromotionView::makeFeatures()
{
    auto* features = new QWidget(this);
    auto* rows = new QVBoxLayout(features);
    rows->setContentsMargins(48, 32, 48, 0);
    rows->setSpacing(21);
    for (const Feature& feature : kFeatures) {
        auto* row = new QHBoxLayout;
        row->setSpacing(17);
        row->addWidget(new PromotionFeatureTile(feature.symbol, features), 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(5);
        texts->addWidget(makeLabel(tr(feature.title), 16, QFont::DemiBold, features));
        QLabel* description = makeLabel(tr(feature.description), 13, QFont::Normal, features);
        m_secondaryTexts.append(description);
        texts->addWidget(description);
        // The stretch of 1 gives the texts all the width the tile leaves: 620 - 2 * 48 - 42 - 17 =
        // 465 pixels. Adding a layout to another also hands over its ownership, so the rows need
        // no parent when made.
        row->addLayout(texts, 1);
        rows->addLayout(row);
    }
    return features;
}

QWidget* Quillbin5PromotionView::makeButtonRow()
{
    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(25, 0, 25, 24);
    row->setSpacing(0);

    m_notNow = new PromotionCapsuleButton(tr("Not Now"), false, m_dark, buttons);
    m_notNow->setObjectName(QStringLiteral("notNowButton"));
    connect(m_notNow, &QPushButton::clicked, this, &Quillbin5PromotionView::dismiss);
    row->addWidget(m_notNow);

    auto* dontShowAgain = new QCheckBox(tr("Don't show again"), buttons);
    dontShowAgain->setObjectName(QStringLiteral("dontShowAgainCheckbox"));
    QFont small = dontShowAgain->font();
    small.setPixelSize(12);
    dontShowAgain->setFont(small);
    m_secondaryTexts.append(dontShowAgain);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Set before the connection below, so that showing the stored state does not write it back.
    dontShowAgain->setChecked(defaults.boolForKey(PromotionSchedule::kDontShowAgainKey));
    connect(dontShowAgain, &QCheckBox::toggled, this, [](bool checked) {
        // Both directions are stored, so unticking the box lets the promotion open at launch
        // again.
        UserDefaults::standardUserDefaults().setValue(PromotionSchedule::kDontShowAgainKey, checked);
    });
    // The stretch takes all spare width, which pushes the two buttons to the row's ends and
    // centres the checkbox between them.
    row->addWidget(dontShowAgain, 1, Qt::AlignCenter);

    m_upgradeNow = new PromotionCapsuleButton(tr("Upgrade Now"), true, m_dark, buttons);
    m_upgradeNow->setObjectName(QStringLiteral("upgradeNowButton"));
    connect(m_upgradeNow, &QPushButton::clicked, this, &Quillbin5PromotionView::discover);
    row->addWidget(m_upgradeNow);

    // A shortcut works by default anywhere in its window, so these keys act even when neither
    // button has the focus.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &Quillbin5PromotionView::dismiss);
    // Return is the main key and Enter the one on the number pad; Qt tells them apart, so each
    // needs its own shortcut.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, this), &QShortcut::activated, this, &Quillbin5PromotionView::discover);
    return buttons;
}

void Quillbin5PromotionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The glow is larger than the icon's frame and spreads under the rows around it, uncut.
    const QPoint frameCentre(width() / 2, kIconTop + kIconHeight / 2);
    // No layout manages the icon, so it is positioned here. At width 620 the frame's centre is
    // (310, 101), and half of 280 subtracted puts the icon's corner at (170, -39).
    m_icon->move(frameCentre - QPoint(Quillbin5PromotionIcon::kSide / 2, Quillbin5PromotionIcon::kSide / 2));
}
