#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// An alert as the application asks for one. It stands apart from AlertHelper, which shows it, so that
// what shows it for the helper (GuiHooks) and what notes it (AlertWatch) need not include the helper.
struct Alert
{
    enum class Style { Informational, Critical };

    // The index of the button pressed.
    using Answer = std::function<void(int buttonIndex)>;

    Style style = Style::Informational;
    QString title;
    QString message; // empty when the alert has none
    QStringList buttons; // in the order shown, the first is the default

    // The title, and the message after a blank line when there is one: the alert as a reply reads it.
    QString text() const;
};
