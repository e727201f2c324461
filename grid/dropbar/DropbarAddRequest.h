#pragma once

#include "engine/gridaction/GridAction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// One add to the Drop Bar as its road hands it over: files or texts (one kind per add), where they
// go and how the add ends. Ids are those the caller sees now; they are turned into the stacks'
// uuids at once, since earlier adds in the queue may move every stack before this one runs.
struct DropbarAddRequest
{
    QList<QUrl> urls {};
    QStringList texts {};
    QString title {};
    // GridAction::kDropBarId makes a new stack at the front; a stack's id adds to that stack.
    qint64 dropBarId = GridAction::kDropBarId;
    // The drop began as a drag inside the application, from the stack of this id: a moved stack
    // keeps its lock and name, and leaves its old place once the add is stored.
    bool lastDragFromWithinQuillbin = false;
    qint64 lastDropbarIdDraggedFrom = 0;
    // A drag out of a stack is under way; with texts from inside the application, the source stack's
    // items move as they are.
    bool dragInProgress = false;
    // The grid is rebuilt 0.2 s after the add instead of at once, so that it can close first.
    bool delayPrepareGridTillGridClose = false;
    // Ends with the "Item Added to Drop Bar" notification.
    bool showAddedToDropBarNotification = false;
    // Each file makes a new stack of its own in front of the others (the last file in front), and
    // all of them are stored in one write. A file that cannot be bookmarked any more is left out,
    // and the others still go in.
    bool stackPerFile = false;
    // With stackPerFile: called when the add ends, before the completion, with the files left out.
    std::function<void(const QList<QUrl>& leftOut)> leftOut {};
    // Called once when this add has ended, with whether its stack (any of its stacks) was stored.
    std::function<void(bool stored)> completion {};
};
