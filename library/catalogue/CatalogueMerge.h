#pragma once

#include "engine/catalogue/ActionFile.h"
#include "library/catalogue/QbAction.h"

#include <QList>
#include <QString>

// How the server's catalogue and the user's installed actions become the catalogue's two lists. Pure:
// the installed actions are a snapshot taken before the request, however long it took.
namespace CatalogueMerge {

// The two lists as the catalogue shows them. Nothing is sorted: the server's order, then the installed
// actions the server does not list, in the installed actions' order.
struct Lists
{
    QList<QbAction> installed;
    QList<QbAction> available;
};

// A description as a row shows it: each backslash followed by "n" a line break, and a text longer than
// 200 user-perceived characters cut at the last space among its first 200 (at 200 when there is none)
// and ended with "...".
QString cleanDescription(const QString& description);

// Entries whose name (case included) is an installed action's stand for that action and go to the
// installed list; the rest are offered. An installed action the server does not list is shown as an
// installed entry of its own, with its own icon and no download address. Two installed actions of one
// name stand as the first of them.
Lists merge(QList<QbAction> entries, const ActionFileList& installedFiles);

} // namespace CatalogueMerge
