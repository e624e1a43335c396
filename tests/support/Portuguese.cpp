/*
 * Fails an assertion when a text holds any word from a fixed list of English words, and reports
 * the first one found together with the whole text. The std::string overload reads its bytes as
 * UTF-8 and then checks the same way.
 */
#include "tests/support/Portuguese.h"

#include <QRegularExpression>

namespace testsupport {

::testing::AssertionResult readsPortuguese(const QString &text)
{
    // Words of those reasons that Portuguese never uses.
    static const QRegularExpression english(
        QStringLiteral("\\b(the|is|not|of|and|to|file|database|attempt|write|readonly|read|workbook|sheet|row|lies|"
                       "outside|document|compound|password|failed|connection|server|too|many|clients|denied|"
                       "permission|such|unable|open|error|could|does|exist|authentication|refused|already|sorry|"
                       "directory|found|find|can't|holds|damaged)\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Matches whole words only, in any case: "Database" fails a text, while "databases" does not.
    const QRegularExpressionMatch match = english.match(text);
    if (match.hasMatch())
        return ::testing::AssertionFailure()
            << "\"" << match.captured().toStdString() << "\" in: " << text.toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult readsPortuguese(const std::string &utf8)
{
    // Converts once and shares the QString check, so both overloads report failures the same way.
    return readsPortuguese(QString::fromStdString(utf8));
}

}   // namespace testsupport
