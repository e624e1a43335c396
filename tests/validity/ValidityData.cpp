/*
 * Sets up the validity tests' database and writes their rows through the data layer, and it
 * scripts the user's answers to modal prompts. Each add function goes through insert, which opens
 * a query on the table, appends a row, sets the named fields, posts it and returns the new row's
 * key column. addProcess and addType then post a second row into a link table, which enables the
 * new process or type for an installation. buildDatabase must run before any of these, because it
 * also gives the connection the schema that writes rely on. ScriptedUser installs a modal player
 * while it lives and removes it when destroyed.
 */
#include "ValidityData.h"

#include "Fixtures.h"
#include "app/Modal.h"
#include "app/SchemaDescription.h"
#include "db/Query.h"

#include <QDialog>

namespace validitytest {

// Builds two installations with no equipment, forms or works, leaving only the reference data the
// header lists.
void buildDatabase(db::Connection &connection)
{
    fixtures::Spec spec;
    spec.installations = 2;
    spec.equipmentPerInstallation = 0;
    spec.formsPerInstallation = 0;
    spec.worksPerInstallation = 0;
    fixtures::build(connection, spec);
    connection.setSchema(&tarneloSchema());   // writes need each table's key
}

namespace {
// Appends one row to `table` through a query and returns its new key.
qint64 insert(db::Connection &connection, const QString &table, const QString &key,
              const std::vector<std::pair<QString, QVariant>> &values)
{
    db::Query q(&connection);
    // The Where clause gives the query the table's columns; the rows it matches are not used,
    // since append adds a new row.
    q.addSql(QStringLiteral("Select * from %1 Where %2 = 0").arg(table, key));
    q.open();
    q.append();
    for (const auto &[name, value] : values)
        q.setValue(name, value);
    q.post();
    // The key is read from the posted row, not from the values passed in; none of the callers pass
    // a key.
    return q.asInt(key);
}
}   // namespace

qint64 addEquip(db::Connection &connection, const Equip &row)
{
    // ApIdEqTroca is set to 0 for every new equipment; the other fields come from the row as
    // given.
    return insert(connection, QStringLiteral("Equip"), QStringLiteral("IdRegEq"),
                  {{QStringLiteral("ApIdInstEq"), row.installation},
                   {QStringLiteral("ApTpEq"), row.type},
                   {QStringLiteral("ActivoEq"), row.active},
                   {QStringLiteral("CodEquip"), row.code},
                   {QStringLiteral("DesigEq"), row.designation},
                   {QStringLiteral("Piso"), row.floor},
                   {QStringLiteral("CodFab"), row.manufacturer},
                   {QStringLiteral("DataUltVist"), row.lastInspection},
                   {QStringLiteral("ApIdEqTroca"), 0}});
}

qint64 addValidity(db::Connection &connection, qint64 equip, qint32 process, const QDateTime &validAnt,
                   const QDateTime &validade, qint32 installation)
{
    return insert(connection, QStringLiteral("EquipProcVal"), QStringLiteral("IdRegVal"),
                  {{QStringLiteral("ApIdInstVal"), installation},
                   {QStringLiteral("ApEqVal"), equip},
                   {QStringLiteral("ApProcVal"), process},
                   {QStringLiteral("DataValidAnt"), validAnt},
                   {QStringLiteral("DataValidade"), validade}});
}

qint64 addProcess(db::Connection &connection, const QString &name, qint32 days, qint32 type, qint32 installation)
{
    // The returned key is the process's own key, not the key of the InstProVal row that links it.
    const qint64 id = insert(connection, QStringLiteral("ProcValid"), QStringLiteral("IdRegProc"),
                             {{QStringLiteral("DesigProc"), name}, {QStringLiteral("DiasValid"), days}});
    // Links the new process to one installation and one equipment type, so it is enabled only for
    // that pair.
    db::Query q(&connection);
    q.addSql(QStringLiteral("Select * from InstProVal"));
    q.open();
    q.append();
    q.setValue(QStringLiteral("ApIdInstPV"), installation);
    q.setValue(QStringLiteral("ApTpProcPV"), id);
    q.setValue(QStringLiteral("ApTpEqPV"), type);
    q.post();
    return id;
}

qint64 addType(db::Connection &connection, const QString &name, qint32 installation)
{
    // The new type is linked to one installation through an InstTpEq row; the key returned is the
    // type's.
    const qint64 id = insert(connection, QStringLiteral("TpEquip"), QStringLiteral("IdRegTpEq"),
                             {{QStringLiteral("NomeTpEq"), name}});
    db::Query q(&connection);
    q.addSql(QStringLiteral("Select * from InstTpEq"));
    q.open();
    q.append();
    q.setValue(QStringLiteral("ApIdInstITE"), installation);
    q.setValue(QStringLiteral("ApTpEqITE"), id);
    q.post();
    return id;
}

qint64 count(db::Connection &connection, const QString &statement)
{
    db::Query q(&connection);
    q.addSql(statement);
    q.open();
    // Only the first column's value is read, so the statement should select a single value such as
    // a count.
    return q.value(0, q.fieldNames().constFirst()).toLongLong();
}

QDateTime at(int y, int m, int d, int hh, int mm, int ss, int ms)
{
    // The time is local, because QDateTime's default is used.
    return QDateTime(QDate(y, m, d), QTime(hh, mm, ss, ms));
}

ScriptedUser::ScriptedUser()
{
    // The player captures this, and the destructor clears it, so no prompt can reach a destroyed
    // ScriptedUser.
    modal::setPlayer([this](const modal::Prompt &prompt) -> QVariant {
        switch (prompt.kind) {
        case modal::Prompt::Kind::Dialog: {
            ++windowsShown;
            // A dialog with no step left fails the test and is answered with 2.
            if (windows.empty()) {
                ADD_FAILURE() << "unexpected modal window " << prompt.dialog->objectName().toStdString();
                return 2;
            }
            // The step is removed before it runs, so a step that opens another modal window hands
            // that window to the next step.
            const Step step = windows.front();
            windows.pop_front();
            return step(prompt.dialog);
        }
        case modal::Prompt::Kind::Information: messages << prompt.text; return 0;
        // The save dialog's text is recorded, and the dialog is answered with saveAs.
        case modal::Prompt::Kind::SaveFile: proposedNames << prompt.text; return saveAs;
        // Any other prompt kind fails the test and gets an invalid QVariant.
        default: ADD_FAILURE() << "unexpected prompt " << prompt.text.toStdString(); return QVariant();
        }
    });
}

ScriptedUser::~ScriptedUser()
{
    modal::setPlayer({});
    // Steps still queued mean the code under test opened fewer windows than the script expected.
    EXPECT_TRUE(windows.empty()) << windows.size() << " modal window(s) never shown";
}

}   // namespace validitytest
