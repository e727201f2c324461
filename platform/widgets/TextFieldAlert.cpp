/*
 * Builds a small dialog and shows it without blocking the caller. Both buttons and closing the
 * window end in QDialog::finished, whose handler passes on the answer; the dialog then deletes
 * itself, so the pointer open() returns is good only until then.
 */
#include "TextFieldAlert.h"

#include "platform/widgets/WindowHelpers.h"
#include "platform/widgets/WindowLevels.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TextFieldAlert* TextFieldAlert::open(const QString& message, Completion completion)
{
    auto* alert = new TextFieldAlert(message, std::move(completion));
    alert->adjustSize();
    WindowHelpers::centreOnScreen(alert);
    // Of the grid's level, and given it last, so that it stands in front of the grid's windows.
    WindowLevels::shared().setLevel(alert, WindowLevel::AboveStatus);
    // Shown after the level is set, because changing a window flag hides a window already on
    // screen.
    WindowHelpers::bringToFront(alert);
    alert->m_textField->setFocus();
    return alert;
}

TextFieldAlert::TextFieldAlert(const QString& message, Completion completion)
    : m_completion(std::move(completion))
{
    setObjectName(QStringLiteral("TextFieldAlert"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(message);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(message, this);
    label->setObjectName(QStringLiteral("message"));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    m_textField = new QLineEdit(this);
    m_textField->setObjectName(QStringLiteral("textField"));
    m_textField->setFixedSize(200, 24);
    layout->addWidget(m_textField);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    // The default button answers Return while the field has the focus.
    ok->setDefault(true);
    buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);
    // Holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(this, &QDialog::finished, this, [this](int result) {
        // Moved out and then set to null, since a moved-from std::function has no specified state:
        // the completion runs at most once.
        const Completion completion = std::move(m_completion);
        m_completion = nullptr;
        // "OK" on an empty field gives an empty string, which differs from the nullopt of
        // "Cancel".
        if (completion)
            completion(result == QDialog::Accepted ? std::optional(m_textField->text()) : std::nullopt);
    });
}
