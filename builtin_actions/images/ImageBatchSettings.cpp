#include "ImageBatchSettings.h"

#include "engine/gridaction/OptionValues.h"

#include <algorithm>

namespace {

struct OutputFormat
{
    const char* extension;
    const char* writerFormat;
};

// By "output_format"; any other value writes JPEG.
constexpr OutputFormat kOutputFormats[] = {{"jpg", "jpeg"}, {"png", "png"}, {"tiff", "tiff"}, {"webp", ""}};
constexpr int kWebPFormat = 3;
// A notification has room for a few lines; the count before them says how many failed in all.
constexpr qsizetype kFailuresListed = 3;

// Absent, or neither text nor a number: nothing a pane or an older build would have saved.
bool isMissing(const QVariant& value)
{
    return value.isNull() || (value.typeId() != QMetaType::QString && !OptionValues::isNumber(value));
}

float numberOr(const QVariantMap& options, const QString& key, std::optional<float> fallback)
{
    const QVariant value = options.value(key);
    if (fallback && isMissing(value))
        return *fallback;
    return float(OptionValues::numberValue(value));
}

QString failureLines(const QStringList& failures)
{
    QString lines;
    for (const QString& failure : failures.first(std::min(failures.size(), kFailuresListed)))
        lines += QLatin1Char('\n') + failure;
    if (failures.size() > kFailuresListed)
        lines += QStringLiteral("\nand %1 more").arg(failures.size() - kFailuresListed);
    return lines;
}

} // namespace

ImageBatchSettings ImageBatchSettings::fromOptions(const QVariantMap& options, const Defaults& defaults)
{
    ImageBatchSettings settings;
    const qint64 format = OptionValues::integerValue(options.value(QStringLiteral("output_format")));
    const OutputFormat& chosen
        = format >= 0 && format < qint64(std::size(kOutputFormats)) ? kOutputFormats[format] : kOutputFormats[0];
    settings.webp = format == kWebPFormat;
    settings.extension = QLatin1String(chosen.extension);
    settings.writerFormat = chosen.writerFormat;
    settings.quality = numberOr(options, QStringLiteral("output_quality"), defaults.quality) / 100.0F;
    settings.width = numberOr(options, QStringLiteral("output_width"), defaults.width);
    const QVariant keep = options.value(QStringLiteral("keep_originals"));
    // Without the option the sources stay, unless the action's own default says otherwise: a missing
    // value never sends the user's files to the Trash by accident.
    settings.keepOriginals = isMissing(keep) ? defaults.keepOriginals.value_or(true) : OptionValues::boolValue(keep);
    settings.convertOnly = OptionValues::boolValue(options.value(QStringLiteral("convert_only")));
    return settings;
}

QString ImageBatchSettings::firstStatusText() const
{
    return convertOnly ? QStringLiteral("Converting Images...") : QStringLiteral("Resizing Images...");
}

QString ImageBatchSettings::statusText(const QString& fileName) const
{
    return (convertOnly ? QStringLiteral("Converting ") : QStringLiteral("Resizing ")) + fileName
        + QStringLiteral("...");
}

QString ImageBatchSettings::nameSuffix() const
{
    return convertOnly ? QStringLiteral("-converted") : QStringLiteral("-resized");
}

QString ImageBatchSettings::successText() const
{
    return convertOnly ? QStringLiteral("Conversion Successful") : QStringLiteral("Resize Successful");
}

QString ImageBatchSettings::partialFailureText(const QStringList& failures, int total) const
{
    return successText() + QStringLiteral("\n%1 of %2 images could not be written").arg(failures.size()).arg(total)
        + failureLines(failures);
}

QString ImageBatchSettings::totalFailureText(const QStringList& failures) const
{
    return (convertOnly ? QStringLiteral("No image could be converted") : QStringLiteral("No image could be resized"))
        + failureLines(failures);
}
