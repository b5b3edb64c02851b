/*
 * Maps HTTP routes to calls on the store and answers in JSON. A request that matches a route goes
 * through Handle, which reads the clock, resolves the bearer token to a player where the route
 * asks for it, parses the body and runs the route's handler. A handler either answers or throws a
 * Refusal, which Handle turns into a status and an error object. The constructor sets up the
 * transport and registers the routes; after it come Bind, then Listen, which blocks until Stop is
 * called from another thread. Handlers run on several pool threads at once, so what they share
 * beyond the store must stay unchanged.
 */
#include "server/ServicesServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

namespace vornak::server {

namespace {

using nlohmann::json;

// A refusal with its HTTP status, thrown from a handler and answered as {"error": why}.
struct Refusal {
  int status;
  std::string why;
};

// Wall-clock time, because expiry and failure times are stored and compared later, perhaps by
// another process or after a restart, where a steady clock's zero would mean nothing.
int64_t SystemMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The reference points into body, which must outlive it. A request without a body leaves a null
// value here, so the object test comes first and the caller gets a 400. Looking up a missing key
// in a const json is undefined, hence the contains test.
const json& Field(const json& body, const char* name) {
  if (!body.is_object() || !body.contains(name)) throw Refusal{400, std::string("missing field '") + name + "'"};
  return body[name];
}

std::string TextField(const json& body, const char* name) {
  const json& value = Field(body, name);
  if (!value.is_string()) throw Refusal{400, std::string("'") + name + "' must be a text"};
  return value.get<std::string>();
}

// 5.0 is refused, since the parser stores it as a floating-point number. A whole number from 2^63
// up is held unsigned and converts to a negative one, which the callers refuse with their tests
// for values below 0.
int64_t IntegerField(const json& body, const char* name) {
  const json& value = Field(body, name);
  if (!value.is_number_integer()) throw Refusal{400, std::string("'") + name + "' must be a whole number"};
  return value.get<int64_t>();
}

// Whole numbers pass as well, so 50 and 50.0 mean the same. A NaN would slip through the callers'
// range tests, because comparing it with < or > is always false.
double NumberField(const json& body, const char* name) {
  const json& value = Field(body, name);
  if (!value.is_number() || !std::isfinite(value.get<double>()))
    throw Refusal{400, std::string("'") + name + "' must be a number"};
  return value.get<double>();
}

// A missing parameter gives the fallback; one that is present but wrong is refused, not clamped.
// strtoll leaves end at the first character it cannot read, so "12a" fails the test for the
// terminator. A number too large for long long comes back as the maximum, which fails a bound like
// 100 but passes where high is INT64_MAX.
int64_t QueryInteger(const httplib::Request& request, const char* name, int64_t fallback, int64_t low, int64_t high) {
  if (!request.has_param(name)) return fallback;
  const std::string text = request.get_param_value(name);
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < low || value > high)
    throw Refusal{400, std::string("'") + name + "' must be a whole number from " + std::to_string(low) + " to " +
                           std::to_string(high)};
  return value;
}

json EntriesJson(const std::vector<ServicesStore::Entry>& entries) {
  // Made an array from the start, so that no entries give [] and not null.
  json list = json::array();
  for (const auto& e : entries) list.push_back({{"rank", e.rank}, {"name", e.player}, {"score", e.score}});
  return list;
}

}  // namespace

// The state of one request, built on Handle's stack. Request and response are borrowed for the
// length of the call, so a handler must not keep a Call or a reference to it.
struct ServicesServer::Call {
  const httplib::Request& request;
  httplib::Response& response;
  // Read once per request, so that its time checks and the times it stores agree.
  int64_t now;
  std::optional<std::string> player;  // the signed-in player, for every route but sign-up and sign-in
  std::optional<std::string> token;
  // Null when the request had no body, otherwise an object: Handle refuses anything else.
  json body;

  // Index 0 is the whole path; the captures of the route's pattern start at 1.
  std::string Match(size_t i) const { return request.matches[i].str(); }
  void Answer(int status, const json& content) {
    response.status = status;
    response.set_content(content.dump(), "application/json");
  }
  // The path names a player: only that player's session may touch what is theirs.
  void RequireSelf(const std::string& name) const {
    if (!player || *player != name) throw Refusal{403, "that belongs to another player"};
  }
};

