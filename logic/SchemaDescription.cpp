#include "logic/SchemaDescription.h"

#include "db/Connection.h"
#include "db/Script.h"

namespace {

using db::ColumnDef;
using db::ColumnType;
using db::IndexDef;
using db::TableDef;

ColumnDef key(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::Key, 0, false};
}
ColumnDef integer(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::Integer};
}
ColumnDef smallInt(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::SmallInt};
}
ColumnDef moment(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::DateTime};
}
ColumnDef text(const char *name, int length)
{
    return {QString::fromLatin1(name), ColumnType::Text, length};
}
ColumnDef memo(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::Memo};
}
ColumnDef blob(const char *name)
{
    return {QString::fromLatin1(name), ColumnType::Blob};
}

// Index names are global in PostgreSQL and SQL Server: table and columns make them unique.
IndexDef index(const char *table, std::initializer_list<const char *> columns)
{
    IndexDef ix;
    ix.name = QStringLiteral("IX_") + QString::fromLatin1(table);
    for (const char *c : columns) {
        ix.columns << QString::fromLatin1(c);
        ix.name += QLatin1Char('_') + QString::fromLatin1(c);
    }
    return ix;
}

// An index of the rows that meet `where` only.
IndexDef partialIndex(const char *table, std::initializer_list<const char *> columns, const char *where)
{
    IndexDef ix = index(table, columns);
    ix.where = QString::fromLatin1(where);
    return ix;
}

TableDef table(const char *name, std::vector<ColumnDef> columns,
               std::initializer_list<std::initializer_list<const char *>> indexes = {},
               std::initializer_list<IndexDef> partialIndexes = {})
{
    TableDef t;
    t.name = QString::fromLatin1(name);
    t.columns = std::move(columns);
    for (const auto &ix : indexes)
        t.indexes.push_back(index(name, ix));
    t.indexes.insert(t.indexes.end(), partialIndexes);
    return t;
}

