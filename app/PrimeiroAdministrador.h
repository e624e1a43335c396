#pragma once

#include "logic/DatabaseSetup.h"

#include <optional>

// Asks the person creating a new embedded database for its first
// administrator (name and password), saying why when `porque` is not empty;
// nullopt when they decline.
std::optional<setup::SampleUser> perguntarPrimeiroAdministrador(const QString &porque);
