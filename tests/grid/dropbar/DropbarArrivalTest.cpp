#include "engine/bookmarks/URLBookmarks.h"
#include "grid/content/GridContentFixture.h"
#include "grid/content/GridLayout.h"
#include "grid/content/IconLayer.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/controller/SecondaryGridController.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/dropbar/DropbarKeys.h"
#include "grid/dropbar/DropbarRestacker.h"
#include "grid/dropbar/DropbarStacks.h"
#include "platform/os/DirectoryLocations.h"
#include "platform/os/UserDefaults.h"
#include "support/WaitFor.h"

#include <QFile>
#include <QUrl>

#include <functional>

namespace {

using namespace std::chrono_literals;
using namespace DropbarKeys;

class DropbarArrivalTest;

struct ArrivalCase
{
    const char* name;
    // What the user does to the Drop Bar holding one stack of three files, with both grids open.
    std::function<void(DropbarArrivalTest&)> change;
    int stacksAfter;
    // The front stack grows in; every other stack stands as it was.
    bool frontGrowsIn;
};

// The real grid and pinned grid, open, right after a change to the Drop Bar and before any animation
// has moved on: what each stack looks like on screen.
class DropbarArrivalTest : public GridContentFixture, public ::testing::WithParamInterface<ArrivalCase>
{
public:
    // Reached from the table.
    using GridContentFixture::advance;

    QString parkedFile(const QString& name)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("contents");
        return path;
    }

    // The stacks of a grid that are drawn smaller or fainter than where they stand, by position
    // (1 is the front stack).
    static QList<int> stacksNotAtFullSize(const GridLayout& layout)
    {
        QList<int> shrunk;
        int position = 0;
        for (IconLayer* icon : layout.editableActionLayers()) {
            if (!icon->isStack() || icon->gridAction()->aId() == GridAction::kDropBarId)
                continue;
            ++position;
            for (const Layer* layer : {static_cast<Layer*>(icon), static_cast<Layer*>(icon->utilitiesLayer())}) {
                const bool fullSize = layer->mapRectToParent(layer->boundingRect()).size() == layer->frame().size();
                if (!fullSize || layer->opacity() < 1) {
                    shrunk.append(position);
                    break;
                }
            }
        }
        return shrunk;
    }
};

TEST_P(DropbarArrivalTest, OnlyAStackAddedAtTheFrontGrowsIn)
{
    QVariantList items;
    for (const QString& name : QStringList {"a.txt", "b.txt", "c.txt"})
        items.append(DropbarStacks::fileItem(URLBookmarks::getBookmarkData(QUrl::fromLocalFile(parkedFile(name)))));
    const QVariantMap stack {
        {kItems, items}, {kTitle, "a.txt"}, {kLocked, false}, {kName, "Taxes"}, {kUuid, UUIDGenerator::uuid()}};
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(kDropBars, QVariantList {stack}));
    buildAndOpen();
    controller().showDropBarSecondaryPinned();
    advance(500ms);
    SecondaryGridController* pinned = controller().secondaryGridController();
    ASSERT_NE(pinned, nullptr);

    GetParam().change(*this);

    const QList<int> growing = GetParam().frontGrowsIn ? QList<int> {1} : QList<int> {};
    for (const GridLayout* layout : {controller().gridLayout(), pinned->gridLayout()}) {
        SCOPED_TRACE(layout->isSecondaryGrid() ? "pinned grid" : "main grid");
        // The stacks follow the Drop Bar item, and in the main grid "Add to Grid" too.
        EXPECT_EQ(int(layout->editableActionLayers().size()) - (layout->isSecondaryGrid() ? 1 : 2),
                  GetParam().stacksAfter);
        EXPECT_EQ(stacksNotAtFullSize(*layout), growing);
    }
    // And once grown, every stack stands at full size.
    advance(500ms);
    EXPECT_TRUE(stacksNotAtFullSize(*controller().gridLayout()).isEmpty());
    EXPECT_TRUE(stacksNotAtFullSize(*pinned->gridLayout()).isEmpty());
}

const ArrivalCase kArrivalCases[] = {
    {"AddingAFileMakesANewFrontStack",
     [](DropbarArrivalTest& test) {
         bool ended = false;
         DropbarController::sharedDropbarController().addURLs({QUrl::fromLocalFile(test.parkedFile("new.txt"))},
                                                              [&ended](bool) { ended = true; });
         // The add queue runs on the virtual clock: a step at a time, so the grow-in has barely begun.
         ASSERT_TRUE(waitFor([&] {
             test.advance(1ms);
             return ended;
         }));
     },
     2, true},
    {"SeparatingPutsAStackOfOnePerItemInItsPlace",
     [](DropbarArrivalTest&) {
         DropbarController::sharedDropbarController().restacker().seperateDropbarItemsWithaId(GridAction::kDropBarId
                                                                                              + 1);
     },
     3, false},
};

INSTANTIATE_TEST_SUITE_P(Changes, DropbarArrivalTest, ::testing::ValuesIn(kArrivalCases), [](const auto& info) {
    return std::string(info.param.name);
});

} // namespace
