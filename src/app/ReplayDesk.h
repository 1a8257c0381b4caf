#pragma once
// The program's side of replays in a window (desktop and web): it records sittings (through the
// recorder), tells the menu whether there is one to watch, and plays the latest one back in the
// window when asked, drawing the game exactly as it was played.
//
// While a recording plays, the live devices do not reach the game: Input diverts their reports to a
// stand-in, from which only the replay's own controls read (PAUSE/PLAY, 1x/2x/4x, EXIT, drawn over the
// game). Those controls catch no pointer of the UI's, so the tape's own fingers pass through them.
// 2x and 4x run two or four tape frames per drawn frame; paused, nothing steps but the game is still
// drawn. The game is laid out for the recorded screen while it steps (the tape's pointers hit what
// they hit then) and for the window while it is drawn. At the end, on EXIT, or where the game stops
// matching the tape, the menu comes back with the class-wide state, the random sources, the clock,
// the devices and the player's own profile as they were before.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/Replays.h"
#include "platform/Ui.h"

namespace sw {

class GameObject;
class Runtime;

class ReplayDesk final : public Replays {
public:
    // The overlay's buttons, by what they do.
    enum class Control { Pause, Speed1, Speed2, Speed4, Exit, Count };

    // Takes the runtime's scene-load hook and forwards it to the recorder and the playback.
    ReplayDesk(Runtime& runtime, ReplayRecorder& recorder, GamepadControls& pad,
               std::optional<ReplayShelf> shelf);
    ~ReplayDesk() override;
    ReplayDesk(const ReplayDesk&) = delete;
    ReplayDesk& operator=(const ReplayDesk&) = delete;

    bool canWatch() const override;
    void watchLatest() override;

    // After every live frame: starts the playback the menu asked for. False, with a line in the log,
    // when the recording cannot be played.
    bool afterLiveFrame();
    bool playing() const { return player_ != nullptr; }
    // One drawn frame of playback, in place of the live frame: the replay's controls, then as many
    // tape frames as the speed says.
    void step();
    // Around drawing: the game laid out for the window, then back for the recorded screen.
    void beforeDraw();
    void afterDraw();

    // What the overlay shows, for tests.
    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    // Presses a control as a finger on it would (tests; the live pointers go the same way).
    void press(Control c);
    // The last playback's end: "" (played to the end or left), or why it stopped.
    const std::string& lastStop() const { return lastStop_; }

private:
    void sceneLoad(const std::string& name);
    bool start(const std::filesystem::path& file);
    void finish(std::string why);
    void liveControls();
    void buildOverlay();
    void showOverlay();

    enum class Phase { Live, Starting, Playing, Restoring };
    Runtime& rt_;
    ReplayRecorder& recorder_;
    GamepadControls& pad_;
    std::optional<ReplayShelf> shelf_;
    bool wanted_ = false;
    Phase phase_ = Phase::Live;

    std::optional<Tape> tape_;
    // Real seconds of the tape.
    double length_ = 0;
    std::unique_ptr<TapePlayer> player_;
    ReplayStart live_;
    // The live devices while a recording plays.
    Input devices_;
    // The recorded screen, kept aside while the window's is in place for drawing.
    Vec2 tapeScreen_{};
    Insets tapeInsets_{};
    bool drawing_ = false;
    bool paused_ = false;
    int speed_ = 1;
    std::string lastStop_;

    Ref<GameObject> overlay_;
    std::vector<Ref<GameObject>> buttons_;
    Ref<Text> clock_;
    // Where each control was drawn, in window pixels, and which one a finger went down on.
    std::vector<Rect> drawnAt_;
    std::vector<std::pair<std::int64_t, Control>> fingers_;
};

} // namespace sw
