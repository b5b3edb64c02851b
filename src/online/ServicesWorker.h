// The game's HTTP line to a game-services server: requests run one after another on a worker
// thread, and each answer is handed back on the main thread, on a later frame, when the game
// calls Deliver. A server that is down or slow only delays answers; it never holds up a frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

namespace vornak {

class ServicesWorker {
 public:
  struct Request {
    std::string method;  // GET, POST, PUT, DELETE
    std::string path;
    nlohmann::json body;  // null: no body
    std::string token;    // empty: no session
  };
  struct Reply {
    int status = 0;  // 0: the server could not be reached
    nlohmann::json body;
    bool Ok() const { return status >= 200 && status < 300; }
  };
  using Answer = std::function<void(const Reply&)>;

  ServicesWorker();
  ~ServicesWorker();
  ServicesWorker(const ServicesWorker&) = delete;
  ServicesWorker& operator=(const ServicesWorker&) = delete;

  // "http://host:port" or "https://host:port"; a host without a scheme means http.
  static std::optional<std::string> NormalAddress(const std::string& address);
  // Main thread. Requests to an address that has changed meanwhile go to the new one.
  void Submit(const std::string& address, Request request, Answer answer);
  // Main thread: runs the answers that have arrived; returns how many are still outstanding.
  size_t Deliver();
  size_t Outstanding() const;
  // Blocks until every submitted request has its reply waiting for Deliver (the console uses it,
  // so that a script's output does not depend on how fast the server answers).
  void WaitUntilAnswered();
  // Seconds the worker waits to connect, and for an answer.
  static constexpr int kConnectSeconds = 3;
  static constexpr int kReadSeconds = 10;

 private:
  struct Job {
    std::string address;
    Request request;
    Answer answer;
    Reply reply;
  };
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> waiting_;
  std::deque<Job> done_;
  std::condition_variable answered_;
  bool running_ = false;
  size_t outstanding_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace vornak
