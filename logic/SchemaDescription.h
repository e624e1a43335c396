#pragma once

#include "db/Schema.h"

namespace db {
class Connection;
}

// The database of the system, described once: every table, column, key and the
// indexes the windows' queries need. Each dialect generates its DDL from it.
const db::Schema &tarneloSchema();

// Creates every table and index of the description on an open connection (all
// or nothing when run inside a transaction). The tables must not exist yet.
void createTarneloSchema(db::Connection &connection);
