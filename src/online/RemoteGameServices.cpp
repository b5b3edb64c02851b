/*
 * Each service call becomes an HTTP request handed to a worker, and a repeating timer delivers the
 * answers back to the callbacks until none are outstanding. The session is two things kept in
 * step: a token in the store and the signedIn_ flag, and both must be set before a refresh or a
 * report can go out. Scores and achievement progress take a detour through a stored outbox, which
 * is sent one report at a time, each answer starting the next. Saved games, boards and messages
 * are sent directly and are not retried.
 */
#include "online/RemoteGameServices.h"

#include <algorithm>

#include "engine/Base64.h"
#include "engine/DebugLog.h"
#include "engine/PreferenceStore.h"
#include "protocol/ServicesProtocol.h"

namespace vornak {

namespace {

using nlohmann::json;

// Player names hold no character a path must escape but the space.
std::string PathName(std::string name) {
  // Each search resumes where the last space was replaced; "%20" holds no space, so the loop moves
  // on. "Ann Lee" becomes "Ann%20Lee", and two spaces in a row become "%20%20".
  for (size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at)) name.replace(at, 1, "%20");
  return name;
}

// The order of the tests matters: 401 and 403 also lie in the 400 range and have to be picked out
// before it. Thus 403 gives AuthenticationError, 404 gives BadInputError and 503 falls through to
// InternalError. Status 0 stands for no answer at all.
SavedGameStatus StatusOf(const ServicesWorker::Reply& reply) {
  if (reply.Ok()) return SavedGameStatus::Success;
  if (reply.status == 0) return SavedGameStatus::TimeoutError;
  if (reply.status == 401 || reply.status == 403) return SavedGameStatus::AuthenticationError;
  if (reply.status >= 400 && reply.status < 500) return SavedGameStatus::BadInputError;
  return SavedGameStatus::InternalError;
}

// Prefers the server's own text in "error". Without one the number is shown, so a 502 with a
// non-JSON body reads "the server answered 502".
std::string ErrorOf(const ServicesWorker::Reply& reply) {
  if (reply.status == 0) return "the server cannot be reached";
  if (reply.body.is_object() && reply.body.contains("error") && reply.body["error"].is_string())
    return reply.body["error"].get<std::string>();
  return "the server answered " + std::to_string(reply.status);
}

}  // namespace

RemoteGameServices::RemoteGameServices(engine::Scheduler& scheduler, engine::DebugLog& log,
                                       engine::PreferenceStore& store)
    : scheduler_(scheduler), log_(log), store_(store) {}

RemoteGameServices::~RemoteGameServices() {
  // Both timers' callbacks hold this object's address, so neither may outlive it. A handle of 0
  // means that no timer is set.
  if (pump_) scheduler_.Cancel(pump_);
  if (retry_) scheduler_.Cancel(retry_);
}

// The name and address outlast a sign-out; only the token is deleted then. That is why a name here
// does not mean that the player is signed in.
std::string RemoteGameServices::Player() const { return store_.GetString(kPlayerKey, ""); }
std::string RemoteGameServices::Address() const { return store_.GetString(kAddressKey, ""); }
std::string RemoteGameServices::PlayerPath() const { return "/v1/players/" + PathName(Player()); }

void RemoteGameServices::Submit(ServicesWorker::Request request, ServicesWorker::Answer answer) {
  // The address is read from the store for each request, so a new one has to be stored before
  // anything is submitted to it.
  worker_.Submit(Address(), std::move(request), std::move(answer));
  // Look for answers between frames only while some are outstanding: an idle game runs no frames.
  if (!pump_) pump_ = scheduler_.InvokeRepeating(kAnswerPollSeconds, kAnswerPollSeconds, [this] { PumpAnswers(); });
}

void RemoteGameServices::PumpAnswers() {
  if (settleAnswers_) worker_.WaitUntilAnswered();
  // Handlers run inside Deliver and may submit again. pump_ is still set then, so no second timer
  // starts; a result of 0 must therefore mean that nothing is outstanding, those new requests
  // included, or their answers would wait for the next Submit.
  if (worker_.Deliver() == 0 && pump_) {
    scheduler_.Cancel(pump_);
    pump_ = 0;
  }
}

