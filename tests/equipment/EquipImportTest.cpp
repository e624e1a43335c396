// The equipment import of service mode on both databases, from workbooks that
// LibreOffice wrote (books/, made by books/make_import_books.py): shared strings,
// RK and MULRK numbers and a formula's result are read as the rules say; what a
// row writes into Equip and EquipProcVal; where and how an import stops.

#include "WindowDesk.h"

#include "db/Query.h"
#include "tests/support/RefusedCommits.h"
#include "tests/support/XlsReaders.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTimer>

namespace {

using testrows::addEquip;
using testrows::addValidity;
using testrows::at;
using testrows::count;
using testrows::EquipRow;

const QString kStart = QStringLiteral("Importar dados excel...");
const QString kEnd = QStringLiteral("Fim da Importação...");

QString book(const QString &name)
{
    return xlsreaders::sourceDir() + QStringLiteral("/tests/equipment/books/") + name;
}

class EquipImport : public wbtest::WindowDesk {
protected:
    // Installation 1: extinguisher 1 and hydrant 2; installation 2: extinguisher 3.
    // Extinguisher 1 has a record of process 1, hydrant 2 one of process 2.
    void SetUp() override
    {
        WindowDesk::SetUp();
        EquipRow e1;
        e1.type = 1;
        e1.active = 0;
        e1.exchangedWith = 7;
        e1.code = QStringLiteral("EXT-1");
        e1.level = 3;
        e1.notes = QStringLiteral("antiga");
        addEquip(connection(), e1);
        EquipRow e2;
        e2.type = 2;
        e2.code = QStringLiteral("HID-1");
        e2.level = 4;
        e2.notes = QStringLiteral("nota antiga");
        addEquip(connection(), e2);
        EquipRow e3;
        e3.installation = 2;
        e3.code = QStringLiteral("EXT-OUTRA");
        addEquip(connection(), e3);
        validity1 = addValidity(connection(), 1, 1, at(2023, 1, 1), at(2023, 7, 1));
        validity2 = addValidity(connection(), 2, 2, at(2022, 2, 2), at(2023, 2, 2));
    }

    void import(qint32 type, const QString &file)
    {
        TFExtintores &w = open(type);
        desk->openFile = file;
        desk->messages.clear();
        w.BtImportarDadosExcel->click();
    }

    // One equipment's columns, as text, the way the assertions name them.
    QMap<QString, QVariant> equip(qint64 id)
    {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from Equip Where IdRegEq = %1").arg(id));
        q.open();
        QMap<QString, QVariant> row;
        if (!q.isEmpty())
            for (const char *f : {"ApIdInstEq", "ApTpEq", "ActivoEq", "DataUltVist", "CodEquip", "Piso", "DesigEq",
                                  "IdPosPlanta", "IdFicha", "CodFab", "Nivel", "Obs", "ApIdEqTroca"})
                row[QString::fromLatin1(f)] = q.value(QString::fromLatin1(f));
        return row;
    }

    // process -> (record id, last done, valid until) of one equipment.
    std::map<qint64, std::tuple<qint64, QDateTime, QDateTime>> validity(qint64 equipment)
    {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from EquipProcVal Where ApEqVal = %1").arg(equipment));
        q.open();
        std::map<qint64, std::tuple<qint64, QDateTime, QDateTime>> records;
        for (q.first(); !q.eof(); q.next()) {
            EXPECT_EQ(records.count(q.asInt(QStringLiteral("ApProcVal"))), 0u) << "one record per process";
            records[q.asInt(QStringLiteral("ApProcVal"))] = {q.asInt(QStringLiteral("IdRegVal")),
                                                             q.asDateTime(QStringLiteral("DataValidAnt")),
                                                             q.asDateTime(QStringLiteral("DataValidade"))};
        }
        return records;
    }