std::vector<TableDef> describe()
{
    // Link and answer tables carry keys of their own (IdRegGI, IdRegHis, ...), so
    // that every row can be edited and deleted through the generic query.
    return {
        // Installations, groups, users
        table("Grupo", {key("IdRegGrp"), text("NomeGrupo", 100)}),
        table("Instalacao", {key("IdRegInst"), text("NomeInstalacao", 100)}),
        table("GrpInst", {key("IdRegGI"), integer("ApGrp"), integer("ApInst")}, {{"ApGrp", "ApInst"}, {"ApInst"}}),
        // Password holds an argon2id hash of the upper-cased password (see PasswordHash.h).
        table("Utilizadores",
              {key("IdRegUtiliz"), text("NomeUtilizador", 25), moment("DataEntrada"), text("Password", 128),
               text("EMail", 75)}),
        table("UtilizInst", {key("IdRegUI"), integer("ApUtiliz"), integer("ApInst"), smallInt("Estado")},
              {{"ApInst", "ApUtiliz"}, {"ApUtiliz"}}),
        table("UtilizGrp", {key("IdRegUG"), integer("ApUtiliz"), integer("ApGrp"), smallInt("Estado")},
              {{"ApGrp", "ApUtiliz"}, {"ApUtiliz"}}),

        // Equipment types, questions, validity processes and their use per installation
        table("TpEquip", {key("IdRegTpEq"), text("NomeTpEq", 50)}),
        table("InstTpEq", {key("IdRegITE"), integer("ApIdInstITE"), integer("ApTpEqITE")},
              {{"ApIdInstITE", "ApTpEqITE"}}),
        table("ProcValid", {key("IdRegProc"), text("DesigProc", 80), smallInt("DiasValid")}),
        table("InstProVal", {key("IdRegIPV"), integer("ApIdInstPV"), integer("ApTpProcPV"), integer("ApTpEqPV")},
              {{"ApIdInstPV", "ApTpEqPV", "ApTpProcPV"}}),
        table("Questoes",
              {key("IdRegQst"), integer("ApIdTpEqQst"), smallInt("TpQuestao"), text("Questao", 150),
               smallInt("Gravidade"), integer("PosQst")},
              {{"ApIdTpEqQst", "PosQst"}}),
        table("InstQuest", {key("IdRegIQ"), integer("ApIdInstIQ"), integer("ApQuestIQ"), smallInt("ActivaQst")},
              {{"ApIdInstIQ", "ApQuestIQ"}}),
        table("QuestoesObr",
              {key("IdRegQstObr"), smallInt("PosQstObr"), smallInt("TpQuestaoObr"), text("QuestaoObr", 150),
               smallInt("GravidadeObr")}),
        table("InstQuestObr",
              {key("IdRegIQO"), integer("ApIdInstIQO"), integer("ApQuestIQO"), smallInt("ActivaQstIQO")},
              {{"ApIdInstIQO", "ApQuestIQO"}}),

        // Equipment and validity
        table("Equip",
              {key("IdRegEq"), integer("ApIdInstEq"), integer("ApTpEq"), smallInt("ActivoEq"), moment("DataUltVist"),
               text("DesigEq", 150), text("CodEquip", 20), text("Piso", 10), memo("Obs"), integer("ApIdEqTroca"),
               integer("IdPosPlanta"), integer("IdFicha"), text("CodFab", 12), smallInt("Nivel")},
              {{"ApIdInstEq", "ApTpEq", "ActivoEq", "DataUltVist"}}),   // lists; analyses by last inspection
        table("EquipProcVal",
              {key("IdRegVal"), integer("ApIdInstVal"), integer("ApEqVal"), integer("ApProcVal"),
               moment("DataValidAnt"), moment("DataValidade")},
              {{"ApIdInstVal", "ApEqVal", "ApProcVal"},
               {"ApIdInstVal", "ApProcVal"},
               {"ApEqVal", "DataValidade"},                    // an equipment's records; analyses' expired counts
               {"ApIdInstVal", "DataValidade", "ApEqVal"}}),   // analyses' expiries by month

        // Inspection set-up and works
        table("VistForm",
              {key("IdRegVst"), integer("ApIdInstVst"), smallInt("ActivaVst"), text("DesigVst", 150), integer("PosVF")},
              {{"ApIdInstVst", "PosVF"}}),
        table("Roteiro",
              {key("IdRegRt"), integer("ApIdInstRt"), integer("ApIdVistRt"), smallInt("ActivoRt"), smallInt("Pos"),
               text("DesigRot", 80)},
              {{"ApIdVistRt", "Pos"}, {"ApIdInstRt"}}),
        table("EquipRot",
              {key("IdRegER"), integer("ApIdInstER"), integer("ApIdVistER"), integer("ApIdRotER"), integer("ApIdEqER"),
               smallInt("PosER")},
              {{"ApIdRotER", "PosER"}, {"ApIdEqER"}, {"ApIdInstER", "ApIdVistER"}}),
        table("Obras",
              {key("IdRegObr"), integer("ApIdInstObr"), moment("DataInicio"), moment("DataFim"), moment("DataUltVist"),
               text("NomeObr", 150), text("Piso", 10), smallInt("ActivaObr"), memo("ObsObr")},
              {{"ApIdInstObr", "ActivaObr"}}),

        // Inspection results, written by the field client
        table("Historial",
              {key("IdRegHis"), integer("ApIdInstHis"), integer("ApEquipHis"), integer("ApQuestaoHis"),
               moment("DataHis"), smallInt("Resposta"), text("RespTxt", 250), text("IdUtiliz", 50),
               smallInt("SitParaResolv")},
              {{"ApIdInstHis", "ApEquipHis", "DataHis"},                      // answer grid, last inspection
               {"ApIdInstHis", "DataHis", "ApQuestaoHis", "SitParaResolv"},   // day and month counts
               {"ApEquipHis", "SitParaResolv", "DataHis"}},                   // open problems, removal by equipment
              // The open answers alone (a few in a hundred), with what their listing reads, from the index
              // alone: read at once and matched to the items' last inspections, not looked up item by item.
              // An inspection's answers follow in the order they were recorded, as in the index above.
              {partialIndex("Historial", {"DataHis", "ApEquipHis", "IdRegHis", "ApQuestaoHis"}, "SitParaResolv = 1")}),
        table("HistorialObr",
              {key("IdRegHisObr"), integer("ApIdInstHisObr"), integer("ApObra"), integer("ApQuestaoHisObr"),
               moment("DataHisObr"), smallInt("RespostaObr"), text("RespTxtObr", 250), text("IdUtilizObr", 50),
               smallInt("SitParaResolvObr")},
              {{"ApIdInstHisObr", "ApObra", "DataHisObr"},
               {"ApIdInstHisObr", "DataHisObr"},
               {"ApObra", "SitParaResolvObr", "DataHisObr"}}),
        table("FotosVst", {key("IdRegFt"), moment("DataFt"), integer("ApEqObrFt"), blob("FotoFt"), memo("ObsFt")},
              {{"ApEqObrFt", "DataFt"}}),
        table("FotosObr", {key("IdRegFt"), moment("DataFt"), integer("ApEqObrFt"), blob("FotoFt"), memo("ObsFt")},
              {{"ApEqObrFt", "DataFt"}}),
    };
}

// The tables that transactions hold against other sessions' writes, in the
// order they take them. The field client's tables come first, in the order it
// writes them (an answer, its photographs, then the stamp on the item): a
// removal that waits for the field client then holds nothing the client still
// needs. The desks' own tables follow, each before the tables that refer to it,
// as an import writes them (an item, then its validity records).
QStringList lockOrder()
{
    return {QStringLiteral("Historial"), QStringLiteral("HistorialObr"), QStringLiteral("FotosVst"),
            QStringLiteral("FotosObr"),  QStringLiteral("Equip"),        QStringLiteral("EquipProcVal"),
            QStringLiteral("Obras"),     QStringLiteral("VistForm"),     QStringLiteral("Roteiro"),
            QStringLiteral("EquipRot")};
}

}   // namespace

const db::Schema &tarneloSchema()
{
    static const db::Schema schema(describe(), lockOrder());
    return schema;
}

void createTarneloSchema(db::Connection &connection)
{
    db::Script script(&connection);
    for (const TableDef &t : tarneloSchema().tables()) {
        for (const QString &statement : connection.dialect().createTable(t)) {
            script.setSql(statement);
            script.execute();
        }
    }
}
