#pragma once

#include "builtin_actions/images/ResizeImages.h"

// Resize Images' machinery with the Convert Images pane's defaults for missing option values: full
// quality, a width of 100 pixels, and the originals to the Trash. Its pane saves "convert_only", so
// its runs keep each image's pixel size and say "Converting".
class ConvertImages : public ResizeImages
{
protected:
    ImageBatchSettings::Defaults optionDefaults() const override;
};
