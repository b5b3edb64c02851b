#include "platform/sdl/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "app/LoadingScene.h"
#include "engine/PointerRouter.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/ScrollArea.h"
#include "platform/sdl/DisplayList.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/GamepadInput.h"
#include "platform/sdl/SdlError.h"
#include "platform/sdl/SdlFrameRenderer.h"
#include "platform/sdl/SdlMusicPlayer.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/UrlOpener.h"

namespace vornak::sdl {

namespace {

// One notch of a mouse wheel scrolls this many layout units (about half a list row).
constexpr float kWheelUnits = 120.0f;

double Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Audio thread: a clip has ended; the window wakes so that the game can start the next one.
void WakeForMusic() {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  SDL_PushEvent(&event);
}

bool AnyScrolling(const engine::Element& element) {
  if (!element.ActiveSelf()) return false;
  if (const auto* area = dynamic_cast<const engine::ScrollArea*>(&element)) {
    if (area->velocity.x != 0.0f || area->velocity.y != 0.0f) return true;
  }
  for (const auto& child : element.Children()) {
    if (AnyScrolling(*child)) return true;
  }
  return false;
}

// What to leave after, for start-up measurements.
enum class ExitAfter { Never, FirstFrame, FirstMainFrame };

ExitAfter ExitAfterFromEnvironment() {
  const char* value = std::getenv(kExitAfterFirstFrameVariable);
  if (!value || !*value || std::strcmp(value, "0") == 0) return ExitAfter::Never;
  return std::strcmp(value, "main") == 0 ? ExitAfter::FirstMainFrame : ExitAfter::FirstFrame;
}

class GameWindow {
 public:
  GameWindow(MainSceneOptions options, WindowProbe probe)
      : window_("Vornak"),
        renderer_(window_.Renderer(), options.dataDir, fonts_, StderrLog()),
        music_(options.dataDir, StderrLog(), WakeForMusic),
        screenshots_(options.dataDir, StderrLog()),
        pacer_(Now()),
        exitAfter_(ExitAfterFromEnvironment()),
        probe_(std::move(probe)) {
    window_.SetIcon(options.dataDir / "Sprites" / "icons" / "4.svg");  // the sword, in its colours
    // Text arrives only while a field has the focus: no on-screen keyboard otherwise.
    SDL_StopTextInput();
    window_.PixelSize(options.screenWidth, options.screenHeight);
    options.musicPlayer = &music_;
    options.frameRenderer = &screenshots_;
    // Called by the main scene on the main thread, when the window and its scene both exist.
    options.openUrl = [this, documents = options.dataDir](const std::string& url) {
      if (UrlOpener::Open(url, documents)) return true;
      const std::string line = "did not open the link '" + url + "'";
      scene_ ? scene_->log.Log(line) : StderrLog()(line);
      return false;
    };
    options.virtualClockStart.reset();
    loading_ = std::make_unique<LoadingScene>(std::move(options));
  }

  int Run() {
    while (!quit_) {
      std::optional<double> at = pacer_.NextFrameAt(Demand());
      WaitAndHandleEvents(at);
      if (probe_ && scene_ && !probe_(*scene_)) quit_ = true;
      if (quit_) break;
      // Input may have asked for a frame sooner.
      at = pacer_.NextFrameAt(Demand());
      const double now = Now();
      const bool ran = at && now >= *at;
      if (ran) RunFrame(now, at);
      if (quit_) break;
      if (ran || dirty_) Present();
    }
    if (scene_ && !scene_->frameLoop.HasQuit()) scene_->frameLoop.Quit();
    return 0;
  }

 private:
  static SdlRenderer::LogSink StderrLog() {
    return [](const std::string& line) { std::cerr << "vornak: " << line << "\n"; };
  }

  engine::Element& Root() { return scene_ ? scene_->root : loading_->Root(); }

