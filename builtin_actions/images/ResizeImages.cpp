/*
 * Runs one drop of images from collection to the closing notification, as a chain of steps that
 * each start the next. The paths are collected at once; after a short delay the output folder is
 * settled, perhaps through a chooser, and the options are frozen into settings for a batch on a
 * thread of its own. The outcome is queued back to the application object's thread, where the run
 * is completed. Steps that wait hold only weak references, and a shared atomic flag carries a
 * cancel to the batch.
 */
#include "ResizeImages.h"

#include "builtin_actions/images/ImageCollector.h"
#include "engine/EngineHooks.h"
#include "engine/gridaction/GridAction.h"
#include "engine/gridaction/OptionValues.h"
#include "engine/task/CommandLineReplyTarget.h"
#include "engine/timing/DelayScheduler.h"
#include "platform/gui/FilePicker.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/Sounds.h"
#include "platform/os/UserDefaults.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

using namespace std::chrono_literals;

namespace {

constexpr auto kOutputFolderDelay = 500ms;

// The numbers stored under "output_folder_option". Renumbering them would change what saved items
// mean.
enum OutputFolderOption { nextToFirstImage = 0, askEachRun = 1, fixedFolder = 2, newOutputFolder = 3 };

} // namespace

// Nothing is scheduled for a drop without images, so the later steps can count on at least one
// path.
void ResizeImages::handleDraggedURLs(const QList<QUrl>& urls)
{
    m_allCombinedImagePaths = ImageCollector::imagePathsFromDroppedURLs(urls);
    if (m_allCombinedImagePaths.isEmpty()) {
        failAction(QStringLiteral("No images found"));
        return;
    }
    DelayScheduler::shared().schedule(kOutputFolderDelay, QCoreApplication::instance(), [weak = weakSelf()] {
        if (const auto action = weak.lock())
            action->resolveOutputFolder();
    });
}

void ResizeImages::cancel()
{
    // The flag exists only once startBatch() has run; a cancel during the delay or the folder
    // choice has no batch to stop.
    if (m_cancelled)
        *m_cancelled = true;
    finishCancelledAction();
}

// Needs the action to be held by a shared_ptr already, so it cannot serve a constructor.
std::weak_ptr<ResizeImages> ResizeImages::weakSelf()
{
    return std::static_pointer_cast<ResizeImages>(shared_from_this());
}

// Without a grid item the map is empty, and the settings then come from the defaults.
QVariantMap ResizeImages::options() const
{
    return gridAction() ? gridAction()->extraVariables() : QVariantMap();
}

void ResizeImages::resolveOutputFolder()
{
    const QVariant option = options().value(QStringLiteral("output_folder_option"));
    // A missing option is caught before the conversion and means asking, not the 0 that stands for
    // the first image's folder.
    switch (option.isValid() ? OptionValues::integerValue(option) : askEachRun) {
    case nextToFirstImage:
        // When a folder was dropped, this is the folder holding the first image found, which may
        // be one of its subfolders.
        startProcessing(QFileInfo(m_allCombinedImagePaths.first()).path(), false);
        break;
    case askEachRun:
        askForOutputFolder(m_allCombinedImagePaths.size() > 1);
        break;
    case fixedFolder:
        startProcessing(gridAction() ? gridAction()->referencedPath() : QString(), false);
        break;
    case newOutputFolder:
        if (const QString folder = DirectoryLocations::uniqueActionOutputFilesSubDirectory(); !folder.isEmpty())
            startProcessing(folder, true);
        else
            failAction(QStringLiteral("Could not create output directory"));
        break;
    default:
        // The pane saves no other value: there is nowhere to write to, and nothing to say.
        completeTask(false);
        finishAction();
    }
}

