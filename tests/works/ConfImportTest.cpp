// The route-equipment import of service mode on both databases, from
// workbooks that LibreOffice and Apache POI wrote (books/, made by
// books/make_route_books.py): which rows become entries of the current route,
// which are skipped silently, which are reported, and where the import stops.
#include "ConfFixture.h"

#include "tests/support/BookCells.h"
#include "tests/support/RefusedCommits.h"
#include "tests/support/TestContext.h"
#include "tests/support/XlsReaders.h"
#include "widgets/ImportFrame.h"

#include <QTemporaryDir>
#include <QTimer>

using namespace conftest;

namespace {

const QString kStart = QStringLiteral("Importar dados excel...");
const QString kEnd = QStringLiteral("Fim da Importação...");

QString book(const QString &name)
{
    return xlsreaders::sourceDir() + QStringLiteral("/tests/works/books/") + name;
}

class ConfImport : public ConfTest {
protected:
    void SetUp() override
    {
        ConfTest::SetUp();
        context.serviceMode = true;
        // The workbooks name the fixture's equipment by id.
        ASSERT_EQ(std::vector<qint64>({e1, e2, e3, e4, e5, e6, e7, x1}), std::vector<qint64>({1, 2, 3, 4, 5, 6, 7, 8}));
    }

    // The entries of route A1 as "id@position", by id.
    QStringList entriesA1()
    {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from EquipRot Where ApIdRotER = :PAR_ROT Order By ApIdEqER"));
        q.setInt(QStringLiteral("PAR_ROT"), routeA1);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            EXPECT_EQ(q.asInt(QStringLiteral("ApIdVistER")), formA);
            EXPECT_EQ(q.asInt(QStringLiteral("ApIdInstER")), 1);
            out << q.asString(QStringLiteral("ApIdEqER")) + QLatin1Char('@') + q.asString(QStringLiteral("PosER"));
        }
        return out;
    }

    void import(TFConfVistorias &w, const QString &file)
    {
        openFile = file;
        w.BtImportarEquipRot->click();
    }

    // The LibreOffice workbook with `cells` changed.
    QString bookWith(const std::vector<bookcells::Cell> &cells)
    {
        const QString path = m_written.filePath(QStringLiteral("escrito.xls"));
        bookcells::writeWith(book(QStringLiteral("roteiro-libreoffice.xls")), path, cells);
        return path;
    }

private:
    QTemporaryDir m_written;
};

// Both writers' workbooks give the same entries and messages.
TEST_P(ConfImport, RowsBecomeEntriesOfTheCurrentRouteInBothWritersWorkbooks)
{
    for (const QString &name : {QStringLiteral("roteiro-libreoffice.xls"), QStringLiteral("roteiro-poi.xls")}) {
        SCOPED_TRACE(name.toStdString());
        database().execute(
            QStringLiteral("Delete from EquipRot where ApIdRotER = %1 AND ApIdEqER NOT IN (1, 2)").arg(routeA1));
        messages.clear();
        TFConfVistorias &w = open();
        import(w, book(name));
        // 5 at 10 (the second 5 skipped), inactive 7 at 30, 6 and 4 at 0 (no number in
        // column 9); 8 is another installation's, 1 already on the route.
        EXPECT_EQ(entriesA1(), QStringList({"1@10", "2@20", "4@0", "5@10", "6@0", "7@30"}));
        EXPECT_EQ(plainMessages(),
                  QStringList({kStart, "Erro na linha: 5", "Erro na linha: 6",
                               "Erro na linha: 10 - A posição 40000 não pode ser gravada: escolha uma posição entre "
                               "-32768 e 32767.",
                               kEnd}));
        EXPECT_EQ(w.LbVistRot->text(), QStringLiteral("10"));   // the last row read
        // The route list shows the new entries of active equipment.
        QStringList listed = column(w.MSEquipRot, "CodEquip");
        listed.sort();
        EXPECT_EQ(listed, QStringList({"E1", "E2", "E4", "E5", "E6"}));
        EXPECT_TRUE(w.Pagina->isEnabled());
        // Nothing lands on the other installation's route or any other.
        EXPECT_EQ(rows(QStringLiteral("Select Count(*) from EquipRot")), 9);
    }
}

TEST_P(ConfImport, TheLastRowIsReadAfreshAtEveryRow)
{
    TFConfVistorias &w = open();
    // The first processing of pending messages happens before row 1.
    QTimer::singleShot(0, &w, [&w] { w.EdLinhaFim->setValue(3); });
    import(w, book(QStringLiteral("roteiro-libreoffice.xls")));
    EXPECT_EQ(entriesA1(), QStringList({"1@10", "2@20", "5@10", "7@30"}));
    EXPECT_EQ(plainMessages(), QStringList({kStart, kEnd}));
    EXPECT_EQ(w.LbVistRot->text(), QStringLiteral("3"));
}

TEST_P(ConfImport, ALastRowBelowTheFirstReadsNothing)
{
    TFConfVistorias &w = open();
    w.EdLinhaIni->setValue(5);
    w.EdLinhaFim->setValue(4);
    import(w, book(QStringLiteral("roteiro-libreoffice.xls")));
    EXPECT_EQ(entriesA1(), QStringList({"1@10", "2@20"}));
    EXPECT_EQ(plainMessages(), QStringList({kStart, kEnd}));
    EXPECT_EQ(w.LbVistRot->text(), QStringLiteral("a vistoriar no roteiro"));
}

