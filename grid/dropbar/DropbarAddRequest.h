#pragma once

#include "engine/gridaction/GridAction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// One add to the Drop Bar as its road hands it over: files or texts (one kind per add), where they
// go and how the add ends. Ids are those the caller sees now; they are turned into the stacks'
// uuids at once, since earlier adds in the queue may move every stack before this one runs. For the
// same reason a drop's drag state is read once, when the drop is asked for.
struct DropbarAddRequest
{
    QList<QUrl> urls {};
    QStringList texts {};
    QString title {};
    // GridAction::kDropBarId makes a new stack at the front; a stack's id adds to that stack.
    qint64 dropBarId = GridAction::kDropBarId;
    // The add is the drop that ends the drag the Drop Bar's DropbarDragState describes: see
    // DropbarAddQueue::Resolved for what the state decides.
    bool endsDrag = false;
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
