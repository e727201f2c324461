/*
 * Supplies the values used where a saved option is missing; quality is a percentage, so 100
 * becomes the fraction 1.0.
 */
#include "ConvertImages.h"

ImageBatchSettings::Defaults ConvertImages::optionDefaults() const
{
    return {.quality = 100.0F, .width = 100.0F, .keepOriginals = false};
}
