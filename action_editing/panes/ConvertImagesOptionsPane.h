#pragma once

#include "action_editing/panes/ImageFormatOptionsPane.h"

// The built-in Convert Images action's options: format, quality and where the results go. The
// chosen format names the action ("Convert to PNG").
class ConvertImagesOptionsPane : public ImageFormatOptionsPane
{
public:
    void displayView() override;
    bool validateFields() override;
    // Always stores "convert_only" on: this action never resizes.
    QVariantMap saveOptions() override;

protected:
    void buildView(QWidget& view, OptionContentBinder& binder) override;
    void outputFormatSelected(bool fade) override;
};
