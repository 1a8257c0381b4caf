#pragma once
// The daily voyage's panel on the main menu: the day's number and sea code, the day's best run and its
// ranked try, and the buttons that start the ranked try (once a day) or a practice run on the day's
// sea. Its object stays active while the panel is hidden, so that a return to the menu ends any daily
// run at once.

#include <functional>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sw {

class Text;

class DailyPanel : public Component {
public:
    // Scene references: the panel, its lines, the ranked button and what stands in its place once the
    // try is used, and the menu button's line under its caption.
    Ref<GameObject> panel;
    Ref<Text> dayText;
    Ref<Text> codeText;
    Ref<Text> bestText;
    Ref<Text> rankedText;
    Ref<GameObject> rankedButton;
    Ref<GameObject> rankedUsed;
    Ref<Text> buttonLine;
    // Today's day number (tests set another clock).
    std::function<int()> clock;

    // Ends any daily run (the menu is where a run ends) and shows the day on the menu button.
    void onStart() override;

    // Bound to the menu button: shows the panel as the profile and the clock stand now.
    void Open();
    // Bound to the panel's close mark.
    void XButton();
    // Starts the day's ranked try, unless it is used; marks it used before the sea loads.
    void RankedButton();
    // Starts a practice run on the day's sea.
    void PracticeButton();

    SW_METHODS(DailyPanel, SW_METHOD(Open), SW_METHOD(XButton), SW_METHOD(RankedButton),
               SW_METHOD(PracticeButton))

    int day() const { return day_; }

private:
    void refresh();
    int day_ = 0;
};

} // namespace sw
