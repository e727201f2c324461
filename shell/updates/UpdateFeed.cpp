/*
 * Reads the update manifest and picks the release to offer, comparing versions by their leading
 * numeric parts.
 */
#include "UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVersionNumber>

namespace UpdateFeed {

namespace {

// Needs a version that starts with a number; a missing page is allowed and becomes an empty text.
std::optional<Release> releaseIn(const QJsonObject& object)
{
    const QString version = object.value(QStringLiteral("version")).toString();
    if (QVersionNumber::fromString(version).isNull())
        return std::nullopt;
    return Release {version, object.value(QStringLiteral("page")).toString()};
}

} // namespace

std::optional<Release> offeredRelease(const QByteArray& manifest, bool showBetaVersions)
{
    const QJsonDocument document = QJsonDocument::fromJson(manifest);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const std::optional<Release> stable = releaseIn(root);
    if (!showBetaVersions)
        return stable;
    // Without a "beta" object this reads an empty one, which has no version and so yields nothing.
    const std::optional<Release> beta = releaseIn(root.value(QStringLiteral("beta")).toObject());
    // A tie goes to the stable release: beta "4.1.0b2" compares equal to stable "4.1.0". With no
    // readable stable version, the beta is offered alone.
    if (beta && (!stable || isNewer(beta->version, stable->version)))
        return beta;
    return stable;
}

bool isNewer(const QString& candidate, const QString& installed)
{
    return QVersionNumber::compare(QVersionNumber::fromString(candidate), QVersionNumber::fromString(installed)) > 0;
}

} // namespace UpdateFeed
