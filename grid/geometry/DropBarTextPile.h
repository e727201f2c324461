#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>

// Where the cards of a text stack lie: the last texts of the stack, at most four, each on a card
// shifted down and left from the one before, so that the oldest shown peeks out at the top right and
// the newest lies in front at the bottom left. The more cards, the smaller the step and the text.
struct DropBarTextPile
{
    static constexpr int kMaxCards = 4;
    // The white of a card leaves this much of its frame free, for its shadow.
    static constexpr qreal kCardInset = 2;
    // The text keeps this far from the card's frame.
    static constexpr qreal kTextInset = 5;

    // The pile for that many texts on a layer of that size (points, y up) in a grid of that icon size.
    static DropBarTextPile of(qsizetype textCount, int iconSize, const QSizeF& layerSize);

    // How many of the last texts are shown.
    int cardCount = 0;
    int step = 0;
    int total = 0;
    int fontPixelSize = 0;
    QSizeF cardSize;
    // The cards' frames in the layer (bottom-left origin, y up), oldest shown first.
    QList<QRectF> cardFrames;
};
