// The command line of vornak-services: every option with its default, and the help text.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "server/ServicesServer.h"

namespace vornak::server {

struct ServerOptions {
  ServerConfig config;
  std::string dataFile = "vornak-services.db";
  std::string databaseUrl;  // a postgresql:// address; empty: the SQLite file
  bool help = false;
};

std::string HelpText();
// Throws std::invalid_argument with a message naming the option.
ServerOptions ParseServerOptions(const std::vector<std::string>& args, const char* databaseFromEnvironment);

}  // namespace vornak::server
