#include "grid/content/DropBarTextLayer.h"

#include "ColourContrast.h"
#include "GridContentFixture.h"
#include "grid/content/IconLayer.h"
#include "grid/content/UtilitiesLayer.h"
#include "grid/controller/GridAppearance.h"
#include "grid/dropbar/DropbarController.h"
#include "grid/geometry/DropBarTextPile.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/layers/TextLayer.h"
#include "grid/window/GridWindow.h"
#include "platform/os/UserDefaults.h"
#include "support/LogCapture.h"
#include "support/ScreenCapture.h"
#include "support/WaitFor.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

constexpr int kTextIconSize = 64;
const QSizeF kLayerSize(64, 84);
const QColor kBackground(90, 120, 150);
// How far a card's shadow and edge smoothing reach from its edges.
constexpr int kEdgeBand = 6;
constexpr int kTolerance = 2;

GridActionPtr textStack(const QVariantMap& extraVariables)
{
    auto action = std::make_shared<GridAction>();
    action->setType(GridAction::kDropBarTextType);
    action->setAId(GridAction::kDropBarId + 1);
    action->setExtraVariables(extraVariables);
    return action;
}

QImage render(const GridActionPtr& action)
{
    DropBarTextLayer layer;
    layer.setFrame({{0, 0}, kLayerSize});
    layer.setIconSize(kTextIconSize);
    layer.setGridAction(action);
    QImage image(kLayerSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(kBackground);
    QPainter painter(&image);
    layer.paint(&painter, nullptr, nullptr);
    return image;
}

bool near(const QColor& actual, const QColor& expected)
{
    return std::abs(actual.red() - expected.red()) <= kTolerance
        && std::abs(actual.green() - expected.green()) <= kTolerance
        && std::abs(actual.blue() - expected.blue()) <= kTolerance;
}

// Within reach of the shadow a card casts around itself.
bool inShadowOf(const QPoint& point, const QRect& card)
{
    return card.adjusted(-kEdgeBand, -kEdgeBand, kEdgeBand, kEdgeBand).contains(point) && !card.contains(point);
}

int darkPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y).lightness() < 200 ? 1 : 0;
    }
    return count;
}

struct CardsCase
{
    const char* name;
    QStringList texts;
    // The cards' white in the layer (Qt space: origin top left), oldest shown first.
    QList<QRect> cards;
    bool frontCardHasText;
};

class DropBarTextRenderingTest : public ::testing::TestWithParam<CardsCase>
{
};

// The rendering matches the pile drawn by hand: white cards (2 points in from their frames) on the
// untouched background, the newest in front at the bottom left, a soft shadow below it, text only
// inside the front card's 5-point margins, and none for a text of blanks.
TEST_P(DropBarTextRenderingTest, MatchesTheReferencePile)
{
    const CardsCase& example = GetParam();
    const QImage image = render(textStack({{"snippets", example.texts}}));
    ASSERT_EQ(image.size(), kLayerSize.toSize());

    const QRect front = example.cards.constLast();
    const QRect frontText = front.adjusted(3, 3, -3, -3);
    const qsizetype firstShown = example.texts.size() - example.cards.size();
    int compared = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint point(x, y);
            qsizetype shown = -1;
            for (qsizetype index = 0; index < example.cards.size(); ++index) {
                if (example.cards.at(index).contains(point))
                    shown = index;
            }
            // Only the cards newer than the one seen here cast their shadows on it.
            bool shaded = false;
            for (qsizetype index = shown + 1; index < example.cards.size(); ++index)
                shaded = shaded || inShadowOf(point, example.cards.at(index));
            if (shown < 0)
                shaded = std::any_of(example.cards.cbegin(), example.cards.cend(),
                                     [&](const QRect& card) { return inShadowOf(point, card); });
            // Text lies inside a card's 5-point margins (3 inside its white).
            const bool blank = shown >= 0 && example.texts.at(firstShown + shown).trimmed().isEmpty();
            const bool text = shown >= 0 && !blank && example.cards.at(shown).adjusted(3, 3, -3, -3).contains(point);
            if (shaded || text)
                continue;
            const QColor expected = shown >= 0 ? QColor(Qt::white) : kBackground;
            EXPECT_TRUE(near(image.pixelColor(point), expected))
                << "at " << x << "," << y << ": " << image.pixelColor(point).name().toStdString();
            ++compared;
        }
    }
    EXPECT_GT(compared, 500);

    EXPECT_EQ(darkPixels(image, frontText) > 0, example.frontCardHasText);
    // The shadow falls below the front card, faint.
    const QColor shadow = image.pixelColor(front.center().x(), front.bottom() + 2);
    EXPECT_LT(shadow.lightness(), kBackground.lightness());
    EXPECT_GT(shadow.lightness(), kBackground.lightness() - 30);
}

