/*
 * Holds the format pop-up, the quality row and the defaults that the image panes build on. A
 * derived pane adds the rows to its own form, and the binder ties both controls to the content.
 * Each choice in the pop-up then runs outputFormatSelected(), which shows or hides the quality row
 * and refills an emptied quality.
 */
#include "ImageFormatOptionsPane.h"

#include "action_editing/panes/OptionsPaneText.h"
#include "engine/gridaction/OptionValues.h"
#include "platform/widgets/WidgetHelpers.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kFormat = QStringLiteral("output_format");
const QString kQuality = QStringLiteral("output_quality");
// The position in this list is the stored format number and the pop-up's index, and kJPG and kWEBP
// rely on it. Putting a name in the middle would change the meaning of options already saved; a
// new one belongs at the end.
const char* const kFormatNames[] = {"JPG", "PNG", "TIFF", "WEBP"};

using OptionsPaneText::tr;

} // namespace

QString ImageFormatOptionsPane::formatName(qint64 format)
{
    // The size is cast to a signed type so that negative numbers compare properly. A format of 2
    // gives "TIFF", while -1 and 4 give the fallback.
    if (format < 0 || format >= qint64(std::size(kFormatNames)))
        return QStringLiteral("Unknown Format");
    return QString::fromLatin1(kFormatNames[format]);
}

ImageFormatOptionsPane::ImageFormatOptionsPane()
    : m_outputFolder(mutableContent(), QStringLiteral("outputToDropbar"))
{
}

void ImageFormatOptionsPane::addFormatRows(QFormLayout& form, OptionContentBinder& binder)
{
    m_outputFormat = new QComboBox;
    m_outputFormat->setObjectName(QStringLiteral("outputFormat"));
    for (const char* name : kFormatNames)
        m_outputFormat->addItem(QString::fromLatin1(name));
    binder.bind(m_outputFormat, kFormat);
    // After the binder's own handler, so that the content already holds the choice.
    QObject::connect(m_outputFormat, &QComboBox::activated, m_outputFormat, [this] { outputFormatSelected(true); });
    form.addRow(tr("Format:"), m_outputFormat);

    // The label, field and range hint share one widget, so that hiding it takes the whole row's
    // contents away at once.
    m_jpgQualityView = new QWidget;
    m_jpgQualityView->setObjectName(QStringLiteral("jpgQualityView"));
    auto* row = new QHBoxLayout(m_jpgQualityView);
    row->setContentsMargins(0, 0, 0, 0);
    auto* quality = new QLineEdit;
    quality->setObjectName(QStringLiteral("outputQuality"));
    quality->setMaximumWidth(60);
    binder.bind(quality, kQuality);
    row->addWidget(new QLabel(tr("Quality:")));
    row->addWidget(quality);
    row->addWidget(new QLabel(tr("(0-100)")));
    row->addStretch();
    form.addRow(QString(), m_jpgQualityView);
}

// Fills in only missing keys, so stored choices survive. A quality that is present but empty is
// left for outputFormatSelected() to refill.
void ImageFormatOptionsPane::putFormatDefaults()
{
    QVariantMap& values = mutableContent();
    if (!values.contains(kFormat))
        values.insert(kFormat, QStringLiteral("0"));
    if (!values.contains(kQuality))
        values.insert(kQuality, QStringLiteral("100"));
}

int ImageFormatOptionsPane::selectedFormat() const
{
    // Without the pop-up, before the view is built or after it is gone, the stored value decides.
    return m_outputFormat ? m_outputFormat->currentIndex() : int(OptionValues::integerValue(content().value(kFormat)));
}

void ImageFormatOptionsPane::outputFormatSelected(bool fade)
{
    const int format = selectedFormat();
    const bool hasQuality = format == kJPG || format == kWEBP;
    if (m_jpgQualityView)
        WidgetHelpers::setHiddenWithFade(m_jpgQualityView, !hasQuality, fade);
    // An emptied field leaves no value; a quality of 0 is the user's own choice and stays.
    if (hasQuality && content().value(kQuality).toString().trimmed().isEmpty()) {
        // With WEBP chosen (3) and a quality of "", the content gets "100"; with PNG (1) the empty
        // value is left alone. The refresh then brings the new value into the field.
        mutableContent().insert(kQuality, QStringLiteral("100"));
        refreshControls();
    }
}
