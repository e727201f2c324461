#pragma once

#include <QString>

// What recreating a damaged grid database did.
struct DatabaseRecreation
{
    enum class Outcome {
        Recreated, // the old file was set aside and a new database made
        Reloaded, // the file turned out sound, so it was only opened again
        InUse, // another program holds the file: nothing was touched
        Failed,
    };

    Outcome outcome = Outcome::Failed;
    QString asidePath; // where the damaged file now is, when it was moved
    QString error;
};
