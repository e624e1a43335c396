/*
 * Builds a generated site in an SQLite test database and makes every report workbook from it by
 * clicking the button of the window that makes it, so the printed results can be checked. The
 * constructor fills the database with sitebuilder and picks one equipment and one work of
 * installation 1 that have a last inspection. In the Longest mode it lengthens every printed text
 * to its column's limit, and it then gives the equipment and the work twelve photographs each.
 * make() prepares the output path on the Desk and calls press(). press() builds a window context
 * from the database, the site's installation and the Desk's files, selects the chosen record and
 * page, and clicks the button for the template.
 */
#include "PrintedSite.h"

#include "db/Query.h"
#include "db/Script.h"
#include "equipment/Extintores.h"
#include "equipment/GestaoValidadeEq.h"
#include "equipment/PaginaProcValidade.h"
#include "logic/SchemaDescription.h"
#include "reports/GestaoRelatorios.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/support/Rows.h"
#include "tests/support/TestContext.h"
#include "widgets/PaginaFotos.h"
#include "works/Obras.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace wbtest {

namespace {

// addPhotos numbers the photographs from 1 to this count, for each of the two owners.
constexpr int kPhotos = 12;
constexpr int kMemo = 400;   // the memo columns have no limit: a long note

// What a site's register holds, the widest words in capitals.
const QStringList kWords = {
    QStringLiteral("Corredor"),   QStringLiteral("técnico"),
    QStringLiteral("NASCENTE"),   QStringLiteral("junto"),
    QStringLiteral("à"),          QStringLiteral("porta"),
    QStringLiteral("corta-fogo"), QStringLiteral("da"),
    QStringLiteral("escada"),     QStringLiteral("de"),
    QStringLiteral("emergência"), QStringLiteral("n.º"),
    QStringLiteral("3,"),         QStringLiteral("parque"),
    QStringLiteral("de"),         QStringLiteral("estacionamento"),
    QStringLiteral("coberto"),    QStringLiteral("PISO"),
    QStringLiteral("−2,"),        QStringLiteral("ZONA"),
    QStringLiteral("DE"),         QStringLiteral("CARGA"),
    QStringLiteral("E"),          QStringLiteral("DESCARGA"),
    QStringLiteral("(lado"),      QStringLiteral("norte)"),
    QStringLiteral("WC"),         QStringLiteral("MÓDULO"),
};

// Ordinary remarks are picked by k % 6, so photographs 6 and 12 both take the first one.
const QStringList kRemarks = {
    QStringLiteral("Vista geral do equipamento"),   QStringLiteral("Selo de inspecção e data de validade"),
    QStringLiteral("Manómetro na zona verde"),      QStringLiteral("Acesso desimpedido"),
    QStringLiteral("Sinalização fotoluminescente"), QStringLiteral("Suporte de parede fixo"),
};

// Every text of the site that a workbook prints (the answers' and photographs' are rewritten apart).
const std::pair<const char *, const char *> kPrintedTexts[] = {
    {"Instalacao", "NomeInstalacao"},
    {"TpEquip", "NomeTpEq"},
    {"ProcValid", "DesigProc"},
    {"Questoes", "Questao"},
    {"QuestoesObr", "QuestaoObr"},
    {"Equip", "DesigEq"},
    {"Equip", "CodEquip"},
    {"Equip", "Piso"},
    {"Equip", "CodFab"},
    {"Equip", "Obs"},
    {"VistForm", "DesigVst"},
    {"Roteiro", "DesigRot"},
    {"Obras", "NomeObr"},
    {"Obras", "Piso"},
    {"Obras", "ObsObr"},
};

// The most a column holds: a text its length, a memo kMemo characters.
int longest(const QString &table, const QString &column)
{
    // Any column whose type is not Text is taken as a memo. A Text column of length 50 gives 50; a
    // memo gives kMemo, 400.
    const db::ColumnDef *c = tarneloSchema().table(table)->column(column);
    return c->type == db::ColumnType::Text ? c->length : kMemo;
}

qint64 firstId(db::Connection &connection, const QString &sql, const QString &key, QDateTime *stamp)
{
    db::Query q(&connection);
    q.addSql(sql);
    q.open();
    // An empty result records a failure and returns 0 without touching stamp. The statement must
    // select DataUltVist for the stamp to be read.
    EXPECT_FALSE(q.eof()) << sql.toStdString();
    if (q.eof())
        return 0;
    *stamp = q.asDateTime(QStringLiteral("DataUltVist"));
    return q.asInt(key);
}

// Each row of a statement's first table gets `value(row's key)` in `column`.
void rewrite(db::Connection &connection, const QString &sql, const QString &key, const QString &column,
             const std::function<QVariant(qint64)> &value)
{
    db::Query q(&connection);
    q.addSql(sql);
    q.open();
    // Each row is edited and posted on its own; the value function receives that row's key.
    for (q.first(); !q.eof(); q.next()) {
        q.edit();
        q.setValue(column, value(q.asInt(key)));
        q.post();
    }
}

QString keyOf(const QString &table)
{
    return tarneloSchema().table(table)->keyColumn();
}

}   // namespace

