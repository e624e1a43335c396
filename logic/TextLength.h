#pragma once

// The length of a text as the databases and the user count it: in characters
// (Unicode code points), not in UTF-16 units, where an emoji counts twice.

#include <QString>

namespace textlength {

// A surrogate pair counts once.
int characters(const QString &text);

}   // namespace textlength
