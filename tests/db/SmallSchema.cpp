/*
 * Builds a three-table schema for the data-access tests, once, and returns a reference to that
 * same instance on every call.
 */
#include "tests/db/SmallSchema.h"

using db::ColumnType;

const db::Schema &smallSchema()
{
    // A function-local static is built on the first call (thread-safe since C++11) and lives until
    // exit, so the returned reference stays valid. Each table entry gives its name, its columns (a
    // type and, for texts, a length), then its indexes. Only Equip has an index, over ApIdInstEq
    // and ApTpEq.
    static const db::Schema schema({
        {QStringLiteral("TpEquip"),
         {{QStringLiteral("IdRegTpEq"), ColumnType::Key}, {QStringLiteral("NomeTpEq"), ColumnType::Text, 50}},
         {}},
        {QStringLiteral("Equip"),
         {{QStringLiteral("IdRegEq"), ColumnType::Key},
          {QStringLiteral("ApIdInstEq"), ColumnType::Integer, 0, false},
          {QStringLiteral("ApTpEq"), ColumnType::Integer},
          {QStringLiteral("ActivoEq"), ColumnType::SmallInt},
          {QStringLiteral("DataUltVist"), ColumnType::DateTime},
          {QStringLiteral("DesigEq"), ColumnType::Text, 150},
          {QStringLiteral("CodEquip"), ColumnType::Text, 20},
          {QStringLiteral("Piso"), ColumnType::Text, 10},
          {QStringLiteral("Obs"), ColumnType::Memo},
          {QStringLiteral("SitParaResolv"), ColumnType::Number}},
         {{QStringLiteral("IxEquipInstTipo"), {QStringLiteral("ApIdInstEq"), QStringLiteral("ApTpEq")}}}},
        {QStringLiteral("FotosVst"),
         {{QStringLiteral("IdRegFt"), ColumnType::Key},
          {QStringLiteral("DataFt"), ColumnType::DateTime},
          {QStringLiteral("ApEqObrFt"), ColumnType::Integer},
          {QStringLiteral("FotoFt"), ColumnType::Blob}},
         {}},
    });
    return schema;
}
