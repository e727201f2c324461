/*
 * Lays out the closing slide and reports what the user does there through signals, without doing
 * any network or browser work itself. Join or Enter emits joinRequested() with the typed text, and
 * whoever handles it brings the answer back through showAccepted() or showError(). Form, error row
 * and success texts sit in one column from the start, and the answer only changes which of them
 * are visible. The two answer methods work on widgets made in the constructor and never rebuild
 * anything.
 */
#include "IntroductionThankYouSlide.h"

#include "platform/widgets/LinkButton.h"
#include "platform/widgets/RoundButton.h"
#include "shell/introduction/SplashPlaceholders.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace {

const QColor kAccent(64, 120, 242);

using SplashPlaceholders::filled;

// Plain text, unlike the paragraphs of the other slides: a <br> in one of these translations would
// appear literally.
QLabel* centred(const QString& text, int pixelSize, QWidget* parent, bool bold = false)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

// Gives the Join and Start buttons one look; each caller adds its own name and minimum width.
RoundButton* filledButton(const QString& text, QWidget* parent)
{
    auto* button = new RoundButton(text, parent);
    button->setBgColor(kAccent);
    button->setTextColor(Qt::white);
    button->setCornerRadius(6);
    button->setPointingHandCursor(true);
    button->setMinimumHeight(34);
    return button;
}

} // namespace

// Members are initialised in the order the header declares them, so m_form and m_errorContainer
// exist before the field and the label that take them as parents. Reordering the declarations
// would hand over pointers not yet set.
IntroductionThankYouSlide::IntroductionThankYouSlide(QWidget* parent)
    : QWidget(parent)
    , m_form(new QWidget(this))
    , m_email(new QLineEdit(m_form))
    , m_errorContainer(new QWidget(this))
    , m_error(new QLabel(m_errorContainer))
    , m_success(new QWidget(this))
{
    // Continues the numbering of makeSlide(), whose five pages are slide1 to slide5.
    setObjectName(QStringLiteral("slide6"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(60, 50, 60, 20);
    column->setSpacing(14);
    QLabel* title = centred(filled("%%SPLASH_THANKYOU_TITLE%%"), 28, this, true);
    title->setObjectName(QStringLiteral("title"));
    column->addWidget(title);
    column->addWidget(centred(filled("%%SPLASH_THANKYOU_HOPE_ENJOY%%"), 16, this));
    column->addSpacing(16);
    column->addWidget(centred(filled("%%SPLASH_THANKYOU_JOIN_MAILING_LIST_X%%"), 15, this));

    m_form->setObjectName(QStringLiteral("subscribe-field-and-button"));
    auto* form = new QHBoxLayout(m_form);
    form->setContentsMargins(60, 0, 60, 0);
    m_email->setObjectName(QStringLiteral("email"));
    m_email->setPlaceholderText(filled("%%SPLASH_THANKYOU_EMAIL_PLACEHOLDER%%"));
    m_email->setMinimumHeight(34);
    // The stretch of 1 gives the field the row's spare width, while the button keeps to its own
    // size.
    form->addWidget(m_email, 1);
    RoundButton* join = filledButton(filled("%%SPLASH_THANKYOU_JOIN_BUTTON%%"), m_form);
    join->setObjectName(QStringLiteral("joinButton"));
    join->setMinimumWidth(90);
    form->addWidget(join);
    // Shared by the button and the Enter key, so both send the same thing. The text is read when
    // the signal is emitted and passed on exactly as typed, even when empty.
    const auto requestJoin = [this] {
        emit joinRequested(m_email->text());
    };
    connect(join, &QPushButton::clicked, this, requestJoin);
    connect(m_email, &QLineEdit::returnPressed, this, requestJoin);
    column->addWidget(m_form);

    m_errorContainer->setObjectName(QStringLiteral("email-error-container"));
    auto* error = new QHBoxLayout(m_errorContainer);
    error->setContentsMargins(60, 0, 60, 0);
    auto* icon = new QLabel(m_errorContainer);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(16, 16));
    error->addWidget(icon, 0, Qt::AlignTop);
    m_error->setObjectName(QStringLiteral("email-error"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    error->addWidget(m_error, 1);
    // A hidden widget takes no room in a layout, so the form and the follow link stand close
    // together until there is an error to show.
    m_errorContainer->hide();
    column->addWidget(m_errorContainer);

    m_success->setObjectName(QStringLiteral("subscribe-success"));
    auto* success = new QVBoxLayout(m_success);
    success->setContentsMargins(0, 0, 0, 0);
    success->addWidget(centred(filled("%%SPLASH_THANKYOU_MAILING_LIST_SUCCESS_THANKS%%"), 15, m_success, true));
    success->addWidget(centred(filled("%%SPLASH_THANKYOU_MAILING_LIST_SUCCESS_WILL_UPDATE%%"), 15, m_success));
    // Shown by showAccepted() in the place the form leaves.
    m_success->hide();
    column->addWidget(m_success);

    auto* follow = new LinkButton(tr("Follow us on X"), this);
    follow->setObjectName(QStringLiteral("followButton"));
    connect(follow, &QPushButton::clicked, this, &IntroductionThankYouSlide::followRequested);
    column->addWidget(follow, 0, Qt::AlignHCenter);

    column->addSpacing(10);
    column->addWidget(centred(filled("%%SPLASH_THANKYOU_CONTACT_US%%"), 14, this));
    column->addStretch(1);
    RoundButton* start = filledButton(filled("%%SPLASH_THANKYOU_START_USING_BUTTON%%"), this);
    start->setObjectName(QStringLiteral("startUsingButton"));
    start->setMinimumWidth(220);
    // The slide cannot close its window itself; the signal leaves that to the owner.
    connect(start, &QPushButton::clicked, this, &IntroductionThankYouSlide::closeRequested);
    column->addWidget(start, 0, Qt::AlignHCenter);
}

// Also clears away an error left by an earlier attempt. The form stays hidden from here on, so
// another sign-up needs a newly made slide.
void IntroductionThankYouSlide::showAccepted()
{
    m_form->hide();
    m_errorContainer->hide();
    m_success->show();
}

// Leaves the form in place so the user can correct the address and try again. The message stays
// until a later answer replaces or hides it.
void IntroductionThankYouSlide::showError(const QString& text)
{
    m_error->setText(text);
    m_errorContainer->show();
}
