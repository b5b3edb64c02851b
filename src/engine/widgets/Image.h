// A picture loaded by path (relative to the data folder, PNG or SVG), drawn tinted in its rectangle.
#pragma once

#include <string>

#include "engine/widgets/Element.h"

namespace vornak::engine {

class Image : public Element {
 public:
  using Element::Element;
  const char* Kind() const override { return "Image"; }

  const std::string& Sprite() const { return sprite_; }
  void SetSprite(std::string path) { sprite_ = std::move(path); }
  Color tint{255, 255, 255, 255};
  // Keeps the picture's proportions inside the rectangle instead of stretching it.
  bool preserveAspect = true;

 private:
  std::string sprite_;
};

}  // namespace vornak::engine
