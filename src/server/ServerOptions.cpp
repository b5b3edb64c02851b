/*
 * Turns the argument list and one environment value into a ServerOptions, or throws
 * std::invalid_argument with a message for the user. The loop reads options as name and value
 * pairs, so a repeated option overwrites its earlier value, and numbers go through one
 * range-checked reader. Checks that involve two options wait until the loop has ended, which makes
 * the order on the command line irrelevant. Nothing is opened or contacted here.
 */
#include "server/ServerOptions.h"

#include <stdexcept>

namespace vornak::server {

std::string HelpText() {
  return R"(vornak-services: the game-services server that Vornak installations share.

Usage: vornak-services [OPTION...]

Storage (one of):
  --data FILE               SQLite database file, created when missing (default: vornak-services.db)
  --database URL            PostgreSQL database, e.g. postgresql://vornak@localhost/vornak; several
                            servers may share one. The address may also come from the environment
                            variable VORNAK_SERVICES_DATABASE, which keeps a password off the command line.

Network:
  --listen ADDRESS          address to listen on (default: 127.0.0.1; 0.0.0.0 for every interface)
  --port N                  port (default: 8470)
  --cert FILE --key FILE    serve HTTPS with this PEM certificate and private key
  --threads N               requests served at once (default: 8)
  --max-body-bytes N        largest request body accepted (default: 1048576)

Accounts:
  --session-hours N         how long a sign-in stays valid (default: 720)
  --pwhash-ops N            password hash passes, libsodium opslimit (default: 2)
  --pwhash-mem-kib N        password hash memory in KiB, libsodium memlimit (default: 65536)
  --signin-free-failures N  failed sign-ins before each further attempt must wait, per account
                            (an address gets four times as many) (default: 5)
  --signin-delay-ms N       the first wait; it doubles with every further failure, up to
                            15 minutes, and the count starts again after an hour (default: 1000)

Limits:
  --max-save-bytes N        largest saved game (default: 524288)
  --max-saved-games N       saved games per player (default: 16)
  --max-inbox N             undelivered push messages per player (default: 100)

  --help                    show this text
)";
}

namespace {

// Reads the whole text as a number within low and high, both included. std::stoll stops at the
// first character it cannot use and reports how far it came: "80x" gives used = 2 against a length
// of 3 and is refused.
long long Number(const std::string& option, const std::string& text, long long low, long long high) {
  size_t used = 0;
  long long value = 0;
  try {
    value = std::stoll(text, &used);
  } catch (const std::exception&) {
    // Text without digits and numbers too large for long long both end here, and the check below
    // refuses them with the same message as a value out of range.
    used = 0;
  }
  // Empty text needs its own test, because used and size() are then both 0.
  if (used != text.size() || text.empty() || value < low || value > high) {
    throw std::invalid_argument(option + " needs a whole number from " + std::to_string(low) + " to " +
                                std::to_string(high) + ", not '" + text + "'");
  }
  return value;
}

}  // namespace

ServerOptions ParseServerOptions(const std::vector<std::string>& args, const char* databaseFromEnvironment) {
  ServerOptions options;
  // A variable that is set but empty counts as not set.
  if (databaseFromEnvironment && *databaseFromEnvironment) options.databaseUrl = databaseFromEnvironment;
  bool dataGiven = false;
  bool databaseGiven = false;
  ServerConfig& c = options.config;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    // Help takes no value, so it is tested before the next argument is demanded. Parsing goes on
    // afterwards, and a bad option after --help still throws.
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (i + 1 >= args.size()) throw std::invalid_argument("unknown option or missing value: " + option);
    // The next argument is taken as the value whatever it looks like: "--data --port" names a file
    // "--port".
    const std::string& value = args[++i];
    if (option == "--data") {
      options.dataFile = value;
      dataGiven = true;
    } else if (option == "--database") {
      options.databaseUrl = value;
      databaseGiven = true;
    } else if (option == "--listen") {
      c.listen = value;
    } else if (option == "--port") {
      // Port 0 is let through because Bind then picks a free one.
      c.port = static_cast<int>(Number(option, value, 0, 65535));
    } else if (option == "--cert") {
      c.certFile = value;
    } else if (option == "--key") {
      c.keyFile = value;
    } else if (option == "--threads") {
      c.threads = static_cast<int>(Number(option, value, 1, 512));
    } else if (option == "--max-body-bytes") {
      c.maxBodyBytes = static_cast<size_t>(Number(option, value, 1024, 64LL << 20));
    } else if (option == "--session-hours") {
      // Hours become seconds: the default 720 corresponds to 2592000.
      c.sessionSeconds = Number(option, value, 1, 24 * 365) * 3600;
    } else if (option == "--pwhash-ops") {
      c.passwordCost.opsLimit = static_cast<unsigned long long>(Number(option, value, 1, 64));
    } else if (option == "--pwhash-mem-kib") {
      // The range is checked in KiB before the conversion to bytes: 65536 becomes 67108864.
      c.passwordCost.memLimitBytes = static_cast<size_t>(Number(option, value, 8, 4LL << 20)) * 1024;
    } else if (option == "--signin-free-failures") {
      c.freeFailures = Number(option, value, 1, 1000);
    } else if (option == "--signin-delay-ms") {
      c.failureDelayMs = Number(option, value, 1, 3600 * 1000);
    } else if (option == "--max-save-bytes") {
      c.maxSavedGameBytes = static_cast<size_t>(Number(option, value, 1024, 16LL << 20));
    } else if (option == "--max-saved-games") {
      c.limits.maxSavedGames = Number(option, value, 1, 1000);
    } else if (option == "--max-inbox") {
      c.limits.maxInbox = Number(option, value, 1, 100000);
    } else {
      throw std::invalid_argument("unknown option " + option + " (try --help)");
    }
  }
  if (c.certFile.empty() != c.keyFile.empty()) throw std::invalid_argument("HTTPS needs both --cert and --key");
  // Only command-line options set these flags, so --data together with an address from the
  // environment is no contradiction.
  if (dataGiven && databaseGiven) throw std::invalid_argument("--data and --database name two databases: give one");
  if (dataGiven) options.databaseUrl.clear();  // the command line wins over the environment
  // rfind with position 0 can match only at the start, which makes it a prefix test. An address
  // from the environment is checked too.
  if (!options.databaseUrl.empty() && options.databaseUrl.rfind("postgresql://", 0) != 0 &&
      options.databaseUrl.rfind("postgres://", 0) != 0)
    throw std::invalid_argument("--database takes a postgresql:// address");
  // A saved game travels as Base64 inside JSON: the body must have room for it.
  if (c.maxBodyBytes < c.maxSavedGameBytes / 3 * 4 + 4096) c.maxBodyBytes = c.maxSavedGameBytes / 3 * 4 + 4096;
  // With the default 524288 the need is 524288 / 3 * 4 + 4096 = 703144, below the default body
  // limit, which stays. With --max-save-bytes 1048576 it is 1402196, and the limit is raised to
  // that.
  return options;
}

}  // namespace vornak::server
