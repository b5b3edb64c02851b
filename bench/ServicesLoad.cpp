// Load on the game-services server over loopback: a bounded number of clients, each signing up,
// signing in and then reporting scores and achievement progress for a bounded time, against one
// or more vornak-services processes on SQLite or on one PostgreSQL database. Prints requests per
// second with the 50th and 99th percentile latency, checks afterwards that every acknowledged
// score is the one the database keeps (nothing lost), and times a top-100 read on a board of
// 100,000 players. See bench/README.md.
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <latch>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/Schema.h"
#include "server/SqlConnection.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Run settings; `main` overwrites these defaults from the command line and clamps the numeric ones
// to fixed ranges.
struct Options {
  int clients = 16;
  double seconds = 10.0;
  int servers = 1;
  int boardPlayers = 100000;
  std::string database;  // empty: a SQLite file in a temporary folder
  std::string program = VORNAK_SERVICES_PROGRAM;
};

struct Server {
  pid_t pid = -1;
  int port = 0;
};

// Starts vornak-services on a free port and reads the port from its first line.
Server Start(const Options& options, const std::string& dataFile) {
  // `out[0]` is the read end kept by this process, `out[1]` the write end that becomes the child's
  // standard output.
  int out[2];
  if (pipe(out) != 0) throw std::runtime_error("pipe failed");
  Server server;
  server.pid = fork();
  if (server.pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    std::vector<std::string> args = {options.program, "--port", "0", "--threads", "16"};
    if (options.database.empty()) {
      args.insert(args.end(), {"--data", dataFile});
    } else {
      // Set after the fork, so only the child's environment changes; the address also stays out of
      // its argument list.
      setenv("VORNAK_SERVICES_DATABASE", options.database.c_str(), 1);
    }
    std::vector<char*> argv;
    // `argv` points into the strings of `args`, which therefore must not change or go away before
    // `execv`.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when `execv` fails. `_exit` skips the exit handlers and stdio buffers copied
    // from the parent; the parent then reads end of file, gets an empty line and throws.
    _exit(127);
  }
  // While this process held the write end open, the read loop below could never see end of file
  // from a child that died early.
  close(out[1]);
  std::string line;
  char c = 0;
  while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
  close(out[0]);
  // Takes the last colon at or before " on ", so colons further right don't matter: `a:b:4321 on
  // c:d` yields 4321, with `atoi` stopping at the space. Without " on " the whole line is
  // searched.
  const auto colon = line.rfind(':', line.find(" on "));
  if (colon == std::string::npos) throw std::runtime_error("the server did not start: " + line);
  server.port = std::atoi(line.c_str() + colon + 1);
  return server;
}

// Returns only once the process has ended and been reaped, which lets `main` delete the data
// folder afterwards.
void StopServer(const Server& server) {
  kill(server.pid, SIGTERM);
  int status = 0;
  waitpid(server.pid, &status, 0);
}

