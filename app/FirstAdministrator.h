#pragma once

#include "logic/DatabaseSetup.h"

#include <optional>

// Asks the person creating a new embedded database for its first
// administrator (name and password), saying why when `why` is not empty;
// nullopt when they decline.
std::optional<setup::SampleUser> askFirstAdministrator(const QString &why);