void RemoteGameServices::SignIn(const std::string& address, const std::string& name, const std::string& password,
                                bool createAccount, std::function<void(SignInStatus, std::string)> answer) {
  std::optional<std::string> normal = ServicesWorker::NormalAddress(address);
  if (!normal) {
    // Even an immediate refusal goes through the scheduler, so the callback never runs before this
    // call has returned.
    scheduler_.Invoke(0.0, [answer] { answer(SignInStatus::Canceled, "not a server address"); });
    return;
  }
  if (!protocol::ValidPlayerName(name)) {
    scheduler_.Invoke(0.0, [answer] { answer(SignInStatus::Canceled, "not a valid name"); });
    return;
  }
  // Has to run before the two SetString calls below, which overwrite the values it compares.
  // Signing in again with the same name on the same server keeps the waiting reports.
  if (Address() != *normal || Player() != name) {
    // Another account: what waits was reported for the previous one and is not this player's.
    store_.DeleteKey(kOutboxKey);
  }
  store_.SetString(kAddressKey, *normal);
  store_.SetString(kPlayerKey, name);
  // The old session ends before the new one is confirmed: a refused sign-in leaves the player
  // signed out rather than back in the earlier session.
  store_.DeleteKey(kTokenKey);
  signedIn_ = false;
  const json credentials{{"name", name}, {"password", password}};
  // Kept as a closure because it runs either at once or after the account has been created. It
  // holds copies of the credentials and the callback, as both requests finish after SignIn has
  // returned.
  auto signIn = [this, credentials, answer] {
    Submit({"POST", "/v1/sessions", credentials, ""}, [this, answer](const ServicesWorker::Reply& reply) {
      // A good status without a string token still counts as a failure: a 200 with no token and no
      // error text is answered as Canceled with "the server answered 200". The object test comes
      // first because value() throws on other JSON types.
      if (!reply.Ok() || !reply.body.is_object() || !reply.body.value("token", json()).is_string()) {
        answer(reply.status == 0 ? SignInStatus::InternalError : SignInStatus::Canceled, ErrorOf(reply));
        return;
      }
      // The token and the flag are set before Refresh and Flush, which read both and would
      // otherwise do nothing or send an empty token.
      store_.SetString(kTokenKey, reply.body["token"].get<std::string>());
      signedIn_ = true;
      answer(SignInStatus::Success, "");
      Refresh();
      Flush();
    });
  };
  if (!createAccount) {
    signIn();
    return;
  }
  // Creating the account yields no session here, so a second request signs in. If creation is
  // refused, that request is never made and the refusal is the answer.
  Submit({"POST", "/v1/accounts", credentials, ""}, [signIn, answer](const ServicesWorker::Reply& reply) {
    if (!reply.Ok()) {
      answer(reply.status == 0 ? SignInStatus::InternalError : SignInStatus::Canceled, ErrorOf(reply));
      return;
    }
    signIn();
  });
}

// Only a 401 discards the stored session. With other failures the token and signedIn_ stay as they
// were, so a later call can ask again.
void RemoteGameServices::Authenticate(std::function<void(SignInStatus)> answer) {
  const std::string token = store_.GetString(kTokenKey, "");
  if (token.empty() || Address().empty()) {
    scheduler_.Invoke(0.0, [answer] { answer(SignInStatus::UiSignInRequired); });
    return;
  }
  Submit({"GET", "/v1/session", nullptr, token}, [this, answer](const ServicesWorker::Reply& reply) {
    if (reply.Ok()) {
      signedIn_ = true;
      answer(SignInStatus::Success);
      Refresh();
      Flush();
    } else if (reply.status == 401) {
      SessionLost();
      answer(SignInStatus::UiSignInRequired);
    } else {
      answer(SignInStatus::InternalError);  // unreachable for now: the session is kept for later
    }
  });
}

// Leaves the name, the address and the outbox alone, so reports can still be queued and are sent
// once the same player signs in again.
void RemoteGameServices::SessionLost() {
  signedIn_ = false;
  store_.DeleteKey(kTokenKey);
}

void RemoteGameServices::SignOut() {
  // The token is copied before SessionLost deletes it, since the request needs it. The player is
  // signed out here whether or not the server ever answers.
  const std::string token = store_.GetString(kTokenKey, "");
  if (!token.empty()) Submit({"DELETE", "/v1/session", nullptr, token}, {});
  SessionLost();
}

