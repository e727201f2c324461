#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// What the metadata header of a script action says: the values of its keys, and the questions that
// the catalogue, the drop handling and the header's validation ask of them. A plain value with no
// files, images or widgets behind it, so that reading and checking a header needs nothing else; an
// ActionFile is built from it.
struct ActionHeader
{
    QString actionName;
    QString actionDescription;
    QString creator;
    QString url;
    QString iconUrl;
    QString optionsNib;
    QString optionsTitle;
    QString defaultPort;
    QString uniqueID;
    QString version;
    QString minQuillbinVersion;
    QString rubyPath;
    QString pythonPath;
    QString authScope;
    // The drag types the header names; empty when it names none (handles() then says so).
    QSet<QString> dragTypes;
    QStringList events;
    QStringList enabledKeyModifiers;
    bool eventsDefined = false;
    bool keyModifiersDefined = false;
    bool useSelectedItemNameAndIcon = false;
    bool skipConfig = false;
    bool runsSandboxed = false;
    bool skipValidation = false;
    bool forceX86Ruby = false;
    // No marker line was found, so no key was read.
    bool metaDataNotFound = false;

    // The items of a list value: separated by ",", each trimmed of blanks and tabs.
    static QStringList listItems(const QString& value);

    // Marks the events as defined and appends the list's items.
    void addEvents(const QString& list);
    // Marks the key modifiers as defined and appends the list's items.
    void addKeyModifiers(const QString& list);

    // The accepted drag types; a set holding only QBNoDragType when the action accepts none.
    QSet<QString> handles() const;
    // Without an Events key an action answers both clicks and drags.
    bool handlesClicked() const;
    bool handlesDragged() const;
    bool handlesTestConnection() const;
    bool handlesFilesDragType() const;
    bool handlesTextDragType() const;

    // Modifier names are compared without regard to case, and only once the key is defined.
    bool optionKeyModifierEnabled() const;
    bool commandKeyModifierEnabled() const;
    bool shiftKeyModifierEnabled() const;
    bool controlKeyModifierEnabled() const;
};