// The store is held by reference and must outlive the server. An empty clock is replaced by system
// time. Certificate trouble throws here, before any port is bound.
ServicesServer::ServicesServer(ServerConfig config, ServicesStore& store, Clock clock)
    : config_(std::move(config)), store_(store), clock_(clock ? std::move(clock) : Clock(SystemMillis)) {
  // A ServerConfig can be filled without the command-line parser, so the pair is checked here as
  // well.
  if (!config_.certFile.empty() || !config_.keyFile.empty()) {
    if (config_.certFile.empty() || config_.keyFile.empty())
      throw std::runtime_error("HTTPS needs both --cert and --key");
    auto secure = std::make_unique<httplib::SSLServer>(config_.certFile.c_str(), config_.keyFile.c_str());
    // The SSLServer constructor does not throw on an unusable file; only is_valid tells.
    if (!secure->is_valid()) throw std::runtime_error("the certificate or its key could not be loaded");
    http_ = std::move(secure);
  } else {
    http_ = std::make_unique<httplib::Server>();
  }
  const int threads = std::max(1, config_.threads);
  // httplib calls this when it starts to listen and deletes the pool itself, hence the plain new.
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  http_->set_payload_max_length(config_.maxBodyBytes);
  // A connection occupies a pool thread, so a client that stalls for 10 s in either direction has
  // to give it back.
  http_->set_read_timeout(10, 0);
  http_->set_write_timeout(10, 0);
  // An idle connection is closed after 5 s: stopping waits for the open ones.
  http_->set_keep_alive_timeout(5);
  http_->set_tcp_nodelay(true);  // small answers: no waiting for a delayed acknowledgement
  Routes();
}

// Defined here because the header only declares httplib::Server, and unique_ptr needs the complete
// type to delete it.
ServicesServer::~ServicesServer() = default;

int ServicesServer::Bind() {
  // Both ways of binding are brought to one result, the port or -1. bind_to_port returns only a
  // bool, so the configured port is filled in.
  const int port = config_.port == 0 ? http_->bind_to_any_port(config_.listen)
                                     : (http_->bind_to_port(config_.listen, config_.port) ? config_.port : -1);
  if (port < 0) throw std::runtime_error("cannot listen on " + config_.listen + ":" + std::to_string(config_.port));
  return port;
}

// Only accepts on the socket that Bind opened, so Bind must have succeeded before.
void ServicesServer::Listen() { http_->listen_after_bind(); }
bool ServicesServer::Running() const { return http_->is_running(); }
void ServicesServer::Stop() { http_->stop(); }

// The library keeps a copy of the handler, and the closure holds this object's address, so the
// server must stay where it was built.
void ServicesServer::Route(const char* method, const char* pattern, bool needsSession, Handler handler) {
  auto run = [this, needsSession, handler](const httplib::Request& request, httplib::Response& response) {
    Handle(request, response, needsSession, handler);
  };
  const std::string m = method;
  if (m == "GET") http_->Get(pattern, run);
  if (m == "POST") http_->Post(pattern, run);
  if (m == "PUT") http_->Put(pattern, run);
  if (m == "DELETE") http_->Delete(pattern, run);
}

// The session is checked before the body is parsed, so a caller who is not signed in gets 401 even
// when the body is malformed as well.
void ServicesServer::Handle(const httplib::Request& request, httplib::Response& response, bool needsSession,
                            const Handler& handler) {
  Call call{request, response, clock_(), std::nullopt, std::nullopt, json()};
  try {
    if (needsSession) {
      const std::string header = request.get_header_value("Authorization");
      constexpr std::string_view kBearer = "Bearer ";
      // With <= the bare word "Bearer " and nothing after it is refused without asking the
      // database.
      if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0)
        throw Refusal{401, "sign in first"};
      call.token = header.substr(kBearer.size());
      call.player = store_.SessionPlayer(TokenDigest(*call.token), call.now);
      if (!call.player) throw Refusal{401, "the session is unknown or has expired: sign in again"};
    }
    if (!request.body.empty()) {
      // The false makes a syntax error come back as a discarded value instead of an exception, so
      // it becomes a 400 and not the 500 below.
      call.body = json::parse(request.body, nullptr, false);
      if (call.body.is_discarded() || !call.body.is_object()) throw Refusal{400, "the body is not a JSON object"};
    }
    handler(call);
  } catch (const Refusal& refusal) {
    // Headers set before the throw, such as Retry-After, stay on the response.
    call.Answer(refusal.status, {{"error", refusal.why}});
  } catch (const std::exception& e) {
    // The detail goes to the log only; the client gets a general sentence.
    std::cerr << "vornak-services: " << request.method << ' ' << request.path << " failed: " << e.what() << '\n';
    call.Answer(500, {{"error", "the server could not do that"}});
  }
}