void RemoteGameServices::Queue(const char* kind, std::string_view id, const json& value) {
  // With exceptions turned off, unreadable text parses to a discarded value, which is not an
  // array, so a damaged outbox starts again empty.
  json outbox = json::parse(store_.GetString(kOutboxKey, "[]"), nullptr, false);
  if (!outbox.is_array()) outbox = json::array();
  // The server keeps the best of each: a report waiting for the same id only needs the larger value.
  for (json& waiting : outbox) {
    if (waiting.value("kind", "") == kind && waiting.value("id", "") == id) {
      // The entry keeps its place in the order. With 120 waiting, a report of 150 replaces it and
      // one of 90 changes nothing.
      if (waiting["value"] < value) waiting["value"] = value;
      store_.SetString(kOutboxKey, outbox.dump());
      return;
    }
  }
  // Tested only after the search for a match, so a full outbox still takes a larger value for an
  // id that is already waiting.
  if (outbox.size() >= kMaxOutbox) {
    log_.LogError("game services: the report outbox is full; a report is dropped");
    return;
  }
  outbox.push_back({{"kind", kind}, {"id", std::string(id)}, {"value", value}});
  store_.SetString(kOutboxKey, outbox.dump());
}

void RemoteGameServices::ReportScore(std::string_view leaderboardId, int64_t score) {
  // Asks for a known player, not a live session: a report made while signed out is stored, and the
  // Flush below then returns at once.
  if (Player().empty() || !protocol::ValidServiceId(leaderboardId) || score < 0) return;
  Queue("score", leaderboardId, score);
  Flush();
}

void RemoteGameServices::ReportProgress(std::string_view achievementId, double progress) {
  // Written as a negated comparison so that NaN is refused too; "progress < 0.0" would let it
  // through. Values above the unlocked mark are cut down to it when queued.
  if (Player().empty() || !protocol::ValidServiceId(achievementId) || !(progress >= 0.0)) return;
  Queue("progress", achievementId, std::min(progress, protocol::kAchievementUnlocked));
  Flush();
}

// A report being sent still counts, as it leaves the outbox only after its answer.
size_t RemoteGameServices::WaitingReports() const {
  json outbox = json::parse(store_.GetString(kOutboxKey, "[]"), nullptr, false);
  return outbox.is_array() ? outbox.size() : 0;
}

void RemoteGameServices::Flush() {
  // One report at a time: this keeps the order, and lets the answer below assume that the report
  // it was sent for is still at the front unless the outbox was replaced.
  if (sending_ || !signedIn_) return;
  json outbox = json::parse(store_.GetString(kOutboxKey, "[]"), nullptr, false);
  if (!outbox.is_array() || outbox.empty()) {
    // Everything was taken: what the pages and the console show is read again.
    if (refreshAfterSending_) {
      refreshAfterSending_ = false;
      Refresh();
    }
    return;
  }
  const json head = outbox[0];
  // Any kind other than "score" is sent as achievement progress.
  const bool score = head.value("kind", "") == "score";
  const std::string path = PlayerPath() + (score ? "/scores/" : "/achievements/") + head.value("id", std::string("-"));
  const json body = score ? json{{"score", head["value"]}} : json{{"progress", head["value"]}};
  sending_ = true;
  Submit({"PUT", path, body, store_.GetString(kTokenKey, "")}, [this, head](const ServicesWorker::Reply& reply) {
    sending_ = false;
    // Returns before the outbox is touched, so the report that met the dead session is sent again
    // later.
    if (reply.status == 401) {
      SessionLost();  // the reports wait for the next sign-in
      return;
    }
    // Passing troubles keep the report at the front. The retry_ test stops failures from stacking
    // timers, and the timer clears retry_ before it flushes so that another failure can set a new
    // one. A fresh report may flush sooner than the timer does.
    if (reply.status == 0 || reply.status >= 500 || reply.status == 429) {
      if (!retry_) {
        retry_ = scheduler_.Invoke(kRetrySeconds, [this] {
          retry_ = 0;
          Flush();
        });
      }
      return;
    }
    // Only noted here and acted on when the outbox runs empty, so a run of twenty reports leads to
    // one Refresh, not twenty.
    refreshAfterSending_ = true;
    // Taken, or refused for good (the server says why): either way it leaves the outbox.
    if (!reply.Ok()) log_.LogError("game services: a report was refused: " + ErrorOf(reply));
    // Read again because Queue may have changed it, or SignIn deleted it for another account,
    // since the request left. If the front is no longer the same kind and id, nothing is removed.
    json now = json::parse(store_.GetString(kOutboxKey, "[]"), nullptr, false);
    if (now.is_array() && !now.empty() && now[0].value("kind", "") == head.value("kind", "") &&
        now[0].value("id", "") == head.value("id", "")) {
      // A larger value may have been queued for it while this one travelled: then it goes next.
      if (now[0]["value"] == head["value"]) now.erase(now.begin());
      store_.SetString(kOutboxKey, now.dump());
    }
    // Sends the next report, or, with nothing left, does the noted refresh.
    Flush();
  });
}

