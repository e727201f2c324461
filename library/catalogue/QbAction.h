#pragma once

#include "engine/catalogue/ActionFile.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// One entry of the add-on catalogue: an action the user has installed, or one the action server
// offers. The server's "actions.json" is an array of these, decoded strictly: a missing required key
// or a value of the wrong type fails the whole array, so a half-read catalogue is never shown.
struct QbAction
{
    // A new one for every decoded or built entry: rows are told apart by it, never by name.
    QUuid id = QUuid::createUuid();
    QString name;
    QString description;
    QString version;
    // Address of the icon on the server; none for an installed action the server does not list.
    std::optional<QString> icon;
    // The installed action's own icon, for an installed action the server does not list; else null.
    QImage iconForInternal;
    // As the server gives it; installing goes by name, never by this address.
    QString bundleDownloadURL;
    bool runsSandboxed = false;
    bool isInstalled = false;
    // The installed action this entry stands for; null when not installed.
    ActionFilePtr actionFile;

    // The entries of a catalogue file, in its order; nothing, with the reason in *error, when the file
    // is not a JSON array of entries or any entry lacks a required key or has a value of the wrong type.
    static std::optional<QList<QbAction>> decodeList(const QByteArray& json, QString* error);
};
