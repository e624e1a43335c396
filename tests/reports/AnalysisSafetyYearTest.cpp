// The yearly safety analysis on each backend: a small installation whose
// answers, equipment, last inspections and validity records are counted by hand
// below, and a cancel in each step.
#include "reports/logic/AnalysisSafetyYear.h"
#include "tests/reports/AnalysisKit.h"
#include "tests/support/Rows.h"

#include <gtest/gtest.h>
#include <map>

using namespace analysistest;
using testrows::at;

namespace {

// A report made on 15 January 2021: past months fev.2020 (B) to jan.2021 (M),
// next months jan.2021 (B) to dez.2021 (M); the day 30 days back is 16 December 2020.
const QDateTime kNow = at(2021, 1, 15, 10, 0);

void answer(db::Connection &c, qint32 installation, const QDateTime &when, qint32 open)
{
    testrows::addAnswer(
        c, {.equipment = 1, .question = 1, .when = when, .code = 1, .open = open, .installation = installation});
}

qint64 equip(db::Connection &c, qint32 type, qint32 active, const QVariant &lastInspection, qint32 installation = 1)
{
    testrows::EquipRow row = testrows::equipRow(QStringLiteral("EQ"), type, active, installation);
    row.lastInspection = lastInspection;
    return testrows::addEquip(c, row);
}

void validity(db::Connection &c, qint64 equipment, const QVariant &expiry, qint32 installation = 1)
{
    testrows::addValidity(c, equipment, 1, QVariant(), expiry, installation);
}

void addInstallation(db::Connection &c)
{
    // Nov 2020: 8 answers, 3 open; Dec 2020: 8 answers, 1 open.
    for (int i = 0; i < 8; ++i)
        answer(c, 1, at(2020, 11, 1 + i, 10), i < 3);
    for (int i = 0; i < 8; ++i)
        answer(c, 1, i == 7 ? at(2020, 12, 31, 23, 59, 59, 99) : at(2020, 12, 5 + i, 10), i < 1);
    answer(c, 1, at(2021, 1, 20), 0);                    // the current month, after today
    answer(c, 1, at(2021, 1, 31, 23, 59, 59, 500), 1);   // in no month
    answer(c, 1, at(2020, 1, 31, 12), 1);                // before the twelve months
    answer(c, 2, at(2020, 12, 10), 1);                   // another installation

    const qint64 e1 = equip(c, 1, 1, at(2020, 12, 10, 10));                // last inspected in Dec
    equip(c, 1, 1, at(2019, 5, 1));                                        // before the twelve months
    equip(c, 1, 1, QVariant());                                            // never inspected
    const qint64 e4 = equip(c, 1, 0, at(2020, 12, 11));                    // inactive
    const qint64 e5 = equip(c, 2, 1, at(2020, 11, 30, 23, 59, 59, 500));   // in no month
    equip(c, 3, 1, at(2020, 11, 30, 23, 59, 59, 99));                      // last moment of Nov
    const qint64 e7 = equip(c, 9, 1, at(2020, 12, 10));                    // types 9 and 10: never counted
    equip(c, 10, 1, at(2020, 12, 10));
    const qint64 e9 = equip(c, 1, 1, at(2020, 12, 10), 2);   // another installation

    validity(c, e1, at(2020, 12, 16, 23, 59, 59, 0));    // expired before the day 30 days back ended
    validity(c, e1, at(2020, 12, 17));                   // expired since
    validity(c, e1, at(2021, 1, 10));                    // expired this month: still in its column
    validity(c, e1, QVariant());                         // no expiry: row 10 only
    validity(c, e1, at(2021, 6, 30, 23, 59, 59, 99));    // Jun 2021
    validity(c, e1, at(2021, 7, 31, 23, 59, 59, 500));   // in no month
    validity(c, e1, at(2022, 1, 1));                     // after the twelve months
    validity(c, e1, at(2021, 4, 10), 2);                 // the record names another installation
    validity(c, e4, at(2021, 2, 10));                    // inactive equipment
    validity(c, e5, at(2021, 3, 5));                     // type 2, Mar 2021
    validity(c, e7, at(2021, 2, 1));                     // type 9
    validity(c, e9, at(2021, 2, 1), 2);                  // another installation's
    validity(c, e9, at(2021, 5, 10));                    // another installation's equipment, this one's record: May
}

const char *const kPast[] = {"fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez", "jan"};
const char *const kNext[] = {"jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"};

// Polls of the flag, in order: 12 while counting the months, 12 while writing
// them, 4 x 8 for the equipment by type, 12 for the last inspections, 12 for the expiries.
int columnPoll(int i)
{
    return 12 + i;
}
int typePoll(int pass, int type)
{
    return 24 + 8 * pass + type;
}
int inspectionPoll(int i)
{
    return 56 + i;
}
int expiryPoll(int i)
{
    return 68 + i;
}

std::vector<Expected> yearCells()
{
    std::vector<Expected> cells = {
        {1, 8, 1, QStringLiteral("Instalação 1")},
        {1, 45, 24, QStringLiteral("15.01.2021")},
        {1, 50, 1, QStringLiteral("fev.2020 A jan.2021")},
        {1, 148, 1, QStringLiteral("jan.2021 A dez.2021")},
    };
    for (int i = 1; i <= 12; ++i) {
        const qint64 open = i == 10 ? 3 : i == 11 ? 1 : 0;
        const qint64 all = i == 10 || i == 11 ? 8 : i == 12 ? 1 : 0;
        const qint64 percent = i == 10 ? 38 : i == 11 ? 12 : 0;
        const int poll = columnPoll(i);
        cells.push_back({2, 2, i + 1, QString::fromLatin1(kPast[i - 1]), false, poll});
        cells.push_back({2, 15, i + 1, QString::fromLatin1(kPast[i - 1]), false, poll});
        cells.push_back({2, 3, i + 1, n(open), true, poll});
        cells.push_back({2, 4, i + 1, n(all), true, poll});
        cells.push_back({2, 5, i + 1, n(percent), true, poll});
    }
    // Rows 9 to 12 by type: active equipment, validity records, expired, expired 30 days back.
    const std::map<int, std::array<qint64, 4>> byType = {{1, {3, 8, 3, 1}}, {2, {1, 1, 0, 0}}, {3, {1, 0, 0, 0}}};
    for (int pass = 0; pass < 4; ++pass) {
        for (int type = 1; type <= 8; ++type) {
            const auto found = byType.find(type);
            const qint64 value = found == byType.end() ? 0 : found->second[pass];
            cells.push_back({2, 9 + pass, type + 1, n(value), true, typePoll(pass, type)});
        }
        for (int col : {10, 11})   // types 9 and 10
            cells.push_back({2, 9 + pass, col, QString(), false, INT_MAX});
    }
    // Last inspections: type 1 in Dec (L16), type 3 in Nov (K18).
    for (int i = 1; i <= 12; ++i) {
        for (int type = 1; type <= 8; ++type) {
            const bool one = (type == 1 && i == 11) || (type == 3 && i == 10);
            cells.push_back({2, 15 + type, i + 1, n(one ? 1 : 0), true, inspectionPoll(i)});
        }
        cells.push_back({2, 24, i + 1, QString(), false, INT_MAX});   // no ninth type
    }
    // Expiries: type 1 in Jan (B28), May (F28), Jun (G28); type 2 in Mar (D29).
    for (int i = 1; i <= 12; ++i) {
        cells.push_back({2, 27, i + 1, QString::fromLatin1(kNext[i - 1]), false, expiryPoll(i)});
        for (int type = 1; type <= 8; ++type) {
            const bool one = (type == 1 && (i == 1 || i == 5 || i == 6)) || (type == 2 && i == 3);
            cells.push_back({2, 27 + type, i + 1, n(one ? 1 : 0), true, expiryPoll(i)});
        }
    }
    return cells;
}

class SafetyYearTest : public testsupport::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        testrows::buildReferenceDatabase(connection(), 2);
    }
};