void ServicesServer::Routes() {
  // The body limit answers 413 before any handler runs; give it our JSON shape too.
  http_->set_error_handler([](const httplib::Request&, httplib::Response& response) {
    // httplib calls this for the handlers' own refusals too. Those already carry a body and must
    // keep it.
    if (response.body.empty()) {
      const char* why = response.status == 413 ? "the request is too large" : "no such request";
      response.set_content(json{{"error", why}}.dump(), "application/json");
    }
  });

  Route("POST", "/v1/accounts", false, [this](Call& call) { SignUp(call); });
  Route("POST", "/v1/sessions", false, [this](Call& call) { SignIn(call); });
  Route("GET", "/v1/session", true, [](Call& call) { call.Answer(200, {{"name", *call.player}}); });
  Route("DELETE", "/v1/session", true, [this](Call& call) {
    // Ends this one session; the player's sessions on other devices have rows of their own and go
    // on.
    store_.DeleteSession(TokenDigest(*call.token));
    call.Answer(200, json::object());
  });

  // A capture stays within one path segment, and httplib matches a pattern against the whole path,
  // so the pattern ending in /scores does not take /scores/abc.
  const std::string player = "/v1/players/([^/]+)";
  const std::string achievement = player + "/achievements/([^/]+)";
  Route("PUT", achievement.c_str(), true, [this](Call& call) {
    call.RequireSelf(call.Match(1));
    const std::string id = call.Match(2);
    if (!protocol::ValidServiceId(id)) throw Refusal{400, "not an achievement id"};
    const double progress = NumberField(call.body, "progress");
    if (progress < 0.0 || progress > protocol::kAchievementUnlocked) throw Refusal{400, "progress runs from 0 to 100"};
    std::optional<double> kept = store_.ReportProgress(*call.player, id, progress);
    if (!kept) throw Refusal{409, "too many achievements"};
    // Answers what the store kept, not what was sent: a report of 30 after 70 gives 70.
    call.Answer(200, {{"progress", *kept}});
  });
  const std::string achievements = player + "/achievements";
  Route("GET", achievements.c_str(), true, [this](Call& call) {
    call.RequireSelf(call.Match(1));
    json all = json::object();
    for (const auto& [id, progress] : store_.Achievements(*call.player)) all[id] = progress;
    call.Answer(200, all);
  });

  const std::string score = player + "/scores/([^/]+)";
  Route("PUT", score.c_str(), true, [this](Call& call) {
    call.RequireSelf(call.Match(1));
    const std::string board = call.Match(2);
    if (!protocol::ValidServiceId(board)) throw Refusal{400, "not a leaderboard id"};
    const int64_t value = IntegerField(call.body, "score");
    if (value < 0) throw Refusal{400, "a score is never negative"};
    std::optional<ServicesStore::Best> best = store_.ReportScore(board, *call.player, value, call.now);
    if (!best) throw Refusal{409, "too many leaderboards"};
    // With 500 on the board, a report of 400 answers best 500 and kept false.
    call.Answer(200, {{"best", best->score}, {"kept", best->improved}});
  });
  const std::string scores = player + "/scores";
  Route("GET", scores.c_str(), true, [this](Call& call) {
    call.RequireSelf(call.Match(1));
    json all = json::object();
    for (const auto& [board, best] : store_.Scores(*call.player)) all[board] = best;
    call.Answer(200, all);
  });

  // Leaderboards are for every signed-in player to read.
  Route("GET", "/v1/leaderboards/([^/]+)", true, [this](Call& call) {
    const std::string board = call.Match(1);
    if (!protocol::ValidServiceId(board)) throw Refusal{400, "not a leaderboard id"};
    const int64_t top = QueryInteger(call.request, "top", 10, 1, 100);
    // A board nobody has scored on gives an empty list, not a 404.
    call.Answer(200, {{"entries", EntriesJson(store_.Top(board, top))}});
  });
  Route("GET", "/v1/leaderboards/([^/]+)/players/([^/]+)", true, [this](Call& call) {
    const std::string board = call.Match(1);
    const std::string name = call.Match(2);
    if (!protocol::ValidServiceId(board) || !protocol::ValidPlayerName(name)) throw Refusal{400, "no such entry"};
    const int64_t around = QueryInteger(call.request, "around", 0, 0, 50);
    std::optional<ServicesStore::Entry> me = store_.Rank(board, name);
    if (!me) throw Refusal{404, "that player has no score there"};
    json answer{{"rank", me->rank}, {"name", me->player}, {"score", me->score}};
    // The count applies to each side, so around=50 gives at most 101 entries, the player included.
    if (around > 0) answer["entries"] = EntriesJson(store_.Around(board, name, around));
    call.Answer(200, answer);
  });

  const std::string open = player + "/saved-games/([^/]+)/open";
  Route("POST", open.c_str(), true, [this](Call& call) {
    call.RequireSelf(call.Match(1));
    const std::string game = call.Match(2);
    if (!protocol::ValidSavedGameName(game)) throw Refusal{400, "not a saved-game name"};
    auto strategy = protocol::ConflictStrategyNamed(TextField(call.body, "strategy"));
    if (!strategy) throw Refusal{400, "unknown conflict strategy"};
    // Opening settles a conflict by deleting the versions that lose, so the route is a POST and
    // not a GET.
    std::optional<ServicesStore::Opened> opened = store_.Open(*call.player, game, *strategy, call.now);
    if (!opened) throw Refusal{409, "too many saved games"};
    call.Answer(200, {{"version", opened->version}, {"played", opened->played}});
  });
  // At most 18 digits, so the largest match, 999999999999999999, still fits in long long and
  // std::stoll below cannot overflow.
  const std::string version = player + "/saved-games/([^/]+)/versions/([0-9]{1,18})";
  Route("GET", version.c_str(), true, [this](Call& call) {
    call.RequireSelf(call.Match(1));
    const std::string game = call.Match(2);
    if (!protocol::ValidSavedGameName(game)) throw Refusal{400, "not a saved-game name"};
    auto data = store_.Read(*call.player, game, std::stoll(call.Match(3)));
    if (!data) throw Refusal{409, "the saved game changed since it was opened: open it again"};
    // The outer optional says whether the opened version still stands, the inner one whether it
    // has data. A game opened before its first commit answers null.
    call.Answer(200, {{"data", *data ? json(**data) : json()}});
  });
  const std::string saved = player + "/saved-games/([^/]+)";
  Route("PUT", saved.c_str(), true, [this](Call& call) {
    call.RequireSelf(call.Match(1));
    const std::string game = call.Match(2);
    if (!protocol::ValidSavedGameName(game)) throw Refusal{400, "not a saved-game name"};
    const int64_t base = IntegerField(call.body, "base");
    const double played = NumberField(call.body, "played");
    const std::string data = TextField(call.body, "data");
    // Decoded only to check and measure it. The store gets the Base64 text itself, which the read
    // route hands back unchanged.
    std::optional<std::string> bytes = DecodeBase64(data);
    if (!bytes) throw Refusal{400, "'data' must be Base64"};
    // The limit counts decoded bytes: 524288 of them arrive as 699052 characters.
    if (bytes->size() > config_.maxSavedGameBytes) throw Refusal{413, "the saved game is too large"};
    if (base < 0 || played < 0.0) throw Refusal{400, "'base' and 'played' are never negative"};
    ServicesStore::Committed done = store_.Commit(*call.player, game, base, data, played, call.now);
    if (done.outcome == ServicesStore::Outcome::Refused) throw Refusal{409, "open the saved game first"};
    if (done.outcome == ServicesStore::Outcome::Full) throw Refusal{409, "too many versions wait: open it again"};
    call.Answer(200, {{"version", done.version}, {"conflict", done.conflict}});
  });

  const std::string inbox = player + "/inbox";
  Route("POST", inbox.c_str(), true, [this](Call& call) {
    // The one route under a player's name without RequireSelf: every signed-in player may write to
    // another. The sender is taken from the session, so the body cannot name a different one.
    const std::string to = call.Match(1);
    if (!protocol::ValidPlayerName(to)) throw Refusal{404, "no such player"};
    const std::string body = TextField(call.body, "body");
    if (body.size() > protocol::kMaxMessageBytes) throw Refusal{413, "the message is too long"};
    switch (store_.Send(to, *call.player, body, call.now)) {
      case ServicesStore::Outcome::Refused:
        throw Refusal{404, "no such player"};
      case ServicesStore::Outcome::Full:
        throw Refusal{409, "that player's inbox is full"};
      case ServicesStore::Outcome::Done:
        break;
    }
    // 202, because the message is only stored; it reaches the player when their game next asks.
    call.Answer(202, json::object());
  });
  Route("GET", inbox.c_str(), true, [this](Call& call) {
    call.RequireSelf(call.Match(1));
    // The number of the last message the client already has. An answer holds 50 at most, so 120
    // waiting messages take three requests, each passing the last seq of the one before.
    const int64_t after = QueryInteger(call.request, "after", 0, 0, INT64_MAX);
    json list = json::array();
    for (const auto& m : store_.Inbox(*call.player, after, 50))
      list.push_back({{"seq", m.seq}, {"from", m.from}, {"body", m.body}, {"sentAt", m.sentAt}});
    call.Answer(200, {{"messages", list}});
  });
  Route("DELETE", inbox.c_str(), true, [this](Call& call) {
    call.RequireSelf(call.Match(1));
    // Reading leaves the messages in place and only this removes them, so an answer lost on the
    // way can be fetched again.
    store_.Acknowledge(*call.player, QueryInteger(call.request, "upto", 0, 0, INT64_MAX));
    call.Answer(200, json::object());
  });
}

