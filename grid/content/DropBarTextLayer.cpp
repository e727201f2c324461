/*
 * Paints a pile of white cards, each showing one text from the string list a grid action carries.
 * Every paint reads the list afresh through snippets(), asks DropBarTextPile for the card frames
 * and the font size, then draws card by card: a blurred shadow, the white face, then the lines of
 * text. Later cards cover earlier ones, so the end of the list lies in front. When the list is
 * absent or holds anything but strings, a warning is logged and nothing is drawn.
 */
#include "DropBarTextLayer.h"

#include "grid/geometry/DropBarTextPile.h"
#include "grid/geometry/YUpSpace.h"
#include "grid/layers/TextTruncation.h"
#include "platform/core/Logging.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace {

const QString kSnippets = QStringLiteral("snippets");
const QColor kTextColor = QColor::fromRgbF(0.3f, 0.3f, 0.3f);
const QColor kShadowColor = QColor::fromRgbF(0, 0, 0, 0.1f);
constexpr qreal kShadowBlur = 2;
// Down and to the right, as if lit from the top left.
constexpr QPointF kShadowOffset {1, 2};

// A box blur on the alpha of a mask, along one axis.
void boxBlur(QImage& mask, int radius, bool horizontal)
{
    const int width = mask.width();
    const int height = mask.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    QList<int> source(length);
    for (int line = 0; line < lines; ++line) {
        // Reaches the pixel at a place along the current line: a column of row "line" in a
        // horizontal pass, a row of column "line" in a vertical one.
        const auto at = [&](int index) -> uchar& {
            return horizontal ? mask.scanLine(line)[index] : mask.scanLine(index)[line];
        };
        // The line is copied first because the loop below overwrites it in place; averaging from
        // the mask itself would mix in pixels that are already blurred.
        for (int index = 0; index < length; ++index)
            source[index] = at(index);
        for (int index = 0; index < length; ++index) {
            int sum = 0;
            // Places past either end count as 0 while the divisor stays the full window, so the
            // blur fades out at the edges. With radius 1, a 25 between two zeros becomes 25 / 3 =
            // 8.
            for (int offset = -radius; offset <= radius; ++offset)
                sum += source.value(index + offset, 0);
            at(index) = uchar(sum / (2 * radius + 1));
        }
    }
}

// Fills the card's rectangle with white over a soft shadow falling down and right.
void drawCard(QPainter* painter, const QRectF& card)
{
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Room on every side for the blur to spread. At scale 1 the radius is 1, so three passes reach
    // 3 pixels, inside the margin of 4; at scale 2 they reach 6 of 8.
    const qreal margin = 2 * kShadowBlur;
    const QRectF shadowArea = card.translated(kShadowOffset).adjusted(-margin, -margin, margin, margin);
    QImage mask((shadowArea.size() * scale).toSize(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter maskPainter(&mask);
        maskPainter.scale(scale, scale);
        maskPainter.fillRect(QRectF(QPointF(margin, margin), card.size()), kShadowColor);
    }
    // Three box passes come close to the Gaussian a shadow's blur radius stands for.
    const int radius = std::max(1, int(std::lround(kShadowBlur * scale / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(mask, radius, true);
        boxBlur(mask, radius, false);
    }
    // The mask holds only alpha; converted, it becomes black at that alpha, which can be painted
    // as the shadow.
    QImage shadow = mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(scale);
    painter->drawImage(shadowArea.topLeft(), shadow);
    painter->fillRect(card, Qt::white);
}

} // namespace

DropBarTextLayer::DropBarTextLayer(QGraphicsItem* parent)
    : Layer(parent)
{
}

void DropBarTextLayer::setGridAction(GridActionPtr gridAction)
{
    m_gridAction = std::move(gridAction);
    update();
}

void DropBarTextLayer::setIconSize(int iconSize)
{
    if (iconSize == m_iconSize)
        return;
    m_iconSize = iconSize;
    update();
}

std::optional<QStringList> DropBarTextLayer::snippets() const
{
    if (!m_gridAction) {
        qCWarning(lcGrid).noquote() << QStringLiteral("gridAction not set in DropBarTextLayer");
        return std::nullopt;
    }
    const QVariantMap& variables = m_gridAction->extraVariables();
    if (variables.isEmpty()) {
        qCWarning(lcGrid).noquote() << QStringLiteral("extraVariables not set in DropBarTextLayer");
        return std::nullopt;
    }
    const QVariant texts = variables.value(kSnippets);
    const bool isList = texts.typeId() == QMetaType::QStringList || texts.typeId() == QMetaType::QVariantList;
    // An empty list passes both tests and comes back as an empty list, not as nothing, so it logs
    // no warning.
    const QVariantList items = isList ? texts.toList() : QVariantList();
    const bool allTexts = std::all_of(items.cbegin(), items.cend(),
                                      [](const QVariant& item) { return item.typeId() == QMetaType::QString; });
    if (!isList || !allTexts) {
        qCWarning(lcGrid).noquote()
            << QStringLiteral("extraVariables[\"%1\"] not set in DropBarTextLayer").arg(kSnippets);
        return std::nullopt;
    }
    return texts.toStringList();
}

void DropBarTextLayer::paintLayer(QPainter* painter)
{
    const std::optional<QStringList> texts = snippets();
    if (!texts)
        return;
    const DropBarTextPile pile = DropBarTextPile::of(texts->size(), m_iconSize, size());
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pile.fontPixelSize);
    font.setWeight(QFont::Light);
    const QFontMetricsF metrics(font);
    const qreal height = size().height();
    // The pile shows the end of the list: with 5 texts and 3 cards, first is 2 and the cards take
    // texts 2, 3 and 4. This relies on cardCount not exceeding the number of texts.
    const qsizetype first = texts->size() - pile.cardCount;
    painter->save();
    painter->setFont(font);
    painter->setPen(kTextColor);
    for (int index = 0; index < pile.cardCount; ++index) {
        const QRectF card = YUpSpace::toQtLocal(pile.cardFrames.at(index), height);
        const qreal cardInset = DropBarTextPile::kCardInset;
        drawCard(painter, card.adjusted(cardInset, cardInset, -cardInset, -cardInset));
        const qreal textInset = DropBarTextPile::kTextInset;
        const QRectF box = card.adjusted(textInset, textInset, -textInset, -textInset);
        const QString text = texts->at(first + index).trimmed();
        qreal y = box.top();
        for (const QString& line : TextTruncation::linesTruncatingLastVisible(text, font, box.size())) {
            painter->drawText(QRectF(box.left(), y, box.width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignTop,
                              line);
            y += metrics.lineSpacing();
        }
    }
    painter->restore();
}
