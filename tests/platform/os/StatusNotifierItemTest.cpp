/*
 * Puts a StatusNotifierItem on a private session bus and checks what reaches the other side: the
 * pictures and name a fake panel reads, the registration result, and the clicks that come back as
 * signals. The item is given a function that supplies its drawing, then registerItem is called,
 * and the answer arrives later through registrationFinished. Because nothing is answered at once,
 * the tests wait on spies or on the panel's list of readings before they compare. The last test
 * replaces the panel with command-line calls from two different users.
 */
#include "platform/os/StatusNotifierItem.h"

#include "support/FakeStatusNotifierWatcher.h"
#include "support/GdbusCall.h"
#include "support/PrivateSessionBus.h"
#include "support/SessionBusTest.h"
#include "support/WaitFor.h"

#include <QSignalSpy>

#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace {

using StatusNotifierItemTest = SessionBusTest;

// A picture of 25 by 22 as a host receives it: centred on a square, the odd row of padding below.
QImage onSquare(const QImage& picture)
{
    // A new QImage has undefined pixels, so the square is cleared before the copy; otherwise the
    // padding rows would hold random values and the comparison would be unstable.
    QImage square(25, 25, QImage::Format_ARGB32);
    square.fill(Qt::transparent);
    // The 22 rows land on rows 1 to 22 of the square, which leaves row 0 empty above and rows 23
    // and 24 empty below.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            square.setPixel(x, y + 1, picture.pixel(x, y));
    }
    return square;
}

// The rows of a picture that hold an opaque pixel at its middle column, and of those the widest row's
// opaque pixels.
QSize opaqueExtent(const StatusNotifierIconPixmap& pixmap)
{
    // Each pixel takes four bytes with alpha first. The cast to quint8 matters because a plain
    // char may be signed, and an opaque 255 would then read as -1.
    const auto alpha = [&](int x, int y) {
        return quint8(pixmap.bytes.at((qsizetype(y) * pixmap.width + x) * 4));
    };
    // Only a full 255 counts, so an edge row that scaling has blended with the padding is left
    // out. The caller allows for this with a tolerance of one row.
    int rows = 0;
    for (int y = 0; y < pixmap.height; ++y)
        rows += alpha(pixmap.width / 2, y) == 255 ? 1 : 0;
    int columns = 0;
    for (int x = 0; x < pixmap.width; ++x)
        columns += alpha(x, pixmap.height / 2) == 255 ? 1 : 0;
    return {columns, rows};
}

// Hosts such as swaybar drop every picture that is not square, and draw the one nearest the side they
// need: each picture is square, whole, at the usual sides and the renderings' own, and the wide
// picture is padded above and below, not stretched.
TEST_F(StatusNotifierItemTest, SendsSquarePicturesAtTheUsualSidesAndTheThemedName)
{
    // The panel is asserted to be on the bus before the item exists, so a later timeout points at
    // the item and not at the fake.
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    ASSERT_TRUE(panel.isRegistered());
    StatusNotifierItem item("quillbin", "Quillbin", m_bus.connect("application"));
    QImage single(25, 22, QImage::Format_ARGB32);
    single.fill(QColor(200, 30, 40));
    QImage twice(50, 44, QImage::Format_ARGB32);
    twice.fill(QColor(200, 30, 40));
    item.setIconDrawing([&] { return std::pair {QList<QImage> {single, twice}, QString("quillbin")}; });
    item.registerItem();
    ASSERT_TRUE(waitFor([&] { return panel.readings().size() == 1; }));

    EXPECT_EQ(panel.readings().front().iconName, "quillbin");
    // Sides are collected in the order received, since the list comparison after the loop checks
    // order as well as content.
    QList<int> sides;
    for (const StatusNotifierIconPixmap& pixmap : panel.lastPixmaps()) {
        SCOPED_TRACE(pixmap.width);
        EXPECT_EQ(pixmap.width, pixmap.height);
        ASSERT_EQ(pixmap.bytes.size(), qsizetype(pixmap.width) * pixmap.height * 4);
        sides.append(pixmap.width);
        const QSize opaque = opaqueExtent(pixmap);
        EXPECT_EQ(opaque.width(), pixmap.width);
        // The drawing keeps its 25 to 22 shape at each side. At 50 that makes 44 opaque rows; at
        // 16 it makes 14.08, so 14 or 15 rows pass. A stretched picture would have 16 and fail.
        EXPECT_NEAR(opaque.height(), pixmap.width * 22.0 / 25.0, 1.0);
        // The first byte of a pixel is its alpha, the second its red: network byte order.
        const qsizetype middle = (qsizetype(pixmap.height / 2) * pixmap.width + pixmap.width / 2) * 4;
        EXPECT_EQ(quint8(pixmap.bytes.at(middle + 1)), 200);
    }
    // 25 and 50 are the widths of the two renderings. The comparison is exact, so a side sent
    // twice, missing or out of ascending order fails.
    EXPECT_EQ(sides, (QList<int> {16, 22, 24, 25, 32, 48, 50}));

    // A new drawing alone has to make the panel read again: registerItem is not called a second
    // time.
    item.setIconDrawing([&] { return std::pair {QList<QImage> {single}, QString()}; });
    ASSERT_TRUE(waitFor([&] { return panel.readings().size() == 2; }));
    EXPECT_EQ(panel.readings().back().iconName, "");
}

