/*
 * Runs the voyage cycle on class-wide flags: an offer is drawn, the accept button starts it, the
 * frame step compares the chest count with the goal, and a raised `chestsSold` leads back to a new
 * offer.
 */
#include "trade/Voyage.h"

#include <string>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Runtime.h"
#include "platform/Ui.h"
#include "trade/Notifications.h"

namespace sw {

namespace {

constexpr int kFewestChests = 2;
constexpr int kMostChests = 4;
constexpr const char* kCompletionText = "Go to the outpost and sell you chests";

} // namespace

void Voyage::onStart() {
    SetUpVoyage();
}

void Voyage::onFrame() {
    setText(chestAmountText, std::to_string(chestsCollected) + " / " + std::to_string(voyageChestAmount));
    if (chestsCollected >= voyageChestAmount) {
        voyageComplete = true;
        setText(voyageText, kCompletionText);
    }
    // Tested after completion, so in the frame that handles the sale the new offer's text replaces
    // the completion text just written.
    if (chestsSold) {
        SetUpVoyage();
    }
}

void Voyage::SetUpVoyage() {
    voyageChestAmount = worldRandom().range(kFewestChests, kMostChests + 1);
    std::string n = std::to_string(voyageChestAmount);
    setText(voyageText, "Go to " + n + " islands and find " + n + " chests");
    voyageAccepted = false;
    voyageActive = false;
    voyageComplete = false;
    chestsSold = false;
    show(acceptButton, true);
    // A count of 4 left over here would complete the next voyage on the following frame.
    chestsCollected = 0;
}

void Voyage::acceptButtonDown() {
    if (voyageActive) {
        return;
    }
    voyageAccepted = true;
    show(acceptButton, false);
    voyageActive = true;
    Notifications::displayVAN = true;
}

} // namespace sw