void ResizeImages::askForOutputFolder(bool moreThanOneImage)
{
    FilePicker::Request request;
    request.kind = FilePicker::Kind::Folder;
    // The panel has no message line of its own, so its title carries the message.
    request.title = QStringLiteral("Choose an output folder for the converted image")
        + (moreThanOneImage ? QStringLiteral("s.") : QStringLiteral("."));
    request.prompt = QStringLiteral("Choose");
    // The title may be all the window manager shows of the message, or nothing of it.
    request.fieldLabel = QStringLiteral("Output folder:");
    request.directory = DirectoryLocations::desktopOrHomeDirectory();
    // Run from a terminal, the run waits on a chooser that may open on a screen nobody watches.
    if (const std::shared_ptr<CommandLineReplyTarget>& origin = commandLineOrigin())
        origin->sendNotice(QStringLiteral("Waiting for an output folder to be chosen in Quillbin."));
    // The chooser may be answered long after it opens, so the action is looked up again then. An
    // empty answer ends the run as a failure.
    FilePicker::choose(request, [weak = weakSelf()](const QStringList& paths) {
        const auto action = weak.lock();
        if (!action)
            return;
        if (paths.isEmpty())
            action->failAction(QStringLiteral("You must choose a destination folder"));
        else
            action->startProcessing(paths.first(), false);
    });
}

// The ways of settling a folder meet here. The options are read now rather than at the drop, and
// the batch keeps its own copy, so later edits to the item do not reach images still waiting.
void ResizeImages::startProcessing(const QString& outputFolder, bool addToDropbar)
{
    // An item without its folder would otherwise write into the application's working folder.
    if (outputFolder.isEmpty()) {
        failAction(QStringLiteral("You must choose a destination folder"));
        return;
    }
    ImageBatchSettings settings = ImageBatchSettings::fromOptions(options(), optionDefaults());
    settings.outputFolder = outputFolder;
    settings.addToDropbar = addToDropbar;
    beginProgress(settings.firstStatusText());
    setIndeterminate(false);
    startBatch(settings);
}

void ResizeImages::startBatch(const ImageBatchSettings& settings)
{
    // Shared by pointer between the action, the thread and the queued finish, so the flag stays
    // valid for whichever of them lasts longest.
    m_cancelled = std::make_shared<std::atomic_bool>(false);
    const std::weak_ptr<ResizeImages> weak = weakSelf();
    QThread* thread = QThread::create([weak, settings, cancelled = m_cancelled,
                                       batch = ImageBatch(settings, m_allCombinedImagePaths)] {
        // This strong reference is held for the whole batch; the two progress callbacks capture it
        // by reference and depend on it.
        const auto action = weak.lock();
        if (!action)
            return;
        const ImageBatch::Outcome outcome = batch.run(*cancelled,
                                                      {[&action](const QString& text) { action->beginProgress(text); },
                                                       [&action](int percentage) {
                                                           action->setProgress(percentage);
                                                       }});
        // Nothing is reported after a cancel, as cancel() has already finished the action.
        if (outcome.cancelled)
            return;
        // Queued behind the batch's progress reports, to the thread that may cancel meanwhile.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak, settings, outcome, cancelled] {
                const auto action = weak.lock();
                // A cancel may still arrive between the last image and this call. Without this
                // second look at the flag, the action would be finished twice.
                if (action && !*cancelled)
                    action->finishBatch(settings, outcome);
            },
            Qt::QueuedConnection);
    });
    thread->setObjectName(QStringLiteral("resize-images-queue"));
    // The thread object has no parent, so it deletes itself once its work has ended.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

// A single written image makes the run a success; only a batch without any output fails. With 3
// images written and 2 failed, the task completes and the notification tells of 2 failures out of
// 5.
void ResizeImages::finishBatch(const ImageBatchSettings& settings, const ImageBatch::Outcome& outcome)
{
    if (outcome.outputPaths.isEmpty()) {
        failAction(settings.totalFailureText(outcome.failures));
        return;
    }
    if (settings.addToDropbar)
        EngineHooks::shared().dropbar.addDropbarFilePaths(outcome.outputPaths);
    completeTask(true);
    builtInActionTaskBridge().sendFinishNotification(
        outcome.failures.isEmpty()
            ? settings.successText()
            : settings.partialFailureText(outcome.failures, int(outcome.outputPaths.size() + outcome.failures.size())),
        true);
    if (UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("PlaySounds")))
        Sounds::shared().playSound(QStringLiteral("TaskFinished"));
    finishAction();
}
