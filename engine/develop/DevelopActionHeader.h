#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QString>

// The metadata header the Develop Action dialog writes for a new action: the dialog's fields and,
// for everything the dialog does not ask, the values of the action it starts from.
class DevelopActionHeader
{
public:
    QString name;
    QString description; // may hold line breaks
    QString creator;
    QString url;
    bool supportsDrags = false;
    bool supportsClicks = false;
    bool supportsFiles = false;
    bool supportsText = false;
    bool runsSandboxed = false;

    // Every line ends in a line feed; a line break inside a field never starts another header line.
    QString text(const ActionFile& source) const;

    // Deletes a leading ", ".
    static QString& trimStartComma(QString& text);
};
