/*
 * Checks how layers look, move and answer hit tests by rendering small scenes into images and
 * reading back pixels, frames and text. Layers are made with new and handed to a QGraphicsScene or
 * a parent layer, which then owns and deletes them. Animated changes run on a manual clock, so the
 * state at a given moment is exact. Several label tests paint the same scene more than once on
 * purpose: the first paint draws the text, a later one at rest uses a kept picture, and both have
 * to look alike.
 */
#include "grid/layers/Layer.h"

#include "ManualAnimationClock.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/layers/DarkenEffect.h"
#include "grid/layers/HighlightLayer.h"
#include "grid/layers/ReplacingScope.h"
#include "grid/layers/TextLayer.h"
#include "grid/status/StatusMessageLayer.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <functional>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The three channels differ, so a result with channels swapped or only one of them darkened would
// be noticed.
const QColor kColour(200, 100, 50);

// Scene and image have the same size and the scenes used here start at (0, 0), so a scene point is
// also the pixel to read. Some tests call this only for the painting itself and ignore the colour.
QColor renderedColour(QGraphicsScene& scene, const QPointF& point)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), image.size()), scene.sceneRect());
    painter.end();
    return image.pixelColor(point.toPoint());
}

// Highlight and lock are separate filters whose factors multiply. The lock leaves 0.6 of each
// channel whatever the amount, so with a highlight of 0.5 the factor is 0.5 × 0.6 = 0.3 and red
// drops from 200 to 60.
TEST(LayerTest, darkeningMultipliesColoursByOneMinusTheAmount)
{
    QGraphicsScene scene(0, 0, 40, 40);
    auto* layer = new Layer;
    layer->setFrame({0, 0, 40, 40});
    layer->setBackgroundColor(kColour);
    scene.addItem(layer);
    ASSERT_EQ(renderedColour(scene, {20, 20}), kColour);

    const struct
    {
        const char* name;
        bool highlighted;
        float amount;
        bool locked;
        qreal factor;
    } cases[] = {
        {"highlight", true, 0.5f, false, 0.5}, {"stronger highlight", true, 0.25f, false, 0.75},
        {"locked", false, 0.5f, true, 0.6},    {"highlighted and locked", true, 0.5f, true, 0.3},
        {"neither", false, 0.5f, false, 1.0},
    };
    for (const auto& row : cases) {
        // The same layer goes through all rows, so each row sets both states anew. The last row
        // therefore also shows that the colour comes back in full once both filters are gone.
        layer->setHighlighted(row.highlighted, row.amount);
        row.locked ? layer->addLockedHighlight() : layer->removeLockedHighlight();
        const QColor expected = DarkenEffect::darkened(kColour, row.factor);
        // Ties the helper to plain arithmetic first, so that the comparisons below do not merely
        // set one implementation against another.
        EXPECT_EQ(expected.red(), qRound(200 * row.factor)) << row.name;
        const QColor drawn = renderedColour(scene, {20, 20});
        // Drawing may round at each filter, hence the tolerance of one step per channel. Alpha
        // gets none, because darkening must not make the layer translucent.
        EXPECT_NEAR(drawn.red(), expected.red(), 1) << row.name;
        EXPECT_NEAR(drawn.green(), expected.green(), 1) << row.name;
        EXPECT_NEAR(drawn.blue(), expected.blue(), 1) << row.name;
        EXPECT_EQ(drawn.alpha(), 255) << row.name;
    }
}

// A filter is kept under its name: setting it twice leaves one entry, so a single removal is
// enough to clear it, and it does not touch the other filter.
TEST(LayerTest, namedFiltersStaySingle)
{
    Layer layer;
    layer.setHighlighted(true);
    layer.setHighlighted(true);
    layer.addLockedHighlight();
    layer.addLockedHighlight();
    EXPECT_EQ(layer.filterNames(), (QStringList {"highlight", "locked"}));
    EXPECT_TRUE(layer.highlighted());

    layer.setHighlighted(false);
    EXPECT_EQ(layer.filterNames(), (QStringList {"locked"}));
    EXPECT_TRUE(layer.hasLockedHighlight());
    layer.removeLockedHighlight();
    EXPECT_TRUE(layer.filterNames().isEmpty());
    // With the last filter gone the effect object itself must go too, not stay behind with nothing
    // to do.
    EXPECT_EQ(layer.graphicsEffect(), nullptr);
}

