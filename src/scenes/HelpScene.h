#pragma once
// The "How to play" panel, built into the main menu and the pause panel.

#include <string>

namespace sw {

class Component;
class GameObject;

// Builds the hidden help panel under `parent` (full-screen over it, dimming what lies under) and returns
// it; its close mark calls `method` of `target`.
GameObject& buildHelpPanel(GameObject& parent, Component& target, std::string method);

} // namespace sw
