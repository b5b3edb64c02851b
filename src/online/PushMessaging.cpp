/*
 * Polls the signed-in profile's inbox folder on a repeating timer and passes its messages, and the
 * profile's token, to attached handlers. Handlers may be attached from other threads, so the lists
 * are guarded by mutex_; Poll copies them under the lock and calls them after releasing it.
 * Nothing happens while no profile is signed in.
 */
#include "online/PushMessaging.h"

#include <openssl/rand.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/DataFolder.h"
#include "engine/Hex.h"
#include "engine/DebugLog.h"
#include "engine/Scheduler.h"
#include "online/LocalGameServices.h"

namespace vornak {

PushMessaging::PushMessaging(engine::Scheduler& scheduler, engine::DebugLog& log, LocalGameServices& profiles)
    : scheduler_(scheduler), log_(log), profiles_(profiles) {}

// The timer callback captures this, so it must be cancelled before the object goes.
PushMessaging::~PushMessaging() { scheduler_.Cancel(timer_); }

void PushMessaging::AddTokenReceived(TokenHandler handler) {
  std::lock_guard lock(mutex_);
  tokenHandlers_.push_back(std::move(handler));
}

void PushMessaging::AddMessageReceived(MessageHandler handler) {
  std::lock_guard lock(mutex_);
  messageHandlers_.push_back(std::move(handler));
}

void PushMessaging::Start() {
  // The zero check keeps a second Start from adding another timer.
  if (timer_ == 0) timer_ = scheduler_.InvokeRepeating(kPollSeconds, kPollSeconds, [this] { Poll(); });
}

// A random token kept with the profile; it is a secret of the profile and is never logged.
std::optional<std::string> PushMessaging::TokenOf(const std::filesystem::path& profile) {
  engine::DataFolder folder(profile);
  if (folder.Exists(kTokenFile)) return folder.Read(kTokenFile);
  unsigned char bytes[32];
  // RAND_bytes returns 1 on success. On failure nothing is written, and Poll tries again next
  // time. The 32 bytes become 64 hex characters.
  if (RAND_bytes(bytes, sizeof bytes) != 1) return std::nullopt;
  const std::string token = engine::LowerHex(bytes, sizeof bytes);
  folder.Write(kTokenFile, token);
  return token;
}

void PushMessaging::Poll() {
  std::optional<std::filesystem::path> profile = profiles_.CurrentProfileFolder();
  if (!profile) return;
  std::vector<TokenHandler> tokenHandlers;
  std::vector<MessageHandler> messageHandlers;
  {
    std::lock_guard lock(mutex_);
    // A changed profile has its own token, so every handler is told again.
    if (tokenIssuedFor_ != *profile) tokenHandlersTold_ = 0;
    // Takes just the handlers not yet told: with 3 attached and 2 told, only the third.
    tokenHandlers.assign(tokenHandlers_.begin() + static_cast<std::ptrdiff_t>(tokenHandlersTold_),
                         tokenHandlers_.end());
    messageHandlers = messageHandlers_;
  }
  try {
    if (!tokenHandlers.empty()) {
      if (std::optional<std::string> token = TokenOf(*profile)) {
        for (const TokenHandler& handler : tokenHandlers) handler(*token);
        std::lock_guard lock(mutex_);
        tokenIssuedFor_ = *profile;
        // Adds the number actually called, since another handler may have been attached meanwhile.
        tokenHandlersTold_ += tokenHandlers.size();
      }
    }
    if (messageHandlers.empty()) return;  // nobody listens yet: the messages wait in the inbox
    const std::filesystem::path inboxPath = *profile / kInboxFolder;
    std::error_code error;
    if (!std::filesystem::is_directory(inboxPath, error)) return;
    // Names are gathered first because the loop below deletes and renames files in this folder.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(inboxPath, error)) {
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        names.push_back(entry.path().filename().string());
    }
    // The order is by bytes, so "10.json" comes before "9.json".
    std::sort(names.begin(), names.end());
    engine::DataFolder inbox(inboxPath);
    for (const std::string& name : names) {
      auto parsed = nlohmann::json::parse(inbox.Read(name), nullptr, false);
      if (!parsed.is_object() || !parsed.value("from", nlohmann::json()).is_string()) {
        log_.LogError("push: an unreadable message was kept as " +
                      inbox.PathOf(inbox.MoveAside(name, "unreadable")).string());
        continue;
      }
      Message message{parsed["from"].get<std::string>(),
                      parsed.value("body", nlohmann::json()).is_string() ? parsed["body"].get<std::string>() : ""};
      // Deleted before the handlers run, so a handler that throws doesn't get the same message
      // again; the remaining files wait for the next poll.
      inbox.Delete(name);
      for (const MessageHandler& handler : messageHandlers) handler(message);
    }
  } catch (const std::exception& e) {
    log_.LogError(std::string("push: the inbox could not be read: ") + e.what());
  }
}

}  // namespace vornak
