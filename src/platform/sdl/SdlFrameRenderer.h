// Screenshots without a display: the widget tree drawn by the window's own renderer code into a
// software surface and written as PNG. Needs no video driver at all.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "engine/FrameRenderer.h"

namespace vornak::sdl {

class FontCache;

class SdlFrameRenderer final : public engine::FrameRenderer {
 public:
  using LogSink = std::function<void(const std::string&)>;

  explicit SdlFrameRenderer(std::filesystem::path dataDir, LogSink log = {});
  ~SdlFrameRenderer() override;

  void SetLog(LogSink log) { log_ = std::move(log); }
  // Throws SdlError when the picture cannot be drawn or written.
  void RenderToPng(engine::Element& root, const std::filesystem::path& file, int width, int height) override;

 private:
  std::filesystem::path dataDir_;
  LogSink log_;
  std::unique_ptr<FontCache> fonts_;  // opened with the first screenshot
  std::set<std::string> said_;
};

}  // namespace vornak::sdl
