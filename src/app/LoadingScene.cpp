/*
 * Shows a splash, then builds the main scene on a worker thread while the frame loop here keeps a
 * progress bar moving. SceneLoader asks SplashFinished when it may begin, then starts the load and
 * follows its progress. The two threads share atomics for progress and completion; the scene and
 * any error are read only after a join. The owner calls Frame until Done, then TakeMainScene once.
 */
#include "app/LoadingScene.h"

#include <atomic>
#include <exception>
#include <thread>

#include "engine/FrameLoop.h"
#include "engine/LocalClock.h"
#include "engine/SceneLoadOperation.h"
#include "engine/Scheduler.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayoutLoader.h"
#include "engine/widgets/Slider.h"
#include "ui/SceneLoader.h"

namespace vornak {

namespace {

constexpr double kSplashSeconds = 1.2;

// Builds the main scene on a worker thread; nothing else touches it until the thread is joined.
class MainSceneLoad final : public engine::SceneLoadOperation {
 public:
  // The progress callback is wrapped so that each share reaches both the bar and the caller's own
  // callback, which therefore runs on the worker thread.
  explicit MainSceneLoad(MainSceneOptions options) {
    auto report = options.onLoadProgress;
    options.onLoadProgress = [this, report](float share) {
      progress_.store(share);
      if (report) report(share);
    };
    worker_ = std::thread([this, options] {
      try {
        scene_ = std::make_unique<MainScene>(options);
      } catch (...) {
        // An exception leaving a thread's function would end the process, so it is kept for Take.
        // The two stores below run after a failure as well, so a failed load also counts as built.
        error_ = std::current_exception();
      }
      progress_.store(0.9f);
      built_.store(true);
    });
  }
  ~MainSceneLoad() override {
    // Destroying a joinable std::thread ends the process, and the worker still writes to this
    // object. Closing early therefore waits for the build to finish.
    if (worker_.joinable()) worker_.join();
  }
  float progress() const override { return progress_.load(); }
  bool isDone() const override { return built_.load() && allowSceneActivation; }

  std::unique_ptr<MainScene> Take() {
    if (worker_.joinable()) worker_.join();
    // A broken data file or save folder is reported as it would be without the loading scene.
    if (error_) std::rethrow_exception(error_);
    return std::move(scene_);
  }

 private:
  std::atomic<float> progress_{0.0f};
  std::atomic<bool> built_{false};
  std::unique_ptr<MainScene> scene_;
  std::exception_ptr error_;
  std::thread worker_;
};

}  // namespace

struct LoadingScene::Impl {
  // The parameter has been moved from after the first initialiser, so the later ones read the
  // member options, which must stay declared first.
  explicit Impl(MainSceneOptions mainOptions)
      : options(std::move(mainOptions)),
        frameLoop(scheduler, clock),
        rootElement(engine::LayoutLoader::FromFile((options.dataDir / "scenes" / "LoadingScene.json").string())
                        .BuildRoot()),
        splash(rootElement->Find("Splash")),
        loader(rootElement->Find("Loader")),
        sceneLoader(SceneLoader::Engine{scheduler, [this] { return SplashFinished(); },
                                        [this](const std::string&) -> engine::SceneLoadOperation& {
                                          // load is declared after the other objects and so
                                          // destroyed before them, which joins a running worker
                                          // first.
                                          load = std::make_unique<MainSceneLoad>(options);
                                          return *load;
                                        }},
                    rootElement->Get<engine::Slider>("Loader/Bar"), rootElement->Get<engine::Label>("Loader/Text")) {
    frameLoop.Add(sceneLoader);
    frameLoop.Load();
  }

  bool SplashFinished() {
    if (scheduler.Time() < kSplashSeconds) return false;
    splash.SetActive(false);
    loader.SetActive(true);
    return true;
  }

  MainSceneOptions options;
  engine::Scheduler scheduler;
  engine::VirtualClock clock{engine::DateTime{}};  // the loading scene needs no wall clock
  engine::FrameLoop frameLoop;
  std::unique_ptr<engine::Element> rootElement;
  engine::Element& splash;
  engine::Element& loader;
  SceneLoader sceneLoader;
  std::unique_ptr<MainSceneLoad> load;
  bool taken = false;
};

LoadingScene::LoadingScene(MainSceneOptions mainOptions) : impl_(std::make_unique<Impl>(std::move(mainOptions))) {}
LoadingScene::~LoadingScene() = default;

engine::Element& LoadingScene::Root() { return *impl_->rootElement; }
void LoadingScene::Frame(double seconds) { impl_->frameLoop.Step(seconds); }
bool LoadingScene::Done() const { return impl_->sceneLoader.Finished(); }
bool LoadingScene::NeedsFrames() const { return !impl_->taken; }

std::unique_ptr<MainScene> LoadingScene::TakeMainScene() {
  if (!Done() || impl_->taken) return nullptr;
  // Set before Take, which may throw: a later call then returns null instead of taking a second
  // time.
  impl_->taken = true;
  std::unique_ptr<MainScene> scene = impl_->load->Take();
  scene->Load();
  return scene;
}

}  // namespace vornak