// The pile's frames (y up) as Qt rectangles less the cards' inset.
QList<QRect> cards(qsizetype texts)
{
    QList<QRect> rects;
    for (const QRectF& frame : DropBarTextPile::of(texts, kTextIconSize, kLayerSize).cardFrames) {
        const QRectF card = YUpSpace::toQtLocal(frame, kLayerSize.height()).adjusted(2, 2, -2, -2);
        rects.append(card.toRect());
    }
    return rects;
}

const QStringList kSix {"one", "two", "third text", "fourth text", "fifth text", "sixth text"};

INSTANTIATE_TEST_SUITE_P(
    Piles,
    DropBarTextRenderingTest,
    ::testing::Values(CardsCase {"One", {"Hello there"}, {QRect(2, 2, 60, 80)}, true},
                      CardsCase {"Two", {"older", "newer"}, {QRect(16, 2, 46, 66), QRect(2, 16, 46, 66)}, true},
                      CardsCase {
                          "Six",
                          kSix,
                          {QRect(32, 2, 30, 50), QRect(22, 12, 30, 50), QRect(12, 22, 30, 50), QRect(2, 32, 30, 50)},
                          true},
                      CardsCase {"OnlyBlanks", {" \n\t \n "}, {QRect(2, 2, 60, 80)}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The hand-written rectangles above are the pile's own frames.
TEST(DropBarTextCardsTest, HandWrittenCardsAreThePilesFrames)
{
    EXPECT_EQ(cards(1), (QList<QRect> {QRect(2, 2, 60, 80)}));
    EXPECT_EQ(cards(2), (QList<QRect> {QRect(16, 2, 46, 66), QRect(2, 16, 46, 66)}));
    EXPECT_EQ(cards(6).size(), 4);
    EXPECT_EQ(cards(6).constFirst(), QRect(32, 2, 30, 50));
    EXPECT_EQ(cards(6).constLast(), QRect(2, 32, 30, 50));
}

// Of six texts the oldest shown is the third: its beginning shows in the strip of the back card
// that the next card leaves free.
TEST(DropBarTextCardsTest, TheBackCardShowsTheFourthNewestText)
{
    const QRect backStrip(37, 7, 20, 4);
    const QImage six = render(textStack({{"snippets", kSix}}));
    QStringList blankThird = kSix;
    blankThird[2] = " ";
    const QImage blank = render(textStack({{"snippets", blankThird}}));
    EXPECT_GT(darkPixels(six, backStrip), 0);
    EXPECT_EQ(darkPixels(blank, backStrip), 0);
    // The two oldest are left out: blanking them changes nothing.
    QStringList blankOldest = kSix;
    blankOldest[0] = blankOldest[1] = " ";
    EXPECT_EQ(render(textStack({{"snippets", blankOldest}})), six);
}

struct MissingCase
{
    const char* name;
    bool hasAction;
    QVariantMap extraVariables;
    const char* message;
};

class DropBarTextMissingDataTest : public ::testing::TestWithParam<MissingCase>
{
};

// Without the texts the layer draws nothing and says what is missing.
TEST_P(DropBarTextMissingDataTest, DrawsNothingAndLogsWhatIsMissing)
{
    const MissingCase& example = GetParam();
    LogCapture log;
    const QImage image = render(example.hasAction ? textStack(example.extraVariables) : nullptr);
    QImage untouched(kLayerSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    untouched.fill(kBackground);
    EXPECT_EQ(image, untouched);
    EXPECT_TRUE(log.contains(QString::fromUtf8(example.message))) << log.messages().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Missing,
    DropBarTextMissingDataTest,
    ::testing::Values(
        MissingCase {"NoAction", false, {}, "gridAction not set in DropBarTextLayer"},
        MissingCase {"NoVariables", true, {}, "extraVariables not set in DropBarTextLayer"},
        MissingCase {"NoSnippets", true, {{"other", 1}}, "extraVariables[\"snippets\"] not set in DropBarTextLayer"},
        MissingCase {"SnippetsNotTexts",
                     true,
                     {{"snippets", QVariantList {1, 2}}},
                     "extraVariables[\"snippets\"] not set in DropBarTextLayer"}),
    [](const auto& info) { return std::string(info.param.name); });

class DropBarTextInGridTest : public GridContentFixture
{
protected:
    void addTextStack(const QStringList& texts)
    {
        DropbarController& dropbar = DropbarController::sharedDropbarController();
        for (qsizetype index = 0; index < texts.size(); ++index) {
            bool ended = false;
            DropbarAddRequest request;
            request.texts = {texts.at(index)};
            request.dropBarId = index == 0 ? GridAction::kDropBarId : GridAction::kDropBarId + 1;
            request.completion = [&ended](bool) {
                ended = true;
            };
            ASSERT_TRUE(dropbar.addItemsToDropbar(std::move(request)));
            ASSERT_TRUE(waitFor([this, &ended] {
                advance(10ms);
                return ended;
            }));
        }
    }
};

// The grid gives a text stack its cards over the icon and 20 points of the label's room, hides them
// with the icon, and drags them with it; a files stack has none.
TEST_F(DropBarTextInGridTest, TextStacksGetCardsThatFollowTheirIcon)
{
    addStacks(1);
    addTextStack({"first snippet", "second snippet"});
    buildAndOpen(kTextIconSize);

    IconLayer* text = iconLayer(GridAction::kDropBarId + 1);
    IconLayer* files = iconLayer(GridAction::kDropBarId + 2);
    ASSERT_TRUE(text && files);
    ASSERT_EQ(text->gridAction()->type(), GridAction::kDropBarTextType);
    EXPECT_EQ(files->dropBarTextLayer(), nullptr);
    DropBarTextLayer* cards = text->dropBarTextLayer();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->gridAction(), text->gridAction());
    EXPECT_EQ(cards->gridAction()->extraVariables().value("snippets").toStringList(),
              (QStringList {"first snippet", "second snippet"}));
    EXPECT_EQ(cards->iconSize(), kTextIconSize);
    EXPECT_EQ(text->mapRectToParent(cards->frame()), QRectF(text->frame().topLeft(), kLayerSize));
    EXPECT_TRUE(cards->isVisible());
    // A hit on the cards, also below the icon, is a hit on the stack.
    const QPointF belowIcon = text->mapToScene(QPointF(kTextIconSize / 2.0, kTextIconSize + 10));
    EXPECT_EQ(Layer::layerAt(cards->scene(), belowIcon), text);

    const QImage drag = text->dragImageWithHighlight(false, false);
    ScreenCapture::keep(drag, QStringLiteral("dropbar-text-drag-image"));
    EXPECT_EQ(drag.deviceIndependentSize(), kLayerSize + QSizeF(15, 30));
    // The front card's margin at the picture's left, where the icon itself draws nothing.
    EXPECT_EQ(drag.pixelColor(QPoint(7 + 3, 30 + 40) * 2), QColor(Qt::white));

    // Pressed or hovered, and locked, the cards darken with their icon.
    const QPointF margin = cards->mapToScene(QPointF(3, 40));
    const auto shownAt = [](QGraphicsScene* scene, const QPointF& point) {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene->render(&painter, QRectF(0, 0, 1, 1), QRectF(point, QSizeF(1, 1)));
        painter.end();
        return image.pixelColor(0, 0);
    };
    EXPECT_EQ(shownAt(cards->scene(), margin), QColor(Qt::white));
    // The hover plate lies behind the stack it frames.
    ASSERT_NE(text->highlightLayer(), nullptr);
    text->highlightLayer()->setBackgroundColor(Qt::black);
    text->highlightLayer()->setHidden(false);
    EXPECT_EQ(shownAt(cards->scene(), margin), QColor(Qt::white));
    text->highlightLayer()->setHidden(true);
    text->setHighlighted(true);
    EXPECT_LT(shownAt(cards->scene(), margin).lightness(), 200);
    text->setHighlighted(false);
    text->addLockedHighlight();
    EXPECT_LT(shownAt(cards->scene(), margin).lightness(), 200);
    text->removeLockedHighlight();

    // A stack that cannot take the drag under way dims its cards with it.
    text->setDisabled(true);
    EXPECT_LT(cards->effectiveOpacity(), 1.0);
    text->setDisabled(false);
    EXPECT_EQ(cards->effectiveOpacity(), 1.0);

    text->setHidden(true);
    EXPECT_FALSE(cards->isVisible());
}

class DropBarTextLabelTest : public DropBarTextInGridTest, public ::testing::WithParamInterface<bool>
{
};

// A named text stack's name lies over its card, which is white in either appearance. What shows
// behind its letters stands out from them at least as much as the panel does behind a name in the
// light appearance (3 to 1), and is even: the card's own letters do not run through the name.
TEST_P(DropBarTextLabelTest, ANamedTextStacksNameReadsOverItsCard)
{
    const bool dark = GetParam();
    ASSERT_TRUE(UserDefaults::standardUserDefaults().setValue(GridAppearance::kAlwaysUseDarkModeKey, dark));
    addGridAction("Copy to Backup", "Copy Files");
    addTextStack({"Notes for Monday: the agenda, the minutes of last week and every question still open"});
    DropbarController::sharedDropbarController().setDropbarNameWithaId(GridAction::kDropBarId + 1, "Snippets");
    buildAndOpen(kTextIconSize);

    QGraphicsScene* scene = controller().gridWindow()->scene();
    const QRectF shownArea = scene->itemsBoundingRect();
    const auto grab = [scene, &shownArea] {
        QImage shown(shownArea.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        // The desktop behind the translucent panel.
        shown.fill(QColor(128, 128, 128));
        QPainter painter(&shown);
        scene->render(&painter, QRectF(QPointF(0, 0), shownArea.size()), shownArea);
        return shown;
    };
    ScreenCapture::keep(grab(),
                        dark ? QStringLiteral("dropbar-text-name-dark") : QStringLiteral("dropbar-text-name-light"));

    IconLayer* stack = iconLayer(GridAction::kDropBarId + 1);
    ASSERT_TRUE(stack && stack->dropBarTextLayer());
    TextLayer* name = stack->utilitiesLayer()->labelLayer();
    ASSERT_EQ(name->displayedText(), "Snippets");
    // The name's first line where it lies over the card, in the grab's pixels.
    const QFontMetricsF metrics(name->font());
    const QRectF nameBox = name->sceneBoundingRect();
    const qreal nameWidth = metrics.horizontalAdvance(name->displayedText());
    const QRectF firstLine(nameBox.center().x() - nameWidth / 2, nameBox.top(), nameWidth, metrics.lineSpacing());
    const QRectF card = stack->dropBarTextLayer()->sceneBoundingRect().adjusted(3, 3, -3, -3);
    const QRect overCard = firstLine.intersected(card).translated(-shownArea.topLeft()).toAlignedRect();
    ASSERT_GT(overCard.width(), 30);

    // The grid as it shows, but for the name's letters.
    const QColor letters = name->color();
    name->setColor(Qt::transparent);
    const QImage behindLetters = grab();
    name->setColor(letters);
    const QColor behind = ColourContrast::mostCommonColour(behindLetters, overCard);
    EXPECT_GE(ColourContrast::contrast(letters, behind), 3.0) << "behind the name: " << behind.name().toStdString();
    int uneven = 0;
    for (int y = overCard.top(); y <= overCard.bottom(); ++y) {
        for (int x = overCard.left(); x <= overCard.right(); ++x)
            uneven += ColourContrast::contrast(behindLetters.pixelColor(x, y), behind) > 1.5 ? 1 : 0;
    }
    EXPECT_EQ(uneven, 0) << "pixels behind the name that stand out from the rest";
}

INSTANTIATE_TEST_SUITE_P(Appearances, DropBarTextLabelTest, ::testing::Values(false, true), [](const auto& info) {
    return std::string(info.param ? "Dark" : "Light");
});

} // namespace