    // Every row of both tables, to tell that nothing was written.
    QStringList everything()
    {
        QStringList rows;
        for (const QString &table : {QStringLiteral("Equip"), QStringLiteral("EquipProcVal")}) {
            db::Query q(&connection());
            q.addSql(QStringLiteral("Select * from %1").arg(table));
            q.open();
            for (q.first(); !q.eof(); q.next()) {
                QStringList cells;
                for (const QString &f : q.fieldNames())
                    cells << q.value(f).toString();
                rows << cells.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }

    qint64 validity1 = 0, validity2 = 0;
};

TEST_P(EquipImport, RowsUpdateOrAddEquipmentWithTheirValidityBlocks)
{
    import(1, book(QStringLiteral("equipamentos.xls")));

    EXPECT_EQ(desk->plainMessages(), (QStringList{kStart, kEnd}));
    EXPECT_EQ(desk->fileChoosers, 1);
    EXPECT_EQ(window->LbObserv->text(), QStringLiteral("5"));

    // Row 3: extinguisher 1 of this installation, every column read.
    const QMap<QString, QVariant> e1 = equip(1);
    EXPECT_EQ(e1["ApTpEq"].toInt(), 1);
    EXPECT_EQ(e1["ActivoEq"].toInt(), 1);
    EXPECT_EQ(e1["ApIdEqTroca"].toInt(), 0);
    EXPECT_EQ(e1["DataUltVist"].toDateTime(), at(2024, 3, 5));
    EXPECT_EQ(e1["CodEquip"].toString(), QStringLiteral("EXT-1N"));
    EXPECT_EQ(e1["Piso"].toString(), QStringLiteral("P1"));
    EXPECT_EQ(e1["DesigEq"].toString(), QStringLiteral("Corredor norte"));
    EXPECT_EQ(e1["IdPosPlanta"].toInt(), 12);
    EXPECT_EQ(e1["IdFicha"].toInt(), 34);
    EXPECT_EQ(e1["CodFab"].toString(), QStringLiteral("FAB-9"));
    EXPECT_EQ(e1["Nivel"].toInt(), 2);
    EXPECT_EQ(e1["Obs"].toString(), QStringLiteral("CAPACIDADE:6 kg\r\n"));
    // Block 1 rewrote the process-1 record; block 2 had no process and was skipped; block 3 added process 3.
    const auto v1 = validity(1);
    ASSERT_EQ(v1.size(), 2u);
    EXPECT_EQ(v1.at(1), std::make_tuple(validity1, at(2024, 1, 1), at(2024, 7, 1)));
    EXPECT_EQ(std::get<1>(v1.at(3)), at(2020, 10, 10));
    EXPECT_EQ(std::get<2>(v1.at(3)), at(2025, 10, 10));

    // Row 4: equipment 3 belongs to installation 2, so a new extinguisher of this one.
    EXPECT_EQ(equip(3)["CodEquip"].toString(), QStringLiteral("EXT-OUTRA"));
    const QMap<QString, QVariant> added = equip(4);
    EXPECT_EQ(added["ApIdInstEq"].toInt(), 1);
    EXPECT_EQ(added["ApTpEq"].toInt(), 1);
    EXPECT_EQ(added["CodEquip"].toString(), QStringLiteral("EXT-NOVO"));
    EXPECT_EQ(added["DataUltVist"].toDateTime(), at(2024, 3, 5));   // written 05/03/2024
    EXPECT_EQ(added["IdPosPlanta"].toInt(), 0);
    EXPECT_EQ(added["IdFicha"].toInt(), 0);
    EXPECT_EQ(added["Nivel"].toInt(), 0);
    EXPECT_EQ(added["Obs"].toString(), QStringLiteral("CAPACIDADE:2 kg\r\n"));
    // Blocks 1 and 2 both name process 2: the second finds what the first wrote.
    const auto v4 = validity(4);
    ASSERT_EQ(v4.size(), 1u);
    EXPECT_EQ(std::get<1>(v4.at(2)), at(2024, 3, 3));
    EXPECT_EQ(std::get<2>(v4.at(2)), at(2024, 9, 3));

    // Row 5: the id as text; a hydrant keeps its type; a formula's result; a card that is no number.
    const QMap<QString, QVariant> e2 = equip(2);
    EXPECT_EQ(e2["ApTpEq"].toInt(), 2);
    EXPECT_EQ(e2["DesigEq"].toString(), QStringLiteral("Cave"));
    EXPECT_EQ(e2["IdPosPlanta"].toInt(), 10);
    EXPECT_EQ(e2["IdFicha"].toInt(), 0);
    EXPECT_EQ(e2["Nivel"].toInt(), 0);
    EXPECT_EQ(e2["Obs"].toString(), QStringLiteral("CAPACIDADE:\r\n"));
    // Block 2 names process 5: it looks for its own record, and the process-2 record stays.
    const auto v2 = validity(2);
    ASSERT_EQ(v2.size(), 2u);
    EXPECT_EQ(v2.at(2), std::make_tuple(validity2, at(2022, 2, 2), at(2023, 2, 2)));
    EXPECT_EQ(std::get<1>(v2.at(5)), at(2023, 1, 1));

    // Row 6 has no id: row 7 is never read. A second import adds row 4's equipment again.
    EXPECT_TRUE(equip(6).isEmpty());
    import(1, book(QStringLiteral("equipamentos.xls")));
    EXPECT_EQ(equip(5)["CodEquip"].toString(), QStringLiteral("EXT-NOVO"));
    EXPECT_TRUE(equip(6).isEmpty());
}

TEST_P(EquipImport, OtherTypesHaveNoNotesNorLevel)
{
    import(2, book(QStringLiteral("hidrantes.xls")));
    EXPECT_EQ(desk->plainMessages(), (QStringList{kStart, kEnd}));
    const QMap<QString, QVariant> e2 = equip(2);
    EXPECT_EQ(e2["CodEquip"].toString(), QStringLiteral("HID-2"));
    EXPECT_EQ(e2["Obs"].toString(), QString());
    EXPECT_EQ(e2["Nivel"].toInt(), 0);
    EXPECT_EQ(e2["IdPosPlanta"].toInt(), 1);
    // Its notes are replaced by empty text, not left unknown.
    EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from Equip Where IdRegEq = 2 AND Obs = ''")), 1);
}

TEST_P(EquipImport, WhereAnImportStopsAndWhatStaysWritten)
{
    const QString truncated = desk->file(QStringLiteral("truncado.xls"));
    {
        QFile whole(book(QStringLiteral("equipamentos.xls")));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        QFile part(truncated);
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write(whole.readAll().left(3000));
    }
    const QString text = desk->file(QStringLiteral("texto.xls"));
    {
        QFile out(text);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("id;data\n1;05.03.2024\n");
    }
    struct Case {
        QString file;
        QStringList messages;    // the last one compared by its start
        bool rowBeforeWritten;   // else nothing at all is written
    };
    const QString unreadable = QStringLiteral("O ficheiro \"");
    const std::vector<Case> cases = {
        {book(QStringLiteral("vazio.xls")), {kStart, kEnd}, false},
        {book(QStringLiteral("data-impossivel.xls")),
         {kStart, QStringLiteral("Erro na linha: 3 - a data \"31.04.2024\"")},
         false},
        {book(QStringLiteral("data-ilegivel.xls")),
         {kStart, QStringLiteral("Erro na linha: 3 - a data \"2024-03-05\" da coluna 2 não está na forma dd.mm.aaaa")},
         false},
        {book(QStringLiteral("id-texto.xls")), {kStart, QStringLiteral("Erro na linha: 3 - o id \"abc\"")}, false},
        {truncated, {kStart, unreadable + truncated + QStringLiteral("\" não é um livro Excel (.xls) válido")}, false},
        {text, {kStart, unreadable + text + QStringLiteral("\" não é um livro Excel (.xls) válido")}, false},
        {desk->file(QStringLiteral("nao-existe.xls")), {kStart, kEnd}, false},
        {QString(), {kStart}, false},   // the chooser cancelled
        {book(QStringLiteral("data-curta.xls")),
         {kStart, QStringLiteral("Erro na linha: 4 - a data \"5.3.2024\"")},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QStringList before = everything();
        import(1, c.file);
        ASSERT_EQ(desk->plainMessages().size(), c.messages.size())
            << desk->plainMessages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(desk->plainMessages().first(), c.messages.first());
        EXPECT_TRUE(desk->plainMessages().last().startsWith(c.messages.last()))
            << desk->plainMessages().last().toStdString();
        if (!c.rowBeforeWritten) {
            EXPECT_EQ(everything(), before);
            continue;
        }
        EXPECT_EQ(equip(1)["CodEquip"].toString(), QStringLiteral("EXT-1N"));
        EXPECT_EQ(equip(1)["DataUltVist"].toDateTime(), at(2024, 2, 1));
        EXPECT_EQ(equip(2)["CodEquip"].toString(), QStringLiteral("HID-1"));
    }
}

// A row is written whole or not at all: a block refused by the database, or
// the connection lost in the middle of a row, leaves none of that row's
// equipment and blocks, and the rows before it as they were written.
TEST_P(EquipImport, ARowThatFailsHalfwayLeavesNothingOfItself)
{
    const bool postgres = GetParam() == testsupport::Backend::PostgreSQL;
    // Row 4's first block is the first record of process 2 the import appends.
    const QString refuse = postgres ? QStringLiteral("RAISE EXCEPTION 'disco cheio'")
                                    : QStringLiteral("SELECT RAISE(ABORT, 'disco cheio')");
    const QString loseTheConnection = QStringLiteral("PERFORM pg_terminate_backend(pg_backend_pid())");
    QStringList faults{refuse};
    if (postgres)
        faults << loseTheConnection;
    for (const QString &fault : faults) {
        SCOPED_TRACE(fault.toStdString());
        if (postgres) {
            database().execute(QStringLiteral("CREATE OR REPLACE FUNCTION falha() RETURNS trigger AS $$ BEGIN "
                                              "IF NEW.ApProcVal = 2 THEN %1; END IF; RETURN NEW; END $$ "
                                              "LANGUAGE plpgsql")
                                   .arg(fault));
            database().execute(QStringLiteral("CREATE OR REPLACE TRIGGER falha BEFORE INSERT ON EquipProcVal "
                                              "FOR EACH ROW EXECUTE FUNCTION falha()"));
        } else {
            database().execute(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON EquipProcVal "
                                              "WHEN NEW.ApProcVal = 2 BEGIN %1; END")
                                   .arg(fault));
        }
        import(1, book(QStringLiteral("equipamentos.xls")));
        if (!connection().isOpen())
            connection().open();

        ASSERT_EQ(desk->messages.size(), 2) << desk->messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(desk->messages[1].startsWith(QStringLiteral("Erro na linha: 4 - ")))
            << desk->messages[1].toStdString();
        // Row 3 whole: its equipment and both of its blocks.
        EXPECT_EQ(equip(1)["CodEquip"].toString(), QStringLiteral("EXT-1N"));
        EXPECT_EQ(validity(1).size(), 2u);
        // Row 4 (a new extinguisher with a block of process 2): nothing.
        EXPECT_TRUE(equip(4).isEmpty());
        EXPECT_EQ(count(connection(), QStringLiteral("Select Count(*) from Equip")), 3);
    }
}

// A row whose commit the database refuses (another station reading the file
// past the lock wait, a deferred constraint) is named, leaves nothing, and
// ends the import; the connection takes the next import whole.
TEST_P(EquipImport, ARowRefusedAtItsCommitWritesNothingAndTheNextImportWrites)
{
    const QStringList before = everything();
    {
        const testsupport::RefusedCommits refused(database(), QStringLiteral("Equip"));
        import(1, book(QStringLiteral("equipamentos.xls")));
    }
    ASSERT_EQ(desk->messages.size(), 2) << desk->messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(desk->messages[1].startsWith(QStringLiteral("Erro na linha: 3 - "))) << desk->messages[1].toStdString();
    EXPECT_TRUE(desk->messages[1].contains(QStringLiteral("nada foi gravado"))) << desk->messages[1].toStdString();
    EXPECT_EQ(everything(), before);

    import(1, book(QStringLiteral("equipamentos.xls")));
    EXPECT_EQ(desk->messages.value(1), QStringLiteral("Fim da Importação..."));
    connection().close();
    connection().open();
    EXPECT_EQ(equip(1)["CodEquip"].toString(), QStringLiteral("EXT-1N"));
}

// Closing the window while the import runs stops it before a row, once,
// with the rows before it written; nothing crashes when the end comes.
TEST_P(EquipImport, ClosingTheWindowStopsTheImportBeforeARow)
{
    TFExtintores &w = open(1);
    w.show();
    desk->openFile = book(QStringLiteral("equipamentos.xls"));
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (window && window->LbObserv->text() == QStringLiteral("4")) {
            closer.stop();
            window->close();
        }
    });
    closer.start();
    w.BtImportarDadosExcel->click();
    QCoreApplication::processEvents();

    EXPECT_TRUE(window.isNull());
    ASSERT_EQ(desk->messages.size(), 2) << desk->messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(desk->messages[1],
              QStringLiteral("A importação parou antes da linha 4 porque a janela foi fechada. "
                             "As linhas anteriores ficaram gravadas."));
    EXPECT_EQ(equip(1)["CodEquip"].toString(), QStringLiteral("EXT-1N"));   // row 3
    EXPECT_TRUE(equip(4).isEmpty());                                        // row 4, never read
    EXPECT_EQ(equip(2)["CodEquip"].toString(), QStringLiteral("HID-1"));    // row 5
}

TARNELO_INSTANTIATE_BACKENDS(EquipImport);

}   // namespace
