/*
 * Shows the introduction one slide at a time, with arrows and a row of dots below. Buttons, swipes
 * and the arrow keys all lead to goBack() or goForward(), and these to showSlide(), the one place
 * that checks the range and updates the navigation. loadSlides() replaces the whole set and
 * returns to the first slide. setDark() stores the appearance for the next load and repaints the
 * slides already there, so it should run before loadSlides().
 */
#include "SplashScreenWindow.h"

#include "grid/controller/GridAppearance.h"
#include "platform/core/Logging.h"
#include "platform/widgets/ContentScrollArea.h"
#include "platform/widgets/RoundButton.h"
#include "platform/widgets/SwipeableView.h"
#include "shell/introduction/IntroductionSlides.h"
#include "shell/introduction/IntroductionThankYouSlide.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

RoundButton* arrowButton(const QString& arrow, const QString& name, QWidget* parent)
{
    auto* button = new RoundButton(arrow, parent);
    button->setObjectName(name);
    button->setBgColor(QColor(128, 128, 128, 40));
    // Half of the 36-pixel side set below, which makes the button a circle.
    button->setCornerRadius(18);
    button->setPointingHandCursor(true);
    button->setFixedSize(36, 36);
    QFont font = button->font();
    font.setPixelSize(20);
    button->setFont(font);
    return button;
}

} // namespace

SplashScreenWindow::SplashScreenWindow()
    : QWidget(nullptr, Qt::Window)
    , m_swipeable(new SwipeableView(this))
    , m_slides(new QStackedWidget(m_swipeable))
    , m_previous(arrowButton(QStringLiteral("‹"), QStringLiteral("previousButton"), this))
    , m_next(arrowButton(QStringLiteral("›"), QStringLiteral("nextButton"), this))
    , m_dots(new QLabel(this))
{
    setObjectName(kObjectName);
    setWindowTitle(tr("Welcome to Quillbin"));
    // Shorter or narrower only where the screen is: the slide scrolls then, and the arrows stay. Its
    // size comes from its content as it opens, with room beside the slide for the scroll bar a shorter
    // window shows, so that a window shrunk only in height does not scroll sideways too.
    setMaximumHeight(kHeight);

    auto* swipeLayout = new QVBoxLayout(m_swipeable);
    swipeLayout->setContentsMargins(0, 0, 0, 0);
    swipeLayout->addWidget(m_slides);
    connect(m_swipeable, &SwipeableView::swipedBack, this, &SplashScreenWindow::goBack);
    connect(m_swipeable, &SwipeableView::swipedForward, this, &SplashScreenWindow::goForward);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(6);
    // Only the slide goes inside the scroll area; the navigation row is added outside it and so
    // stays in view. The stretch of 1 gives the slide all the height left over.
    column->addWidget(new ContentScrollArea(m_swipeable, this), 1);
    auto* navigation = new QHBoxLayout;
    navigation->setContentsMargins(24, 0, 24, 0);
    navigation->addWidget(m_previous);
    navigation->addStretch(1);
    m_dots->setObjectName(QStringLiteral("slideDots"));
    navigation->addWidget(m_dots);
    navigation->addStretch(1);
    navigation->addWidget(m_next);
    column->addLayout(navigation);
    // What remains of the window's full height once the navigation is taken off: 20 for the bottom
    // margin, 6 for the spacing and 36 for the button, so kHeight - 62. At full height the slide
    // therefore fits without scrolling.
    m_swipeable->setMinimumSize(kWidth,
                                kHeight - column->contentsMargins().bottom() - column->spacing() - m_next->height());
    connect(m_previous, &QPushButton::clicked, this, &SplashScreenWindow::goBack);
    connect(m_next, &QPushButton::clicked, this, &SplashScreenWindow::goForward);

    // Shortcuts rather than key presses: the scroll area around a slide too large for the screen
    // would take the arrows to scroll it. A field that edits with the arrows keeps them.
    connect(new QShortcut(Qt::Key_Left, this), &QShortcut::activated, this, &SplashScreenWindow::goBack);
    connect(new QShortcut(Qt::Key_Right, this), &QShortcut::activated, this, &SplashScreenWindow::goForward);
    // Closes the window from whichever slide is showing.
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &QWidget::close);
}

void SplashScreenWindow::loadSlides()
{
    // Takes the first slide until widget(0) returns null. removeWidget() only detaches a slide
    // from the stack, so it still has to be deleted, and deleteLater() puts that off until control
    // is back in the event loop, in case one of the slide's own signals is still being handled.
    while (QWidget* slide = m_slides->widget(0)) {
        m_slides->removeWidget(slide);
        slide->deleteLater();
    }
    for (int index = 0; index < IntroductionSlides::kCount; ++index)
        m_slides->addWidget(IntroductionSlides::makeSlide(index, m_dark, m_slides));
    // Added after the table's slides, so that stack positions 0 to kCount - 1 match the indexes
    // IntroductionSlides uses. The connections are made each time because every load creates a new
    // object.
    m_thankYou = new IntroductionThankYouSlide(m_slides);
    connect(m_thankYou, &IntroductionThankYouSlide::joinRequested, this, &SplashScreenWindow::joinRequested);
    connect(m_thankYou, &IntroductionThankYouSlide::followRequested, this, &SplashScreenWindow::followRequested);
    connect(m_thankYou, &IntroductionThankYouSlide::closeRequested, this, &QWidget::close);
    m_slides->addWidget(m_thankYou);
    // Needed even though the stack already shows its first page: this also resets the arrows and
    // the dots.
    showSlide(0);
}

void SplashScreenWindow::setDark(bool dark)
{
    m_dark = dark;
    setPalette(GridAppearance::palette(dark));
    // Stops at kCount because the last slide has no picture to swap, and at count() because the
    // stack is still empty before the first load.
    for (int index = 0; index < IntroductionSlides::kCount && index < m_slides->count(); ++index)
        IntroductionSlides::setDark(m_slides->widget(index), index, dark);
}

void SplashScreenWindow::goBack()
{
    // May ask for -1 on the first slide, which showSlide() ignores; goForward() relies on the same
    // check at the other end.
    showSlide(currentSlide() - 1);
}

void SplashScreenWindow::goForward()
{
    showSlide(currentSlide() + 1);
}

int SplashScreenWindow::currentSlide() const
{
    // Gives -1 while no slides are loaded.
    return m_slides->currentIndex();
}

int SplashScreenWindow::slideCount() const
{
    return m_slides->count();
}

void SplashScreenWindow::showSlide(int index)
{
    // An index outside the stack changes nothing, so moving on from either end stays put and does
    // not wrap around.
    if (index < 0 || index >= m_slides->count())
        return;
    m_slides->setCurrentIndex(index);
    m_previous->setEnabled(index > 0);
    // With six slides, index 5 turns the next arrow off and the dots read ○○○○○●; index 0 turns
    // off the previous arrow instead.
    m_next->setEnabled(index < m_slides->count() - 1);
    QString dots;
    for (int slide = 0; slide < m_slides->count(); ++slide)
        dots += slide == index ? QStringLiteral("●") : QStringLiteral("○");
    m_dots->setText(dots);
    qCInfo(lcShell) << "Introduction slide" << index + 1 << "of" << m_slides->count();
}
