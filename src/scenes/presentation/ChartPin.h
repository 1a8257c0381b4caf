#pragma once
// Places a chart marker's rectangle where the chart put its transform: chart x to the right, chart y up
// the picture, and the transform's roll as a clockwise turn, so a ship's arrow points along its heading.
// Presentation only: it moves nothing but its own rectangle.

#include "platform/Component.h"

namespace sw {

class ChartPin : public Component {
public:
    // How a marker shows the roll the chart gives it: the whole marker turns, or only its first child
    // (an island's sand turns while its palm stays upright).
    enum class Turn { Whole, FirstChild };

    ChartPin(float canvasPerChartUnit, Turn turn) : scale_(canvasPerChartUnit), turn_(turn) {}
    void onStart() override { place(); }
    void onFrame() override { place(); }

private:
    void place();
    float scale_;
    Turn turn_;
};

} // namespace sw
