/*
 * Joins an alert's title and message into one plain text.
 */
#include "Alert.h"

QString Alert::text() const
{
    return message.isEmpty() ? title : title + QStringLiteral("\n\n") + message;
}
