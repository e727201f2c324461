/*
 * Puts the damage question to the user and carries out the answer. run() opens the alert and
 * returns at once; the alert's callback later quits the application or calls the supplied
 * recreation function, then reports its outcome. A flag shared by all calls keeps a second
 * question from opening while the first is unanswered.
 */
#include "DamagedDatabaseDialog.h"

#include "engine/EngineHooks.h"
#include "platform/core/ApplicationQuit.h"
#include "platform/gui/AlertHelper.h"

namespace {

// Whether the question is on screen: every grid rebuild meets the damage again, and one question is enough.
bool s_asking = false;

} // namespace

void DamagedDatabaseDialog::run(const QString& dbPath, const std::function<DatabaseRecreation()>& recreate)
{
    if (s_asking)
        return;
    const AlertHelper::Alert alert {
        AlertHelper::Style::Critical,
        QStringLiteral("Quillbin Database Missing or Corrupt"),
        QStringLiteral("It appears that your Quillbin database is either missing or corrupt.\n\nYou can attempt to "
                       "recreate the database, but please note that this will result in the loss of any actions you "
                       "have previously set up.")
            + QStringLiteral(" If preserving your actions is important, please contact Quillbin support for assistance "
                             "before recreating it."),
        {QStringLiteral("Close"), QStringLiteral("Recreate Database")},
    };
    s_asking = true;
    // Path and function are captured by value, because the caller's references may be gone when
    // the answer comes.
    AlertHelper::open(alert, [dbPath, recreate](int pressed) {
        // Cleared before anything else, so that damage met again after a failed attempt can raise
        // the question anew.
        s_asking = false;
        // The buttons count from 0, so 1 is "Recreate Database"; every other value quits.
        if (pressed != 1) {
            quitApplication();
            return;
        }
        recreateAndReport(dbPath, recreate);
    });
}

void DamagedDatabaseDialog::recreateAndReport(const QString& dbPath,
                                              const std::function<DatabaseRecreation()>& recreate)
{
    const DatabaseRecreation result = recreate();
    switch (result.outcome) {
    case DatabaseRecreation::Outcome::Recreated:
        // The path is empty when no old file was there to move, and then there is nothing to tell.
        if (!result.asidePath.isEmpty()) {
            AlertHelper::showAlertWithTitle(
                QStringLiteral("Your previous Quillbin database was kept"),
                QStringLiteral("The damaged database was moved to:\n%1").arg(result.asidePath));
        }
        break;
    case DatabaseRecreation::Outcome::Reloaded:
        break;
    case DatabaseRecreation::Outcome::InUse:
        AlertHelper::showCriticalAlertWithTitle(
            QStringLiteral("Quillbin Database In Use"),
            QStringLiteral("The Quillbin database at %1 cannot be used right now (%2), so it was not recreated. Close "
                           "any other program that uses it and try again.")
                .arg(dbPath, result.error));
        break;
    case DatabaseRecreation::Outcome::Failed:
        AlertHelper::showCriticalAlertWithTitle(QStringLiteral("The Quillbin database could not be recreated"),
                                                result.error);
        break;
    }
    // Queued after every outcome, failure included: the rebuild either fills the grid or meets the
    // damage again and asks once more.
    EngineHooks::shared().grid.prepareGrid.later();
}
