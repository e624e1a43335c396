// The corrections import on both databases, reading back the installation-state
// listing of the installation's equipment, as written and after LibreOffice
// saved it with corrections typed in: what each kind of cell writes and logs,
// the rows that stop or skip, and the two row numbers of the screen.

#include "ListingBooks.h"
#include "ServiceDesk.h"

#include "db/Query.h"
#include "tests/support/BookCells.h"
#include "tests/support/RefusedCommits.h"
#include "widgets/ImportFrame.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using listingbooks::Cell;
using testrows::addEquip;
using testrows::at;
using testrows::EquipRow;

const QString kStart = QStringLiteral("Importar dados excel - Global...");
const QString kEnd = QStringLiteral("Fim da Importação...");
const QString kLong = QString(151, QLatin1Char('d'));

// The equipment of every case: ids 1 to 3 in installation 1, 4 in installation 2.
std::vector<EquipRow> equipment()
{
    std::vector<EquipRow> rows(4);
    rows[0] = {.type = 1,
               .lastInspection = at(2024, 3, 5),
               .code = QStringLiteral("EXT-001"),
               .designation = QStringLiteral("Corredor norte"),
               .floor = QStringLiteral("P1"),
               .manufacturer = QStringLiteral("FAB-1"),
               .card = 5,
               .planPosition = 12};
    rows[1] = {.type = 2,
               .code = QStringLiteral("HID-002"),
               .designation = QStringLiteral("Entrada"),
               .floor = QStringLiteral("P0"),
               .manufacturer = QStringLiteral("F2"),
               .card = 7,
               .planPosition = 3};
    rows[2] = {.type = 1,
               .code = QStringLiteral("EXT-003"),
               .designation = QStringLiteral("Sala técnica"),
               .floor = QStringLiteral("P2"),
               .manufacturer = QStringLiteral("01"),
               .card = 9};
    rows[3] = {.installation = 2, .code = QStringLiteral("OUTRA"), .floor = QStringLiteral("P0")};
    return rows;
}

// The workbooks, made once for every case: the listing of installation 1 (by
// floor: equipment 2, 1, 3 on rows 6, 7, 8) as the reports window writes it,
// the same saved by LibreOffice, and the listing corrected in LibreOffice.
struct Books {
    QTemporaryDir dir;
    QString listing, unchanged, corrected, error;

    Books()
    {
        listing = dir.filePath(QStringLiteral("listagem.xls"));
        unchanged = dir.filePath(QStringLiteral("igual.xls"));
        corrected = dir.filePath(QStringLiteral("corrigido.xls"));
        // The program's listing of installation 1 on a database of its own.
        testsupport::TestDatabase database(testsupport::Backend::SQLite);
        testrows::buildReferenceDatabase(database.connection());
        for (const EquipRow &row : equipment())
            addEquip(database.connection(), row);
        listingbooks::writeListing(database.connection(), listing);
        error = listingbooks::correctWithLibreOffice(
            {{listing, unchanged, {}},
             {listing,
              corrected,
              {// Equipment 2: designation and floor-plan position emptied.
               {6, 6, QVariant()},
               {6, 9, QVariant()},
               // Equipment 1: the code in lower case, another floor, card 7.
               {7, 4, QStringLiteral("ext-001")},
               {7, 5, QStringLiteral("P2")},
               {7, 10, 7.0},
               // Equipment 3: a floor typed as a number, a designation too long,
               // a card that is no number, its manufacturer "01" typed as the number 1.
               {8, 5, 3.0},
               {8, 6, kLong},
               {8, 10, QStringLiteral("x1")},
               {8, 11, 1.0},
               // Another installation's equipment, letters, 0, then an empty id.
               {9, 1, 4.0},
               {10, 1, QStringLiteral("abc")},
               {11, 1, 0.0},
               {13, 1, 1.0},
               {13, 5, QStringLiteral("NUNCA")}}}});
    }
};

Books *books = nullptr;

class CorrectionsImport : public servicetest::ServiceDesk {
protected:
    static void SetUpTestSuite() { books = new Books; }
    static void TearDownTestSuite()
    {
        delete books;
        books = nullptr;
    }

