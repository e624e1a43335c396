// Every workbook of the program as it comes out of the printer: made by its
// window from a site of a year of inspections and printed to PDF by
// LibreOffice. No text the workbook holds is cut on paper, with texts as long
// as their columns allow and with usual ones; the installation-state listing
// prints at a readable size with its headings and the item's columns on every
// page; each photograph is printed whole on the page of its date and remark;
// the charts' labels keep to one line, whole words, and the percent axis steps
// through distinct values. The PDFs stay in the build tree
// ("printed-workbooks/") to be looked at.

#include "PrintedSite.h"

#include "db/Query.h"
#include "tests/support/PrintedPdf.h"
#include "tests/support/XlsReaders.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <cmath>

namespace {

using wbtest::PrintedSite;
using wbtest::Texts;

// Where a test leaves its workbooks and PDFs: a folder of its own, as tests run side by side.
QString folder(const QString &name)
{
    return QDir(xlsreaders::binDir() + QStringLiteral("/../printed-workbooks/")).filePath(name);
}

// Makes one workbook of the site and prints it.
struct Printed {
    QString book;
    printed::Pdf pdf;
};
Printed makeAndPrint(PrintedSite &site, const QString &templateFile, const QString &folderName)
{
    Printed p;
    p.book = site.make(templateFile, folder(folderName));
    p.pdf = printed::print({p.book}, folder(folderName)).value(0);
    return p;
}

// The first page whose text holds `text`; 0 when none does.
int pageWith(const printed::Pdf &pdf, const QString &text)
{
    for (qsizetype i = 0; i < pdf.pages.size(); ++i)
        if (printed::unwrapped(pdf.pages[i]).contains(printed::unwrapped(text)))
            return int(i) + 1;
    return 0;
}

// ---- every text whole --------------------------------------------------------

struct Whole {
    QString templateFile;
    Texts texts;
};

void PrintTo(const Whole &w, std::ostream *out)
{
    *out << w.templateFile.toStdString() << (w.texts == Texts::Longest ? ", longest texts" : ", usual texts");
}

class PrintedTexts : public ::testing::TestWithParam<Whole> {};

TEST_P(PrintedTexts, EveryTextOfTheWorkbookIsPrintedWhole)
{
    PrintedSite site(GetParam().texts);
    const Printed p =
        makeAndPrint(site, GetParam().templateFile,
                     GetParam().texts == Texts::Longest ? QStringLiteral("longest") : QStringLiteral("usual"));
    ASSERT_TRUE(p.pdf.ok()) << p.pdf.error.toStdString();
    const xlsreaders::Workbook book = xlsreaders::readWithXlrd(p.book, xlsreaders::Detail::ValuesOnly);
    ASSERT_TRUE(book.ok()) << book.error.toStdString();
    const QString paper = printed::unwrapped(p.pdf.text());
    int texts = 0;
    for (const xlsreaders::Sheet &sheet : book.sheets)
        for (const xlsreaders::Cell &cell : sheet.cells) {
            const QString text = cell.text();
            if (cell.type != QLatin1String("text") || text.trimmed().isEmpty())
                continue;
            ++texts;
            EXPECT_TRUE(paper.contains(printed::unwrapped(text)))
                << sheet.name.toStdString() << " row " << cell.row + 1 << " column " << cell.col + 1
                << " is not printed whole: " << text.toStdString();
        }
    EXPECT_GT(texts, 0);
}

std::vector<Whole> everyWorkbookTwice()
{
    std::vector<Whole> cases;
    for (Texts texts : {Texts::Longest, Texts::Usual})
        for (const QString &t : PrintedSite::templates())
            cases.push_back({t, texts});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Workbooks, PrintedTexts, ::testing::ValuesIn(everyWorkbookTwice()),
                         [](const ::testing::TestParamInfo<Whole> &info) {
                             return QString(info.param.templateFile)
                                 .remove(QStringLiteral(".xls"))
                                 .append(info.param.texts == Texts::Longest ? QStringLiteral("_Longest")
                                                                            : QStringLiteral("_Usual"))
                                 .toStdString();
                         });

// ---- the installation-state listing -----------------------------------------

constexpr int kStatePagesWide = 3;

// Every item is printed on each of the pages across, beside its own columns
// and under the headings, and no word of the listing is smaller than 7 points:
// 7/8 of the footer's words, which are 8 points and printed at full size.
TEST(PrintedInstallationState, EveryPageIsReadableAndCarriesTheHeadingsAndTheItems)
{
    PrintedSite site(Texts::Longest);
    const Printed p = makeAndPrint(site, QStringLiteral("ListagemDefEquip.xls"), QStringLiteral("state"));
    ASSERT_TRUE(p.pdf.ok()) << p.pdf.error.toStdString();
    ASSERT_GE(p.pdf.pages.size(), kStatePagesWide);

    QStringList codes;
    db::Query items(&site.connection());
    items.addSql(QStringLiteral("Select CodEquip From Equip Where ApIdInstEq = 1 AND ActivoEq = 1"));
    items.open();
    for (items.first(); !items.eof(); items.next())
        codes << printed::unwrapped(items.asString(QStringLiteral("CodEquip")));
    ASSERT_FALSE(codes.isEmpty());
    for (const QString &code : codes) {
        int pages = 0;
        for (const QString &page : p.pdf.pages)
            pages += printed::unwrapped(page).contains(code) ? 1 : 0;
        EXPECT_EQ(pages, kStatePagesWide) << code.toStdString();
    }

    for (int page = 1; page <= p.pdf.pages.size(); ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const QString text = printed::unwrapped(p.pdf.pages[page - 1]);
        for (const char *heading : {"ESTADO DA INSTALAÇÃO", "Designação / localização", "Código", "Piso"})
            EXPECT_TRUE(text.contains(printed::unwrapped(QString::fromUtf8(heading)))) << heading;
        const QList<printed::Word> words = p.pdf.wordsOn(page);
        double footer = 0, footerTop = 1e9;
        for (const printed::Word &w : words)
            if (w.text == QStringLiteral("Página")) {
                footer = w.height();
                footerTop = w.yMin;
            }
        ASSERT_GT(footer, 0);
        for (const printed::Word &w : words) {
            if (w.yMax < footerTop) {
                EXPECT_GE(w.height(), footer * 7 / 8) << w.text.toStdString();
            }
        }
    }
}

// ---- photographs -------------------------------------------------------------

struct PhotoReport {
    const char *templateFile;
    bool works;
};

void PrintTo(const PhotoReport &r, std::ostream *out)
{
    *out << r.templateFile;
}

class PrintedPhotos : public ::testing::TestWithParam<PhotoReport> {};

// Each picture is drawn once (a picture split by a page break is drawn on both
// pages), on the page that holds its date and its whole remark.
TEST_P(PrintedPhotos, EachPhotographIsPrintedWholeOnThePageOfItsDateAndRemark)
{
    PrintedSite site(Texts::Longest);
    const Printed p = makeAndPrint(site, QString::fromLatin1(GetParam().templateFile), QStringLiteral("photos"));
    ASSERT_TRUE(p.pdf.ok()) << p.pdf.error.toStdString();
    const std::vector<wbtest::Photo> &photos = GetParam().works ? site.worksPhotos() : site.equipmentPhotos();
    ASSERT_EQ(p.pdf.imagePages.size(), qsizetype(photos.size()));
    QSet<int> pages;
    for (std::size_t k = 0; k < photos.size(); ++k) {
        const int page = p.pdf.imagePages[qsizetype(k)];
        pages << page;
        const QString text = printed::unwrapped(p.pdf.pages.value(page - 1));
        const QString date = QStringLiteral("Fotografia de ") + photos[k].date.toString(QStringLiteral("dd.MM.yyyy"));
        EXPECT_TRUE(text.contains(printed::unwrapped(date))) << "photograph " << k + 1 << " on page " << page;
        EXPECT_TRUE(text.contains(printed::unwrapped(photos[k].remark)))
            << "photograph " << k + 1 << " on page " << page << ": " << photos[k].remark.toStdString();
    }
    EXPECT_GT(pages.size(), 1);   // the photographs fill more than one page
}

INSTANTIATE_TEST_SUITE_P(Reports, PrintedPhotos,
                         ::testing::Values(PhotoReport{"EquipRelatFoto.xls", false},
                                           PhotoReport{"ObraRelatFotoVst.xls", true}),
                         [](const ::testing::TestParamInfo<PhotoReport> &info) {
                             return std::string(info.param.works ? "Works" : "Equipment");
                         });

// ---- charts ------------------------------------------------------------------

// Whether `next` goes on along the line of `word`: beside it to the right
// (level text), or above it in the same column (text turned to read upwards).
bool follows(const printed::Word &word, const printed::Word &next)
{
    constexpr double slack = 0.5;   // points
    const bool level = std::abs(next.yMin - word.yMin) < slack && next.xMin >= word.xMax - slack;
    const bool upwards = std::abs(next.xMin - word.xMin) < slack && next.yMax <= word.yMin + slack;
    return level || upwards;
}

// Whether the words of `label` stand on the page one after the other along one line.
bool onOneLine(const QList<printed::Word> &words, const QString &label)
{
    const QStringList parts = label.split(QLatin1Char(' '));
    for (const printed::Word &first : words) {
        if (first.text != parts.first())
            continue;
        const printed::Word *last = &first;
        for (qsizetype k = 1; k < parts.size() && last; ++k) {
            const printed::Word *next = nullptr;
            for (const printed::Word &w : words)
                if (w.text == parts[k] && follows(*last, w))
                    next = &w;
            last = next;
        }
        if (last)
            return true;
    }
    return false;
}

TEST(PrintedCharts, DayLabelsOfTheThirtyOneDaysKeepToOneLine)
{
    PrintedSite site(Texts::Usual);
    const Printed p = makeAndPrint(site, QStringLiteral("RelSegMensal.xls"), QStringLiteral("charts"));
    ASSERT_TRUE(p.pdf.ok()) << p.pdf.error.toStdString();
    const int page = pageWith(p.pdf, QStringLiteral("Vistorias por dia e tipo de equipamento"));
    ASSERT_GT(page, 0);
    const QList<printed::Word> words = p.pdf.wordsOn(page);
    for (int i = 0; i < 31; ++i) {
        const QString day = QDate::currentDate().addDays(-i).toString(QStringLiteral("dd/MM"));
        EXPECT_TRUE(onOneLine(words, day)) << day.toStdString();
    }
}

TEST(PrintedCharts, EquipmentTypeNamesKeepToOneLineOfWholeWords)
{
    PrintedSite site(Texts::Usual);
    const Printed p = makeAndPrint(site, QStringLiteral("RelSegAnual.xls"), QStringLiteral("charts"));
    ASSERT_TRUE(p.pdf.ok()) << p.pdf.error.toStdString();
    const int page = pageWith(p.pdf, QStringLiteral("Equipamentos activos e validades por tipo"));
    ASSERT_GT(page, 0);
    const QList<printed::Word> words = p.pdf.wordsOn(page);
    for (const char *type : {"Extintores", "Hidrantes", "Portas CF", "Sprinklers", "Botoeiras", "Sensores",
                             "Centrais monit.", "Chaves de fluxo"})
        EXPECT_TRUE(onOneLine(words, QString::fromUtf8(type))) << type;
}

// Percentages of works non-conformities under 2 %: the axis steps by halves.
TEST(PrintedCharts, ThePercentAxisStepsThroughDistinctValues)
{
    PrintedSite site(Texts::Usual);
    db::Query answers(&site.connection());
    answers.addSql(QStringLiteral("Select * From HistorialObr"));
    answers.open();
    int k = 0;
    for (answers.first(); !answers.eof(); answers.next()) {
        answers.edit();
        answers.setValue(QStringLiteral("SitParaResolvObr"), ++k % 70 == 0 ? 1 : 0);
        answers.post();
    }
    const Printed p = makeAndPrint(site, QStringLiteral("RelObrasAnual.xls"), QStringLiteral("charts"));
    ASSERT_TRUE(p.pdf.ok()) << p.pdf.error.toStdString();
    const int page = pageWith(p.pdf, QStringLiteral("Respostas das vistorias de obras por mês"));
    ASSERT_GT(page, 0);
    const QList<printed::Word> words = p.pdf.wordsOn(page);
    static const QRegularExpression number(QStringLiteral("^\\d+([.,]\\d+)?$"));
    QStringList steps;
    for (qsizetype i = 0; i + 1 < words.size(); ++i)
        if (number.match(words[i].text).hasMatch() && words[i + 1].text == QLatin1String("%"))
            steps << words[i].text;
    EXPECT_GE(steps.size(), 3) << steps.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(QSet<QString>(steps.begin(), steps.end()).size(), steps.size())
        << steps.join(QLatin1Char(' ')).toStdString();
}

}   // namespace
