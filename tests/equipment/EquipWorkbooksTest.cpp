// The equipment window's workbooks on both databases: the equipment and
// validity listings (names, headers, cells in the list's order, cancel,
// repositioning), the inspection sheet and the photo report of the current
// equipment, read back by xlrd (cells) and POI (pictures).

#include "WindowDesk.h"

#include "db/Query.h"
#include "equipment/PaginaProcValidade.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/support/WhenProgressShows.h"
#include "tests/support/XlsReaders.h"
#include "widgets/ExportFrame.h"
#include "widgets/JanelaCancelarProcesso.h"
#include "widgets/PaginaFotos.h"
#include "widgets/PhotoBox.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTimer>

namespace {

using testrows::addEquip;
using testrows::addPhoto;
using testrows::addValidity;
using testrows::at;
using testrows::EquipRow;

// Turns the 1-based row or column numbers of the workbook templates into the 0-based indices the
// xlsreaders Sheet uses. For example, row 6 becomes 5. The tests use it for columns too.
int row0(int row)
{
    return row - 1;
}

class EquipWorkbooks : public wbtest::WindowDesk {
protected:
    // Five equipment of `type` in installation 1 whose inspection dates do not
    // follow their ids, so the list's order (by date) shows in the listing; plus
    // an inactive one and one of installation 2, both left out.
    void addFive(qint32 type)
    {
        // Ids follow insertion order but dates do not. Sorted by date, the list is C-2 (day 1),
        // C-4, C-5, C-1, C-3, so a listing written in id order would show C-1 first instead.
        const int days[] = {4, 1, 5, 2, 3};
        for (int k = 0; k < 5; ++k) {
            EquipRow e;
            e.type = type;
            e.lastInspection = at(2026, 11, days[k], 8, 30);
            e.code = QStringLiteral("C-%1").arg(k + 1);
            e.floor = QStringLiteral("P%1").arg(k);
            e.designation = QStringLiteral("Equipamento %1 — corredor").arg(k + 1);
            e.manufacturer = QStringLiteral("FAB%1").arg(k + 1);
            e.card = 100 + k;
            e.planPosition = 10 + k;
            e.notes = QStringLiteral("nota %1").arg(k + 1);
            addEquip(connection(), e);
        }
        EquipRow inactive;
        inactive.type = type;
        inactive.active = 0;
        inactive.code = QStringLiteral("INACTIVO");
        addEquip(connection(), inactive);
        EquipRow elsewhere;
        elsewhere.type = type;
        elsewhere.installation = 2;
        elsewhere.code = QStringLiteral("OUTRA");
        addEquip(connection(), elsewhere);
    }

    // A failed read is only EXPECTed, so the test carries on with a default-constructed first
    // sheet and its cell checks fail one by one.
    xlsreaders::Sheet saved()
    {
        const xlsreaders::Workbook book = xlsreaders::readWithXlrd(desk->saveAs);
        EXPECT_TRUE(book.ok()) << book.error.toStdString();
        return book.sheets.value(0);
    }

