#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The version manifest at the update feed's address, a JSON object:
//   {"version": "4.1.0", "page": "https://...", "beta": {"version": "4.2.0b1", "page": "https://..."}}
// "page" tells about the release; "beta" is optional. The manifest only tells: installing is the
// package manager's business.
namespace UpdateFeed {

struct Release
{
    QString version;
    QString page;
};

// The release the user is offered: the beta one when they want betas and it is newer than the
// stable one. Nothing when the manifest does not read.
std::optional<Release> offeredRelease(const QByteArray& manifest, bool showBetaVersions);
// Whether `candidate` is a later version than `installed` ("4.10.0" is later than "4.9.1"; a beta
// "4.1.0b2" counts as 4.1.0).
bool isNewer(const QString& candidate, const QString& installed);

} // namespace UpdateFeed
