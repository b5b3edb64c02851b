// vornak-services: the game-services server. Opens the database, brings its schema up to date and
// serves until it is told to stop (SIGINT or SIGTERM).
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

#include "server/Schema.h"
#include "server/ServerOptions.h"

int main(int argc, char** argv) {
  using namespace vornak::server;
  ServerOptions options;
  try {
    options =
        ParseServerOptions(std::vector<std::string>(argv + 1, argv + argc), std::getenv("VORNAK_SERVICES_DATABASE"));
  } catch (const std::exception& e) {
    std::cerr << "vornak-services: " << e.what() << '\n';
    return 2;
  }
  if (options.help) {
    std::cout << HelpText();
    return 0;
  }
  // SIGINT and SIGTERM are taken by one waiting thread, not by a handler, so stopping runs as
  // ordinary code. Blocked before any thread starts, so every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  if (!InitSecurity()) {
    std::cerr << "vornak-services: libsodium cannot start\n";
    return 1;
  }
  try {
    const bool postgres = !options.databaseUrl.empty();
    ConnectionPool pool(
        [&options, postgres] { return postgres ? OpenPostgres(options.databaseUrl) : OpenSqlite(options.dataFile); });
    int64_t version = 0;
    {
      auto connection = pool.Acquire();
      version = Migrate(*connection);
    }
    ServicesStore store(pool, options.config.limits);
    ServicesServer server(options.config, store);
    const int port = server.Bind();
    std::atomic<bool> listening{true};
    std::thread stopper([&server, &stopSignals, &listening] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      // A signal right at start may come before Listen runs, when Stop would have nothing to stop.
      while (listening && !server.Running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      server.Stop();
    });
    std::cout << "vornak-services: serving " << (options.config.certFile.empty() ? "http" : "https") << "://"
              << options.config.listen << ':' << port << " on "
              << (postgres ? std::string("PostgreSQL") : "SQLite file " + options.dataFile) << " (schema " << version
              << ")" << std::endl;
    server.Listen();
    listening = false;
    if (stopper.joinable()) {
      // Listen can also end on its own (the socket failed): wake the waiting thread.
      pthread_kill(stopper.native_handle(), SIGTERM);
      stopper.join();
    }
    std::cout << "vornak-services: stopped" << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "vornak-services: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
