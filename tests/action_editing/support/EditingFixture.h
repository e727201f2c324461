#pragma once

#include "engine/catalogue/ActionFile.h"
#include "engine/gridaction/GridAction.h"
#include "grid/controller/GridControllerFixture.h"
#include "platform/gui/FilePickerRecorder.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariantMap>

class ActionConfigController;

// Action editing over the real grid: the grid controller and its database in a fresh home, the
// catalogue of the built application's actions and of the user's actions folder, and action
// editing's hooks filled as at start-up. Alerts and file choosers are answered by recorders.
class EditingFixture : public GridControllerFixture
{
protected:
    EditingFixture();
    ~EditingFixture() override;

    // A catalogue entry read afresh.
    ActionFilePtr entry(const QString& name);
    // Writes a single-script action into the user's actions folder with these header lines after
    // "Name:"; its path.
    QString installUserScript(const QString& name, const QStringList& headerLines);

    // The configuration windows open now, deleting those that have closed.
    QList<ActionConfigController*> openWindows();
    // The one open window, or nothing (reported) when there is none or more than one.
    ActionConfigController* onlyWindow();
    // The rows of the "actions" table in id order, and one row's option values.
    QList<QVariantMap> actionRows();
    QVariantMap optionsOf(qint64 actionId);
    QImage cachedIcon(qint64 actionId);
    QStringList alertTitles() const;

    FilePickerRecorder m_picker;
};
