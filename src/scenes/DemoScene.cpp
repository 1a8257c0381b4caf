// A small scene that shows the runtime at work until the game's own scenes exist: a few shapes that
// turn, a canvas with a label that counts frames.
#include <string>

#include "platform/Runtime.h"
#include "platform/Ui.h"
#include "scenes/Scenes.h"

namespace sw {

namespace {

class Spinner : public Component {
public:
    explicit Spinner(float degreesPerSecond) : rate_(degreesPerSecond) {}
    void onFrame() override { transform().rotateAround(Vec3::up(), rate_ * time().deltaTime()); }

private:
    float rate_;
};

class FrameCounter : public Component {
public:
    void onFrame() override {
        if (auto* text = gameObject().getComponent<Text>()) {
            text->text = "Frame " + std::to_string(time().frameCount());
        }
    }
};

void buildDemo(Scene& scene) {
    for (int i = 0; i < 3; ++i) {
        GameObject& o = scene.createObject("Spinner" + std::to_string(i));
        o.transform().setPosition({static_cast<float>(i - 1) * 3, 0, 8});
        o.addComponent<Spinner>(30.0f * static_cast<float>(i + 1));
    }
    GameObject& canvas = scene.createObject("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<RectTransform>(RectDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}});
    GameObject& label = canvas.createChild("FrameLabel");
    label.addComponent<RectTransform>(RectDesc{.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0}, .pivot = {0.5f, 0},
                                               .position = {0, 20}, .size = {400, 60}});
    label.addComponent<Text>("Frame 0", 36);
    label.addComponent<FrameCounter>();
}

} // namespace

void registerScenes(Scenes& scenes) { scenes.add("Demo", buildDemo); }

} // namespace sw
