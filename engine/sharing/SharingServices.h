#pragma once

#include <QString>
#include <QStringList>

class GridAction;

// Hands dropped files, dropped text or a click to the sharing service a sharing action stands for
// (by its type). Of the sharing services only Email exists on this desktop; an action of any other
// type shares nothing.
namespace SharingServices {

void shareItems(const QStringList& paths, const GridAction& action);
void shareTextItem(const QString& text, const GridAction& action);
void handleClickWithAction(const GridAction& action);

} // namespace SharingServices
