#pragma once

#include "builtin_actions/images/ImageBatch.h"
#include "builtin_actions/images/ImageBatchSettings.h"
#include "engine/builtin/BuiltInAction.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

// Writes the dropped images, and the images inside dropped folders, in the format, quality and
// width of the grid item's options (or at their own size with "convert_only"), into the folder its
// "output_folder_option" names: next to the first image, one asked for at each run, a fixed one, or
// a new output folder whose results go to the Drop Bar as a new stack. The originals can go to the
// Trash. The images are worked on one after another on a thread of the run's own, which the
// progress row's cancel button stops before the next image.
class ResizeImages : public BuiltInAction
{
public:
    void handleDraggedURLs(const QList<QUrl>& urls) override;
    void cancel() override;

protected:
    // What a missing option value stands for when the batch starts.
    virtual ImageBatchSettings::Defaults optionDefaults() const { return {}; }

private:
    void resolveOutputFolder();
    void askForOutputFolder(bool moreThanOneImage);
    void startProcessing(const QString& outputFolder, bool addToDropbar);
    // Works through the images on a new thread of the run's own.
    void startBatch(const ImageBatchSettings& settings);
    // On the main thread, once the last image is done.
    void finishBatch(const ImageBatchSettings& settings, const ImageBatch::Outcome& outcome);
    QVariantMap options() const;
    // What the delayed steps and the work thread hold, so they do nothing once the run is gone.
    std::weak_ptr<ResizeImages> weakSelf();

    QStringList m_allCombinedImagePaths;
    // The batch's cancel flag; none until the batch starts.
    std::shared_ptr<std::atomic_bool> m_cancelled;
};
