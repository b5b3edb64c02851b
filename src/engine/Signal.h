// A change announced to whoever listens: the model raises it, views and reports connect to it. Every
// listener lives as long as the scene that connects it, so there is no disconnecting.
#pragma once

#include <deque>
#include <functional>
#include <utility>

namespace vornak::engine {

template <typename... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  void Connect(Handler handler) { handlers_.push_back(std::move(handler)); }

  // Listeners run in the order they connected; one that connects meanwhile runs from the next time
  // (a deque keeps the running listener in place while one is added).
  void Emit(Args... args) const {
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) handlers_[i](args...);
  }

 private:
  std::deque<Handler> handlers_;
};

}  // namespace vornak::engine