// Sorts the caller's vector in place and picks one existing value, without interpolation. With 200
// values, p = 0.5 takes index 100; p = 1.0 would give index 200 and is held to 199, the maximum.
double Percentile(std::vector<double>& values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

// Each client thread writes its own element, and `main` reads them after joining. An empty token
// marks a client that never signed in.
struct ClientResult {
  std::vector<double> latencies;  // milliseconds
  double signInMs = 0.0;
  int64_t failures = 0;
  int64_t lastScore = 0;  // the last score the server acknowledged
  std::string name;
  std::string token;
  int port = 0;
};

httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// Every client signs in first; the reports start together when the last one has.
void RunClient(int index, const std::string& run, int port, std::latch& signedInAll, std::latch& go,
               const Clock::time_point& end, ClientResult& result) {
  httplib::Client http("127.0.0.1", port);
  // One connection is reused for the whole run, so the report latencies don't include a new TCP
  // connection each time; without Nagle's delay, small requests go out at once.
  http.set_keep_alive(true);
  http.set_tcp_nodelay(true);
  result.port = port;
  // The run's process id keeps account names apart when several runs use the same PostgreSQL
  // database.
  result.name = "load" + run + "-" + std::to_string(index);
  const json account{{"name", result.name}, {"password", "load password"}};
  // The answer is not looked at; the sign-in that follows decides whether this client takes part.
  http.Post("/v1/accounts", account.dump(), "application/json");
  const auto signInStart = Clock::now();
  auto signedIn = http.Post("/v1/sessions", account.dump(), "application/json");
  result.signInMs = std::chrono::duration<double, std::milli>(Clock::now() - signInStart).count();
  if (!signedIn || signedIn->status != 200) {
    ++result.failures;
    // A failed client must count down too, or `main` would wait on this latch forever.
    signedInAll.count_down();
    return;
  }
  result.token = json::parse(signedIn->body)["token"];
  const httplib::Headers headers = Bearer(result.token);
  const std::string player = "/v1/players/" + result.name;
  // Counted down only after the token, headers and path are ready, so none of that setup falls
  // into the measured time.
  signedInAll.count_down();
  go.wait();
  // The clock is checked only before a request, so the last one may finish after `end`.
  for (int64_t n = 1; Clock::now() < end; ++n) {
    const auto start = Clock::now();
    // Odd n reports a score and even n an achievement, so the scores rise 1, 3, 5 and the latest
    // accepted one is also the best. Progress is n / 100 capped at 100: n = 250 sends 2, and from
    // n = 10000 it stays at 100.
    const bool score = n % 2 == 1;
    httplib::Result answer =
        score ? http.Put((player + "/scores/leaderboard_total_fights").c_str(), headers, json{{"score", n}}.dump(),
                         "application/json")
              : http.Put((player + "/achievements/achievement_fight_5000_times").c_str(), headers,
                         json{{"progress", std::min<int64_t>(n / 100, 100)}}.dump(), "application/json");
    // Only a 200 moves `lastScore`, because the later check compares it with what the database
    // kept.
    if (score && answer && answer->status == 200) result.lastScore = n;
    // Failed requests are timed as well, so they count in both the request rate and the
    // percentiles.
    result.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (!answer || answer->status != 200) ++result.failures;
  }
}

// The board of many players, written straight into the database in one transaction.
void FillBoard(const Options& options, const std::string& dataFile, const std::string& board) {
  auto db =
      options.database.empty() ? vornak::server::OpenSqlite(dataFile) : vornak::server::OpenPostgres(options.database);
  // A single transaction avoids a commit for every row.
  db->Begin();
  for (int i = 0; i < options.boardPlayers; ++i) {
    const std::string name = "board" + std::to_string(i);
    // The board accounts have the same names in every run, so on a database that already holds
    // them the insert leaves the old rows alone.
    db->Run("INSERT INTO accounts (name, password_hash, created_at) VALUES (?, 'x', 0) ON CONFLICT (name) DO NOTHING",
            {name});
    // Scatters the scores so that insertion order is not rank order: i = 126 gives 997794, i = 127
    // gives 1005713 - 1000003 = 5710. The widening is needed because the product passes the int
    // range on large boards.
    const int64_t score = (static_cast<int64_t>(i) * 7919) % 1000003;
    db->Run(
        "INSERT INTO scores (board, player, score, rank_key, reached) VALUES (?, ?, ?, ?, ?) "
        "ON CONFLICT (board, player) DO NOTHING",
        {board, name, score, -score, int64_t{i}});
  }
  db->Commit();
  // Refreshes PostgreSQL's planner statistics after the bulk insert, so that the timed reads are
  // planned for the table's new size.
  if (!options.database.empty()) db->Run("ANALYZE scores", {});
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  // Arguments are taken in name and value pairs. Text that is not a number parses as 0 and is
  // clamped to the minimum, so `--clients abc` runs one client. A board has at least 100 players
  // because the top-100 check needs that many entries.
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const std::string value = argv[i + 1];
    if (option == "--clients")
      options.clients = std::clamp(std::atoi(value.c_str()), 1, 64);
    else if (option == "--seconds")
      options.seconds = std::clamp(std::atof(value.c_str()), 1.0, 60.0);
    else if (option == "--servers")
      options.servers = std::clamp(std::atoi(value.c_str()), 1, 4);
    else if (option == "--board-players")
      options.boardPlayers = std::clamp(std::atoi(value.c_str()), 100, 1000000);
    else if (option == "--database")
      options.database = value;
    else if (option == "--program")
      options.program = value;
    else {
      std::cerr << "usage: ServicesLoad [--clients N] [--seconds S] [--servers K] [--board-players N] "
                   "[--database postgresql://...] [--program vornak-services]\n";
      return 2;
    }
  }
  const auto folder = std::filesystem::temp_directory_path() / ("vornak-load-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string dataFile = (folder / "services.db").string();
  const std::string run = std::to_string(getpid());

  std::vector<Server> servers;
  // `Start` returns after reading the port line, so every port is known before a client thread
  // begins. On SQLite all the processes share one data file.
  for (int i = 0; i < options.servers; ++i) servers.push_back(Start(options, dataFile));
  std::cout << "engine: " << (options.database.empty() ? "SQLite" : "PostgreSQL") << ", " << options.servers
            << " server process(es), " << options.clients << " clients, " << options.seconds << " s\n";

  // Sized once and never resized, since the threads hold references to its elements.
  std::vector<ClientResult> results(static_cast<size_t>(options.clients));
  std::vector<std::thread> threads;
  std::latch signedInAll(options.clients);
  std::latch go(1);
  Clock::time_point end;
  for (int i = 0; i < options.clients; ++i) {
    // Clients are dealt out in turn: with three servers, client 4 goes to server 4 % 3 = 1.
    const int port = servers[static_cast<size_t>(i) % servers.size()].port;
    threads.emplace_back(RunClient, i, run, port, std::ref(signedInAll), std::ref(go), std::cref(end),
                         std::ref(results[static_cast<size_t>(i)]));
  }
  // `end` is set before `go` opens, and read only after it.
  signedInAll.wait();
  const auto begin = Clock::now();
  end = begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
  go.count_down();
  for (auto& t : threads) t.join();
  // Measured after the joins, so requests that ran past `end` count with the time they took.
  const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();

  std::vector<double> all, signIns;
  int64_t failures = 0;
  for (auto& r : results) {
    all.insert(all.end(), r.latencies.begin(), r.latencies.end());
    signIns.push_back(r.signInMs);
    failures += r.failures;
  }
  const double requests = static_cast<double>(all.size());
  std::printf("reports: %.0f in %.1f s = %.0f requests/s, p50 %.2f ms, p99 %.2f ms, failed %lld\n", requests, elapsed,
              requests / elapsed, Percentile(all, 0.50), Percentile(all, 0.99), static_cast<long long>(failures));
  std::printf("sign-in (password hash included): p50 %.1f ms, max %.1f ms\n", Percentile(signIns, 0.5),
              Percentile(signIns, 1.0));

  // Nothing lost: every client's best, read back (through the other process when there are two),
  // is the last score it was told was kept.
  int64_t lost = 0;
  for (size_t i = 0; i < results.size(); ++i) {
    const ClientResult& r = results[i];
    if (r.token.empty()) continue;
    // With two servers, client 0 wrote through server 0 and is read through server 1; with one
    // server the index wraps back to it.
    httplib::Client http("127.0.0.1", servers[(i + 1) % servers.size()].port);
    auto answer = http.Get(("/v1/players/" + r.name + "/scores").c_str(), Bearer(r.token));
    // An unsuccessful read becomes -1, which can't equal `lastScore` as that is never below 0, so
    // it counts as lost.
    const int64_t kept =
        answer && answer->status == 200 ? json::parse(answer->body).value("leaderboard_total_fights", int64_t{-1}) : -1;
    if (kept != r.lastScore) ++lost;
  }
  std::printf("nothing lost: %s (%lld of %zu players differ)\n", lost == 0 ? "yes" : "NO", static_cast<long long>(lost),
              results.size());

  // A board name of its own per run, so the inserts don't meet rows from an earlier run.
  const std::string board = "leaderboard_load_" + run;
  const auto fillStart = Clock::now();
  FillBoard(options, dataFile, board);
  std::printf("board of %d players written in %.1f s\n", options.boardPlayers,
              std::chrono::duration<double>(Clock::now() - fillStart).count());
  {
    httplib::Client http("127.0.0.1", servers[0].port);
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    http.set_tcp_nodelay(true);
    const ClientResult& reader = results[0];
    std::vector<double> top, rank;
    for (int i = 0; i < 200; ++i) {
      auto start = Clock::now();
      auto answer = http.Get(("/v1/leaderboards/" + board + "?top=100").c_str(), Bearer(reader.token));
      top.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (!answer || answer->status != 200 || json::parse(answer->body)["entries"].size() != 100) {
        std::cerr << "the top-100 read failed\n";
        return 1;
      }
      // The timer restarts so that parsing the first answer is not charged to the rank read. The
      // player asked for moves 499 places each pass, up to board99301, which spreads the reads
      // across the default board.
      start = Clock::now();
      answer =
          http.Get(("/v1/leaderboards/" + board + "/players/board" + std::to_string(i * 499) + "?around=5").c_str(),
                   Bearer(reader.token));
      rank.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::printf("top-100 read of %d players: p50 %.2f ms, p99 %.2f ms; rank with 5 around: p50 %.2f ms, p99 %.2f ms\n",
                options.boardPlayers, Percentile(top, 0.5), Percentile(top, 0.99), Percentile(rank, 0.5),
                Percentile(rank, 0.99));
  }
  for (const Server& server : servers) StopServer(server);
  std::filesystem::remove_all(folder);
  // The exit status reflects lost scores; failed requests are only printed.
  return lost == 0 ? 0 : 1;
}