void ServicesServer::SignUp(Call& call) {
  const std::string name = TextField(call.body, "name");
  const std::string password = TextField(call.body, "password");
  if (!protocol::ValidPlayerName(name))
    throw Refusal{400, "a name is 1 to 24 letters, digits, spaces, '-' or '_', not starting or ending with a space"};
  if (!protocol::ValidPassword(password)) throw Refusal{400, "a password is 8 to 128 bytes"};
  // No lookup comes first: the insert itself decides whether the name is free, so of two sign-ups
  // racing for it one gets the 409. Signing up opens no session.
  if (!store_.CreateAccount(name, HashPassword(password, config_.passwordCost), call.now))
    throw Refusal{409, "that name is taken"};
  call.Answer(201, {{"name", name}});
}

// How long the subject must still wait before another attempt, in milliseconds.
int64_t ServicesServer::SignInWait(const std::string& subject, int64_t freeFailures, int64_t now) {
  // Failures that lie outside the window come back as none, which starts the count again.
  ServicesStore::Failures failures = store_.FailuresOf(subject, now, config_.failureWindowMs);
  if (failures.failures < freeFailures) return 0;
  // The cap keeps the shift within 64 bits: even a first delay of 3600000 ms shifted by 30 stays
  // below 4 * 10^15.
  const int64_t steps = std::min<int64_t>(failures.failures - freeFailures, 30);
  // With the defaults the fifth failure gives steps 0 and 1000 ms, the sixth 2000 ms, the
  // fourteenth 512000 ms; the fifteenth would give 1024000 and is held at 900000.
  const int64_t delay = std::min(config_.maxFailureDelayMs, config_.failureDelayMs << steps);
  return std::max<int64_t>(0, failures.lastFailure + delay - now);
}