// The badges lie in a sibling layer above the icon, not inside it, so a hit on them leads to the
// icon only through the hit owner.
TEST(LayerTest, hitTestingABadgeOrLabelReturnsItsIcon)
{
    QGraphicsScene scene(0, 0, 200, 200);
    auto* icon = new Layer;
    icon->setName("7");
    icon->setFrame({10, 10, 64, 64});
    scene.addItem(icon);
    auto* badges = new Layer;
    badges->setFrame({10, 10, 64, 64});
    // Puts the badge layer in front of the icon. It covers the icon's whole frame, so even the hit
    // at (20, 20), away from badge and label, has to pass through its hit owner.
    badges->setZValue(1);
    badges->setHitOwner(icon);
    scene.addItem(badges);
    auto* badge = new Layer(badges);
    badge->setFrame({40, 40, 32, 32});
    badge->setHitOwner(icon);
    auto* label = new TextLayer(badges);
    label->setFrame({-4, 54, 72, 40});
    label->setHitOwner(icon);
    auto* keyText = new TextLayer;
    keyText->setFrame({100, 100, 50, 50});
    keyText->setIgnoreHitTest(true);
    scene.addItem(keyText);
    auto* hidden = new HighlightLayer;
    hidden->setFrame({100, 100, 50, 50});
    scene.addItem(hidden);

    EXPECT_EQ(Layer::layerAt(&scene, {60, 60}), icon); // the badge
    // The icon's own frame ends at y 10 + 64 = 74, so this point can reach the icon through the
    // label alone.
    EXPECT_EQ(Layer::layerAt(&scene, {40, 90}), icon); // the label, under the icon
    EXPECT_EQ(Layer::layerAt(&scene, {20, 20}), icon);
    EXPECT_EQ(Layer::layerAt(&scene, {120, 120}), nullptr); // text that ignores hits, a hidden plate
    // The search looks among the children, and the icon does not count as its own child.
    EXPECT_EQ(icon->childLayerNamed("7"), nullptr);
}

TEST(LayerTest, frameChangesAnimateOnlyWhileReplacing)
{
    ManualAnimationClock clock;
    Layer layer;
    layer.setFrame({0, 0, 64, 64});
    layer.setFrame({100, 0, 64, 64});
    EXPECT_EQ(layer.frame(), QRectF(100, 0, 64, 64));

    {
        ReplacingScope replacing;
        layer.setFrame({200, 0, 64, 64});
    }
    // The scope only decides how the change is made. The animation it began outlives it and has
    // not moved the frame yet.
    EXPECT_EQ(layer.frame(), QRectF(100, 0, 64, 64));
    clock.advance(125ms);
    // Re-placing takes 250 ms, so after 125 ms the layer is halfway between x 100 and 200.
    EXPECT_EQ(layer.frame(), QRectF(150, 0, 64, 64));
    clock.advance(125ms);
    EXPECT_EQ(layer.frame(), QRectF(200, 0, 64, 64));

    // A change outside the scope stops a running re-placing where it is and takes effect at once.
    {
        ReplacingScope replacing;
        layer.setFrame({0, 0, 64, 64});
    }
    clock.advance(100ms);
    layer.setFrame({300, 300, 64, 64});
    // Long enough for the stopped animation to have finished; if it were still running, the frame
    // would end up at (0, 0).
    clock.advance(300ms);
    EXPECT_EQ(layer.frame(), QRectF(300, 300, 64, 64));
}

