// Gamepads on SDL's virtual joystick: plugging in and out, the buttons and the stick as keys, and
// the core loop of tests/e2e/keyboard.vks played in the window with a gamepad alone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/GameWindow.h"
#include "platform/sdl/GamepadInput.h"

namespace vornak::sdl {
namespace {

using engine::NavKey;

int AttachController() {
  return SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX,
                                   0);
}

class Gamepad : public ::testing::Test {
 protected:
  Gamepad() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_Init(SDL_INIT_EVENTS);
  }
  ~Gamepad() override { SDL_Quit(); }

  // Every key the events waiting now stand for.
  std::vector<NavKey> Keys(GamepadInput& gamepad, double now = 0.0) {
    std::vector<NavKey> keys;
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (auto key = gamepad.Translate(event, now)) keys.push_back(*key);
    }
    return keys;
  }
};

TEST_F(Gamepad, ButtonsAndTheStickAreKeysThatRepeatWhileHeldAndPluggingInAndOutIsFollowed) {
  GamepadInput gamepad;
  const int device = AttachController();
  ASSERT_GE(device, 0) << SDL_GetError();
  EXPECT_TRUE(Keys(gamepad).empty());
  ASSERT_EQ(gamepad.Connected(), 1u);
  SDL_Joystick* joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
  ASSERT_NE(joystick, nullptr);

  struct Press {
    SDL_GameControllerButton button;
    NavKey key;
  };
  const Press presses[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, NavKey::Up},        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, NavKey::Down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, NavKey::Left},    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, NavKey::Right},
      {SDL_CONTROLLER_BUTTON_A, NavKey::Enter},           {SDL_CONTROLLER_BUTTON_B, NavKey::Escape},
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, NavKey::Tab}, {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, NavKey::ShiftTab}};
  for (const Press& press : presses) {
    SDL_JoystickSetVirtualButton(joystick, press.button, 1);
    EXPECT_EQ(Keys(gamepad), std::vector<NavKey>{press.key}) << "button " << press.button;
    SDL_JoystickSetVirtualButton(joystick, press.button, 0);
    EXPECT_TRUE(Keys(gamepad).empty()) << "the release of button " << press.button;
  }

  // The stick moves once per push, whatever it does until it comes back to the middle.
  struct Push {
    SDL_GameControllerAxis axis;
    int16_t value;
    std::vector<NavKey> keys;
  };
  const Push pushes[] = {
      {SDL_CONTROLLER_AXIS_LEFTY, 30000, {NavKey::Down}},
      {SDL_CONTROLLER_AXIS_LEFTY, 32000, {}},
      {SDL_CONTROLLER_AXIS_LEFTY, 12000, {}},
      {SDL_CONTROLLER_AXIS_LEFTY, 0, {}},
      {SDL_CONTROLLER_AXIS_LEFTY, -30000, {NavKey::Up}},
      {SDL_CONTROLLER_AXIS_LEFTY, 30000, {NavKey::Down}},
      {SDL_CONTROLLER_AXIS_LEFTY, 0, {}},
      {SDL_CONTROLLER_AXIS_LEFTX, -20000, {NavKey::Left}},
      {SDL_CONTROLLER_AXIS_LEFTX, 0, {}},
      {SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},
  };
  for (const Push& push : pushes) {
    SDL_JoystickSetVirtualAxis(joystick, push.axis, push.value);
    EXPECT_EQ(Keys(gamepad), push.keys) << "axis " << push.axis << " at " << push.value;
  }

  // A direction held down repeats after a pause, at a steady pace, until it is let go; A does not.
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 1);
  EXPECT_EQ(Keys(gamepad, 10.0), std::vector<NavKey>{NavKey::Down});
  EXPECT_TRUE(gamepad.Holding());
  EXPECT_EQ(gamepad.Repeat(10.3), std::nullopt);
  EXPECT_EQ(gamepad.Repeat(10.41), NavKey::Down);
  EXPECT_EQ(gamepad.Repeat(10.45), std::nullopt);
  EXPECT_EQ(gamepad.Repeat(10.52), NavKey::Down);
  EXPECT_EQ(gamepad.Repeat(12.0), NavKey::Down);  // late: one, not a burst
  EXPECT_EQ(gamepad.Repeat(12.0), std::nullopt);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0);
  Keys(gamepad, 12.1);
  EXPECT_FALSE(gamepad.Holding());
  EXPECT_EQ(gamepad.Repeat(13.0), std::nullopt);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
  Keys(gamepad, 20.0);
  EXPECT_EQ(gamepad.Repeat(21.0), std::nullopt);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 30000);
  Keys(gamepad, 30.0);
  EXPECT_EQ(gamepad.Repeat(30.5), NavKey::Right);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  Keys(gamepad, 30.6);
  EXPECT_FALSE(gamepad.Holding());

  ASSERT_EQ(SDL_JoystickDetachVirtual(device), 0);
  EXPECT_TRUE(Keys(gamepad).empty());
  EXPECT_EQ(gamepad.Connected(), 0u);
  // Plugged in again: followed again.
  const int again = AttachController();
  ASSERT_GE(again, 0);
  Keys(gamepad);
  EXPECT_EQ(gamepad.Connected(), 1u);
  SDL_JoystickDetachVirtual(again);
  Keys(gamepad);
}

// One step of the played loop: a button to press, or game time to let pass.
struct Step {
  std::optional<SDL_GameControllerButton> button;
  std::optional<SDL_GameControllerAxis> stick;  // a push of the left stick instead of the d-pad
  int16_t push = 0;
  double seconds = 0.0;
};

