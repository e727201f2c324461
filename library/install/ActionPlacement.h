#pragma once

#include <QString>

#include <functional>

// Puts a copy of an action at its place in the user's Actions folder without ever leaving that place
// empty or half-written: the copy is made beside it under a hidden name and then renamed into place,
// and only then is an earlier copy removed. A failed copy leaves the installed action as it was.
class ActionPlacement
{
public:
    // Copies source to a destination that does not exist yet; false (and *error) on failure.
    using Copier = std::function<bool(const QString& source, const QString& destination, QString* error)>;

    // How often a failing copy is tried before the install gives up.
    static constexpr int kCopyAttempts = 3;

    explicit ActionPlacement(Copier copier);

    // False (and *error) when the copy could not be made or put in place. An earlier copy that was
    // replaced but could not be removed is reported in *leftoverError, and the placement still succeeds.
    bool placeCopy(const QString& source, const QString& destination, QString* error, QString* leftoverError) const;

private:
    bool swapIntoPlace(const QString& staged, const QString& destination, QString* error, QString* replaced) const;

    Copier m_copier;
};
