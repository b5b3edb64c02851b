// The services' tables, the same on SQLite and PostgreSQL, brought up to date by numbered
// migrations recorded in the database itself.
#pragma once

#include <cstdint>

namespace vornak::server {

class SqlConnection;

// Applies every migration the database has not seen, in order, each in its own transaction; a
// second process starting at the same moment waits for the first. Returns the schema version.
int64_t Migrate(SqlConnection& connection);
int64_t LatestSchemaVersion();

}  // namespace vornak::server