    void SetUp() override
    {
        ServiceDesk::SetUp();
        ASSERT_TRUE(books->error.isEmpty()) << books->error.toStdString();
        for (const EquipRow &row : equipment())
            addEquip(connection(), row);
    }

    TFParametrizarAplicacao &import(const QString &file, int lastRow = 1000)
    {
        TFParametrizarAplicacao &w = window ? *window : open();
        w.EdLinhaFim->setValue(lastRow);
        user->openFile = file;
        user->messages.clear();
        w.BtImportarDadosGlobal->click();
        return w;
    }

    QStringList logged() const
    {
        const QString text = window->MemHist->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
    }

    // The six columns the import writes, of one equipment.
    QStringList equip(qint64 id)
    {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from Equip Where IdRegEq = %1").arg(id));
        q.open();
        QStringList values;
        for (const char *f : {"CodEquip", "Piso", "DesigEq", "IdPosPlanta", "IdFicha", "CodFab"})
            values << (q.isNull(QString::fromLatin1(f)) ? QStringLiteral("null") : q.asString(QString::fromLatin1(f)));
        return values;
    }
};

TEST_P(CorrectionsImport, CorrectedListingWritesAndLogsEachDifference)
{
    const QStringList otherInstallation = equip(4);
    TFParametrizarAplicacao &w = import(books->corrected);

    EXPECT_EQ(user->plainMessages(),
              (QStringList{kStart, QStringLiteral("Erro no ID do equipamento:4 Linha:9"),
                           QStringLiteral("Erro na linha: 10"), QStringLiteral("Erro na linha: 11"), kEnd}));
    EXPECT_EQ(user->fileChoosers, 1);
    EXPECT_EQ(w.LbLinhaImportada->text(), QStringLiteral("11"));
    EXPECT_EQ(logged(),
              (QStringList{
                  QStringLiteral("DESCRIÇÃO: LINHA <> 6[BD:Entrada <> EXCEL:]"),
                  QStringLiteral("ID. LOC CAIXA: LINHA <> 6[BD:3 <> EXCEL:]"),
                  QStringLiteral("COD EQUIPAMENTO: LINHA <> 7[BD:EXT-001 <> EXCEL:ext-001]"),
                  QStringLiteral("PISO: LINHA <> 7[BD:P1 <> EXCEL:P2]"),
                  QStringLiteral("FICHA: LINHA <> 7[BD:5 <> EXCEL:7]"),
                  QStringLiteral("PISO: LINHA <> 8[BD:P2 <> EXCEL:3]"),
                  QStringLiteral("DESCRIÇÃO: LINHA <> 8[BD:Sala técnica <> EXCEL:%1] não gravado: o texto tem 151 "
                                 "caracteres e a coluna aceita 150")
                      .arg(kLong),
                  QStringLiteral("FICHA: LINHA <> 8[BD:9 <> EXCEL:x1]"),
              }));
    // An empty text cell empties the field; an empty number cell leaves it.
    EXPECT_EQ(equip(2),
              (QStringList{QStringLiteral("HID-002"), QStringLiteral("P0"), QString(), QStringLiteral("3"),
                           QStringLiteral("7"), QStringLiteral("F2")}));
    EXPECT_EQ(equip(1),
              (QStringList{QStringLiteral("ext-001"), QStringLiteral("P2"), QStringLiteral("Corredor norte"),
                           QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("FAB-1")}));
    // A number typed into a text column is written as its text; a too long
    // text and a card that is no number leave their fields.
    EXPECT_EQ(equip(3),
              (QStringList{QStringLiteral("EXT-003"), QStringLiteral("3"), QStringLiteral("Sala técnica"),
                           QStringLiteral("null"), QStringLiteral("9"), QStringLiteral("01")}));
    EXPECT_EQ(equip(4), otherInstallation);

    // The memo keeps the lines of every import of the screen; a second import finds nothing more to write.
    import(books->corrected);
    EXPECT_EQ(logged().size(), 8 + 3);
    EXPECT_EQ(logged().mid(8),
              (QStringList{QStringLiteral("ID. LOC CAIXA: LINHA <> 6[BD:3 <> EXCEL:]"), logged()[6],
                           QStringLiteral("FICHA: LINHA <> 8[BD:9 <> EXCEL:x1]")}));
}