// The keys and waits of a console scenario's first run, as a gamepad presses them; arrows
// alternate between the d-pad and the stick.
std::vector<Step> StepsOf(const std::filesystem::path& script) {
  std::ifstream in(script);
  std::vector<Step> steps;
  std::string line;
  bool stick = false;
  int runs = 0;
  while (std::getline(in, line)) {
    if (line.rfind("#! run", 0) == 0 && ++runs > 1) break;
    std::istringstream words(line);
    std::string command;
    std::string argument;
    words >> command >> argument;
    Step step;
    if (command == "wait") {
      step.seconds = std::stod(argument);
    } else if (command == "key") {
      struct Arrow {
        const char* name;
        SDL_GameControllerButton pad;
        SDL_GameControllerAxis axis;
        int16_t push;
      };
      static const Arrow kArrows[] = {{"up", SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_LEFTY, -32000},
                                      {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_LEFTY, 32000},
                                      {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_LEFTX, -32000},
                                      {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_LEFTX, 32000}};
      for (const Arrow& arrow : kArrows) {
        if (argument != arrow.name) continue;
        if (stick) {
          step.stick = arrow.axis;
          step.push = arrow.push;
        } else {
          step.button = arrow.pad;
        }
        stick = !stick;
      }
      if (argument == "enter" || argument == "space") step.button = SDL_CONTROLLER_BUTTON_A;
      if (argument == "escape") step.button = SDL_CONTROLLER_BUTTON_B;
      if (argument == "tab") step.button = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER;
      if (argument == "shift+tab") step.button = SDL_CONTROLLER_BUTTON_LEFTSHOULDER;
      if (!step.button && !step.stick) ADD_FAILURE() << "no gamepad button for the key '" << argument << "'";
    } else {
      continue;
    }
    steps.push_back(step);
  }
  return steps;
}

TEST(GamepadWindow, TheCoreLoopPlaysWithAGamepadAlone) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::vector<Step> steps = StepsOf(std::filesystem::path(VORNAK_SOURCE_DATA_DIR) / "../tests/e2e/keyboard.vks");
  ASSERT_GT(steps.size(), 50u);
  const auto save = std::filesystem::temp_directory_path() / ("vornak-gamepad-" + std::to_string(getpid()));
  std::filesystem::remove_all(save);

  MainSceneOptions options;
  options.saveDir = save;
  options.dataDir = VORNAK_SOURCE_DATA_DIR;
  options.seed = 5;
  options.echoLogToStderr = false;
  options.cloudDir = save / "cloud";

  // The window sleeps while nothing changes; a steady wake-up lets the player below look in often.
  std::atomic<bool> running{true};
  std::thread waker([&running] {
    while (running) {
      SDL_Event event{};
      event.type = SDL_USEREVENT;
      SDL_PushEvent(&event);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });

  // The player: plugs a gamepad in, then presses each button and lets each wait pass, a frame or
  // more between a press and its release and between a release and the next press.
  int device = -1;
  SDL_Joystick* joystick = nullptr;
  size_t next = 0;
  enum class Phase { Ready, Held, Released } phase = Phase::Ready;
  double waitUntil = -1.0;
  uint64_t frameMark = 0;
  int32_t fights = -1;
  int32_t ruins = -1;
  std::string worn;
  const auto started = std::chrono::steady_clock::now();
  auto player = [&](MainScene& scene) {
    if (std::chrono::steady_clock::now() - started > std::chrono::seconds(100)) {
      ADD_FAILURE() << "the loop stalled at step " << next << " on the page " << scene.menuController.CurrentPageName();
      return false;
    }
    if (!joystick) {
      device = AttachController();
      joystick = SDL_JoystickOpen(device);  // our own handle to move its buttons; SDL_Quit closes it
      if (!joystick) {
        ADD_FAILURE() << "no virtual gamepad: " << SDL_GetError();
        return false;
      }
      frameMark = scene.frameLoop.FrameCount();
      return true;
    }
    const uint64_t frames = scene.frameLoop.FrameCount();
    if (frames < frameMark + 2) return true;
    if (next >= steps.size()) return true;  // the last press leaves the game; the window closes
    const Step& step = steps[next];
    if (!step.button && !step.stick) {
      if (waitUntil < 0) waitUntil = scene.scheduler.Time() + step.seconds;
      if (scene.scheduler.Time() < waitUntil) return true;
      waitUntil = -1.0;
      ++next;
      return true;
    }
    switch (phase) {
      case Phase::Ready:
        if (next + 1 == steps.size()) {
          // Before the last press (Yes in the exit dialog): what the loop has done.
          fights = scene.statsController.GetFights();
          ruins = scene.statsController.GetRuinsDiscovered();
          for (const auto& item : scene.items.GetEquipped()) worn += item->name + " +" + std::to_string(item->level);
        }
        if (step.button) SDL_JoystickSetVirtualButton(joystick, *step.button, 1);
        if (step.stick) SDL_JoystickSetVirtualAxis(joystick, *step.stick, step.push);
        phase = Phase::Held;
        break;
      case Phase::Held:
        if (step.button) SDL_JoystickSetVirtualButton(joystick, *step.button, 0);
        if (step.stick) SDL_JoystickSetVirtualAxis(joystick, *step.stick, 0);
        phase = Phase::Released;
        break;
      case Phase::Released:
        phase = Phase::Ready;
        ++next;
        break;
    }
    frameMark = frames;
    return true;
  };
  const int status = RunGameWindow(options, player);
  running = false;
  waker.join();

  EXPECT_EQ(status, 0);
  EXPECT_EQ(next, steps.size() - 1) << "the window closed before the loop's end";
  EXPECT_EQ(fights, 2);
  EXPECT_EQ(ruins, 1);
  EXPECT_EQ(worn, "Short sword +1");
  std::filesystem::remove_all(save);
}

}  // namespace
}  // namespace vornak::sdl
