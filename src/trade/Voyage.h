#pragma once
// Voyages: find two to four chests at islands the chart marks one after another, then sell at the
// outpost. The frame step notices completion and, after the completing sale, offers the next voyage,
// so its object stays active while the voyage panel is hidden.

#include "platform/ClassWide.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Ui.h"

namespace sw {

class Voyage : public Component {
public:
    // Scene references: the offer (later the completion) text, the progress text, the accept button.
    Ref<Text> voyageText;
    Ref<Text> chestAmountText;
    Ref<GameObject> acceptButton;
    // Chests the current voyage asks for, 2 to 4.
    int voyageChestAmount = 0;

    // Chests found on the current voyage (the chart adds one at each waypoint reached).
    SW_CLASS_WIDE(int, chestsCollected, 0);
    // All chests asked for have been found.
    SW_CLASS_WIDE(bool, voyageComplete, false);
    // Set and cleared with voyageAccepted; guards the accept button.
    SW_CLASS_WIDE(bool, voyageActive, false);
    // The offered voyage has been accepted: the chart draws and tests waypoints.
    SW_CLASS_WIDE(bool, voyageAccepted, false);
    // Polled flag: the completed voyage's chests were sold.
    SW_CLASS_WIDE(bool, chestsSold, false);

    // The first offer.
    void onStart() override;
    // Progress text, completion, and a new offer after a completing sale.
    void onFrame() override;
    // Bound to the accept button; does nothing once the voyage is under way.
    void acceptButtonDown();

    SW_METHODS(Voyage, SW_METHOD(acceptButtonDown))

private:
    void SetUpVoyage();
};

} // namespace sw
