// Draws the widget tree into a picture file without a display: the console's screenshots.
#pragma once

#include <filesystem>
#include <string>

namespace vornak::engine {

class Element;

class FrameRenderer {
 public:
  virtual ~FrameRenderer() = default;
  // Renders `root` as the window would show it, at width × height pixels; throws on failure.
  virtual void RenderToPng(Element& root, const std::filesystem::path& file, int width, int height) = 0;
};

}  // namespace vornak::engine