QString longText(const QString &tag, int length)
{
    QString text = tag;
    // Every text starts with its tag, so each value is unique and can be traced back to its row.
    if (length < 30) {
        // Codes and floors: one word, in capitals.
        for (int i = 0; text.size() < length; ++i)
            text += QChar(u'A' + i % 26);
        return text.left(length);
    }
    // Longer texts append the words in turn, each after a space, until the length is reached or
    // passed; the result is then cut to exactly length.
    for (int i = 0; text.size() < length; ++i)
        text += QLatin1Char(' ') + kWords[i % kWords.size()];
    text.truncate(length);
    // If the cut leaves a space at the end, it becomes 'x', so the text keeps its full length and
    // ends in a visible character.
    if (text.endsWith(QLatin1Char(' ')))
        text[length - 1] = QLatin1Char('x');
    return text;
}

PrintedSite::PrintedSite(Texts texts) : m_texts(texts), m_database(testsupport::Backend::SQLite)
{
    db::Connection &connection = m_database.connection();
    sitebuilder::Spec spec;
    // A fixed seed gives the same site on every run; only lastDay, today's date, changes the
    // dates.
    spec.seed = 26;
    spec.equipmentPerInstallation = 40;
    spec.worksPerInstallation = 6;
    spec.inspectionsPerWork = 4;
    spec.days = 365;
    spec.lastDay = QDate::currentDate();
    sitebuilder::build(connection, spec);
    // The schema is set after building; it is the one whose column lengths longest() reads.
    connection.setSchema(&tarneloSchema());
    m_desk = std::make_unique<Desk>();

    QDateTime equipmentStamp, workStamp;
    // The smallest id among the active equipment of installation 1 and type 1 with a last
    // inspection is chosen. press() selects this record in the equipment window.
    m_equipment = firstId(connection,
                          QStringLiteral("Select * From Equip Where ApIdInstEq = 1 AND ApTpEq = 1 AND ActivoEq = 1 "
                                         "AND DataUltVist IS NOT NULL Order By IdRegEq"),
                          QStringLiteral("IdRegEq"), &equipmentStamp);
    m_work = firstId(connection,
                     QStringLiteral("Select * From Obras Where ApIdInstObr = 1 AND ActivaObr = 1 "
                                    "AND DataUltVist IS NOT NULL Order By IdRegObr"),
                     QStringLiteral("IdRegObr"), &workStamp);
    // Texts are lengthened before the installation's name is read, so in the Longest mode
    // m_installation holds the lengthened name.
    if (m_texts == Texts::Longest)
        lengthenTexts();
    db::Query name(&connection);
    name.addSql(QStringLiteral("Select * From Instalacao Where IdRegInst = 1"));
    name.open();
    m_installation = name.asString(QStringLiteral("NomeInstalacao"));
    // Photographs are added last, dated at each owner's last inspection.
    addPhotos(QStringLiteral("FotosVst"), m_equipment, equipmentStamp, m_equipmentPhotos);
    addPhotos(QStringLiteral("FotosObr"), m_work, workStamp, m_worksPhotos);
}

PrintedSite::~PrintedSite() = default;