  FramePacer::Demand Demand() const {
    FramePacer::Demand demand;
    demand.inputPending = inputPending_;
    if (!scene_) {
      demand.animating = loading_->NeedsFrames();
      return demand;
    }
    demand.paused = scene_->frameLoop.Paused();
    // A held pointer or gamepad direction needs frames: drags follow, the direction repeats.
    demand.animating = scene_->NeedsFrames() || pointerHeld_ || gamepad_.Holding() || AnyScrolling(scene_->root);
    if (auto due = scene_->scheduler.NextDueTime()) demand.dueIn = *due - scene_->scheduler.Time();
    return demand;
  }

  void WaitAndHandleEvents(std::optional<double> at) {
    SDL_Event event;
    int got = 0;
    const double now = Now();
    if (!at) {
      got = SDL_WaitEvent(&event);
    } else if (*at > now) {
      // Rounded up: waking a little late still runs the due call; waking early would spin.
      const auto milliseconds = static_cast<int>(std::ceil((*at - now) * 1000.0));
      got = SDL_WaitEventTimeout(&event, std::max(1, milliseconds));
    } else {
      got = SDL_PollEvent(&event);
    }
    while (got) {
      Handle(event);
      got = SDL_PollEvent(&event);
    }
    UpdateTextInput();
  }

  void RunFrame(double now, std::optional<double> planned) {
    const double seconds = pacer_.BeginFrame(now, planned);
    inputPending_ = false;
    if (!scene_) {
      loading_->Frame(seconds);
      if (loading_->Done()) SwitchToMainScene();
      return;
    }
    if (auto key = gamepad_.Repeat(now)) scene_->focus.Press(*key);
    scene_->Frame(seconds);
    ++mainFrames_;
    if (scene_->frameLoop.HasQuit()) {
      quit_ = true;
      return;
    }
    const int fps = scene_->frameLoop.TargetFrameRate();
    pacer_.SetFrameInterval(1.0 / std::clamp(fps > 0 ? fps : 60, 1, 240));
    if (scene_->frameLoop.KeepAwake() != keptAwake_) {
      keptAwake_ = scene_->frameLoop.KeepAwake();
      keptAwake_ ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    }
  }

  void SwitchToMainScene() {
    scene_ = loading_->TakeMainScene();
    loading_.reset();
    // From here on our lines go where the game's go: its debug log in the save folder.
    auto log = [scene = scene_.get()](const std::string& line) { scene->log.Log(line); };
    renderer_.SetLog(log);
    music_.SetLog(log);
    screenshots_.SetLog(log);
    if (background_) scene_->frameLoop.SetPaused(true);
    // Its components start on their first frame; until then nothing of it asks for one.
    inputPending_ = true;
    dirty_ = true;
  }

