// Timed routines as C++ coroutines: `co_await WaitSeconds{3};` or `co_await WaitFrame{};`.
// A routine runs until its first wait when started, then the scheduler resumes it between frames.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace vornak::engine {

class Scheduler;

struct WaitSeconds {
  double seconds;
};
struct WaitFrame {};

class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    uint64_t handle = 0;  // the scheduler's handle for this routine
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct Awaiter {
      promise_type* promise;
      double seconds;  // < 0: the next frame
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<promise_type>) const;
      void await_resume() const noexcept {}
    };
    Awaiter await_transform(WaitSeconds wait) { return {this, wait.seconds < 0 ? 0.0 : wait.seconds}; }
    Awaiter await_transform(WaitFrame) { return {this, -1.0}; }
  };

  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

}  // namespace vornak::engine
