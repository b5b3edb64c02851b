// A piece of the game that the frame loop drives. Hooks are called in a fixed order: Awake (at
// load, before anything starts), Start (first frame), Update (every frame), OnApplicationPause
// (to the background and back) and OnApplicationQuit.
#pragma once

namespace vornak::engine {

class Component {
 public:
  virtual ~Component() = default;
  virtual void Awake() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
};

}  // namespace vornak::engine