TEST_P(CorrectionsImport, TheListingAsWrittenOrSavedChangesNothing)
{
    for (const QString &file : {books->listing, books->unchanged}) {
        SCOPED_TRACE(file.toStdString());
        const QStringList before = snapshot({QStringLiteral("Equip")});
        TFParametrizarAplicacao &w = import(file);
        EXPECT_EQ(user->plainMessages(), (QStringList{kStart, kEnd}));
        EXPECT_EQ(w.LbLinhaImportada->text(), QStringLiteral("8"));
        EXPECT_EQ(logged(), QStringList());
        EXPECT_EQ(snapshot({QStringLiteral("Equip")}), before);
    }
}

TEST_P(CorrectionsImport, LastRowIsReadAfreshBeforeEachRow)
{
    // Below the first row: no row is read, the workbook is still opened and closed.
    TFParametrizarAplicacao &w = import(books->corrected, 5);
    EXPECT_EQ(user->plainMessages(), (QStringList{kStart, kEnd}));
    EXPECT_EQ(w.LbLinhaImportada->text(), QString());
    EXPECT_EQ(logged(), QStringList());

    // Lowered to 6 while row 6 is read: row 7 is not. The other tools wait meanwhile.
    bool toolsWaited = false;
    QTimer::singleShot(0, &w, [&] {
        toolsWaited =
            !w.BtCriarNovasInst->isEnabled() && !w.BtRemoverDadosInst->isEnabled() && !w.BtSincrHistVst->isEnabled();
        w.EdLinhaFim->setValue(6);
    });
    import(books->corrected);
    EXPECT_TRUE(toolsWaited);
    EXPECT_TRUE(w.BtCriarNovasInst->isEnabled());
    EXPECT_TRUE(w.BtSincrHistVst->isEnabled());
    EXPECT_EQ(w.LbLinhaImportada->text(), QStringLiteral("6"));
    EXPECT_EQ(logged(),
              (QStringList{QStringLiteral("DESCRIÇÃO: LINHA <> 6[BD:Entrada <> EXCEL:]"),
                           QStringLiteral("ID. LOC CAIXA: LINHA <> 6[BD:3 <> EXCEL:]")}));
    EXPECT_EQ(equip(1)[1], QStringLiteral("P1"));
}

TEST_P(CorrectionsImport, ADatabaseErrorLosesTheOpenBatchAndSaysFromWhichRow)
{
    const QStringList before = snapshot({QStringLiteral("Equip")});
    TFParametrizarAplicacao &w = open();
    // The table goes inside the import's open transaction once row 7 is shown,
    // so row 7 fails; row 6 shares its batch.
    QTimer drop;
    QObject::connect(&drop, &QTimer::timeout, &w, [&] {
        if (w.LbLinhaImportada->text() == QStringLiteral("7")) {
            drop.stop();
            database().execute(QStringLiteral("DROP TABLE Equip"));
        }
    });
    drop.start(0);
    import(books->corrected);

    const QStringList shown = user->plainMessages();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], kStart);
    EXPECT_TRUE(shown[1].startsWith(QStringLiteral("Erro na linha: 7 - "))) << shown[1].toStdString();
    EXPECT_TRUE(shown[1].contains(
        QStringLiteral("As correcções da linha 6 também não ficaram gravadas: importe de novo a partir da linha 6.")))
        << shown[1].toStdString();
    // Nothing of the batch stays, the dropped table included, and the memo shows nothing unwritten.
    EXPECT_EQ(snapshot({QStringLiteral("Equip")}), before);
    EXPECT_EQ(logged(), QStringList());
}

