// Values at the edges of what a cell record can hold, written by the engine and
// read back by xlrd, POI and LibreOffice exactly: numbers around the compact
// (RK) encodings' limits, texts that need two bytes per character or surrogate
// pairs, and texts long and many enough to spread the shared string table over
// CONTINUE records.
#include "ForeignSamples.h"
#include "tests/support/XlsReaders.h"
#include "xls/Workbook.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace xlsreaders;

namespace {

struct Written {
    int row, col;   // from 1, as the engine counts
    QString type;   // what the readers must see: "number" or "text"
    QJsonValue value;
};

QString longText(int length, const QString &pattern)
{
    QString text;
    while (text.size() < length)
        text += pattern;
    return text.left(length);
}

std::vector<Written> writeEdgeValues(xls::Workbook &book)
{
    std::vector<Written> out;
    int row = 20;
    auto integer = [&](std::int64_t v) {
        book.setCellInteger(row, 1, v);
        out.push_back({row++, 1, QStringLiteral("number"), double(v)});
    };
    auto number = [&](double v) {
        book.setCellNumber(row, 2, v);
        out.push_back({row++, 2, QStringLiteral("number"), v});
    };
    auto text = [&](const QString &v) {
        book.setCellText(row, 3, v.toStdString());
        out.push_back({row++, 3, QStringLiteral("text"), v});
    };
    // The 30-bit integers of an RK record end at +-2^29.
    for (std::int64_t v : {0LL, 1LL, -1LL, 536870911LL, 536870912LL, -536870912LL, -536870913LL, 4294967296LL,
                           123456789012LL, 9007199254740992LL})
        integer(v);
    // Hundredths fit an RK record up to 5368709.11; then NUMBER.
    for (double v : {0.5, -1.5, 0.1, 0.01, 5368709.11, 5368709.12, -5368709.12, 1234567.89, 1.0 / 3, 1e15 + 0.25,
                     1e-300, std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(), -0.0})
        number(v);
    for (const QString &v :
         {QStringLiteral("ação"), QStringLiteral("✓ verificado"), QStringLiteral("fogo 🔥 extintor"),
          QStringLiteral("duas\nlinhas"), QStringLiteral("  espaços  "), QStringLiteral("\"aspas\", vírgula"),
          longText(255, QStringLiteral("abc")), longText(256, QStringLiteral("ç")),
          // Crosses a CONTINUE boundary in the middle, switching byte width there.
          longText(9000, QStringLiteral("abcdefgh")) + longText(3000, QStringLiteral("ñ€")),
          longText(32767, QStringLiteral("Zé€"))})
        text(v);
    // Many distinct texts and repeats: a shared string table of many CONTINUE records.
    for (int i = 0; i < 3000; ++i) {
        const QString v = QStringLiteral("Registo n.º %1 — sala %2").arg(i).arg(i % 7);
        book.setCellText(row, 4 + i % 3, v.toStdString());
        out.push_back({row, 4 + i % 3, QStringLiteral("text"), v});
        if (i % 3 == 2)
            ++row;
    }
    return out;
}

bool sameValue(const Cell *c, const Written &w)
{
    if (!c || c->type != w.type)
        return false;
    if (w.type == QLatin1String("number"))
        return c->value.toDouble() == w.value.toDouble()
            && std::signbit(c->value.toDouble()) == std::signbit(w.value.toDouble());
    return c->value.toString() == w.value.toString();
}

TEST(CellValues, EdgeNumbersAndTextsReadBackExactlyEverywhere)
{
    QTemporaryDir dir;
    // Saved over the very file it was opened from, as the reports do.
    const QString path = dir.filePath(QStringLiteral("values.xls"));
    ASSERT_TRUE(QFile::copy(foreign::samplePath(QStringLiteral("xlwt-cell-records.xls")), path));
    std::vector<Written> written;
    {
        xls::Workbook book;
        book.open(path.toStdString());
        written = writeEdgeValues(book);
        book.save(path.toStdString());
    }
    const AllReaders read = readWithAll(path);
    for (const Workbook *w : {&read.xlrd, &read.poi}) {
        SCOPED_TRACE(w->reader.toStdString());
        ASSERT_TRUE(w->ok()) << w->error.toStdString();
        int wrong = 0;
        for (const Written &v : written) {
            const Cell *c = w->sheets[0].cell(v.row - 1, v.col - 1);
            if (!sameValue(c, v) && ++wrong <= 10)
                ADD_FAILURE() << "R" << v.row << "C" << v.col << " reads "
                              << (c ? (c->type + QLatin1Char(' ') + c->text()).left(80).toStdString() : "nothing")
                              << ", written " << v.value.toVariant().toString().left(80).toStdString();
        }
        EXPECT_EQ(wrong, 0);
        // What was there before is still there.
        EXPECT_EQ(w->sheets[0].text(0, 1), QStringLiteral("Texto em linha ç"));
    }
    ASSERT_TRUE(read.libreOffice.ok()) << read.libreOffice.error.toStdString();
    const LibreOfficeSheet &lo = read.libreOffice.sheets[0];
    int wrong = 0;
    for (const Written &v : written) {
        const QString csv = lo.value(v.row - 1, v.col - 1);
        const bool same = v.type == QLatin1String("text")
            ? csv == v.value.toString()
            // LibreOffice prints 15 significant digits and no subnormals.
            : (std::fabs(v.value.toDouble()) < 1e-307 ? csv.toDouble() == 0 || sameNumber(csv, v.value.toDouble())
                                                      : sameNumber(csv, v.value.toDouble()));
        if (!same && ++wrong <= 10)
            ADD_FAILURE() << "LibreOffice R" << v.row << "C" << v.col << " shows " << csv.left(80).toStdString()
                          << ", written " << v.value.toVariant().toString().left(80).toStdString();
    }
    EXPECT_EQ(wrong, 0);
}

}   // namespace
