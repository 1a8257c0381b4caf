// The help panel of the main menu and the pause panel: how to play, one short line per skill.
#include "scenes/HelpScene.h"

#include "platform/GameObject.h"
#include "platform/Ui.h"
#include "scenes/UiKit.h"
#include "scenes/art/Pictograms.h"

namespace sw {

namespace {

struct HelpLine {
    Sprite icon;
    const char* words;
};

// Rows appear on the card in this order, top to bottom. `words` points at string literals, which
// live as long as the program.
const HelpLine kHelpLines[] = {
    {pictogram::Compass, "Steer: drag the stick, or use W, A, S and D."},
    {pictogram::Crosshair, "Aim: press AIM to look along the cannon."},
    {pictogram::Cannon, "Fire: press FIRE. Five shots; each reload takes two seconds."},
    {pictogram::Chest, "Loot: sail over wrecks; touch crates for coins, shot and planks."},
    {pictogram::Plank, "Repair: open CARGO and tap a plank to mend the hull."},
    {pictogram::Map, "Voyage: accept one under VOYAGE, then follow the chart's marks."},
    {pictogram::Coin, "Sell: at the outpost open CARGO, tap your chests, then press SELL."},
};

} // namespace

GameObject& buildHelpPanel(GameObject& parent, Component& target, std::string method) {
    using namespace kit;
    GameObject& help = group(parent, "Help", fill());
    help.addComponent<Image>(Color{0.02f, 0.05f, 0.12f, 0.55f});
    GameObject& card = panel(help, "Panel", centre({0, 0}, {900, 600}), "How to play", false);
    // `method` is used up here: it is moved into the close button, so nothing below may read it.
    closeButton(card, target, std::move(method));
    float y = 88;
    // Seven rows, each 62 high, start every 70 from 88: the last begins at 88 + 6 * 70 = 508 and
    // ends at 570, inside the 600-high card. An eighth would end at 640, past its edge.
    for (const HelpLine& line : kHelpLines) {
        GameObject& row = group(card, "Line", topCentre({0, y}, {820, 62}));
        row.addComponent<Image>(kCard, Sprite::Rounded, 14).catchesPointer = false;
        GameObject& badge =
            image(row, "Badge", at({0, 0.5f}, {10, 0}, {46, 46}), Sprite::Circle, kButtonDark);
        image(badge, "Icon", centre({0, 0}, {30, 30}), line.icon, kText);
        // The badge spans 10 to 56 from the row's left end, so the words start at 70 and end at
        // 810, within its 820.
        label(row, "Words", at({0, 0.5f}, {70, 0}, {740, 50}), line.words, 25, Align::Left);
        y += 70;
    }
    help.setActive(false);
    return help;
}

} // namespace sw
