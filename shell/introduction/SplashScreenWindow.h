#pragma once

#include <QWidget>

class IntroductionThankYouSlide;
class QLabel;
class QStackedWidget;
class RoundButton;
class SwipeableView;

// The introduction's window: one slide at a time, turned by the arrow buttons under it, the left and
// right arrow keys or a horizontal swipe, with a dot per slide; Escape closes it. Reused for every showing; loadSlides
// starts it afresh.
class SplashScreenWindow : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kObjectName = QStringLiteral("SplashScreenWindow");
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 628;

    SplashScreenWindow();

    // Makes the slides again from their texts, on the first one; whatever a sign-up showed is gone.
    void loadSlides();
    // Draws the window in the dark appearance or the application's own, keeping the slide shown.
    void setDark(bool dark);
    bool isDark() const { return m_dark; }
    void goBack();
    void goForward();

    int currentSlide() const;
    int slideCount() const;
    SwipeableView* swipeableView() const { return m_swipeable; }
    // Null until the slides are loaded.
    IntroductionThankYouSlide* thankYouSlide() const { return m_thankYou; }

signals:
    void joinRequested(const QString& email);
    void followRequested();

private:
    void showSlide(int index);

    SwipeableView* m_swipeable;
    QStackedWidget* m_slides;
    IntroductionThankYouSlide* m_thankYou = nullptr;
    RoundButton* m_previous;
    RoundButton* m_next;
    QLabel* m_dots;
    bool m_dark = false;
};
