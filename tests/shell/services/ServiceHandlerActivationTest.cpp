/*
 * Checks how ServiceHandler names a selection it is asked to act on, and how long it keeps a
 * request alive. The table cases fill a QMimeData, wrap it in a DragPasteboard and compare the
 * label, where no label means nothing opens. The other test sends one handler through several
 * runAction calls and then activationCompleted. RecordingScheduler stands in for the clock there,
 * so each retry is counted and run by hand, and the result is read from the shared status message
 * controller.
 */
#include "../RecordingScheduler.h"
#include "grid/status/GridStatusMessageController.h"
#include "shell/services/ServiceHandler.h"
#include "support/TemporaryHome.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

struct Selection
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    std::function<void(QMimeData&)> fill;
    std::optional<QString> label; // nothing: opens nothing
};

class ServiceHandlerSelectionTest : public ::testing::TestWithParam<Selection>
{
};

// The QMimeData is local and destroyed on return, so the pasteboard handed back outlives the data
// it was made from.
DragPasteboard selection(const std::function<void(QMimeData&)>& fill)
{
    QMimeData data;
    fill(data);
    return DragPasteboard::withMimeData(data);
}

} // namespace

// What the status line says the grid was opened for, and which selections open nothing.
TEST_P(ServiceHandlerSelectionTest, LabelsTheSelection)
{
    EXPECT_EQ(ServiceHandler::selectionLabel(selection(GetParam().fill)), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Selections,
    ServiceHandlerSelectionTest,
    ::testing::Values(
        Selection {"OneFile", [](QMimeData& d) { d.setUrls({QUrl::fromLocalFile("/home/u/Report 2.pdf")}); },
                   QString("Report 2.pdf")},
        Selection {"FourFiles",
                   [](QMimeData& d) {
                       d.setUrls({QUrl::fromLocalFile("/a"), QUrl::fromLocalFile("/b"), QUrl::fromLocalFile("/c"),
                                  QUrl::fromLocalFile("/d")});
                   },
                   QString("4 items")},
        Selection {"Text", [](QMimeData& d) { d.setText("some words"); }, QString("selected text")},
        Selection {"EmptyText", [](QMimeData& d) { d.setText(""); }, std::nullopt},
        Selection {"WebLink", [](QMimeData& d) { d.setUrls({QUrl("https://example.com/")}); },
                   QString("selected text")},
        Selection {"TextWithPicture",
                   [](QMimeData& d) {
                       // The same kind of text alone would give "selected text"; the TIFF data
                       // beside it is what leaves the selection without a label.
                       d.setText("caption");
                       d.setData("image/tiff", "II*\0");
                   },
                   std::nullopt},
        Selection {"PromisedImage", [](QMimeData& d) { d.setData("image/png", "\x89PNG"); }, QString("dropped files")},
        Selection {"Nothing", [](QMimeData&) {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A request is kept until the grid closes, even one that opens nothing; a close ends it and takes
// its status line away. Until the grid has been built the open is tried again every 0.1 s.
TEST(ServiceHandlerActivationTest, LastsUntilTheGridCloses)
{
    TemporaryHome home;
    RecordingScheduler scheduler;
    ServiceHandler handler;
    GridStatusMessageController& statusMessages = GridStatusMessageController::sharedGridStatusMessageController();

    handler.runAction(selection([](QMimeData& d) {
        d.setText("caption");
        d.setData("image/tiff", "II*\0");
    }));
    EXPECT_TRUE(handler.activatedViaServices());
    EXPECT_FALSE(statusMessages.isShowingStatusMessage());
    // Nothing is to be opened, so no retry may be waiting either.
    EXPECT_EQ(scheduler.pending(ServiceHandler::kOpenRetryInterval), 0);

    handler.runAction(selection([](QMimeData& d) { d.setText("some words"); }));
    EXPECT_EQ(handler.pasteboard().string(), "some words");
    EXPECT_EQ(statusMessages.statusMessage(), "Choose action for selected text");
    EXPECT_EQ(scheduler.runScheduled(ServiceHandler::kOpenRetryInterval), 1);
    EXPECT_EQ(scheduler.pending(ServiceHandler::kOpenRetryInterval), 1) << "no grid yet: tried again";
    // A second request while the first waits rides on the same wait.
    handler.runAction(selection([](QMimeData& d) { d.setText("other words"); }));
    EXPECT_EQ(scheduler.pending(ServiceHandler::kOpenRetryInterval), 1);

    handler.activationCompleted();
    EXPECT_FALSE(handler.activatedViaServices());
    EXPECT_TRUE(handler.pasteboard().types().isEmpty());
    EXPECT_FALSE(statusMessages.isShowingStatusMessage());
    // The close does not take back the retry already scheduled. It still runs once, finds the
    // request ended and schedules no other.
    EXPECT_EQ(scheduler.runScheduled(ServiceHandler::kOpenRetryInterval), 1);
    EXPECT_EQ(scheduler.pending(ServiceHandler::kOpenRetryInterval), 0) << "a closed grid stops the wait";
    // The controller is shared by the whole process, so it is reset to keep this test's messages
    // out of later ones.
    GridStatusMessageController::resetShared();
}
