// The game in a window: the loading scene first, then the main scene, drawn with SDL and driven
// by real time, mouse, touch and keys. Frames run only while something changes.
#pragma once

#include <functional>
#include <string>

#include "app/MainScene.h"

namespace vornak::sdl {

// For start-up measurements: "1" leaves once the first frame is presented, "main" once the first
// frame that the main scene has run is; either prints the moment on standard output.
constexpr const char* kExitAfterFirstFrameVariable = "VORNAK_EXIT_AFTER_FIRST_FRAME";

// Runs until the player closes the window or leaves the game; returns the process's exit status.
// Fills in the options' music player, screenshot renderer, link opener and screen size, and runs
// on the real clock (a virtual clock start is dropped). Broken data and save-folder problems are
// thrown as the headless game throws them.
// Tests of the window: called on the window's thread after each round of events once the main
// scene runs; false closes the window.
using WindowProbe = std::function<bool(MainScene& scene)>;

int RunGameWindow(vornak::MainSceneOptions options, WindowProbe probe = {});

// A message box for what stops the game before its window opens (best effort: without a display
// the text is only on standard error, where the caller has printed it).
void ShowStartupError(const std::string& text);

}  // namespace vornak::sdl
