#pragma once
// The settings panel, built into the main menu and the pause panel.

namespace sw {

class GameObject;
class Scene;
class SettingsPanel;

// Builds the hidden settings panel under `parent` (full-screen over it) and the object that carries its
// SettingsPanel component, "Settings" at the scene's root, which it returns (its buttons open the
// panel).
SettingsPanel& buildSettingsPanel(Scene& scene, GameObject& parent);

} // namespace sw
