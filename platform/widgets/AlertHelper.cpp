#include "AlertHelper.h"

#include "platform/core/Logging.h"
#include "platform/widgets/AlertWatch.h"
#include "platform/widgets/WindowHelpers.h"
#include "platform/widgets/WindowLevels.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kCancelTitle = QStringLiteral("Cancel");

void presentWithMessageBox(const AlertHelper::Alert& alert, AlertHelper::Answer answer)
{
    auto* box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(alert.style == AlertHelper::Style::Critical ? QMessageBox::Critical : QMessageBox::Information);
    box->setText(alert.title);
    if (!alert.message.isEmpty())
        box->setInformativeText(alert.message);
    QList<QAbstractButton*> buttons;
    for (const QString& title : alert.buttons) {
        QPushButton* button
            = box->addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
        // QMessageBox refuses to close by Escape or the title bar without an escape button, so the
        // user always answers with one of the buttons offered.
        if (title == kCancelTitle)
            box->setEscapeButton(button);
        buttons.append(button);
    }
    box->setDefaultButton(static_cast<QPushButton*>(buttons.first()));
    QObject::connect(box, &QMessageBox::finished, box, [box, buttons, answer = std::move(answer)] {
        if (answer)
            answer(std::max<int>(0, buttons.indexOf(box->clickedButton())));
    });
    // Of the grid's level, and given it last, so that it stands in front of the grid's windows.
    WindowLevels::shared().setLevel(box, WindowLevel::AboveStatus);
    WindowHelpers::bringToFront(box);
}

AlertHelper::Presenter& currentPresenter()
{
    static AlertHelper::Presenter presenter;
    return presenter;
}

void showAlert(AlertHelper::Style style, const QString& title, const QString& message)
{
    AlertHelper::open({style, title, message, {QStringLiteral("OK")}});
}

} // namespace

QString AlertHelper::Alert::text() const
{
    return message.isEmpty() ? title : title + QStringLiteral("\n\n") + message;
}

void AlertHelper::showAlertWithTitle(const QString& title, const QString& message)
{
    showAlert(Style::Informational, title, message);
}

void AlertHelper::showCriticalAlertWithTitle(const QString& title, const QString& message)
{
    showAlert(Style::Critical, title, message);
}

void AlertHelper::open(const Alert& alert, Answer answer)
{
    Alert shown = alert;
    if (shown.buttons.isEmpty())
        shown.buttons = {QStringLiteral("OK")};
    // The title alone: it says which alert without repeating paths or details into the log.
    qCInfo(lcPlatform).noquote() << QStringLiteral("Showing the alert \"%1\"").arg(shown.title);
    AlertWatch::alertShown(shown);
    const Presenter& presenter = currentPresenter();
    if (!presenter) {
        presentWithMessageBox(shown, std::move(answer));
        return;
    }
    const int pressed = presenter(shown);
    if (answer)
        answer(pressed);
}

void AlertHelper::setPresenter(Presenter presenter)
{
    currentPresenter() = std::move(presenter);
}