  bool SoftwareRenderer() const {
    SDL_RendererInfo info{};
    return SDL_GetRendererInfo(window_.Renderer(), &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }

  void Present() {
    engine::Element& root = Root();
    next_.Capture(root, engine::kCanvas);
    if (!dirty_ && next_ == shown_) return;
    int width = 0;
    int height = 0;
    window_.PixelSize(width, height);
    // SDL's software renderer draws straight into the window's surface, which keeps what it shows:
    // there only the rectangles that changed are drawn again and handed to the screen.
    const std::optional<engine::Rect> changed =
        !dirty_ && SoftwareRenderer() ? DisplayList::ChangedArea(shown_, next_) : std::nullopt;
    if (changed) {
      const SDL_Rect touched = renderer_.DrawArea(root, width, height, *changed);
      if (touched.w > 0 && touched.h > 0) {
        SDL_RenderFlush(window_.Renderer());
        SDL_UpdateWindowSurfaceRects(window_.Window(), &touched, 1);
      }
    } else {
      renderer_.Draw(root, width, height);
      SDL_RenderPresent(window_.Renderer());
    }
    std::swap(shown_, next_);
    dirty_ = false;
    if (exitAfter_ == ExitAfter::FirstFrame || (exitAfter_ == ExitAfter::FirstMainFrame && mainFrames_ > 0)) {
      // The measuring program reads this moment (the same monotonic clock in every process).
      std::printf("first frame presented at %.6f\n", Now());
      std::fflush(stdout);
      quit_ = true;
    }
  }

  // Game time for pointer events between frames: the last frame's plus the real time since.
  double PointerTime() const {
    const double since = std::clamp(Now() - pacer_.LastFrame(), 0.0, FramePacer::kMaxStall);
    return scene_->scheduler.Time() + since;
  }

  engine::Vec2 ToCanvas(float pixelX, float pixelY) const {
    int width = 0;
    int height = 0;
    window_.PixelSize(width, height);
    return CanvasTransform(engine::kCanvas, width, height).ToCanvas(pixelX, pixelY);
  }

  engine::Vec2 MouseToCanvas(int x, int y) const {
    float px = static_cast<float>(x);
    float py = static_cast<float>(y);
    window_.ToPixels(px, py);
    return ToCanvas(px, py);
  }

  engine::Vec2 FingerToCanvas(float x, float y) const {
    int width = 0;
    int height = 0;
    window_.PixelSize(width, height);
    return ToCanvas(x * static_cast<float>(width), y * static_cast<float>(height));
  }

  void SetBackground(bool background) {
    if (background == background_) return;
    background_ = background;
    if (!scene_) return;  // the loading scene goes on; the main scene starts paused
    scene_->frameLoop.SetPaused(background);
    if (!background) {
      pacer_.Restart(Now());
      inputPending_ = true;  // show what the time away changed
      dirty_ = true;
    }
  }

  void Handle(const SDL_Event& event) {
    switch (event.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        quit_ = true;
        return;
      case SDL_APP_WILLENTERBACKGROUND:
        SetBackground(true);
        return;
      case SDL_APP_DIDENTERFOREGROUND:
        SetBackground(false);
        return;
      case SDL_WINDOWEVENT:
        HandleWindow(event.window);
        return;
      case SDL_USEREVENT:
        inputPending_ = true;
        return;
      case SDL_CONTROLLERDEVICEADDED:
      case SDL_CONTROLLERDEVICEREMOVED:
        gamepad_.Translate(event);
        return;
      default:
        break;
    }
    if (!scene_) return;  // the loading scene takes no input
    engine::PointerRouter& pointer = scene_->pointer;
    switch (event.type) {
      case SDL_MOUSEBUTTONDOWN:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerHeld_) break;
        mouseHeld_ = true;
        pointer.PointerDown(MouseToCanvas(event.button.x, event.button.y), PointerTime());
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return;  // hovering changes nothing
        pointer.PointerMove(MouseToCanvas(event.motion.x, event.motion.y), PointerTime());
        break;
      case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) break;
        mouseHeld_ = false;
        pointer.PointerUp(MouseToCanvas(event.button.x, event.button.y), PointerTime());
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        pointer.Wheel(MouseToCanvas(x, y),
                      {event.wheel.preciseX * flip * kWheelUnits, event.wheel.preciseY * flip * kWheelUnits});
        break;
      }
      case SDL_FINGERDOWN:
        // One finger plays; others are ignored until it lifts.
        if (fingerHeld_ || mouseHeld_) break;
        fingerHeld_ = true;
        finger_ = event.tfinger.fingerId;
        pointer.PointerDown(FingerToCanvas(event.tfinger.x, event.tfinger.y), PointerTime());
        break;
      case SDL_FINGERMOTION:
        if (!fingerHeld_ || event.tfinger.fingerId != finger_) return;
        pointer.PointerMove(FingerToCanvas(event.tfinger.x, event.tfinger.y), PointerTime());
        break;
      case SDL_FINGERUP:
        if (!fingerHeld_ || event.tfinger.fingerId != finger_) break;
        fingerHeld_ = false;
        pointer.PointerUp(FingerToCanvas(event.tfinger.x, event.tfinger.y), PointerTime());
        break;
      case SDL_TEXTINPUT:
        pointer.TextTyped(event.text.text);
        break;
      case SDL_KEYDOWN:
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
          pointer.Backspace();
        } else if (auto key = KeyOf(event.key)) {
          scene_->focus.Press(*key);
        } else {
          return;
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        if (auto key = gamepad_.Translate(event, Now())) {
          scene_->focus.Press(*key);
          break;
        }
        return;
      default:
        return;
    }
    inputPending_ = true;
    pointerHeld_ = mouseHeld_ || fingerHeld_;
  }