void RemoteGameServices::OpenWithAutomaticConflictResolution(const std::string& name,
                                                             ConflictResolutionStrategy strategy,
                                                             std::function<void(SavedGameStatus, SavedGame)> answer) {
  if (!signedIn_) {
    scheduler_.Invoke(0.0, [answer] { answer(SavedGameStatus::AuthenticationError, {}); });
    return;
  }
  // The name goes into the path unescaped, so this check has to come before the request is built.
  if (!protocol::ValidSavedGameName(name)) {
    scheduler_.Invoke(0.0, [answer] { answer(SavedGameStatus::BadInputError, {}); });
    return;
  }
  const auto rule = strategy == ConflictResolutionStrategy::UseLongestPlaytime
                        ? protocol::ConflictStrategy::UseLongestPlaytime
                        : protocol::ConflictStrategy::UseMostRecentlySaved;
  // Captured now so that the opened game carries the player who asked for it. Reading and
  // committing compare it with the current player and refuse a game left over from another
  // account.
  const std::string player = Player();
  Submit({"POST", PlayerPath() + "/saved-games/" + name + "/open",
          json{{"strategy", std::string(protocol::ConflictStrategyName(rule))}}, store_.GetString(kTokenKey, "")},
         [this, name, player, answer](const ServicesWorker::Reply& reply) {
           if (reply.status == 401) SessionLost();
           const SavedGameStatus status = StatusOf(reply);
           if (status != SavedGameStatus::Success) {
             answer(status, {});
             return;
           }
           // The version is what later calls depend on: ReadBinaryData fetches exactly that one,
           // and CommitUpdate sends it as the base of the new save.
           SavedGame game{player, name, reply.body.value("played", 0.0), true, reply.body.value("version", int64_t{0})};
           answer(status, game);
         });
}

void RemoteGameServices::ReadBinaryData(const SavedGame& game,
                                        std::function<void(SavedGameStatus, std::optional<std::string>)> answer) {
  if (!signedIn_ || game.profileId != Player() || !game.isOpen) {
    scheduler_.Invoke(0.0, [answer] { answer(SavedGameStatus::AuthenticationError, std::nullopt); });
    return;
  }
  Submit({"GET", PlayerPath() + "/saved-games/" + game.name + "/versions/" + std::to_string(game.version), nullptr,
          store_.GetString(kTokenKey, "")},
         [this, answer](const ServicesWorker::Reply& reply) {
           if (reply.status == 401) SessionLost();
           SavedGameStatus status = StatusOf(reply);
           std::optional<std::string> bytes;
           if (status == SavedGameStatus::Success && reply.body.is_object() && reply.body["data"].is_string()) {
             bytes = engine::Base64Decode(reply.body["data"].get<std::string>());
             // Data that does not decode turns a success into InternalError. A null in "data" is
             // answered as Success with no bytes, so callers have to test the optional as well as
             // the status.
             if (!bytes) status = SavedGameStatus::InternalError;
           }
           answer(status, bytes);
         });
}

void RemoteGameServices::CommitUpdate(const SavedGame& game, std::string bytes,
                                      std::function<void(SavedGameStatus, SavedGame)> answer) {
  if (!signedIn_ || game.profileId != Player() || !game.isOpen) {
    scheduler_.Invoke(0.0, [answer] { answer(SavedGameStatus::AuthenticationError, {}); });
    return;
  }
  // The bytes travel as Base64 because a JSON string cannot carry arbitrary binary data.
  Submit({"PUT", PlayerPath() + "/saved-games/" + game.name,
          json{{"base", game.version}, {"played", game.playedSeconds}, {"data", engine::Base64Encode(bytes)}},
          store_.GetString(kTokenKey, "")},
         [this, game, answer](const ServicesWorker::Reply& reply) {
           if (reply.status == 401) SessionLost();
           SavedGame committed = game;
           // The answered game takes the version from the reply, so it can serve as the base of
           // the next commit without being opened again. If the reply has none, the old version
           // stays.
           committed.version = reply.body.is_object() ? reply.body.value("version", game.version) : game.version;
           answer(StatusOf(reply), committed);
         });
}