TEST(LayerTest, popInGrowsAndFadesInAboutTheAnchor)
{
    ManualAnimationClock clock;
    QGraphicsScene scene(0, 0, 200, 200);
    auto* layer = new Layer;
    layer->setFrame({50, 50, 100, 100});
    // The point is given with y up, where (0.5, 0) is the bottom middle; in Qt's y-down space that
    // is (0.5, 1), here the scene point (100, 150). Without the conversion the layer would grow
    // from its top edge.
    layer->setAnchorPoint(YUpSpace::unitPointToQt({0.5, 0.0}));
    scene.addItem(layer);

    layer->showWithAnimation();
    // The starting state is set at once, before any clock step, so the layer never flashes up at
    // full size. At 0.1 the 100 by 100 frame is 10 by 10, which puts its top left at (95, 140).
    EXPECT_DOUBLE_EQ(layer->scale(), 0.1);
    EXPECT_DOUBLE_EQ(layer->opacity(), 0.0);
    // Scaled about the bottom-middle point, which stays where it is.
    EXPECT_EQ(layer->sceneBoundingRect(), QRectF(95, 140, 10, 10));

    clock.advance(250ms);
    EXPECT_DOUBLE_EQ(layer->scale(), 1.0);
    EXPECT_DOUBLE_EQ(layer->opacity(), 1.0);
    EXPECT_EQ(layer->sceneBoundingRect(), QRectF(50, 50, 100, 100));
}

// The checks look at the ends of the shown text and at the ellipsis (U+2026) rather than at an
// exact string, since where the cut falls depends on the font.
TEST(LayerTest, textIsCutInTheMiddleToFitItsBox)
{
    TextLayer text;
    text.setFrame({0, 0, 80, 20});
    text.setText("Upload to the remote server");
    const QString shown = text.displayedText();
    EXPECT_TRUE(shown.startsWith("Upl")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("ver")) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_EQ(text.lineCount(), 1);

    text.setText("Short");
    // A text that fits is shown whole, with nothing left over from the cut made for the previous
    // one.
    EXPECT_EQ(text.displayedText(), "Short");

    text.setWraps(true);
    text.setFrame({0, 0, 80, 200});
    text.setText("Upload to the remote server");
    EXPECT_EQ(text.displayedText(), "Upload to the remote server");
    EXPECT_TRUE(text.isMultiLine());

    // Two lines' room: the middle goes, the beginning and the end stay.
    const QString longName = "Upload the selected pictures to the remote server and copy the link";
    // The height comes from the font's own line spacing, so there is room for exactly two lines
    // whichever font the machine provides.
    text.setFrame({0, 0, 80, 2 * QFontMetricsF(text.font()).lineSpacing()});
    text.setText(longName);
    const QString wrapped = text.displayedText();
    EXPECT_TRUE(wrapped.startsWith("Upload")) << wrapped.toStdString();
    EXPECT_TRUE(wrapped.endsWith("link")) << wrapped.toStdString();
    EXPECT_LT(wrapped.size(), longName.size());
    EXPECT_EQ(text.lineCount(), 2);
}

TEST(LayerTest, aLabelIsLaidOutAgainWhenWhatItsLinesDependOnChanges)
{
    const QString name = "Upload to the remote server";
    const struct
    {
        const char* change;
        std::function<void(TextLayer&)> apply;
        int lines;
    } cases[] = {
        {"a shorter text", [](TextLayer& text) { text.setText("Upload"); }, 1},
        {"a wider box",
         [](TextLayer& text) {
             text.setFrame({0, 0, 400, 100});
         },
         1},
        {"a smaller font",
         [](TextLayer& text) {
             QFont font = text.font();
             font.setPixelSize(8);
             text.setFont(font);
         },
         2},
        {"no wrapping", [](TextLayer& text) { text.setWraps(false); }, 1},
    };
    // Every row begins with a fresh label, so the effect of one change cannot hide that of
    // another.
    for (const auto& row : cases) {
        QGraphicsScene scene(0, 0, 400, 100);
        auto* text = new TextLayer;
        QFont font = text->font();
        font.setPixelSize(12);
        text->setFont(font);
        text->setWraps(true);
        text->setFrame({0, 0, 80, 100});
        text->setText(name);
        scene.addItem(text);
        // Drawn once, as the grid draws its labels at every frame.
        renderedColour(scene, {0, 0});
        // The change only proves something if the label really had three lines before it. Having
        // been painted, it also has a finished layout that the change must invalidate.
        ASSERT_EQ(text->lineCount(), 3) << row.change;

        row.apply(*text);
        renderedColour(scene, {0, 0});
        EXPECT_EQ(text->lineCount(), row.lines) << row.change;
    }
}

