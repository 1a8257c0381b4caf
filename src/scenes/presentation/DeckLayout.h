#pragma once
// Fits the deck panels and the purse shown over them to the screen's safe area each frame. The hold and
// the market open side by side under the purse: where the safe area is too narrow for both at full
// width (a 4:3 tablet), the hold keeps four columns of tiles and the market narrows to what is left; where
// it is too short (a home bar), both lose height at the bottom. The chart moves aside from the coins when
// the screen is too narrow for both, and loses height at the bottom on a short safe area too. Presentation
// only: it moves rectangles and nothing else.

#include "platform/Component.h"
#include "platform/Ui.h"

namespace sw {

class DeckLayout : public Component {
public:
    // The purse's group (it spans the safe area), the coins' pill in it (placed from its top-left
    // corner), and the panels it places.
    Ref<RectTransform> purse;
    Ref<RectTransform> coins;
    Ref<RectTransform> hold, market, chart;
    // The market's sale lines (one column, as wide as the panel's inside) and its title.
    Ref<GridLayout> saleLines;
    Ref<Text> marketTitle;

    // Panel widths: the hold with five columns of tiles and with four, the market at full width and the
    // least that keeps its title clear of its close mark (with the title set at `narrowTitle`).
    float holdWide = 610, holdNarrow = 492;
    float marketWide = 590, marketNarrow = 444;
    float panelHeight = 640;
    // The chart's panel; it loses height at the bottom on a short safe area.
    Vec2 chartSize{620, 700};
    float wideTitle = 38, narrowTitle = 30;
    // The sale lines' inset from the market's sides; where the first starts below the market's top, how
    // far above its bottom the total starts, and how many lines there are, how tall and how far apart
    // at most: on a short panel they close up so that the last stays clear of the total.
    float linesInset = 20;
    float linesTop = 116, totalRise = 182;
    int lineCount = 6;
    float lineHeight = 52, lineGap = 6;
    // Gaps: between the two panels (where there is room, and the least), to the safe area's edges, and
    // under the purse's strip at the top.
    float gapWide = 30, gapNarrow = 8, edge = 8, belowPurse = 4;

    void onStart() override { fit(); }
    void onFrame() override { fit(); }

private:
    void fit();
};

} // namespace sw
