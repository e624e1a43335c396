#pragma once
// The one Portuguese text (UTF-8) users read for an engine error: what is wrong,
// with which file, what to do, and, after "Detalhe:", the engine's reason in
// Portuguese. The engine's own English words (Error::detail) are for the
// technical part of an error report only.
#include "xls/Error.h"

#include <string>

namespace xls {

std::string userMessage(const Error &error);

// The engine's reason put into Portuguese; empty for a reason it does not know.
std::string reasonText(const std::string &detail);

}   // namespace xls
