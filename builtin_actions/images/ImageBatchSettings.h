#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// What one run of the image actions does, fixed from the grid item's options when its batch starts,
// with the texts the run shows. The texts and the suffix follow "convert_only", not the action.
struct ImageBatchSettings
{
    // What a missing option value stands for; an empty one reads the absent value as text would.
    struct Defaults
    {
        std::optional<float> quality;
        std::optional<float> width;
        std::optional<bool> keepOriginals;
    };

    // "output_format" 3; every other format goes through the bitmap writer.
    bool webp = false;
    QString extension = QStringLiteral("jpg");
    // The bitmap writer's format name; empty for WebP.
    QByteArray writerFormat = "jpeg";
    // 0 to 1.
    float quality = 1.0F;
    float width = 0.0F;
    bool convertOnly = false;
    bool keepOriginals = true;
    QString outputFolder;
    bool addToDropbar = false;

    static ImageBatchSettings fromOptions(const QVariantMap& options, const Defaults& defaults);

    QString firstStatusText() const;
    QString statusText(const QString& fileName) const;
    QString nameSuffix() const;
    QString successText() const;
    // When some images could not be written, or none; followed by the failed images, each with its
    // reason ("name: reason"), so the user learns which and why.
    QString partialFailureText(const QStringList& failures, int total) const;
    QString totalFailureText(const QStringList& failures) const;
};
