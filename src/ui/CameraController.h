// The screen's shape, kept for layout code that wants it.
#pragma once

#include "engine/Component.h"

namespace vornak {

class CameraController : public engine::Component {
 public:
  CameraController(int screenWidth, int screenHeight) : width_(screenWidth), height_(screenHeight) {}
  void Start() override {
    DEVICE_SCREEN_ASPECT = static_cast<float>(width_) / static_cast<float>(height_);
  }
  float GetCameraAspectRatio() const { return DEVICE_SCREEN_ASPECT; }

  float DEVICE_SCREEN_ASPECT = 0.0f;

 private:
  int width_;
  int height_;
};

}  // namespace vornak
