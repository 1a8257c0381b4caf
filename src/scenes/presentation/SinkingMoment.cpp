/*
 * While the ship is afloat, each frame takes a fresh count of the hold and the voyage. On the
 * first frame it is sunk that count freezes, the loss line is written and the panel's opacities
 * are recorded; later frames fade the panel in from those records on unscaled time. The same pass
 * hides the crosshair and runs a second camera while the main one is off.
 */
#include "scenes/presentation/SinkingMoment.h"

#include <algorithm>

#include "core/Counted.h"
#include "platform/Render.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "ship/Player.h"
#include "trade/Inventory.h"
#include "trade/Item.h"
#include "trade/Voyage.h"

namespace sw {

namespace {

// Depth first, so that the pieces fade together.
void gather(GameObject& o, std::vector<Image*>& images, std::vector<Text*>& texts) {
    if (auto* i = o.getComponent<Image>()) {
        images.push_back(i);
    }
    if (auto* t = o.getComponent<Text>()) {
        texts.push_back(t);
    }
    for (GameObject* child : o.transform().children()) {
        gather(*child, images, texts);
    }
}

} // namespace

std::string SinkingMoment::lostWords(const Cargo& c) {
    std::vector<std::string> parts;
    if (c.chests > 0) {
        parts.push_back(counted(c.chests, "chest", "chests"));
    }
    if (c.planks > 0) {
        parts.push_back(counted(c.planks, "plank", "planks"));
    }
    if (c.voyage) {
        parts.push_back(c.voyageComplete ? "your finished voyage"
                                         : "the voyage (" + std::to_string(c.found) + " of " +
                                               std::to_string(c.asked) + " chests)");
    }
    std::string words;
    if (parts.empty()) {
        words = "Nothing else was lost.";
    } else {
        words = "Lost with her: ";
        for (std::size_t i = 0; i < parts.size(); ++i) {
            // The last part is joined with "and", those before it with commas: two parts read "a
            // and b", three "a, b and c".
            words += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
        }
        words += ".";
    }
    return words + "\nYour coins are safe.";
}

void SinkingMoment::onStart() {
    // Searches the whole scene; if several objects carry an Inventory or a Voyage, the last one
    // found is used.
    for (const auto& o : gameObject().scene().objects()) {
        if (auto* inventory = o->getComponent<Inventory>()) {
            hold_ = inventory;
        }
        if (auto* voyage = o->getComponent<Voyage>()) {
            voyage_ = voyage;
        }
    }
    // A twin of the follow camera on its own object under it: switched on only to show the sinking
    // over the aiming view, whose camera stays on as the ship left it.
    if (const Player* p = player.get()) {
        if (Camera* main = p->mainCamera.get()) {
            CameraDesc desc = main->desc();
            // The higher depth draws this view over the main camera's, and being its child it
            // follows without code of its own.
            desc.depth = main->desc().depth + 5;
            GameObject& twin = main->gameObject().createChild("SinkView");
            sinkView_ = &twin.addComponent<Camera>(desc);
            sinkView_->setEnabled(false);
        }
    }
}

SinkingMoment::Cargo SinkingMoment::look() const {
    Cargo c;
    if (const Inventory* inventory = hold_.get()) {
        if (GameObject* items = inventory->inventoryBackground.get()) {
            for (GameObject* item : items->transform().children()) {
                // An item already marked for destruction is still listed as a child, and would
                // otherwise count as lost cargo.
                if (item->destroyPending()) {
                    continue;
                }
                c.planks += isPlankItem(*item);
                c.chests += isChestItem(*item);
            }
        }
    }
    if (Voyage::voyageAccepted) {
        c.voyage = true;
        c.voyageComplete = Voyage::voyageComplete;
        c.found = Voyage::chestsCollected;
        // The voyage's progress is static, but the number asked for belongs to the Voyage object,
        // so it reads 0 when none was found.
        c.asked = voyage_ ? voyage_->voyageChestAmount : 0;
    }
    return c;
}

// Scales the recorded opacities, not the present ones, so repeated calls do not compound: a piece
// made at 0.8 shows 0.4 at half fade, however often this runs.
void SinkingMoment::fade(float amount) {
    shown_ = amount;
    for (const Piece& p : pieces_) {
        if (Image* i = p.image.get()) {
            i->color.a = p.alpha * amount;
            i->outlineColor.a = p.outlineAlpha * amount;
        }
        if (Text* t = p.text.get()) {
            t->color.a = p.alpha * amount;
        }
    }
}

void SinkingMoment::onFrame() {
    Player* p = player.get();
    if (!p) {
        return;
    }
    // Counting stops as soon as the ship is sunk, so whatever empties the hold afterwards cannot
    // change what the panel reports.
    if (!p->sunk) {
        cargo_ = look();
        return;
    }
    if (!sunk_) {
        sunk_ = true;
        since_ = 0;
        if (Text* t = lost.get()) {
            t->text = lostWords(cargo_);
        }
        // Opacities must be read before the first fade() below sets them to zero, or the panel
        // would have nothing to come back to. Pieces added to the panel later are not faded.
        pieces_.clear();
        if (GameObject* root = panel.get()) {
            std::vector<Image*> images;
            std::vector<Text*> texts;
            gather(*root, images, texts);
            for (Image* i : images) {
                pieces_.push_back({i, {}, i->color.a, i->outlineColor.a});
            }
            for (Text* t : texts) {
                pieces_.push_back({{}, t, t->color.a, 1});
            }
        }
    } else {
        since_ += time().unscaledDeltaTime();
    }
    // shown_ starts at 1, so it is the time test that lets the first pass hide the panel. If a
    // long frame jumps past kPanelFull, shown_ < 1 still allows one last pass to full; after that
    // the colours are left alone.
    if (shown_ < 1 || since_ <= kPanelFull) {
        float u = std::clamp((since_ - kPanelFrom) / (kPanelFull - kPanelFrom), 0.0f, 1.0f);
        // Eases in and out: 1.625 seconds after the sinking u is 0.25 and the panel shows about
        // 0.16; at 1.85 both are 0.5.
        fade(u * u * (3 - 2 * u));
    }
    // The crosshair has nothing left to aim; it stays switched as the ship left it, only unseen.
    if (GameObject* cross = p->crosshair.get()) {
        if (auto* img = cross->getComponent<Image>()) {
            img->color.a = 0;
        }
    }
    if (Camera* twin = sinkView_.get()) {
        const Camera* main = p->mainCamera.get();
        // Checked each frame, so the twin goes off again if the main camera comes back on.
        twin->setEnabled(main && !main->enabled());
    }
}

} // namespace sw