// Whichever commit the database refuses, a batch's on a row the window answers
// with a message or the last one when the rows end, the rows of that batch are
// named with the row to import again from, the memo shows nothing unwritten,
// and the next import writes and logs them.
TEST_P(CorrectionsImport, ARefusedCommitNamesTheRowToImportAgainFrom)
{
    const QStringList before = snapshot({QStringLiteral("Equip")});
    // Up to row 9, an id of another installation; up to row 7, the end of the rows.
    for (const int lastRow : {1000, 7}) {
        SCOPED_TRACE(lastRow);
        {
            const testsupport::RefusedCommits refused(database(), QStringLiteral("Equip"));
            import(books->corrected, lastRow);
        }
        const QStringList shown = user->plainMessages();
        ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(shown[0], kStart);
        EXPECT_TRUE(shown[1].contains(QStringLiteral("nada foi gravado"))) << shown[1].toStdString();
        EXPECT_TRUE(shown[1].contains(QStringLiteral("não ficaram gravadas: importe de novo a partir da linha 6.")))
            << shown[1].toStdString();
        EXPECT_EQ(logged(), QStringList());
        EXPECT_EQ(snapshot({QStringLiteral("Equip")}), before);
    }

    import(books->corrected, 7);
    EXPECT_EQ(user->plainMessages(), (QStringList{kStart, kEnd}));
    EXPECT_EQ(logged().size(), 5);
    // Written for good: the rows are there after the connection is opened again.
    connection().close();
    connection().open();
    EXPECT_EQ(equip(1)[1], QStringLiteral("P2"));
}

// A whole-number cell that is no whole number of the column is a difference
// whatever is stored, an empty field included: logged, and the field left. An
// id beyond any equipment's is not found.
TEST_P(CorrectionsImport, UnreadableNumbersAreLoggedAndLeaveEvenAnEmptyField)
{
    database().execute(QStringLiteral("Update Equip Set IdPosPlanta = NULL, IdFicha = NULL"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ilegivel.xls"));
    bookcells::writeWith(books->listing, path,
                         {{6, 9, QStringLiteral("99999999999")},
                          {6, 10, 12.5},
                          {7, 9, 99999999999.0},
                          {7, 10, QStringLiteral("12.5")},
                          {8, 9, QStringLiteral("x1")},
                          {8, 10, 7.0},
                          {9, 1, 99999999999.0}});
    import(path);
    EXPECT_EQ(user->plainMessages(),
              (QStringList{kStart, QStringLiteral("Erro no ID do equipamento:99999999999 Linha:9"), kEnd}));
    EXPECT_EQ(logged(),
              (QStringList{
                  QStringLiteral("ID. LOC CAIXA: LINHA <> 6[BD: <> EXCEL:99999999999]"),
                  QStringLiteral("FICHA: LINHA <> 6[BD: <> EXCEL:12.5]"),
                  QStringLiteral("ID. LOC CAIXA: LINHA <> 7[BD: <> EXCEL:99999999999]"),
                  QStringLiteral("FICHA: LINHA <> 7[BD: <> EXCEL:12.5]"),
                  QStringLiteral("ID. LOC CAIXA: LINHA <> 8[BD: <> EXCEL:x1]"),
                  QStringLiteral("FICHA: LINHA <> 8[BD: <> EXCEL:7]"),
              }));
    for (const qint64 id : {1, 2, 3})
        EXPECT_EQ(equip(id).mid(3, 2),
                  (QStringList{QStringLiteral("null"), id == 3 ? QStringLiteral("7") : QStringLiteral("null")}))
            << id;
}

// Rows are counted from 1: a first row before it is refused before the file is chosen.
TEST_P(CorrectionsImport, AFirstRowBeforeTheFirstIsRefusedBeforeReading)
{
    const QStringList before = snapshot({QStringLiteral("Equip")});
    TFParametrizarAplicacao &w = open();
    for (const int first : {0, -1, -2147483647}) {
        SCOPED_TRACE(first);
        w.EdLinhaIni->setValue(first);
        import(books->corrected);
        EXPECT_EQ(user->plainMessages(), QStringList({QString::fromUtf8(importframe::kFirstRowText).arg(first)}));
    }
    EXPECT_EQ(user->fileChoosers, 0);
    EXPECT_EQ(logged(), QStringList());
    EXPECT_EQ(snapshot({QStringLiteral("Equip")}), before);
}

TARNELO_INSTANTIATE_BACKENDS(CorrectionsImport);

}   // namespace