TEST_P(ConfImport, StartingAtAnotherRowOnAnotherRoute)
{
    TFConfVistorias &w = open();
    w.BtSeguinteVist->click();   // form B, route B1
    w.EdLinhaIni->setValue(7);
    import(w, book(QStringLiteral("roteiro-libreoffice.xls")));
    EXPECT_EQ(rows(QStringLiteral("Select Count(*) from EquipRot Where ApIdRotER = %1 AND ApIdVistER = %2")
                       .arg(routeB1)
                       .arg(formB)),
              3);   // 4 was there; 6 and 1 added
    EXPECT_EQ(entriesA1(), QStringList({"1@10", "2@20"}));
}

TEST_P(ConfImport, RefusedWithoutARouteBeforeTheFileChooser)
{
    TFConfVistorias &w = open();
    w.BtUltimoVist->click();
    w.CBFiltroRoteiros->setCurrentIndex(2);
    import(w, book(QStringLiteral("roteiro-libreoffice.xls")));
    EXPECT_EQ(messages, QStringList({"Não tem roteiro seleccionado..."}));
    EXPECT_EQ(fileChoosers, 0);
}

TEST_P(ConfImport, AFileThatIsNotAWorkbookWritesNothingAndSaysSo)
{
    TFConfVistorias &w = open();
    import(w, book(QStringLiteral("nao-e-livro.xls")));
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages.first(), kStart);
    EXPECT_NE(messages.last(), kEnd);
    EXPECT_FALSE(messages.last().isEmpty());
    EXPECT_EQ(entriesA1(), QStringList({"1@10", "2@20"}));
    EXPECT_TRUE(w.Pagina->isEnabled());

    // A missing file: only the end message; a cancelled chooser: nothing more.
    messages.clear();
    import(w, book(QStringLiteral("nao-existe.xls")));
    EXPECT_EQ(plainMessages(), QStringList({kStart, kEnd}));
    messages.clear();
    import(w, QString());
    EXPECT_EQ(plainMessages(), QStringList({kStart}));
}

TEST_P(ConfImport, ClosingTheWindowStopsTheImportBeforeTheNextRow)
{
    TFConfVistorias &w = open();
    QTimer::singleShot(0, &w, [&w] { w.close(); });
    import(w, book(QStringLiteral("roteiro-libreoffice.xls")));
    EXPECT_EQ(entriesA1(), QStringList({"1@10", "2@20"}));
    ASSERT_EQ(plainMessages().size(), 2);
    EXPECT_TRUE(plainMessages().last().contains(QStringLiteral("janela foi fechada")));
    EXPECT_FALSE(testsupport::longRuns().running(LongRuns::Kind::Import));   // the next import may start
}

// A position that is a number but no 16-bit whole number is refused as 40000
// is; an id beyond any equipment's is skipped like another installation's.
TEST_P(ConfImport, PositionsThatAreNoWholePositionAreRefusedWithTheirRow)
{
    TFConfVistorias &w = open();
    w.EdLinhaIni->setValue(20);
    // Rows 20 on: id in column 1, position in column 9.
    const std::pair<QVariant, QVariant> rows[] = {
        {5.0, QStringLiteral("99999999999999999999")}, {6.0, 40000.7},  {7.0, 12.5}, {4.0, QStringLiteral(" 15 ")},
        {QStringLiteral("99999999999"), 30.0},         {3.0, -32768.0},
    };
    std::vector<bookcells::Cell> cells;
    for (int i = 0; i < int(std::size(rows)); ++i)
        cells.insert(cells.end(), {{20 + i, 1, rows[i].first}, {20 + i, 9, rows[i].second}});
    import(w, bookWith(cells));
    const QString refused = QStringLiteral(
        "Erro na linha: %1 - A posição %2 não pode ser gravada: escolha uma posição entre -32768 e 32767.");
    EXPECT_EQ(plainMessages(),
              QStringList({kStart, refused.arg(20).arg(QStringLiteral("99999999999999999999")),
                           refused.arg(21).arg(QStringLiteral("40000.7")), refused.arg(22).arg(QStringLiteral("12.5")),
                           kEnd}));
    EXPECT_EQ(entriesA1(), QStringList({"1@10", "2@20", "3@-32768", "4@15"}));
}

// An entry that the database refuses only as it commits (a deferred check of
// the site) stops the import, as any refusal of the database does, reported
// with its row; nothing is written, and the same import goes through once the
// refusal is lifted.
TEST_P(ConfImport, AnEntryRefusedAtItsCommitIsReportedWithItsRow)
{
    TFConfVistorias &w = open();
    {
        const testsupport::RefusedCommits refused(database(), QStringLiteral("EquipRot"));
        import(w, book(QStringLiteral("roteiro-libreoffice.xls")));
    }
    const QStringList shown = plainMessages();
    ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[0], kStart);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Erro na linha: "))) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("nada foi gravado"))) << shown[1].toStdString();
    EXPECT_EQ(entriesA1(), QStringList({"1@10", "2@20"}));
    import(w, book(QStringLiteral("roteiro-libreoffice.xls")));
    EXPECT_EQ(entriesA1(), QStringList({"1@10", "2@20", "4@0", "5@10", "6@0", "7@30"}));
}

// Rows are counted from 1: a first row before it is refused before the file is chosen.
TEST_P(ConfImport, AFirstRowBeforeTheFirstIsRefusedBeforeReading)
{
    TFConfVistorias &w = open();
    for (const int first : {0, -1, -2147483647}) {
        SCOPED_TRACE(first);
        messages.clear();
        w.EdLinhaIni->setValue(first);
        import(w, book(QStringLiteral("roteiro-libreoffice.xls")));
        EXPECT_EQ(plainMessages(), QStringList({QString::fromUtf8(importframe::kFirstRowText).arg(first)}));
        EXPECT_EQ(fileChoosers, 0);
    }
    EXPECT_EQ(entriesA1(), QStringList({"1@10", "2@20"}));
}

TARNELO_INSTANTIATE_BACKENDS(ConfImport);

}   // namespace
