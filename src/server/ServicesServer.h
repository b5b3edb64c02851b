// The game-services server's HTTP/JSON face: sign-up and sign-in, then achievements,
// leaderboards, saved games and the push inbox for the signed-in player. Every answer comes
// from the database; the process keeps nothing another server process would need.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/Security.h"
#include "server/ServicesStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace vornak::server {

struct ServerConfig {
  std::string listen = "127.0.0.1";
  int port = 8470;       // 0: any free port (tests)
  std::string certFile;  // both set: HTTPS
  std::string keyFile;
  int threads = 8;
  int64_t sessionSeconds = 30 * 24 * 3600;
  PasswordCost passwordCost;
  size_t maxBodyBytes = 1024 * 1024;
  size_t maxSavedGameBytes = 512 * 1024;
  // Failed sign-ins: this many are free, then each further attempt waits a doubling delay from
  // the last failure, up to the maximum; an address gets four times the free attempts.
  int64_t freeFailures = 5;
  int64_t failureDelayMs = 1000;
  int64_t maxFailureDelayMs = 15 * 60 * 1000;
  int64_t failureWindowMs = 60 * 60 * 1000;
  ServicesStore::Limits limits;
};

class ServicesServer {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds since the epoch

  ServicesServer(ServerConfig config, ServicesStore& store, Clock clock = {});
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Binds the address; returns the port (the chosen one when the config says 0), or throws.
  int Bind();
  // Serves until Stop(); blocks.
  void Listen();
  // Whether Listen has started taking connections; Stop before that has nothing to stop.
  bool Running() const;
  void Stop();

 private:
  struct Call;
  using Handler = std::function<void(Call&)>;
  void Routes();
  void Route(const char* method, const char* pattern, bool needsSession, Handler handler);
  void Handle(const httplib::Request& request, httplib::Response& response, bool needsSession, const Handler& handler);

  void SignUp(Call& call);
  void SignIn(Call& call);
  int64_t SignInWait(const std::string& subject, int64_t freeFailures, int64_t now);

  ServerConfig config_;
  ServicesStore& store_;
  Clock clock_;
  std::unique_ptr<httplib::Server> http_;
};

}  // namespace vornak::server