void PrintedSite::lengthenTexts()
{
    db::Connection &connection = m_database.connection();
    for (const auto &[tableName, columnName] : kPrintedTexts) {
        const QString table = QString::fromLatin1(tableName);
        const QString column = QString::fromLatin1(columnName);
        // Every row of the table gets a value built from the column name and the row's key, as
        // long as the column allows.
        const int length = longest(table, column);
        rewrite(connection, QStringLiteral("Select * From ") + table, keyOf(table), column,
                [&](qint64 id) { return longText(column + QString::number(id), length); });
    }
    // Every other answer of the last inspections shown is a free text.
    const struct {
        const char *table, *owner, *date, *code, *text;
        qint64 id;
        const char *ownerTable, *ownerKey;
    } answers[] = {
        {"Historial", "ApEquipHis", "DataHis", "Resposta", "RespTxt", m_equipment, "Equip", "IdRegEq"},
        {"HistorialObr", "ApObra", "DataHisObr", "RespostaObr", "RespTxtObr", m_work, "Obras", "IdRegObr"},
    };
    for (const auto &a : answers) {
        const QString table = QString::fromLatin1(a.table);
        // The statement selects the owner's answers dated at the owner's last inspection; the
        // inner select takes that date from the owner's own row.
        const QString sql =
            QStringLiteral("Select * From %1 Where %2 = %3 AND %4 = (Select DataUltVist From %5 "
                           "Where %6 = %3)")
                .arg(table, QString::fromLatin1(a.owner))
                .arg(a.id)
                .arg(QString::fromLatin1(a.date), QString::fromLatin1(a.ownerTable), QString::fromLatin1(a.ownerKey));
        // k counts the rows in order, so the first answer gets code 2, the second 4, the third 2,
        // and so on.
        int k = 0;
        rewrite(connection, sql, keyOf(table), QString::fromLatin1(a.code),
                [&k](qint64) { return ++k % 2 == 0 ? 4 : 2; });
        const QString text = QString::fromLatin1(a.text);
        // Every answer of that inspection gets a text as long as the text column allows, whatever
        // its code.
        rewrite(connection, sql, keyOf(table), text, [&](qint64 id) {
            return longText(QStringLiteral("Resposta") + QString::number(id), longest(table, text));
        });
    }
}

void PrintedSite::addPhotos(const QString &table, qint64 owner, const QDateTime &stamp, std::vector<Photo> &photos)
{
    db::Script clear(&m_database.connection());
    // The owner's existing photographs are deleted first, so exactly kPhotos remain and they match
    // the photos vector.
    clear.setSql(QStringLiteral("Delete From %1 Where ApEqObrFt = %2").arg(table).arg(owner));
    clear.execute();
    for (int k = 1; k <= kPhotos; ++k) {
        const QString remark = m_texts == Texts::Longest
            ? longText(QStringLiteral("Fotografia%1de%2").arg(k).arg(table), longest(table, QStringLiteral("ObsFt")))
            : QStringLiteral("%1 (%2)").arg(kRemarks[k % kRemarks.size()]).arg(k);
        testrows::addRow(m_database.connection(), table,
                         {{QStringLiteral("DataFt"), stamp},
                          {QStringLiteral("ApEqObrFt"), owner},
                          {QStringLiteral("FotoFt"), sitebuilder::photo(k)},
                          {QStringLiteral("ObsFt"), remark}});
        // The vector keeps each photograph's date and remark in the order they were added.
        photos.push_back({stamp, remark});
    }
}

QStringList PrintedSite::templates()
{
    // Each name here must be handled by press(). ListagemEquip and ListagemValTdsEquip have
    // branches of their own; the other fourteen are found in the three Press tables.
    return {QStringLiteral("ListagemEquipExtintores.xls"),
            QStringLiteral("ListagemEquip.xls"),
            QStringLiteral("ListagemValidade.xls"),
            QStringLiteral("EquipVistoria.xls"),
            QStringLiteral("EquipRelatFoto.xls"),
            QStringLiteral("ListagemValTdsEquip.xls"),
            QStringLiteral("ListagemObras.xls"),
            QStringLiteral("ObraVistoria.xls"),
            QStringLiteral("ObraRelatFotoVst.xls"),
            QStringLiteral("RelObrasAnual.xls"),
            QStringLiteral("RelSegAnual.xls"),
            QStringLiteral("RelSegMensal.xls"),
            QStringLiteral("ListagemVistorias.xls"),
            QStringLiteral("ListagemDefRoteiros.xls"),
            QStringLiteral("EquipProbVistorias.xls"),
            QStringLiteral("ListagemDefEquip.xls")};
}

QString PrintedSite::make(const QString &templateFile, const QString &folder)
{
    QDir().mkpath(folder);
    m_desk->saveAs = QDir(folder).filePath(templateFile);
    // The file from any earlier call is removed, so it cannot be taken for this one.
    QFile::remove(m_desk->saveAs);
    press(templateFile);
    EXPECT_TRUE(m_desk->opened()) << templateFile.toStdString() << " was not saved and opened";
    // The path is returned even when the workbook was not opened; the failure is recorded by the
    // check above.
    return m_desk->saveAs;
}