    // Same day-first format with dots that the sheets use for every date cell checked here.
    static QString today() { return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")); }
};

TEST_P(EquipWorkbooks, EquipmentListingWritesTheListInItsOrderAndStandsOnTheRecordThatWasCurrent)
{
    // Only type 1 writes columns 6 to 8 (indices 5 to 7); the other types leave them empty. Each
    // type also has its own file-name prefix and heading.
    struct Case {
        qint32 type;
        QString prefix;
        QString heading;     // row 2 of the template used
        bool extraColumns;   // columns 6 to 8
    };
    const std::vector<Case> cases = {
        {1, QStringLiteral("LIST_EQUIP_Extintores_"), QStringLiteral("LISTAGEM DE EXTINTORES"), true},
        {2, QStringLiteral("LIST_EQUIP_Hidrantes_"), QStringLiteral("LISTAGEM DE EQUIPAMENTOS"), false},
        {9, QStringLiteral("LIST_EQUIP_VALVRECALQUE_"), QStringLiteral("LISTAGEM DE EQUIPAMENTOS"), false},
    };
    // Each pass ends by deleting every Equip row, so addFive starts the next type from an empty
    // table and ids do not mix.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        addFive(c.type);
        TFExtintores &w = open(c.type);
        // Stands on a record that is not the first, so the test can check that the export returns
        // the list to it.
        w.MSEquip.moveTo(2);
        const qint64 current = w.MSEquip.asInt(QStringLiteral("IdRegEq"));
        // desk->saveAs is the file the desk saves to. proposedNames collects the names the window
        // proposes, and it is cleared so exactly one proposal per pass is counted.
        desk->saveAs = desk->file(QStringLiteral("listagem-%1.xls").arg(c.type));
        desk->proposedNames.clear();
        w.BtExpPrinterPntLidos->click();

        ASSERT_EQ(desk->proposedNames.size(), 1);
        // The proposed name must be the report folder plus the prefix, followed by a timestamp
        // that parses with this space-separated format.
        EXPECT_TRUE(wbtest::momentIn(desk->proposedNames[0], desk->files.folder + c.prefix,
                                     QStringLiteral("dd MM yyyy HH mm ss"))
                        .isValid())
            << desk->proposedNames[0].toStdString();
        EXPECT_TRUE(desk->opened());
        const xlsreaders::Sheet sheet = saved();
        EXPECT_EQ(sheet.text(0, 0), QStringLiteral("Instalação 1"));
        EXPECT_EQ(sheet.text(1, 0), c.heading);
        EXPECT_EQ(sheet.text(2, 0), today());
        // The inactive equipment and the installation-2 equipment are left out, leaving five
        // records.
        ASSERT_EQ(w.MSEquip.recordCount(), 5);
        for (int k = 0; k < 5; ++k) {
            // Records start at template row 6 and take one row each, in the list's order rather
            // than id order.
            const int r = row0(6 + k);
            auto field = [&](const char *name) { return w.MSEquip.value(k, QString::fromLatin1(name)); };
            // The id is written as a numeric cell, not as text.
            EXPECT_EQ(sheet.cell(r, 0)->type, QStringLiteral("number"));
            EXPECT_EQ(sheet.text(r, 0), field("IdRegEq").toString());
            EXPECT_EQ(sheet.text(r, 1), field("DataUltVist").toDateTime().toString(QStringLiteral("dd.MM.yyyy")));
            EXPECT_EQ(sheet.text(r, 2), field("CodEquip").toString());
            EXPECT_EQ(sheet.text(r, 3), field("Piso").toString());
            EXPECT_EQ(sheet.text(r, 4), field("DesigEq").toString());
            EXPECT_EQ(sheet.text(r, 5), c.extraColumns ? field("IdPosPlanta").toString() : QString());
            EXPECT_EQ(sheet.text(r, 6), c.extraColumns ? field("IdFicha").toString() : QString());
            EXPECT_EQ(sheet.text(r, 7), c.extraColumns ? field("CodFab").toString() : QString());
        }
        // Row 11, just past the fifth record, stays empty.
        EXPECT_EQ(sheet.text(row0(11), 0), QString());
        EXPECT_EQ(sheet.text(row0(6), 2), QStringLiteral("C-2"));   // the oldest inspection first

        // After the export the list stands on the same record and the notes editor still shows its
        // Obs.
        EXPECT_EQ(w.MSEquip.asInt(QStringLiteral("IdRegEq")), current);
        EXPECT_EQ(w.EdObs->toPlainText(), w.MSEquip.asString(QStringLiteral("Obs")));
        // Moving after the export must update EdObs. That only happens if the export reconnected
        // the list's move handling it had detached.
        w.BtSeguinteEquip->click();   // the list's reaction to moves is attached again
        EXPECT_EQ(w.EdObs->toPlainText(), w.MSEquip.asString(QStringLiteral("Obs")));
        EXPECT_NE(w.MSEquip.asInt(QStringLiteral("IdRegEq")), current);
        database().execute(QStringLiteral("Delete From Equip"));
    }
}

// Cancelling when the progress text reads "9" leaves the first three records (rows 6 to 8) in a
// file that is still saved and opened, with row 9 empty.
TEST_P(EquipWorkbooks, CancelAfterThreeRecordsSavesAndOpensThemAndPutsTheListBack)
{
    addFive(1);
    TFExtintores &w = open(1);
    // A current record near the end shows that the list is repositioned after a cancel as well.
    w.MSEquip.moveTo(4);
    const qint64 current = w.MSEquip.asInt(QStringLiteral("IdRegEq"));
    desk->saveAs = desk->file(QStringLiteral("listagem.xls"));
    const wbtest::CancelWhen cancel(QStringLiteral("9"));   // the third record's row
    w.BtExpPrinterPntLidos->click();

    EXPECT_TRUE(desk->opened());
    const xlsreaders::Sheet sheet = saved();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(sheet.text(row0(6 + k), 2), w.MSEquip.value(k, QStringLiteral("CodEquip")).toString());
    EXPECT_EQ(sheet.text(row0(9), 0), QString());
    EXPECT_EQ(w.MSEquip.asInt(QStringLiteral("IdRegEq")), current);
    EXPECT_EQ(w.EdObs->toPlainText(), w.MSEquip.asString(QStringLiteral("Obs")));
}

// Closing the equipment window while one of its workbooks processes pending
// messages: the listing saves and opens the records written before, the photo
// report (which never stops at the cancel button) saves nothing; one message each.
TEST_P(EquipWorkbooks, ClosingTheWindowStopsItsWorkbookWithOneMessage)
{
    addFive(1);
    // The listing is closed at progress "8", after two records. The photo report is closed at its
    // question step.
    const struct {
        const char *what;
        QString label;   // the progress text at which the window is closed
        bool listing;
    } cases[] = {{"equipment listing", QStringLiteral("8"), true},
                 {"photo report", QStringLiteral("Questões..."), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TFExtintores &w = open(1);
        w.show();
        QPushButton *button = c.listing ? w.BtExpPrinterPntLidos : w.photosPage->BtRelatorioFotosObras;
        desk->saveAs = desk->file(QStringLiteral("fechada.xls"));
        // Removes the files from the previous pass, so the existence checks below reflect only
        // this pass.
        QFile::remove(desk->saveAs);
        QFile::remove(desk->file(QStringLiteral("opened")));
        desk->messages.clear();
        // When the progress text reaches c.label, the closer closes the window from inside the
        // workbook's processing.
        const testsupport::WhenProgressShows closer(c.label, [&] { window->close(); });
        button->click();
        QCoreApplication::processEvents();

        EXPECT_TRUE(window.isNull());
        // The single message is the stop template with the window-closed reason filled into its
        // placeholder. The listing gets the "saved" variant and the photo report the "nothing
        // saved" one.
        const QString reason = QString::fromUtf8(exportframe::kWindowClosed);
        EXPECT_EQ(
            desk->messages,
            QStringList{QString::fromUtf8(c.listing ? exportframe::kStoppedSaved : exportframe::kStoppedNothingSaved)
                            .arg(reason)});
        EXPECT_EQ(QFile::exists(desk->saveAs), c.listing);
        if (!c.listing) {
            EXPECT_FALSE(QFile::exists(desk->file(QStringLiteral("opened"))));
        }
        if (c.listing) {
            EXPECT_TRUE(desk->opened());
            const xlsreaders::Sheet sheet = saved();
            // Closed at "8", the listing holds the first record (C-2) in row 6, and row 8 is still
            // empty.
            EXPECT_EQ(sheet.text(row0(6), 2), QStringLiteral("C-2"));   // the first record
            EXPECT_EQ(sheet.text(row0(8), 0), QString());
        }
    }
}

TEST_P(EquipWorkbooks, ValidityListingNamesItsProcessItemAndWritesTheDaysUntilExpiry)
{
    addFive(1);
    const QDate today = QDate::currentDate();
    // Each pair is an equipment id and its expiry offset in days from today, with validity
    // starting 180 days earlier. So id 1 expires today, id 2 yesterday, id 3 in ten days and id 4
    // expired long ago.
    const std::vector<std::pair<qint64, int>> expiries = {{1, 0}, {2, -1}, {3, 10}, {4, -400}};
    for (const auto &[equipment, days] : expiries)
        addValidity(connection(), equipment, 1, QDateTime(today.addDays(days - 180), QTime(23, 59, 59, 99)),
                    QDateTime(today.addDays(days), QTime(23, 59, 59, 99)));
    TFExtintores &w = open(1);
    TPaginaProcValidade &page = *w.validityPage;
    w.Pagina->setCurrentIndex(TFExtintores::PageValidity);
    // The item's index in the combo becomes part of the proposed file name.
    const int item = page.CBProVal->findText(QStringLiteral("Extintores CO2 - manutenção semestral"));
    ASSERT_GE(item, 0);
    page.CBProVal->setCurrentIndex(item);
    // Only the four equipment given a validity above are listed under this process.
    ASSERT_EQ(page.MSQProcValid.recordCount(), 4);
    page.MSQProcValid.moveTo(1);
    const qint64 current = page.MSQProcValid.asInt(QStringLiteral("IdRegVal"));
    desk->saveAs = desk->file(QStringLiteral("validade.xls"));
    page.BtListarProcValid->click();

    ASSERT_EQ(desk->proposedNames.size(), 1);
    // Validity listings use a timestamp with no separators, unlike the equipment listing.
    EXPECT_TRUE(wbtest::momentIn(desk->proposedNames[0],
                                 desk->files.folder + QStringLiteral("LIST_PROCVAL_%1_Extintores_").arg(item),
                                 QStringLiteral("ddMMyyyyHHmmss"))
                    .isValid())
        << desk->proposedNames[0].toStdString();
    EXPECT_TRUE(desk->opened());
    const xlsreaders::Sheet sheet = saved();
    EXPECT_EQ(sheet.text(0, 0),
              QStringLiteral("Instalação 1 - PROCESSOS/VALIDADE - Extintores CO2 - manutenção semestral"));
    EXPECT_EQ(sheet.text(2, 0), EquipWorkbooks::today());
    std::map<qint64, int> days;
    for (int k = 0; k < 4; ++k) {
        const int r = row0(6 + k);
        const qint64 id = page.MSQProcValid.value(k, QStringLiteral("IdRegEq")).toLongLong();
        EXPECT_EQ(sheet.text(r, 0), QString::number(id));
        EXPECT_EQ(sheet.text(r, 1),
                  page.MSQProcValid.value(k, QStringLiteral("DataValidade"))
                      .toDateTime()
                      .toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_EQ(sheet.cell(r, 2)->type, QStringLiteral("number"));
        // The days column is numeric and is collected by equipment id, because the list's order
        // need not follow insertion.
        days[id] = sheet.text(r, 2).toInt();
        EXPECT_EQ(sheet.text(r, 3), page.MSQProcValid.value(k, QStringLiteral("CodEquip")).toString());
        EXPECT_EQ(sheet.text(r, 4), page.MSQProcValid.value(k, QStringLiteral("Piso")).toString());
        EXPECT_EQ(sheet.text(r, 5), page.MSQProcValid.value(k, QStringLiteral("DesigEq")).toString());
    }
    // The days until expiry come back as the offsets given: 0 for today and negative once expired.
    EXPECT_EQ(days, (std::map<qint64, int>{{1, 0}, {2, -1}, {3, 10}, {4, -400}}));
    // The validity list is put back on the record that was current before the export.
    EXPECT_EQ(page.MSQProcValid.asInt(QStringLiteral("IdRegVal")), current);
}

TEST_P(EquipWorkbooks, InspectionSheetWritesTheCurrentEquipmentAndItsAnswersAsShown)
{
    struct Case {
        qint32 active;
        int stateItem;   // "????" or "não activos"
        QString state;
    };
    // One pass with an active equipment and one with an inactive one. The state combo item is set
    // to match, so the equipment is listed and its state text is written.
    for (const Case &c : {Case{1, 0, QStringLiteral("ACTIVO")}, Case{0, 6, QStringLiteral("NÃO ACTIVO")}}) {
        SCOPED_TRACE(c.state.toStdString());
        EquipRow e;
        e.type = 1;
        e.active = c.active;
        e.lastInspection = at(2026, 12, 3, 11, 15);
        e.code = QStringLiteral("EXT-77");
        e.floor = QStringLiteral("P-1");
        e.designation = QStringLiteral("Extintor da rampa");
        // The CRLF pair vanishes in the sheet: the notes cell expected below reads "Selo
        // partidosubstituir até sexta".
        e.notes = QStringLiteral("Selo partido\r\nsubstituir até sexta");
        const qint64 id = addEquip(connection(), e);
        TFExtintores &w = open(1);
        w.CBDtVistoriado->setCurrentIndex(c.stateItem);
        const AnswerSheet &grid = w.SGQuestoes->sheet();
        // Grid rows 1 to n hold the questions; the test needs at least two of them.
        const int n = grid.rowCount() - 1;
        ASSERT_GE(n, 2);
        // The first question answered with its fault code (red), the second with another code.
        const qint64 question1 = grid.cell(AnswerSheet::ColQuestionId, 1).toLongLong();
        const qint64 question2 = grid.cell(AnswerSheet::ColQuestionId, 2).toLongLong();
        testrows::addAnswer(
            connection(),
            {id, qint32(question1), at(2026, 12, 3, 11, 15), grid.cell(AnswerSheet::ColFaultCode, 1).toInt()});
        testrows::addAnswer(connection(),
                            {id, qint32(question2), at(2026, 12, 3, 11, 15),
                             grid.cell(AnswerSheet::ColFaultCode, 2).toInt() == 2 ? 1 : 2});
        // Refreshing loads the new answers into the grid before the asserts on fault marks.
        w.BtRefrescarEquip->click();
        ASSERT_TRUE(grid.isFault(1));
        ASSERT_FALSE(grid.isFault(2));

        desk->saveAs = desk->file(QStringLiteral("ficha-%1.xls").arg(c.active));
        desk->proposedNames.clear();
        w.BtImprimirQuestoes->click();

        ASSERT_EQ(desk->proposedNames.size(), 1);
        EXPECT_TRUE(wbtest::momentIn(desk->proposedNames[0],
                                     desk->files.folder + QStringLiteral("EQUIP_VST_%1_").arg(id),
                                     QStringLiteral("ddMMyyyyHHmmss"))
                        .isValid())
            << desk->proposedNames[0].toStdString();
        EXPECT_TRUE(desk->opened());
        const xlsreaders::Sheet sheet = saved();
        // Each entry is (1-based template row, 1-based column, expected text), turned into indices
        // through row0.
        const std::vector<std::tuple<int, int, QString>> header = {
            {45, 24, EquipWorkbooks::today()},
            {8, 1, QStringLiteral("Instalação 1")},
            {50, 1, e.designation},
            {55, 3, QStringLiteral("03.12.2026")},
            {55, 23, c.state},
            {59, 3, e.code},
            {59, 23, e.floor},
            {63, 3, QStringLiteral("Selo partidosubstituir até sexta")},
        };
        for (const auto &[row, col, value] : header)
            EXPECT_EQ(sheet.text(row0(row), row0(col)), value) << row << "," << col;
        for (int i = 1; i <= n; ++i) {
            // Question i sits on template row 73 + 2(i-1), so questions fill every second row: 73,
            // 75, 77 and so on.
            const int r = row0(73 + 2 * (i - 1));
            EXPECT_EQ(sheet.text(r, row0(3)), grid.cell(AnswerSheet::ColQuestion, i));
            EXPECT_EQ(sheet.text(r, row0(20)), grid.cell(AnswerSheet::ColDate, i));
            EXPECT_EQ(sheet.text(r, row0(26)), grid.cell(AnswerSheet::ColAnswer, i));
            // An answer cell is bold exactly when the grid marks that answer as a fault.
            EXPECT_EQ(sheet.cell(r, row0(26))->bold, grid.isFault(i)) << i;
        }
        EXPECT_EQ(sheet.text(row0(73 + 2 * n), row0(3)), QString());
        // Clears answers and equipment, so the second pass adds its own equipment and answers from
        // empty tables.
        database().execute(QStringLiteral("Delete From Historial"));
        database().execute(QStringLiteral("Delete From Equip"));
    }
}

TEST_P(EquipWorkbooks, PhotoReportPlacesThePhotosOfThePhotosPageAndEndsOnTheLastOne)
{
    const QDateTime stamp = at(2026, 12, 3, 11, 15, 7, 250);
    EquipRow e;
    e.type = 1;
    e.lastInspection = stamp;
    e.code = QStringLiteral("EXT-9");
    e.designation = QStringLiteral("Extintor do cais");
    const qint64 id = addEquip(connection(), e);
    struct Photo {
        QDateTime when;
        QByteArray bytes;
        QString remark;
    };
    // Three photos share the last inspection's stamp, so the photos page lists three. One of them
    // is bytes that form no picture, and only photos 0 and 2 end up as pictures in the workbook.
    const std::vector<Photo> photos = {
        {stamp, sitebuilder::photo(1), QStringLiteral("Vista geral")},
        {stamp, QByteArray("xyz"), QStringLiteral("vazia")},
        {stamp, sitebuilder::photo(2), QStringLiteral("Selo")},
        {stamp.addDays(-40), sitebuilder::photo(3),
         QStringLiteral("Vistoria anterior")},   // not of the last inspection
    };
    for (const Photo &p : photos)
        addPhoto(connection(), QStringLiteral("FotosVst"), id, p.when, p.bytes, p.remark);
    TFExtintores &w = open(1);
    w.Pagina->setCurrentIndex(TFExtintores::PagePhotos);
    ASSERT_EQ(w.photosPage->MSFotosVst.recordCount(), 3);
    desk->saveAs = desk->file(QStringLiteral("fotos.xls"));
    w.photosPage->BtRelatorioFotosObras->click();

    ASSERT_EQ(desk->proposedNames.size(), 1);
    EXPECT_TRUE(wbtest::momentIn(desk->proposedNames[0],
                                 desk->files.folder + QStringLiteral("EQUIP_REL_VST_FT%1_").arg(id),
                                 QStringLiteral("ddMMyyyyHHmmss"))
                    .isValid())
        << desk->proposedNames[0].toStdString();
    EXPECT_TRUE(desk->opened());
    const int n = w.SGQuestoes->sheet().rowCount() - 1;
    // The photo blocks start six rows past the last question row. With n = 5, the last question is
    // on row 81 and the first block on 87.
    const int first = 77 + 2 * n;   // the first photo block, as saved
    const xlsreaders::Sheet sheet = saved();
    EXPECT_EQ(sheet.text(row0(50), 0), e.designation);
    EXPECT_EQ(sheet.text(row0(73 + 2 * (n - 1)), row0(3)), w.SGQuestoes->sheet().cell(AnswerSheet::ColQuestion, n));
    const xlsreaders::Workbook poi = xlsreaders::readWithPoi(desk->saveAs);
    ASSERT_TRUE(poi.ok()) << poi.error.toStdString();
    const QList<xlsreaders::Shape> pictures = poi.sheets[0].pictures();
    ASSERT_EQ(pictures.size(), 2);
    for (int k = 0; k < 2; ++k) {
        const Photo &p = photos[std::size_t(2 * k)];
        // Each block spans six rows. The picture is anchored over columns 4 to 9 of those rows,
        // the date sits in column 10 of the first row and the remark two rows further down.
        const int block = first + 6 * k;
        EXPECT_EQ(pictures[k].anchor, (xlsreaders::Merge{row0(block), row0(4), row0(block + 5), row0(9)}));
        // The embedded picture has the photo's byte length, so the bytes are placed as stored.
        EXPECT_EQ(pictures[k].size, p.bytes.size());
        EXPECT_EQ(sheet.text(row0(block), row0(10)), QStringLiteral("03.12.2026"));
        EXPECT_EQ(sheet.text(row0(block + 2), row0(10)), p.remark);
    }
    // The photo list stands at its end and the picture control shows the last photo placed.
    EXPECT_TRUE(w.photosPage->MSFotosVst.eof());
    EXPECT_EQ(w.photosPage->FotoCtrl->image().size(), QImage::fromData(photos[2].bytes).size());
    // The scratch PNG in the Relatorios folder still holds the bytes of that last photo.
    QFile scratch(desk->file(QStringLiteral("Relatorios/Foto.png")));
    ASSERT_TRUE(scratch.open(QIODevice::ReadOnly));
    EXPECT_EQ(scratch.readAll(), photos[2].bytes);
}

// No type-4 equipment exists. Each of the three buttons must give the one "nothing to report"
// message and propose no file name.
TEST_P(EquipWorkbooks, EmptyListAsksNothingAndSaysThereIsNothingToReport)
{
    TFExtintores &w = open(4);
    w.Pagina->setCurrentIndex(TFExtintores::PageValidity);
    for (QPushButton *button : {w.BtExpPrinterPntLidos, w.BtImprimirQuestoes, w.validityPage->BtListarProcValid}) {
        desk->messages.clear();
        button->click();
        EXPECT_EQ(desk->plainMessages(), QStringList{QStringLiteral("Não tem registos para reportar...")})
            << button->objectName().toStdString();
    }
    EXPECT_TRUE(desk->proposedNames.isEmpty());
}

TARNELO_INSTANTIATE_BACKENDS(EquipWorkbooks);

}   // namespace
