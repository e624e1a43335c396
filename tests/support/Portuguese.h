#pragma once

// What a user reads is Portuguese: no word of the English that databases,
// drivers, the system and the workbook engine write in their own reasons.

#include <QString>
#include <gtest/gtest.h>
#include <string>

namespace testsupport {

::testing::AssertionResult readsPortuguese(const QString &text);
::testing::AssertionResult readsPortuguese(const std::string &utf8);

}   // namespace testsupport