// The image has ratio times as many pixels each way, so a 100 by 50 scene at 2 gives 200 by 100.
// The ratio is set before the painter starts, so painting still uses scene units and the target
// rectangle is not multiplied.
QImage rendered(QGraphicsScene& scene, qreal devicePixelRatio = 1)
{
    QImage image((scene.sceneRect().size() * devicePixelRatio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), scene.sceneRect().size()), scene.sceneRect());
    painter.end();
    return image;
}

// A label with some of everything that shows: a plate, a colour, two lines.
TextLayer* platedTwoLineLabel()
{
    auto* text = new TextLayer;
    QFont font = text->font();
    font.setPixelSize(12);
    text->setFont(font);
    text->setWraps(true);
    text->setPlateColor(QColor(40, 40, 40, 200));
    text->setFrame({8, 6, 80, 40});
    text->setText(QStringLiteral("Upload to the server"));
    return text;
}

// A label keeps what it drew from one paint to the next; every change of its looks draws it again,
// exactly as a new label with those looks would be drawn, at any pixel ratio.
TEST(LayerTest, aLabelShowsEachChangeOfItsLooksAtTheNextPaint)
{
    const struct
    {
        const char* change;
        std::function<void(TextLayer&)> apply;
    } cases[] = {
        {"the text",
         [](TextLayer& text) {
             text.setText(QStringLiteral("Resize"));
         }},
        {"the colour",
         [](TextLayer& text) {
             text.setColor(QColor(20, 200, 90));
         }},
        {"the plate",
         [](TextLayer& text) {
             text.setPlateColor(Qt::transparent);
         }},
        {"the alignment",
         [](TextLayer& text) {
             text.setAlignment(Qt::AlignLeft);
         }},
        {"the font",
         [](TextLayer& text) {
             QFont font = text.font();
             font.setPixelSize(9);
             text.setFont(font);
         }},
        {"the box",
         [](TextLayer& text) {
             text.setFrame({8, 6, 60, 40});
         }},
        {"no wrapping",
         [](TextLayer& text) {
             text.setWraps(false);
         }},
    };
    for (const qreal ratio : {1.0, 2.0}) {
        for (const auto& row : cases) {
            QGraphicsScene scene(0, 0, 100, 50);
            TextLayer* text = platedTwoLineLabel();
            scene.addItem(text);
            // Its first paint draws the text; the next, at the same size, makes its picture.
            rendered(scene, ratio);
            // This second paint matters: without it no picture would exist yet, and a change that
            // failed to discard an old picture would go unnoticed.
            const QImage before = rendered(scene, ratio);

            row.apply(*text);
            const QImage after = rendered(scene, ratio);
            const QImage afterAgain = rendered(scene, ratio);
            // The comparison label gets the same change before its first paint, so it cannot carry
            // anything over from the earlier looks.
            QGraphicsScene fresh(0, 0, 100, 50);
            TextLayer* expected = platedTwoLineLabel();
            row.apply(*expected);
            fresh.addItem(expected);
            // Guards the table itself: a change that made no visible difference would let the
            // comparison below pass without testing anything.
            EXPECT_NE(after, before) << row.change << " at " << ratio;
            EXPECT_EQ(after, rendered(fresh, ratio)) << row.change << " at " << ratio;
            // The picture shows exactly what drawing the text showed.
            EXPECT_EQ(afterAgain, after) << row.change << " at " << ratio;
        }
    }
}

// A label scaled before it was ever shown at rest (a grid's first opening) is drawn all the same, and
// scaled again after it was at rest it shows the same text, from its picture.
TEST(LayerTest, aLabelScaledBeforeAndAfterItWasAtRestShowsItsText)
{
    QGraphicsScene scene(0, 0, 100, 50);
    auto* grid = new Layer;
    grid->setFrame({0, 0, 100, 50});
    TextLayer* text = platedTwoLineLabel();
    text->setParentItem(grid);
    scene.addItem(grid);
    // Counts pixels that are not fully transparent, plate included. The count tells whether the
    // label is drawn and roughly how large, not what its text says.
    const auto drawnPixels = [&scene] {
        const QImage image = rendered(scene);
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                drawn += qAlpha(image.pixel(x, y)) > 0;
        }
        return drawn;
    };
    // No paint at rest has happened yet, so there is no picture to scale and the label must be
    // drawn directly.
    grid->setScale(0.5);
    const int beforeRest = drawnPixels();
    EXPECT_GT(beforeRest, 0);
    grid->setScale(1);
    // At full size the label covers about four times the area it had at half scale. This paint is
    // also the one at rest that comes before the next scaling.
    EXPECT_GT(drawnPixels(), beforeRest);
    grid->setScale(0.5);
    // Edges may be smoothed differently when a picture is scaled, so a fifth more or fewer pixels
    // is accepted.
    EXPECT_NEAR(drawnPixels(), beforeRest, beforeRest / 5);
}

