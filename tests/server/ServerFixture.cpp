/*
 * Builds what a server test runs on and takes it down in the reverse order. The database object
 * chooses the storage for an engine, the server object migrates it, binds a port and listens on
 * its own thread, and the client turns each HTTP exchange into a plain reply. A server holds
 * references to the database and the fixture's clock, so both must outlive it.
 */
#include "server/ServerFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "server/Security.h"

namespace vornak::test {

namespace {

std::string RandomSchemaName() {
  std::random_device device;
  std::uniform_int_distribution<uint64_t> digits;
  char name[32];
  // Two letters and 16 lower-case hex digits fit the buffer and need no quotes in SQL, since
  // PostgreSQL folds unquoted names to lower case.
  std::snprintf(name, sizeof name, "vt%016llx", static_cast<unsigned long long>(digits(device)));
  return name;
}

}  // namespace

TestDatabase::TestDatabase(Engine engine) : engine_(engine) {
  if (engine_ == Engine::Sqlite) return;
  const char* url = std::getenv("VORNAK_TEST_POSTGRES_URL");
  // An empty variable counts as unset. The schema is then never created, and the destructor skips
  // the drop.
  if (!url || !*url) {
    available_ = false;
    return;
  }
  url_ = url;
  schema_ = RandomSchemaName();
  server::OpenPostgres(url_)->Run("CREATE SCHEMA " + schema_, {});
}

TestDatabase::~TestDatabase() {
  if (engine_ == Engine::Postgres && available_) {
    // An exception that leaves a destructor ends the program, so a failed drop is reported as a
    // test failure instead.
    try {
      server::OpenPostgres(url_)->Run("DROP SCHEMA " + schema_ + " CASCADE", {});
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the test schema could not be dropped: " << e.what();
    }
  }
}

std::unique_ptr<server::SqlConnection> TestDatabase::Open() const {
  if (engine_ == Engine::Sqlite) return server::OpenSqlite((folder_.path() / "services.db").string());
  // Every connection of this test works in its own schema.
  const char separator = url_.find('?') == std::string::npos ? '?' : '&';
  // The %3D is an escaped "=" inside the option's value. A URL that already has a query gets "&"
  // before it, others "?".
  return server::OpenPostgres(url_ + separator + "options=-csearch_path%3D" + schema_);
}

TestServer::TestServer(const TestDatabase& database, server::ServerConfig config, std::atomic<int64_t>& clock)
    : pool_([&database] { return database.Open(); }),
      store_(pool_, config.limits),
      server_(config, store_, [&clock] { return clock.load(); }) {
  {
    // The tables must exist before the first request, so the migration runs before the server
    // listens.
    auto connection = pool_.Acquire();
    server::Migrate(*connection);
  }
  // Binding here, not on the thread, makes the port known before anyone asks for it.
  port_ = server_.Bind();
  thread_ = std::thread([this] { server_.Listen(); });
  while (!server_.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestServer::~TestServer() {
  // Listen returns only after Stop, so joining first would wait forever.
  server_.Stop();
  thread_.join();
}

Reply TestClient::SendRaw(const std::string& method, const std::string& path, const std::string& body,
                          const std::optional<std::string>& token) {
  httplib::Headers headers;
  // An empty token still sends the header, while nullopt sends none. The tests use both.
  if (token) headers.emplace("Authorization", "Bearer " + *token);
  auto send = [&]() -> httplib::Result {
    if (method == "GET") return http_.Get(path.c_str(), headers);
    if (method == "POST") return http_.Post(path.c_str(), headers, body, "application/json");
    if (method == "PUT") return http_.Put(path.c_str(), headers, body, "application/json");
    return http_.Delete(path.c_str(), headers, body, "application/json");
  };
  httplib::Result result = send();
  Reply reply;
  if (!result) {
    // No HTTP status is negative, so a failed connection cannot pass for a server's answer.
    reply.status = -1;
    return reply;
  }
  reply.status = result->status;
  // A body that is not JSON gives a discarded value here instead of an exception.
  reply.body = nlohmann::json::parse(result->body, nullptr, false);
  reply.retryAfter = result->get_header_value("Retry-After");
  return reply;
}

Reply TestClient::Send(const std::string& method, const std::string& path, const nlohmann::json& body,
                       const std::optional<std::string>& token) {
  // A null body is sent as no text at all, not as the word "null".
  return SendRaw(method, path, body.is_null() ? std::string() : body.dump(), token);
}

Reply TestClient::SignUp(const std::string& name, const std::string& password) {
  return Send("POST", "/v1/accounts", {{"name", name}, {"password", password}});
}

std::string TestClient::SignIn(const std::string& name, const std::string& password) {
  Reply reply = Send("POST", "/v1/sessions", {{"name", name}, {"password", password}});
  if (reply.status != 200) return "status " + std::to_string(reply.status);
  return reply.body.at("token").get<std::string>();
}

server::ServerConfig TestConfig() {
  server::ServerConfig config;
  // Port 0 lets the system pick a free port, so several servers can run at once.
  config.port = 0;
  config.threads = 4;
  config.passwordCost = {1, 8 * 1024 * 1024};
  return config;
}

void ServerTest::SetUp() {
  ASSERT_TRUE(server::InitSecurity());
  database = std::make_unique<TestDatabase>(GetParam());
  // The skip leaves server and client null, which the resets in TearDown accept.
  if (!database->Available()) GTEST_SKIP() << "VORNAK_TEST_POSTGRES_URL is not set";
  Restart(TestConfig());
}

void ServerTest::Restart(server::ServerConfig config) {
  // The old server must be gone before the new one is built. The database and clock stay, so
  // stored data survives a restart.
  client.reset();
  server.reset();
  server = std::make_unique<TestServer>(*database, config, clock);
  client = std::make_unique<TestClient>(server->Port());
}

void ServerTest::TearDown() {
  client.reset();
  server.reset();
  database.reset();
}

std::unique_ptr<TestServer> ServerTest::Another(server::ServerConfig config) {
  return std::make_unique<TestServer>(*database, config, clock);
}

}  // namespace vornak::test
