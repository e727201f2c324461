#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Whether another grid action already answers to a services key, as the configuration window checks
// it before saving. The key is compared exactly as typed and is bound to the query, never spliced in.
namespace ServicesKeyInUse {

struct Answer
{
    bool readFailed = false; // the grid database could not be read
    std::optional<QString> usedBy; // the name of the grid action holding the key
};

// Looks among all stored grid actions except the row ownId (0 for a grid action not stored yet).
Answer check(const QString& servicesKey, qint64 ownId);

} // namespace ServicesKeyInUse
