#include "AlertHelper.h"

#include "platform/widgets/WindowHelpers.h"

#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace {

const QString kCancelTitle = QStringLiteral("Cancel");

int presentWithMessageBox(const AlertHelper::Alert& alert)
{
    QMessageBox box;
    box.setIcon(alert.style == AlertHelper::Style::Critical ? QMessageBox::Critical : QMessageBox::Information);
    box.setText(alert.title);
    if (!alert.message.isEmpty())
        box.setInformativeText(alert.message);
    QList<QAbstractButton*> buttons;
    for (const QString& title : alert.buttons) {
        QPushButton* button
            = box.addButton(title, buttons.isEmpty() ? QMessageBox::AcceptRole : QMessageBox::ActionRole);
        // QMessageBox refuses to close by Escape or the title bar without an escape button, so the
        // user always answers with one of the buttons offered.
        if (title == kCancelTitle)
            box.setEscapeButton(button);
        buttons.append(button);
    }
    box.setDefaultButton(static_cast<QPushButton*>(buttons.first()));
    WindowHelpers::bringToFront(&box);
    box.exec();
    return std::max<int>(0, buttons.indexOf(box.clickedButton()));
}

AlertHelper::Presenter& currentPresenter()
{
    static AlertHelper::Presenter presenter;
    return presenter;
}

void showAlert(AlertHelper::Style style, const QString& title, const QString& message)
{
    AlertHelper::runAlert({style, title, message, {QStringLiteral("OK")}});
}

} // namespace

void AlertHelper::showAlertWithTitle(const QString& title, const QString& message)
{
    showAlert(Style::Informational, title, message);
}

void AlertHelper::showCriticalAlertWithTitle(const QString& title, const QString& message)
{
    showAlert(Style::Critical, title, message);
}

int AlertHelper::runAlert(const Alert& alert)
{
    Alert shown = alert;
    if (shown.buttons.isEmpty())
        shown.buttons = {QStringLiteral("OK")};
    const Presenter& presenter = currentPresenter();
    return presenter ? presenter(shown) : presentWithMessageBox(shown);
}

void AlertHelper::setPresenter(Presenter presenter)
{
    currentPresenter() = std::move(presenter);
}
