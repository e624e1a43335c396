/*
 * Fills an export run with the rows of a validity list. It walks the query from first to last
 * through the run and puts the list back on the equipment that was current.
 */
#include "equipment/ValidityListing.h"

#include "app/ExportFrame.h"
#include "db/Query.h"

namespace validity {

void fillValidityListing(exportframe::Run &run, db::Query &list, const QString &daysField, bool withProcess)
{
    // The current equipment's id is kept because the walk moves the cursor.
    const QVariant current = list.value(QStringLiteral("IdRegEq"));
    const exportframe::Records records{[&list] { list.first(); }, [&list] { return list.eof(); },
                                       [&list] { list.next(); }};
    // The records start in row 7, below model row 6. One record fills one row, in columns 1 to 6,
    // or 1 to 7 with the process name.
    run.walk(records, kValidityModelRow, kValidityModelRow, kValidityModelRow + 1, [&](int row) {
        run.integer(row, 1, list.asInt(QStringLiteral("IdRegEq")));
        run.date(row, 2, list.asDateTime(QStringLiteral("DataValidade")));
        run.integer(row, 3, list.value(daysField).toLongLong());
        run.text(row, 4, list.asString(QStringLiteral("CodEquip")));
        run.text(row, 5, list.asString(QStringLiteral("Piso")));
        run.text(row, 6, list.asString(QStringLiteral("DesigEq")));
        if (withProcess)
            run.text(row, 7, list.asString(QStringLiteral("DesigProc")));
    });
    // Returns the list to the first record with the remembered IdRegEq.
    list.locate(QStringLiteral("IdRegEq"), current);
}

}   // namespace validity
