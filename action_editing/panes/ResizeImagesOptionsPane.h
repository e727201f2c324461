#pragma once

#include "action_editing/panes/ImageFormatOptionsPane.h"

#include <QPointer>

class QLineEdit;

// The built-in Resize Images action's options: format, quality, width, whether the originals stay,
// whether only the format changes, and where the results go.
class ResizeImagesOptionsPane : public ImageFormatOptionsPane
{
public:
    void displayView() override;
    bool validateFields() override;
    // Quality and width are stored as whole numbers.
    QVariantMap saveOptions() override;

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;

private:
    QPointer<QLineEdit> m_outputWidth;
};