  // The keys that move and press the focus; Escape and the system back key are the back key.
  static std::optional<engine::NavKey> KeyOf(const SDL_KeyboardEvent& key) {
    using engine::NavKey;
    switch (key.keysym.sym) {
      case SDLK_TAB:
        return (key.keysym.mod & KMOD_SHIFT) ? NavKey::ShiftTab : NavKey::Tab;
      case SDLK_UP:
        return NavKey::Up;
      case SDLK_DOWN:
        return NavKey::Down;
      case SDLK_LEFT:
        return NavKey::Left;
      case SDLK_RIGHT:
        return NavKey::Right;
      default:
        break;
    }
    // Held down, these would press again and again.
    if (key.repeat) return std::nullopt;
    switch (key.keysym.sym) {
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        return NavKey::Enter;
      case SDLK_SPACE:
        return NavKey::Space;
      case SDLK_ESCAPE:
      case SDLK_AC_BACK:
        return NavKey::Escape;
      default:
        return std::nullopt;
    }
  }

  void HandleWindow(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN:
        SetBackground(true);
        break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED:
        SetBackground(false);
        dirty_ = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        dirty_ = true;
        break;
      case SDL_WINDOWEVENT_FOCUS_LOST:
        // A press that the window will not see released: end it where it was.
        if (scene_ && pointerHeld_) {
          mouseHeld_ = fingerHeld_ = pointerHeld_ = false;
          int x = 0;
          int y = 0;
          SDL_GetMouseState(&x, &y);
          scene_->pointer.PointerUp(MouseToCanvas(x, y), PointerTime());
          inputPending_ = true;
        }
        break;
      default:
        break;
    }
  }

  void UpdateTextInput() {
    engine::InputField* field = scene_ ? scene_->pointer.Focused() : nullptr;
    const bool wanted = field && field->ActiveInHierarchy();
    if (wanted == textInput_) return;
    textInput_ = wanted;
    wanted ? SDL_StartTextInput() : SDL_StopTextInput();
  }

  SdlWindow window_;
  FontCache fonts_;
  SdlRenderer renderer_;
  SdlMusicPlayer music_;
  SdlFrameRenderer screenshots_;
  GamepadInput gamepad_;
  std::unique_ptr<LoadingScene> loading_;
  std::unique_ptr<MainScene> scene_;
  FramePacer pacer_;
  DisplayList shown_;
  DisplayList next_;
  ExitAfter exitAfter_;
  WindowProbe probe_;
  uint64_t mainFrames_ = 0;
  bool quit_ = false;
  bool dirty_ = true;
  bool inputPending_ = false;
  bool background_ = false;
  bool mouseHeld_ = false;
  bool fingerHeld_ = false;
  bool pointerHeld_ = false;
  SDL_FingerID finger_ = 0;
  bool textInput_ = false;
  bool keptAwake_ = false;
};

}  // namespace

int RunGameWindow(vornak::MainSceneOptions options, WindowProbe probe) {
  // Fingers are handled as fingers; SDL would otherwise report each touch twice, also as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Vornak");
  // The screen saver follows the game's keep-awake wish, not SDL's default.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    std::cerr << "vornak: cannot start SDL: " << SDL_GetError() << "\n";
    return 1;
  }
  struct Shutdown {
    ~Shutdown() { SDL_Quit(); }
  } shutdown;
  std::unique_ptr<GameWindow> window;
  try {
    window = std::make_unique<GameWindow>(std::move(options), std::move(probe));
  } catch (const SdlError& error) {
    std::cerr << "vornak: " << error.what() << "\n";
    return 1;
  }
  return window->Run();
}

void ShowStartupError(const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Vornak", text.c_str(), nullptr);
}

}  // namespace vornak::sdl
