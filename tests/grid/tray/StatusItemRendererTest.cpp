#include "grid/tray/StatusItemRenderer.h"

#include "engine/task/TaskStatusController.h"
#include "grid/tray/StatusItemAnimation.h"
#include "platform/core/NotificationCenter.h"
#include "support/ManualScheduler.h"

#include <QColor>

#include <cstring>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr int kHeight = 22;

// The pixel at a point measured, as the renderer's positions are, from the bottom-left corner.
QColor pixelAt(const QImage& image, double x, double y)
{
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(x * ratio), int((kHeight - y) * ratio) - 1);
}

// Whether anything is drawn in the column x between the heights from and to.
bool inkInColumn(const QImage& image, double x, double from, double to)
{
    for (double y = from; y < to; y += 0.5) {
        if (pixelAt(image, x, y).alpha() > 0)
            return true;
    }
    return false;
}

struct AppearanceCase
{
    const char* name;
    bool dark;
    qreal scale;
    QColor bar;
};

class StatusItemRendererTest : public ::testing::TestWithParam<AppearanceCase>
{
protected:
    StatusItemRendererTest()
        : m_animation([] {})
    {
    }

    QImage render() const { return StatusItemRenderer(GetParam().dark, GetParam().scale).render(m_animation, kHeight); }

    ManualScheduler m_clock;
    StatusItemAnimation m_animation;
};

TEST_P(StatusItemRendererTest, IdleShowsTheArrowInTheTray)
{
    const QImage image = render();
    EXPECT_EQ(image.deviceIndependentSize(), QSizeF(StatusItemRenderer::kWidth, kHeight));
    EXPECT_TRUE(inkInColumn(image, 12.5, 8, 14));
    // The tray's bottom edge.
    EXPECT_TRUE(inkInColumn(image, 10, 2, 6));
}

TEST_P(StatusItemRendererTest, TheBarFillsItsShareOfTheSlotInTheAppearancesInk)
{
    NotificationCenter::defaultCenter().post(QStringLiteral("QBTasksOverallProgressUpdated"), {{"progress", 50}});
    while (m_clock.fireNext()) { }
    const QImage image = render();
    const QColor filled = pixelAt(image, 8, 8);
    EXPECT_EQ(filled.alpha(), GetParam().bar.alpha());
    EXPECT_EQ(filled.red(), GetParam().bar.red());
    // Half of 13 points, rounded up: nothing beyond x = 13, and no arrow while the bar shows.
    EXPECT_EQ(pixelAt(image, 15, 8).alpha(), 0);
    EXPECT_FALSE(inkInColumn(image, 16, 6, 14));
}

TEST_P(StatusItemRendererTest, TheExitImageRisesAndTheItemEndsAsItBegan)
{
    const QImage idle = render();
    NotificationCenter::defaultCenter().post(QStringLiteral("QBTaskShowExitStatus"), {{"success", true}});
    m_clock.advance(300ms + 40ms);
    ASSERT_EQ(m_animation.currentAnimation(), StatusItemAnimationKind::Success);
    const QImage rising = render();
    m_clock.advance(60ms);
    EXPECT_NE(render(), rising);
    EXPECT_NE(render(), idle);
    while (m_clock.fireNext()) { }
    // The exit image now lies under the tray's bottom edge, out of sight.
    EXPECT_EQ(render(), idle);
}

// Whether a library whose file name holds the text is loaded in this process.
bool libraryLoaded(const char* text)
{
    const auto holdsText = [](dl_phdr_info* info, size_t, void* wanted) {
        return std::strstr(info->dlpi_name, static_cast<const char*>(wanted)) ? 1 : 0;
    };
    return dl_iterate_phdr(holdsText, const_cast<char*>(text)) != 0;
}

// The tray item shows from the moment the application starts, for as long as it runs. Its pictures
// are drawn in advance at the tray's sizes, so no moment of it loads the SVG renderer, which would
// then stay in memory. Drawn in a child process of its own, which has drawn nothing yet.
TEST_P(StatusItemRendererTest, NoMomentLoadsTheSvgRenderer)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto drawEveryMoment = [this] {
        const StatusItemRenderer renderer(GetParam().dark, GetParam().scale);
        renderer.render(m_animation, kHeight, true);
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.post(QStringLiteral("QBTasksOverallProgressUpdated"), {{"progress", 50}});
        for (const bool success : {true, false}) {
            center.post(QStringLiteral("QBTaskShowExitStatus"), {{"success", success}});
            while (m_clock.fireNext())
                renderer.render(m_animation, kHeight);
        }
        return !libraryLoaded("svg") && !libraryLoaded("Svg");
    };
    EXPECT_EXIT(::_exit(drawEveryMoment() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases,
                         StatusItemRendererTest,
                         ::testing::Values(AppearanceCase {"Light", false, 1, QColor(0, 0, 0, 166)},
                                           AppearanceCase {"Dark", true, 1, QColor(255, 255, 255, 230)},
                                           AppearanceCase {"LightRetina", false, 2, QColor(0, 0, 0, 166)},
                                           AppearanceCase {"DarkRetina", true, 2, QColor(255, 255, 255, 230)}),
                         [](const ::testing::TestParamInfo<AppearanceCase>& info) { return info.param.name; });

} // namespace
