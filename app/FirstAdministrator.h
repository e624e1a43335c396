#pragma once

#include "logic/DatabaseSetup.h"

// The questions that name the first administrator of a new embedded database,
// asked in dialogs: the name, then the password, typed twice without being
// shown and asked again while the two differ.
setup::AdministratorQuestions askFirstAdministrator();
