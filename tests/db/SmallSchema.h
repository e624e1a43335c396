#pragma once

#include "db/Schema.h"

// A few tables shaped like the system's own, enough for the data-access tests.
const db::Schema &smallSchema();
