// A game-services server on a loopback port, in this process, on a fresh database: a SQLite file
// in a temporary folder, or a schema of its own in the PostgreSQL database that
// VORNAK_TEST_POSTGRES_URL names (those variants skip when it is unset; CI always sets it).
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "server/ConnectionPool.h"
#include "server/Schema.h"
#include "server/ServicesServer.h"
#include "server/ServicesStore.h"
#include "support/TestScene.h"

namespace vornak::test {

enum class Engine { Sqlite, Postgres };

inline std::string EngineName(Engine engine) { return engine == Engine::Sqlite ? "Sqlite" : "Postgres"; }

// Where one test's tables live, and a way to open more connections to them.
class TestDatabase {
 public:
  explicit TestDatabase(Engine engine);
  ~TestDatabase();
  // nullopt when the engine is not available here (the test then skips).
  bool Available() const { return available_; }
  std::unique_ptr<server::SqlConnection> Open() const;

 private:
  Engine engine_;
  bool available_ = true;
  TempDir folder_;
  std::string url_;
  std::string schema_;
};

// One server process's worth: a pool, a store and the HTTP server on its own port.
class TestServer {
 public:
  TestServer(const TestDatabase& database, server::ServerConfig config, std::atomic<int64_t>& clock);
  ~TestServer();
  int Port() const { return port_; }

 private:
  server::ConnectionPool pool_;
  server::ServicesStore store_;
  server::ServicesServer server_;
  int port_ = 0;
  std::thread thread_;
};

struct Reply {
  int status = 0;
  nlohmann::json body;
  std::string retryAfter;
};

// A player's side of the conversation.
class TestClient {
 public:
  explicit TestClient(int port) : http_("127.0.0.1", port) { http_.set_read_timeout(30, 0); }
  Reply Send(const std::string& method, const std::string& path, const nlohmann::json& body = nullptr,
             const std::optional<std::string>& token = std::nullopt);
  Reply SendRaw(const std::string& method, const std::string& path, const std::string& body,
                const std::optional<std::string>& token);
  Reply SignUp(const std::string& name, const std::string& password = "password1");
  // The session token, or the reply's status as a failure.
  std::string SignIn(const std::string& name, const std::string& password = "password1");

 private:
  httplib::Client http_;
};

// Fast password hashing and a test clock, so tests stay quick and time is theirs to move.
server::ServerConfig TestConfig();

class ServerTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A second server process's worth on the same database.
  std::unique_ptr<TestServer> Another(server::ServerConfig config = TestConfig());
  void Restart(server::ServerConfig config);

  std::atomic<int64_t> clock{1'800'000'000'000};
  std::unique_ptr<TestDatabase> database;
  std::unique_ptr<TestServer> server;
  std::unique_ptr<TestClient> client;
};

}  // namespace vornak::test
