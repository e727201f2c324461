#pragma once

#include "action_editing/panes/BoundOptionsPane.h"
#include "action_editing/panes/OutputFolderGroup.h"

#include <QPointer>

class QComboBox;
class QFormLayout;

// What the image actions' panes share: the output format ("output_format", the index of JPG, PNG,
// TIFF, WEBP), the quality of the formats that have one ("output_quality", 0 to 100) and the output
// folder group.
class ImageFormatOptionsPane : public BoundOptionsPane
{
public:
    static constexpr int kJPG = 0;
    static constexpr int kWEBP = 3;

    // The name of a format index; "Unknown Format" outside 0 to 3.
    static QString formatName(qint64 format);

protected:
    ImageFormatOptionsPane();

    // The format pop-up and the quality field, as rows of the form.
    void addFormatRows(QFormLayout& form, OptionContentBinder& binder);
    // Puts in the format and quality the content does not have yet: JPG at quality 100.
    void putFormatDefaults();
    // The pop-up's action: the quality shows for JPG and WEBP only, at 100 when it was emptied or 0.
    // fade: whether the quality field fades in or out rather than changing at once.
    virtual void outputFormatSelected(bool fade);
    int selectedFormat() const;

    OutputFolderGroup m_outputFolder;

private:
    QPointer<QComboBox> m_outputFormat;
    QPointer<QWidget> m_jpgQualityView;
};