// Follows one item through registration, a change of frame and two clicks, all on the same pair of
// connections.
TEST_F(StatusNotifierItemTest, RegistersShowsItsFramesAndReportsWhereItWasClicked)
{
    FakeStatusNotifierWatcher panel(m_bus.connect("panel"));
    ASSERT_TRUE(panel.isRegistered());
    QDBusConnection application = m_bus.connect("application");
    StatusNotifierItem item("quillbin", "Quillbin", application);
    // The spy is attached before registerItem, so the signal cannot be emitted before anyone is
    // counting.
    QSignalSpy finished(&item, &StatusNotifierItem::registrationFinished);
    // A frame with every channel distinct, so a wrong byte order shows.
    QImage first(25, 22, QImage::Format_ARGB32);
    // An alpha of 200 also exposes premultiplied colours: red 10 would arrive as 8, since 10 * 200
    // / 255 rounds to that.
    first.fill(QColor(10, 20, 30, 200).rgba());
    // One odd pixel away from the centre reveals a flipped or shifted frame, which the even fill
    // would hide. It is expected at (3, 5) on the square.
    first.setPixel(3, 4, qRgba(250, 0, 0, 255));
    item.setIconDrawing([&] { return std::pair {QList<QImage> {first}, QString()}; });

    item.registerItem();
    // The result signal and the first icon are awaited together, so the test does not depend on
    // which arrives first.
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1 && panel.icons().size() == 1; }));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    // The item is known to the watcher by the unique name of its connection, and it is listed once
    // only.
    EXPECT_EQ(panel.registeredItems(), QStringList {application.baseService()});
    EXPECT_EQ(panel.icons().front(), onSquare(first));

    // The copy shares its pixels with the first frame until fill detaches it, so the first frame
    // stays unchanged.
    QImage second = first;
    second.fill(Qt::transparent);
    item.setIconDrawing([&] { return std::pair {QList<QImage> {second}, QString()}; });
    ASSERT_TRUE(waitFor([&] { return panel.icons().size() == 2; }));
    EXPECT_EQ(panel.icons().back(), onSquare(second));

    QSignalSpy activated(&item, &StatusNotifierItem::activated);
    QSignalSpy menu(&item, &StatusNotifierItem::contextMenuRequested);
    // The two points differ from each other and in x and y, so swapped coordinates or crossed
    // signals would show.
    panel.activate(QPoint(1200, 24));
    panel.openContextMenu(QPoint(1210, 20));
    ASSERT_TRUE(waitFor([&] { return activated.count() == 1 && menu.count() == 1; }));
    EXPECT_EQ(activated.at(0).at(0).toPoint(), QPoint(1200, 24));
    EXPECT_EQ(menu.at(0).at(0).toPoint(), QPoint(1210, 20));
}

// The two ways of having nobody to show the item: no watcher on the bus, or a watcher that has no
// host. Both must end in the same result.
struct NoHostCase
{
    const char* name;
    bool watcher;
};

class StatusNotifierItemNoHostTest : public StatusNotifierItemTest, public ::testing::WithParamInterface<NoHostCase>
{
};

TEST_P(StatusNotifierItemNoHostTest, SaysThatNothingShowsIt)
{
    // The panel's connection is opened in both cases, so the only difference between them is
    // whether a watcher is created on it.
    QDBusConnection panel = m_bus.connect("panel");
    std::unique_ptr<FakeStatusNotifierWatcher> watcher;
    if (GetParam().watcher)
        watcher = std::make_unique<FakeStatusNotifierWatcher>(panel, false);
    StatusNotifierItem item("quillbin", "Quillbin", m_bus.connect("application"));
    QSignalSpy finished(&item, &StatusNotifierItem::registrationFinished);

    item.registerItem();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    // Failure is still reported, once and with false, so a caller waiting for the signal is not
    // left without an answer.
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(item.isRegistered());
}

