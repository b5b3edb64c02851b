// Input the game reads once per frame: the back key (system back, Escape) and the swipe detector's
// swipe to the right. Front ends and the console report; the frame loop clears at the end of a frame.
#pragma once

namespace vornak::engine {

class Input {
 public:
  void PressBack() { backDown_ = true; }
  bool GetBackKeyDown() const { return backDown_; }

  // A swipe is reported only while the detector is armed; reporting one disarms it until re-armed.
  void ReportSwipeRight() {
    if (swipeArmed_) {
      swipeRight_ = true;
      swipeArmed_ = false;
    }
  }
  bool SwipedRight() const { return swipeRight_; }
  void ArmSwipe() { swipeArmed_ = true; }
  bool SwipeArmed() const { return swipeArmed_; }

  void EndFrame() {
    backDown_ = false;
    swipeRight_ = false;
  }

 private:
  bool backDown_ = false;
  bool swipeRight_ = false;
  bool swipeArmed_ = true;
};

}  // namespace vornak::engine