// A status line sliding in shows only its top part, drawn as text or from its picture.
TEST(LayerTest, aStatusLineShowsOnlyItsTopPartScaledOrAtRest)
{
    QGraphicsScene scene(0, 0, 100, 50);
    auto* grid = new Layer;
    grid->setFrame({0, 0, 100, 50});
    auto* status = new StatusMessageLayer(grid);
    QFont font = status->font();
    font.setPixelSize(12);
    status->setFont(font);
    status->setWraps(true);
    status->setFrame({0, 0, 100, 50});
    status->setText(QStringLiteral("Uploading three pictures to the server"));
    // Half of the 50-high frame is shown, so the cut lies at y 25. The text wraps to several lines
    // so that there would be something to see below the cut if it failed.
    status->setContentsHeight(0.5);
    scene.addItem(grid);
    // The order takes the label through its ways of being drawn: scaled before any rest, at rest
    // for the first time, at rest again, then scaled after having been at rest.
    for (const qreal scale : {0.9, 1.0, 1.0, 0.9}) {
        grid->setScale(scale);
        const QImage image = rendered(scene);
        int drawnAbove = 0;
        int drawnBelow = 0;
        // Row 25, right at the cut, is counted as the upper part, so only rows 26 and below have
        // to be empty.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                (y <= 25 ? drawnAbove : drawnBelow) += qAlpha(image.pixel(x, y)) > 0;
        }
        EXPECT_GT(drawnAbove, 0) << scale;
        EXPECT_EQ(drawnBelow, 0) << scale;
    }
}

// At rest, on whole pixels, a label looks exactly as its lines drawn straight onto the window would.
TEST(LayerTest, aLabelAtRestLooksAsItsTextDrawnDirectly)
{
    QGraphicsScene scene(0, 0, 100, 50);
    TextLayer* text = platedTwoLineLabel();
    // Plate and wrapping are turned off so that a single drawText call can reproduce the whole
    // label.
    text->setPlateColor(Qt::transparent);
    text->setWraps(false);
    scene.addItem(text);
    // Painted once beforehand, so that the comparison at the end uses a later paint and not the
    // label's first.
    rendered(scene);

    QImage direct(100, 50, QImage::Format_ARGB32_Premultiplied);
    direct.fill(Qt::transparent);
    QPainter painter(&direct);
    painter.setFont(text->font());
    painter.setPen(text->color());
    // Uses the displayed text, already cut to the 80-wide box, because drawText would not shorten
    // it. The comparison allows no tolerance, so position, font, colour and smoothing must all
    // agree.
    painter.drawText(QRectF(8, 6, 80, QFontMetricsF(text->font()).lineSpacing()), Qt::AlignHCenter | Qt::AlignTop,
                     text->displayedText());
    painter.end();
    EXPECT_EQ(rendered(scene), direct);
}