namespace {

// The window that makes a workbook, the page its button is on and the button.
template<typename Window>
struct Press {
    const char *templateFile;
    int page;
    // The button is reached through a function because it belongs to a window that press() builds
    // each time.
    std::function<QAbstractButton *(Window &)> button;
};

const Press<TFExtintores> kEquipmentPresses[] = {
    {"ListagemEquipExtintores.xls", TFExtintores::PageList, [](TFExtintores &w) { return w.BtExpPrinterPntLidos; }},
    {"ListagemValidade.xls", TFExtintores::PageValidity,
     [](TFExtintores &w) { return w.validityPage->BtListarProcValid; }},
    {"EquipVistoria.xls", TFExtintores::PageList, [](TFExtintores &w) { return w.BtImprimirQuestoes; }},
    {"EquipRelatFoto.xls", TFExtintores::PagePhotos,
     [](TFExtintores &w) { return w.photosPage->BtRelatorioFotosObras; }},
};
const Press<TFObras> kWorksPresses[] = {
    {"ListagemObras.xls", TFObras::PageList, [](TFObras &w) { return w.BtExpPrinterPntLidos; }},
    {"ObraVistoria.xls", TFObras::PageList, [](TFObras &w) { return w.BtImprimirQuestoes; }},
    {"ObraRelatFotoVst.xls", TFObras::PagePhotos, [](TFObras &w) { return w.photosPage->BtRelatorioFotosObras; }},
};
// press() does not set a page for the report window, so the page field is not used here.
const Press<TFGestaoRelatorios> kReportPresses[] = {
    {"RelObrasAnual.xls", 0, [](TFGestaoRelatorios &w) { return w.BtAnaliseSemanalEst; }},
    {"RelSegAnual.xls", 0, [](TFGestaoRelatorios &w) { return w.BtAnaliseSeguranca; }},
    {"RelSegMensal.xls", 0, [](TFGestaoRelatorios &w) { return w.BtSegMensal; }},
    {"ListagemVistorias.xls", 0, [](TFGestaoRelatorios &w) { return w.BtRelatVistorias; }},
    {"ListagemDefRoteiros.xls", 0, [](TFGestaoRelatorios &w) { return w.BtListDefRot; }},
    {"EquipProbVistorias.xls", 0, [](TFGestaoRelatorios &w) { return w.BtVistoriasCProb; }},
    {"ListagemDefEquip.xls", 0, [](TFGestaoRelatorios &w) { return w.BtEquipamentos; }},
};

template<typename Window, std::size_t N>
const Press<Window> *pressFor(const Press<Window> (&presses)[N], const QString &templateFile)
{
    // This is a linear search by file name. A null result lets press() go on to the next table.
    for (const Press<Window> &p : presses)
        if (templateFile == QLatin1String(p.templateFile))
            return &p;
    return nullptr;
}

}   // namespace

void PrintedSite::press(const QString &templateFile)
{
    WindowContext context = testsupport::testContext(m_database.connection());
    context.installation.name = m_installation;
    context.files = m_desk->files;
    const Installation installation = context.installation;
    // The chooser keeps its own copy of the installation, taken after the name was set.
    context.chooser = [installation] { return installation; };

    if (templateFile == QLatin1String("ListagemEquip.xls")) {
        // The window is a temporary: it is built, clicked and destroyed in one statement, with no
        // record selected first.
        TFExtintores(context, 2).BtExpPrinterPntLidos->click();
    } else if (templateFile == QLatin1String("ListagemValTdsEquip.xls")) {
        TFGestaoValidadeEq(context).BtExpPrinterPntLidos->click();
    } else if (const auto *p = pressFor(kEquipmentPresses, templateFile)) {
        TFExtintores w(context, 1);
        // A failed ASSERT returns from press() without clicking, so make() then reports the
        // workbook as not opened.
        ASSERT_TRUE(w.MSEquip.locate(QStringLiteral("IdRegEq"), m_equipment));
        // The page is set before the click, because the button belongs to that page.
        w.Pagina->setCurrentIndex(p->page);
        p->button(w)->click();
    } else if (const auto *p = pressFor(kWorksPresses, templateFile)) {
        TFObras w(context);
        ASSERT_TRUE(w.MSQObras.locate(QStringLiteral("IdRegObr"), m_work));
        w.Pagina->setCurrentIndex(p->page);
        p->button(w)->click();
    } else if (const auto *p = pressFor(kReportPresses, templateFile)) {
        TFGestaoRelatorios w(context);
        p->button(w)->click();
    } else {
        // This is reached only for a name that neither the special branches nor any Press table
        // handles.
        ADD_FAILURE() << "no window makes " << templateFile.toStdString();
    }
}

}   // namespace wbtest