void ServicesServer::SignIn(Call& call) {
  const std::string name = TextField(call.body, "name");
  const std::string password = TextField(call.body, "password");
  // The prefixes keep the two kinds of subject apart in one table, so a player whose name looks
  // like an address does not share its count.
  const std::string account = "account:" + name;
  const std::string address = "address:" + call.request.remote_addr;
  // Checked before the slow password hash, so an attempt that comes too early costs little. It is
  // not recorded as a failure either and does not lengthen the wait.
  const int64_t wait = std::max(SignInWait(account, config_.freeFailures, call.now),
                                SignInWait(address, config_.freeFailures * 4, call.now));
  if (wait > 0) {
    // Rounded up to whole seconds, since 1001 ms sent as 1 would bring the client back too early;
    // it is sent as 2.
    call.response.set_header("Retry-After", std::to_string((wait + 999) / 1000));
    throw Refusal{429, "too many failed sign-ins: wait a little"};
  }
  std::optional<std::string> hash = protocol::ValidPlayerName(name) ? store_.PasswordHash(name) : std::nullopt;
  if (!hash || !VerifyPassword(*hash, password)) {
    // Counted for both subjects, and for names without an account too.
    store_.RecordFailure(account, call.now, config_.failureWindowMs);
    store_.RecordFailure(address, call.now, config_.failureWindowMs);
    throw Refusal{401, "wrong name or password"};
  }
  // Only the account's count is cleared. The address keeps its own, so signing in to one account
  // does not wipe out failed attempts on others.
  store_.ClearFailures(account);
  // No timer removes old sessions; each successful sign-in does it.
  store_.DeleteExpiredSessions(call.now);
  const std::string token = NewSessionToken();
  const int64_t expires = call.now + config_.sessionSeconds * 1000;
  store_.CreateSession(TokenDigest(token), name, expires);
  // The one time the token leaves the server: the store has just its digest and cannot give it out
  // again.
  call.Answer(200, {{"token", token}, {"name", name}, {"expiresAt", expires}});
}

}  // namespace vornak::server
