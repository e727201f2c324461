#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

// The introduction's last slide: thanks, the mailing-list sign-up, following the maker on X, where to
// reach the maker, and the button that closes the introduction. A sign-up's answer is shown here: the
// form gives way to thanks, or an error shows under it as plain text (a server's words are never
// read as markup).
class IntroductionThankYouSlide : public QWidget
{
    Q_OBJECT
public:
    explicit IntroductionThankYouSlide(QWidget* parent = nullptr);

    void showAccepted();
    void showError(const QString& text);

signals:
    void joinRequested(const QString& email);
    void followRequested();
    void closeRequested();

private:
    QWidget* m_form;
    QLineEdit* m_email;
    QWidget* m_errorContainer;
    QLabel* m_error;
    QWidget* m_success;
};
