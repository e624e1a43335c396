#pragma once
// The one Portuguese text (UTF-8) users read for an engine error: what is wrong,
// with which file, what to do, and the engine's own English detail after it.
#include "xls/Error.h"

#include <string>

namespace xls {

std::string userMessage(const Error &error);

}   // namespace xls