TEST_P(SafetyYearTest, CountsTheMonthsTypesInspectionsAndExpiries)
{
    addInstallation(connection());
    const std::vector<Case> cases = {
        {"full", INT_MAX},
        {"counting", 4},                      // the month counts
        {"writing", columnPoll(4)},           // three columns written
        {"types", typePoll(0, 4)},            // row 9, three types
        {"expired", typePoll(3, 2)},          // rows 9 to 11, and type 1 of row 12
        {"inspections", inspectionPoll(4)},   // three months of rows 16 to 23
        {"expiries", expiryPoll(12)},         // all but the last coming month
    };
    QTemporaryDir dir;
    std::vector<Drive> drives;
    const QStringList files =
        runCases(connection(), analyses::analyseSafetyYear, analyses::kSafetyYearTemplate, kNow, cases, drives, dir);

    QStringList texts(12, QStringLiteral("Não conforme..."));
    for (int pass = 0; pass < 4; ++pass)
        for (int type = 1; type <= 8; ++type)
            texts << QStringLiteral("Tipo Equip:%1").arg(type);
    for (int step = 0; step < 2; ++step)
        for (int i = 1; i <= 12; ++i)
            texts << QStringLiteral("Análise do mês:%1").arg(i);
    EXPECT_EQ(drives[0].texts, texts);
    EXPECT_EQ(drives[0].polls, 80);
    // A cancel seen at a poll: no progress text, so no count, after it.
    EXPECT_EQ(drives[1].texts.size(), 3);
    EXPECT_EQ(drives[5].texts.size(), 12 + 32 + 3);

    expectCases(files, cases, yearCells());
}

// For every type, row 12 <= row 11 <= row 10 on a larger installation.
TEST_P(SafetyYearTest, ExpiredRecordsNeverOutnumberTheirRows)
{
    qint32 next = 0;
    for (int type = 1; type <= 8; ++type) {
        const qint64 e = equip(connection(), type, 1, QVariant());
        for (int d = -90; d <= 30; d += 7 + type)
            validity(connection(), e, kNow.addDays(d).addMSecs(++next));
        validity(connection(), e, QVariant());
    }
    QTemporaryDir dir;
    Drive drive;
    drive.now = kNow;
    const QString file = dir.filePath(QStringLiteral("order.xls"));
    runToFile(connection(), analyses::analyseSafetyYear, analyses::kSafetyYearTemplate, drive, file);
    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(file);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    const xlsreaders::Sheet &data = book.sheets.value(1);
    for (int col = 1; col <= 8; ++col) {
        const double records = data.text(9, col).toDouble();
        const double expired = data.text(10, col).toDouble();
        const double monthBack = data.text(11, col).toDouble();
        EXPECT_GT(records, expired) << "type " << col;
        EXPECT_GT(expired, monthBack) << "type " << col;
        EXPECT_GT(monthBack, 0) << "type " << col;
    }
}

TARNELO_INSTANTIATE_BACKENDS(SafetyYearTest);

}   // namespace
