/*
 * Checks how dropped data that isn't yet a list of files turns into file paths. Each test fills a
 * QMimeData, and the fixture passes it to the receiver and waits for the callback with the paths
 * and their source. Image bytes are written to a new file, a portal key is looked up over a
 * private session bus, and plain text is refused.
 */
#include "grid/promises/PromisedFileReceiver.h"

#include "../dropbar/FakeFileTransferPortal.h"
#include "platform/os/PortalFileTransfer.h"
#include "support/ImageBytes.h"
#include "support/PrivateSessionBus.h"
#include "support/WaitFor.h"

#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

struct Arrival
{
    QStringList paths;
    PromisedFileReceiver::Source source;
};

class PromisedFileReceiverTest : public ::testing::Test
{
protected:
    // What arrives for the drop, waiting until it has.
    std::optional<Arrival> receive(const QMimeData& data)
    {
        std::optional<Arrival> arrival;
        // A false return means no callback will come, so there is nothing to wait for and the
        // result stays empty.
        if (!PromisedFileReceiver::receive(DragPasteboard::withMimeData(data), &m_context,
                                           [&arrival](const QStringList& paths, PromisedFileReceiver::Source source) {
                                               arrival = Arrival {paths, source};
                                           }))
            return std::nullopt;
        waitFor([&] { return arrival.has_value(); });
        return arrival;
    }

    QObject m_context;
};

TEST_F(PromisedFileReceiverTest, ImageBytesArriveAsOneFileInAFolderOfEachDropsOwn)
{
    QMimeData data;
    data.setData("image/png", pngBytes(QSize(4, 4), Qt::blue));
    QStringList folders;
    // The same data is dropped twice. Both files are named Image.png, so separate folders are what
    // keeps the second from overwriting the first.
    for (int drop = 0; drop < 2; ++drop) {
        const std::optional<Arrival> arrival = receive(data);
        ASSERT_TRUE(arrival.has_value());
        EXPECT_EQ(arrival->source, PromisedFileReceiver::Source::WrittenForDrop);
        ASSERT_EQ(arrival->paths.size(), 1);
        EXPECT_EQ(QFileInfo(arrival->paths.first()).fileName(), "Image.png");
        folders.append(QFileInfo(arrival->paths.first()).absolutePath());
    }
    EXPECT_NE(folders[0], folders[1]);
}

TEST_F(PromisedFileReceiverTest, APortalKeysFilesArriveWhereTheyAre)
{
    // Declared first so that it is destroyed last, after the portal and the replaced transfer that
    // hold connections to it.
    PrivateSessionBus bus;
    FakeFileTransferPortal portal(bus.connect("portal"));
    ASSERT_TRUE(portal.isRegistered());
    const PortalFileTransfer::Replacement transfer
        = PortalFileTransfer::replaceShared(std::make_unique<PortalFileTransfer>(bus.connect("application")));
    QTemporaryDir shared;
    // These files are only named, never created: the receiver has to pass on the portal's paths
    // unchanged and in order.
    const QStringList files {shared.filePath("a.pdf"), shared.filePath("b.pdf")};
    portal.offer("key-7", files);

    QMimeData data;
    // The key travels as 6 bytes, its five characters and a closing NUL, while the portal was
    // offered it without the NUL.
    data.setData("application/vnd.portal.filetransfer", QByteArray("key-7") + '\0');
    // A portal key wins over image data beside it.
    data.setData("image/png", pngBytes(QSize(4, 4), Qt::blue));
    const std::optional<Arrival> arrival = receive(data);
    ASSERT_TRUE(arrival.has_value());
    EXPECT_EQ(arrival->source, PromisedFileReceiver::Source::Portal);
    EXPECT_EQ(arrival->paths, files);
}

TEST_F(PromisedFileReceiverTest, ADropWithNothingToReceiveReportsNothing)
{
    QMimeData data;
    data.setText("only text");
    EXPECT_FALSE(PromisedFileReceiver::canReceive(DragPasteboard::withMimeData(data)));
    EXPECT_FALSE(receive(data).has_value());
}

} // namespace
