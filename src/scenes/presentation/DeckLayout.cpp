#include "scenes/presentation/DeckLayout.h"

#include <algorithm>

#include "platform/Runtime.h"

namespace sw {

namespace {

// A rectangle at canvas point `topLeft` of `size`, whatever its parent's size.
RectDesc placed(Vec2 topLeft, Vec2 size) {
    return RectDesc{
        .anchorMin = {0, 0}, .anchorMax = {0, 0}, .pivot = {0, 0}, .position = topLeft, .size = size};
}

} // namespace

void DeckLayout::fit() {
    Ui& ui = runtime().ui();
    Vec2 canvas = ui.canvasSize();
    Rect safe = ui.safeArea();
    if (RectTransform* p = purse.get()) {
        p->desc = placed({safe.x, safe.y}, {safe.w, safe.h});
    }
    // The purse's strip: the bottom of the coins' pill and its right edge, in canvas units (the pill is
    // placed from the purse's top-left corner).
    float stripBottom = safe.y, coinsRight = safe.x;
    if (const RectTransform* c = coins.get()) {
        stripBottom = safe.y + c->desc.position.y + c->desc.size.y;
        coinsRight = safe.x + c->desc.position.x + c->desc.size.x;
    }

    float room = safe.w - 2 * edge;
    float holdW = room - gapNarrow - marketNarrow >= holdWide ? holdWide : holdNarrow;
    float gap = room - holdW - marketWide >= gapWide ? gapWide : gapNarrow;
    float marketW = std::clamp(room - holdW - gap, marketNarrow, marketWide);
    float top = stripBottom + belowPurse;
    float height = std::min(panelHeight, safe.y + safe.h - top);
    float left = safe.x + (safe.w - (holdW + gap + marketW)) * 0.5f;
    if (RectTransform* h = hold.get()) {
        h->desc = placed({left, top}, {holdW, height});
    }
    if (RectTransform* m = market.get()) {
        m->desc = placed({left + holdW + gap, top}, {marketW, height});
    }
    if (GridLayout* lines = saleLines.get()) {
        lines->cellSize.x = marketW - 2 * linesInset;
        float pitch = std::min(lineHeight + lineGap, (height - linesTop - totalRise) / static_cast<float>(lineCount));
        lines->spacing.y = std::clamp(pitch - lineHeight, 2.0f, lineGap);
        lines->cellSize.y = std::max(pitch - lines->spacing.y, 0.0f);
    }
    if (Text* title = marketTitle.get()) {
        title->fontSize = marketW < marketWide ? narrowTitle : wideTitle;
    }

    // The chart stands in the middle of the screen unless that puts it under the coins.
    if (RectTransform* c = chart.get()) {
        float w = chartSize.x, h = std::min(chartSize.y, safe.h);
        float centred = (canvas.x - w) * 0.5f;
        float clear = std::min(coinsRight + gapNarrow, safe.x + safe.w - w);
        c->desc = placed({std::max(centred, clear), safe.y + (safe.h - h) * 0.5f}, {w, h});
    }
}

} // namespace sw
