#pragma once

#include "engine/gridaction/GridAction.h"

#include <QString>

class DropbarController;

// Everything a grid icon's menu depends on, read once when the menu opens, so that the choice of
// entries is a plain function of it.
struct GridActionMenuState
{
    enum class Kind { AddToGrid, DropBarItem, DropBarStack, GridAction };

    Kind kind = Kind::GridAction;
    QString type;
    qint64 category = 0;
    // The option value "path", as stored.
    QString path;

    bool hasActionFile = false;
    bool isUserScript = false;
    bool isSharingService = false;
    bool isBuiltInAction = false;
    bool usesSelectedItemNameAndIcon = false;
    bool metaValidationFailed = false;
    QString metaValidationErrors;
    bool isFolderOrApp = false;
    bool referencedPathMissing = false;

    // A Drop Bar stack.
    bool showsQuestionMark = false;
    bool isTextStack = false;
    qsizetype stackItemCount = 0;
    bool stackLocked = false;
    bool stackRenamed = false;

    // The Drop Bar item.
    qsizetype numDropbars = 0;
    bool hasRenamedStacks = false;
    bool clipboardHasText = false;

    static GridActionMenuState of(const GridAction& action, const DropbarController& dropbar);
};
