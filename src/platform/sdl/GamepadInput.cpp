#include "platform/sdl/GamepadInput.h"

#include <algorithm>
#include <cstdlib>

namespace vornak::sdl {

using engine::NavKey;

GamepadInput::GamepadInput() {
  // A handheld PC runs the game with its gamepad only: it works while the window lacks the focus too.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  // Controllers already plugged in arrive as "added" events, like those plugged in later.
}

GamepadInput::~GamepadInput() {
  for (auto& [id, controller] : open_) SDL_GameControllerClose(controller);
  if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<NavKey> GamepadInput::FromButton(uint8_t button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return NavKey::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return NavKey::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return NavKey::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return NavKey::Right;
    case SDL_CONTROLLER_BUTTON_A:
      return NavKey::Enter;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      return NavKey::Escape;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return NavKey::ShiftTab;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return NavKey::Tab;
    default:
      return std::nullopt;
  }
}

namespace {

bool IsDirection(NavKey key) {
  return key == NavKey::Up || key == NavKey::Down || key == NavKey::Left || key == NavKey::Right;
}

NavKey StickKey(bool horizontal, int direction) {
  // SDL's y grows downwards.
  if (horizontal) return direction > 0 ? NavKey::Right : NavKey::Left;
  return direction > 0 ? NavKey::Down : NavKey::Up;
}

}  // namespace

void GamepadInput::Hold(std::optional<NavKey> key, double now) {
  if (!key || !IsDirection(*key)) return;
  held_ = key;
  nextRepeat_ = now + kRepeatDelay;
}

void GamepadInput::Release(NavKey key) {
  if (held_ == key) held_.reset();
}

std::optional<NavKey> GamepadInput::Repeat(double now) {
  if (!held_ || now < nextRepeat_) return std::nullopt;
  // One repeat per call, however late: a stalled frame does not fire a burst.
  nextRepeat_ = std::max(nextRepeat_, now) + kRepeatEvery;
  return held_;
}

std::optional<NavKey> GamepadInput::FromAxis(const SDL_ControllerAxisEvent& axis) {
  const bool horizontal = axis.axis == SDL_CONTROLLER_AXIS_LEFTX;
  if (!horizontal && axis.axis != SDL_CONTROLLER_AXIS_LEFTY) return std::nullopt;
  int& held = horizontal ? sticks_[axis.which].x : sticks_[axis.which].y;
  const int value = axis.value;
  if (held != 0) {
    // Pushed one way: nothing until it comes back near the middle (or goes right over).
    if (std::abs(value) < kReleased) {
      Release(StickKey(horizontal, held));
      held = 0;
    }
    if (!(value * held < 0 && std::abs(value) > kPushed)) return std::nullopt;
    Release(StickKey(horizontal, held));
  }
  if (std::abs(value) <= kPushed) return std::nullopt;
  held = value > 0 ? 1 : -1;
  return StickKey(horizontal, held);
}

std::optional<NavKey> GamepadInput::Translate(const SDL_Event& event, double now) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        if (open_.count(id)) {
          SDL_GameControllerClose(controller);  // told twice (at start and by the event): opened once
        } else {
          open_[id] = controller;
        }
      }
      return std::nullopt;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = open_.find(event.cdevice.which); it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
        sticks_.erase(event.cdevice.which);
        held_.reset();
      }
      return std::nullopt;
    case SDL_CONTROLLERBUTTONDOWN: {
      const std::optional<NavKey> key = FromButton(event.cbutton.button);
      Hold(key, now);
      return key;
    }
    case SDL_CONTROLLERBUTTONUP:
      if (auto key = FromButton(event.cbutton.button)) Release(*key);
      return std::nullopt;
    case SDL_CONTROLLERAXISMOTION: {
      const std::optional<NavKey> key = FromAxis(event.caxis);
      Hold(key, now);
      return key;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace vornak::sdl