// The case names become part of the test names, so they must stay unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases,
                         StatusNotifierItemNoHostTest,
                         ::testing::Values(NoHostCase {"NoWatcher", false}, NoHostCase {"WatcherWithoutHost", true}),
                         [](const ::testing::TestParamInfo<NoHostCase>& info) { return info.param.name; });

TEST_F(StatusNotifierItemTest, RegistersAgainWithAPanelThatStartsLater)
{
    QDBusConnection application = m_bus.connect("application");
    StatusNotifierItem item("quillbin", "Quillbin", application);
    QSignalSpy finished(&item, &StatusNotifierItem::registrationFinished);
    // With no watcher yet, this attempt ends in failure. It is the only call to registerItem in
    // the test.
    item.registerItem();
    ASSERT_TRUE(waitFor([&] { return finished.count() == 1; }));
    ASSERT_FALSE(item.isRegistered());

    FakeStatusNotifierWatcher watcher(m_bus.connect("panel"));
    // The watcher's arrival alone brings the second signal: the first count was the failure, the
    // second is the success.
    ASSERT_TRUE(waitFor([&] { return finished.count() == 2; }));
    EXPECT_TRUE(item.isRegistered());
    EXPECT_EQ(watcher.registeredItems(), QStringList {application.baseService()});
}

struct ClickCaller
{
    const char* name;
    bool otherUser;
};

// Does not build on the shared bus fixture, because the test needs a bus with different access
// rules and starts its own.
class StatusNotifierItemCallerTest : public ::testing::TestWithParam<ClickCaller>
{
};

// A click opens the grid over whatever the user is doing, so only the user's own processes may click,
// even on a bus that lets every user in, as root can start one.
TEST_P(StatusNotifierItemCallerTest, TakesClicksOnlyFromItsOwnUser)
{
    // Only root can start a process as someone else, so without it the test is skipped, for the
    // same-user case too.
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to call in as another user";
    ASSERT_NE(::getpwnam("nobody"), nullptr);
    // The bus has to admit all users. If it turned the caller away itself, the call would fail
    // before reaching the item and prove nothing about the item's own check.
    PrivateSessionBus anyUserBus(PrivateSessionBus::Access::AnyUser);
    ASSERT_TRUE(anyUserBus.isRunning());
    QDBusConnection application = anyUserBus.connect("application");
    StatusNotifierItem item("quillbin", "Quillbin", application);
    QSignalSpy registered(&item, &StatusNotifierItem::registrationFinished);
    item.registerItem();
    // The test puts no watcher on this bus, so only the end of the attempt is awaited and its
    // result is not examined. Clicks are addressed straight to the item's connection.
    ASSERT_TRUE(waitFor([&] { return registered.count() == 1; }));
    QSignalSpy activated(&item, &StatusNotifierItem::activated);
    QSignalSpy menu(&item, &StatusNotifierItem::contextMenuRequested);

    // For the same user, Activate and SecondaryActivate each emit activated, which gives the 2
    // expected below, and ContextMenu emits the single menu request.
    for (const char* method : {"Activate", "SecondaryActivate", "ContextMenu"}) {
        SCOPED_TRACE(method);
        const GdbusCall::Result call = GdbusCall {anyUserBus.address(),
                                                  application.baseService(),
                                                  StatusNotifierItem::kPath,
                                                  QStringLiteral("org.kde.StatusNotifierItem.") + method,
                                                  {"10", "20"},
                                                  GetParam().otherUser}
                                           .run();
        if (GetParam().otherUser) {
            EXPECT_NE(call.exitCode, 0);
            // The error name is checked as well as the exit code, so a call that fails for another
            // reason, such as a wrong path, does not pass as a refusal.
            EXPECT_TRUE(call.errors.contains("org.freedesktop.DBus.Error.AccessDenied")) << call.errors.toStdString();
        } else {
            EXPECT_EQ(call.exitCode, 0) << call.errors.toStdString();
        }
    }
    // The answers came after the signals would have been emitted, so none is still on its way.
    EXPECT_EQ(activated.count(), GetParam().otherUser ? 0 : 2);
    EXPECT_EQ(menu.count(), GetParam().otherUser ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Callers,
                         StatusNotifierItemCallerTest,
                         ::testing::Values(ClickCaller {"SameUser", false}, ClickCaller {"OtherUser", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
