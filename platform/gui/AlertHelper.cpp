/*
 * Sends each request for an alert down one path through open(): the alert is logged, noted by the
 * live AlertWatch objects and then answered. An installed presenter answers within the call;
 * without one, GuiHooks gets the alert together with the answer callback. The presenter is a
 * single process-wide slot, empty until setPresenter() fills it.
 */
#include "AlertHelper.h"

#include "platform/core/Logging.h"
#include "platform/gui/AlertWatch.h"
#include "platform/gui/GuiHooks.h"

namespace {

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
    // Noted before it is presented, so a watch already holds the alert when the answer runs.
    AlertWatch::alertShown(shown);
    const Presenter& presenter = currentPresenter();
    if (!presenter) {
        GuiHooks::shared().showAlert(shown, std::move(answer));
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