void RemoteGameServices::Leaderboard(const std::string& board, int top,
                                     std::function<void(std::vector<Entry>)> answer) {
  // The count is held to 1 to 100: 0 asks for one entry, 500 for a hundred. A failed request gives
  // an empty list, just as an empty board does.
  Submit({"GET", "/v1/leaderboards/" + board + "?top=" + std::to_string(std::clamp(top, 1, 100)), nullptr,
          store_.GetString(kTokenKey, "")},
         [answer](const ServicesWorker::Reply& reply) {
           std::vector<Entry> entries;
           if (reply.Ok() && reply.body.is_object() && reply.body["entries"].is_array()) {
             for (const json& e : reply.body["entries"])
               entries.push_back({e.value("rank", int64_t{0}), e.value("name", ""), e.value("score", int64_t{0})});
           }
           answer(entries);
         });
}

// Sends two independent requests. The callback is tied to the scores answer and runs even if that
// fails; the achievements are fresh by then only if answers come in the order of the requests.
void RemoteGameServices::Refresh(std::function<void()> done) {
  if (!signedIn_) {
    if (done) scheduler_.Invoke(0.0, done);
    return;
  }
  const std::string token = store_.GetString(kTokenKey, "");
  Submit({"GET", PlayerPath() + "/achievements", nullptr, token}, [this](const ServicesWorker::Reply& reply) {
    // On failure the map keeps what was last fetched; it is cleared only once a usable reply is
    // there to fill it.
    if (!reply.Ok() || !reply.body.is_object()) return;
    achievements_.clear();
    for (const auto& [id, value] : reply.body.items())
      if (value.is_number()) achievements_[id] = value.get<double>();
  });
  Submit({"GET", PlayerPath() + "/scores", nullptr, token}, [this, done](const ServicesWorker::Reply& reply) {
    if (reply.Ok() && reply.body.is_object()) {
      scores_.clear();
      for (const auto& [id, value] : reply.body.items())
        if (value.is_number_integer()) scores_[id] = value.get<int64_t>();
    }
    if (done) done();
  });
}

// Fetches one board per step, each answer starting the next with a shorter list. For A, B, C it
// asks for A, then B, then C, and the empty list ends the chain by scheduling the callback. A
// board that fails is stored with no entries.
void RemoteGameServices::RefreshBoards(std::vector<std::string> boards, int top, std::function<void()> done) {
  if (boards.empty()) {
    if (done) scheduler_.Invoke(0.0, done);
    return;
  }
  const std::string board = boards.front();
  boards.erase(boards.begin());
  Leaderboard(board, top, [this, board, boards, top, done](std::vector<Entry> entries) {
    boards_[board] = std::move(entries);
    RefreshBoards(boards, top, done);
  });
}

void RemoteGameServices::SendMessage(const std::string& to, const std::string& body, std::function<void(bool)> answer) {
  Submit({"POST", "/v1/players/" + PathName(to) + "/inbox", json{{"body", body}}, store_.GetString(kTokenKey, "")},
         [answer](const ServicesWorker::Reply& reply) {
           if (answer) answer(reply.Ok());
         });
}

// Messages are handed over first and deleted afterwards, up to the highest number seen. If 4, 5
// and 6 were fetched, upto=6 is sent, and a message 7 that arrived meanwhile stays for the next
// poll. With no positive number nothing is deleted. The handler must not be empty, as it is called
// without a test.
void RemoteGameServices::PollInbox(std::function<void(const Message&)> handler) {
  if (!signedIn_) return;
  const std::string token = store_.GetString(kTokenKey, "");
  Submit({"GET", PlayerPath() + "/inbox", nullptr, token}, [this, token, handler](const ServicesWorker::Reply& reply) {
    if (!reply.Ok() || !reply.body.is_object() || !reply.body["messages"].is_array()) return;
    int64_t last = 0;
    for (const json& m : reply.body["messages"]) {
      last = std::max(last, m.value("seq", int64_t{0}));
      handler(Message{m.value("from", ""), m.value("body", "")});
    }
    if (last > 0) Submit({"DELETE", PlayerPath() + "/inbox?upto=" + std::to_string(last), nullptr, token}, {});
  });
}

}  // namespace vornak
