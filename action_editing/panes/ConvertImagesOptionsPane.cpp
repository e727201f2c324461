/*
 * Puts the output folder choice below the inherited format controls and announces a title made
 * from the chosen format. Showing the pane fills the content first and the controls second; saving
 * adds the last values before the content is handed out.
 */
#include "ConvertImagesOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "engine/NotificationNames.h"
#include "engine/gridaction/OptionValues.h"
#include "platform/core/NotificationCenter.h"
#include "platform/gui/AlertHelper.h"

#include <QFormLayout>
#include <QTimer>

namespace {

using OptionsPaneText::tr;

} // namespace

void ConvertImagesOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* form = new QFormLayout(&view);
    addFormatRows(*form, binder);
    form->addRow(tr("Save to:"), m_outputFolder.build());
}

void ConvertImagesOptionsPane::displayView()
{
    // Comes before the refresh, so that the controls show whatever defaults it puts into the
    // content.
    putFormatDefaults();
    refreshControls();
    m_outputFolder.showStoredOption();
    // On the next turn, so that the title reaches the window once the pane is in place.
    if (QWidget* view = loadedView())
        QTimer::singleShot(0, view, [this] { outputFormatSelected(false); });
    m_outputFolder.ensureState();
}

// Also runs once after each display, so the title is posted without the user touching the format.
void ConvertImagesOptionsPane::outputFormatSelected(bool fade)
{
    ImageFormatOptionsPane::outputFormatSelected(fade);
    const QString format = formatName(OptionValues::integerValue(content().value(QStringLiteral("output_format"))));
    NotificationCenter::defaultCenter().post(NotificationNames::kActionOptionsChanged,
                                             {{QStringLiteral("title"), tr("Convert to %1").arg(format)}});
}

bool ConvertImagesOptionsPane::validateFields()
{
    if (!m_outputFolder.lacksPreSelectedFolder())
        return true;
    AlertHelper::showCriticalAlertWithTitle(tr("You must select an output folder for converted images."));
    return false;
}

QVariantMap ConvertImagesOptionsPane::saveOptions()
{
    // Stored before content() is copied for the caller.
    mutableContent().insert(QStringLiteral("convert_only"), 1);
    m_outputFolder.chooseOutputFolderOption();
    return content();
}