// An offscreen layer draws nothing, nor does any layer under it, whether it was there before, was
// made under it afterwards or was moved under it; back on screen they all draw again. Being offscreen
// is not being hidden: visibility and hit testing stay.
TEST(LayerTest, anOffscreenLayerAndEverythingUnderItDrawNothing)
{
    // The three ways a child can come under the parent. The first must be told when the parent
    // goes offscreen; the other two must take over the state from a parent that is offscreen
    // already.
    enum class Joins { Before, MadeAfter, MovedInAfter };
    const struct
    {
        const char* name;
        Joins joins;
    } cases[] = {{"child made before", Joins::Before},
                 {"child made after", Joins::MadeAfter},
                 {"child moved in after", Joins::MovedInAfter}};
    for (const auto& row : cases) {
        QGraphicsScene scene(0, 0, 100, 100);
        auto* parent = new Layer;
        parent->setFrame({0, 0, 100, 50});
        parent->setBackgroundColor(kColour);
        scene.addItem(parent);
        auto* elsewhere = new Layer;
        scene.addItem(elsewhere);
        Layer* child = nullptr;
        // Kept as a function because the moment it runs, before or after setOffscreen, is what the
        // rows vary. A child to be moved in starts under another layer, so it is on screen until
        // its parent changes.
        const auto addChild = [&] {
            child = new Layer(row.joins == Joins::MovedInAfter ? elsewhere : parent);
            child->setFrame({0, 50, 100, 50});
            child->setBackgroundColor(Qt::blue);
            if (row.joins == Joins::MovedInAfter)
                child->setParentItem(parent);
        };
        if (row.joins == Joins::Before)
            addChild();
        parent->setOffscreen(true);
        if (row.joins != Joins::Before)
            addChild();

        // Parent and child fill separate halves, y 0 to 50 and 50 to 100, so each point tests one
        // layer alone. Alpha 0 means that nothing was painted over the transparent image.
        EXPECT_EQ(renderedColour(scene, {50, 25}).alpha(), 0) << row.name;
        EXPECT_EQ(renderedColour(scene, {50, 75}).alpha(), 0) << row.name;
        EXPECT_TRUE(child->isOffscreen()) << row.name;
        EXPECT_TRUE(parent->isVisible() && child->isVisible()) << row.name;
        EXPECT_EQ(Layer::layerAt(&scene, {50, 25}), parent) << row.name;
        EXPECT_EQ(Layer::layerAt(&scene, {50, 75}), child) << row.name;

        // The child's own flag was never set by the test, so clearing the parent's has to be
        // enough to bring both back.
        parent->setOffscreen(false);
        EXPECT_EQ(renderedColour(scene, {50, 25}), kColour) << row.name;
        EXPECT_EQ(renderedColour(scene, {50, 75}), QColor(Qt::blue)) << row.name;
    }
}

// Notes each layer asked to make ahead what its first paint would.
class PreparedLayer : public Layer
{
public:
    PreparedLayer(const QString& name, QStringList& prepared, QGraphicsItem* parent = nullptr)
        : Layer(parent)
        , m_prepared(prepared)
    {
        setName(name);
    }

protected:
    void prepareLayerPainting() override { m_prepared.append(name()); }

private:
    // Only a reference is kept, so the list must outlive the layers that write to it.
    QStringList& m_prepared;
};

// The grid's top layer is still hidden when its first frame is prepared; what under it would not be
// drawn (hidden, or outside the window) is left for later.
TEST(LayerTest, preparingThePaintingReachesEveryLayerThatWouldBeDrawnAndNoOther)
{
    // Declared before the scene, which owns the layers, and so destroyed after them.
    QStringList prepared;
    auto* top = new PreparedLayer(QStringLiteral("top"), prepared);
    auto* shown = new PreparedLayer(QStringLiteral("shown"), prepared, top);
    new PreparedLayer(QStringLiteral("under shown"), prepared, shown);
    auto* hidden = new PreparedLayer(QStringLiteral("hidden"), prepared, top);
    new PreparedLayer(QStringLiteral("under hidden"), prepared, hidden);
    auto* offscreen = new PreparedLayer(QStringLiteral("offscreen"), prepared, top);
    new PreparedLayer(QStringLiteral("under offscreen"), prepared, offscreen);
    // The states are set on the parents alone; what lies under them must be skipped because of its
    // parent, without a flag of its own.
    hidden->setHidden(true);
    offscreen->setOffscreen(true);
    // Being hidden does not stop the layer that preparePainting is called on, only layers further
    // down.
    top->setHidden(true);
    QGraphicsScene scene;
    scene.addItem(top);

    top->preparePainting();

    // The lists are compared in order, so a layer has to be prepared before the layers under it,
    // and each of them once.
    EXPECT_EQ(prepared, (QStringList {"top", "shown", "under shown"}));
}

} // namespace
