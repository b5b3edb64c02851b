// Gamepads through SDL's game controller interface: every controller plugged in, at start or later,
// is opened (and closed when it goes), and its d-pad, left stick and buttons become the keys the
// focus manager takes: the d-pad and stick move, south (A) activates, east (B) and Back go back,
// the shoulder buttons go round the ring. A direction held down repeats, as a held key does.
#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "engine/FocusManager.h"

namespace vornak::sdl {

class GamepadInput {
 public:
  // A stick pushed past this share of its travel moves once; it must come back under the release
  // share before it moves again.
  static constexpr int kPushed = 16000;
  static constexpr int kReleased = 8000;
  // A held direction moves again after this long, then at this pace.
  static constexpr double kRepeatDelay = 0.4;
  static constexpr double kRepeatEvery = 0.1;

  // Starts SDL's game controller subsystem; without it (no joystick support) nothing is reported.
  GamepadInput();
  ~GamepadInput();
  GamepadInput(const GamepadInput&) = delete;
  GamepadInput& operator=(const GamepadInput&) = delete;

  // The key an event at `now` (seconds) stands for; plugging in and out is handled here and
  // reports none, as releases do.
  std::optional<engine::NavKey> Translate(const SDL_Event& event, double now = 0.0);
  // While a direction is held: its key again when a repeat is due at `now`.
  std::optional<engine::NavKey> Repeat(double now);
  bool Holding() const { return held_.has_value(); }
  size_t Connected() const { return open_.size(); }

 private:
  struct Stick {
    int x = 0;  // -1, 0 or 1: the direction it is pushed in
    int y = 0;
  };
  static std::optional<engine::NavKey> FromButton(uint8_t button);
  std::optional<engine::NavKey> FromAxis(const SDL_ControllerAxisEvent& axis);
  // A direction pressed (kept for repeats) or let go.
  void Hold(std::optional<engine::NavKey> key, double now);
  void Release(engine::NavKey key);

  bool started_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  std::map<SDL_JoystickID, Stick> sticks_;
  std::optional<engine::NavKey> held_;
  double nextRepeat_ = 0.0;
};

}  // namespace vornak::sdl
