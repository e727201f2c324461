/*
 * Edits the format, quality, width and output folder of an image-resizing action. displayView
 * fills in missing defaults and brings the controls into line with the content, validateFields
 * reports the first value that cannot be used, and saveOptions turns typed text into numbers. The
 * format rows come from the base class and the folder controls from m_outputFolder, which work on
 * the same content.
 */
#include "ResizeImagesOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "engine/gridaction/OptionValues.h"
#include "platform/gui/AlertHelper.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

const QString kQuality = QStringLiteral("output_quality");
const QString kWidth = QStringLiteral("output_width");
const QString kKeepOriginals = QStringLiteral("keep_originals");
const QString kConvertOnly = QStringLiteral("convert_only");
constexpr qint64 kMaxQuality = 100;
constexpr qint64 kMaxWidth = 10000;

using OptionsPaneText::tr;

// The pattern refuses signs, letters and too many digits, and the range does the rest: "250"
// passes the three-digit quality pattern but fails the limit of 100.
bool isNumberWithin(const QVariant& value, const QRegularExpression& digits, qint64 lowest, qint64 highest)
{
    const qint64 number = OptionValues::integerValue(value);
    return digits.match(value.toString()).hasMatch() && number >= lowest && number <= highest;
}

} // namespace

void ResizeImagesOptionsPane::buildView(QWidget& view, OptionContentBinder& binder)
{
    auto* form = new QFormLayout(&view);
    addFormatRows(*form, binder);
    m_outputWidth = new QLineEdit;
    m_outputWidth->setObjectName(QStringLiteral("outputWidth"));
    m_outputWidth->setMaximumWidth(80);
    binder.bind(m_outputWidth, kWidth);
    form->addRow(tr("Width (pixels):"), m_outputWidth);

    auto* keep = new QCheckBox(tr("Keep original images"));
    keep->setObjectName(QStringLiteral("keepOriginalsCheckbox"));
    binder.bind(keep, kKeepOriginals);
    form->addRow(QString(), keep);
    auto* convertOnly = new QCheckBox(tr("Convert only (keep the size)"));
    convertOnly->setObjectName(QStringLiteral("convertOnlyCheckbox"));
    binder.bind(convertOnly, kConvertOnly);
    // Checking "Convert only" greys the width at once, and unchecking it makes the width editable
    // again.
    QObject::connect(convertOnly, &QCheckBox::toggled, m_outputWidth, &QLineEdit::setDisabled);
    form->addRow(QString(), convertOnly);
    form->addRow(tr("Save to:"), m_outputFolder.build());
}

void ResizeImagesOptionsPane::displayView()
{
    putFormatDefaults();
    QVariantMap& values = mutableContent();
    // Defaults go in only where a key is missing, so stored values survive, and before the
    // controls are refreshed from the content.
    if (!values.contains(kWidth))
        values.insert(kWidth, QStringLiteral("1024"));
    if (!values.contains(kKeepOriginals))
        values.insert(kKeepOriginals, 1);
    refreshControls();
    // toggled is emitted only when the box changes, so the width's state is also set here from the
    // stored value.
    if (m_outputWidth && values.contains(kConvertOnly))
        m_outputWidth->setEnabled(!OptionValues::boolValue(values.value(kConvertOnly)));
    // Has to come before ensureState. With a stored option of 2 and the default radio still on,
    // ensureState would take the folder as unused and remove its "path".
    m_outputFolder.showStoredOption();
    outputFormatSelected(false);
    m_outputFolder.ensureState();
}

bool ResizeImagesOptionsPane::validateFields()
{
    static const QRegularExpression qualityDigits(QStringLiteral("^[0-9]{0,3}$"));
    static const QRegularExpression widthDigits(QStringLiteral("^[0-9]{0,5}$"));
    // Stays null when all checks pass. The checks form one chain, so only one alert appears, for
    // quality, then width, then folder.
    const char* problem = nullptr;
    const int format = selectedFormat();
    // Quality is checked for these two formats only; with another format selected, its value
    // cannot block the save.
    if ((format == kJPG || format == kWEBP)
        && !isNumberWithin(content().value(kQuality), qualityDigits, 0, kMaxQuality))
        problem = "You must enter a number between 0 and 100 for quality.";
    // A width greyed out by "Convert only" plays no part in the run, so it cannot block the save.
    else if (!OptionValues::boolValue(content().value(kConvertOnly))
             && !isNumberWithin(content().value(kWidth), widthDigits, 1, kMaxWidth))
        problem = "You must enter a number between 1 and 10000 for image width.";
    else if (m_outputFolder.lacksPreSelectedFolder())
        problem = "You must select an output folder for resized images.";
    if (!problem)
        return true;
    AlertHelper::showCriticalAlertWithTitle(tr(problem));
    return false;
}

QVariantMap ResizeImagesOptionsPane::saveOptions()
{
    QVariantMap& values = mutableContent();
    // The fields may hold typed text, so both values are replaced by integers, and the check box
    // value by 1 or 0.
    values.insert(kQuality, OptionValues::integerValue(values.value(kQuality)));
    values.insert(kWidth, OptionValues::integerValue(values.value(kWidth)));
    values.insert(kConvertOnly, OptionValues::boolValue(values.value(kConvertOnly)) ? 1 : 0);
    // Stores the option of the radio that is on even if the user never clicked one, so saved
    // options contain it.
    m_outputFolder.chooseOutputFolderOption();
    // The content has just been rewritten, so the controls are brought up to date with it.
    refreshControls();
    return values;
}
