/*
 * Builds the fixture shared by the configuration tests on top of the reference database. It adds
 * eight equipment rows, and four forms with their routes and entries; one form, its route and
 * entry belong to installation 2, and one form is inactive. The two editor windows are routed to
 * replaceable callbacks. open() creates the window under test, replacing any earlier one, and
 * TearDown deletes the last one before the database is torn down. refuseDeleting and allowDeleting
 * add and drop a trigger that makes any DELETE on a table fail, written in the syntax of the
 * backend under test.
 */
#include "ConfFixture.h"

#include "tests/support/TestContext.h"

#include "works/InsAltRot.h"
#include "works/InsAltVist.h"

namespace conftest {

void ConfTest::SetUp()
{
    DatabaseTest::SetUp();
    buildReferenceDatabase(connection());
    // The context comes from the test connection. The group name is overridden, and the
    // installation is copied into chooser.
    context = testsupport::testContext(connection());
    context.groupName = QStringLiteral("Grupo Quelvorn");
    chooser = context.installation;
    // context.chooser returns the member, not a copy taken now, so a test can assign chooser later
    // and the window sees the new installation.
    context.chooser = [this] { return chooser; };

    // Each editor is answered by formEditor or routeEditor when the test set one, otherwise with
    // the fixed result 7.
    on<TFInsAltVist>([this](TFInsAltVist &editor) { return formEditor ? formEditor(editor) : 7; });
    on<TFInsAltRot>([this](TFInsAltRot &editor) { return routeEditor ? routeEditor(editor) : 7; });

    e1 = addEquip(connection(), equipRow(QStringLiteral("E1"), 1));
    e2 = addEquip(connection(), equipRow(QStringLiteral("E2"), 1));
    e3 = addEquip(connection(), equipRow(QStringLiteral("E3"), 1));
    e4 = addEquip(connection(), equipRow(QStringLiteral("E4"), 1));
    e5 = addEquip(connection(), equipRow(QStringLiteral("E5"), 1));
    e6 = addEquip(connection(), equipRow(QStringLiteral("E6"), 2));
    e7 = addEquip(connection(), equipRow(QStringLiteral("E7"), 1, 0));
    x1 = addEquip(connection(), equipRow(QStringLiteral("X1"), 1, 1, 2));

    formA = addForm(QStringLiteral("Inspecção geral"), 1);
    formB = addForm(QStringLiteral("Secção B"), 2);
    // By addForm's parameters this form is at position 3 and inactive (active 0).
    formC = addForm(QStringLiteral("Cave antiga"), 3, 0);
    routeA1 = addRoute(formA, QStringLiteral("Piso 0"), 10);
    routeA2 = addRoute(formA, QStringLiteral("Piso 1"), 20);
    routeB1 = addRoute(formB, QStringLiteral("Rampa"), 5);
    addEntry(formA, routeA1, e1, 10);
    addEntry(formA, routeA1, e2, 20);
    addEntry(formA, routeA2, e3, 10);
    addEntry(formB, routeB1, e4, 1);
    // Position 1, active, in installation 2. Its route and entry are in installation 2 as well.
    const qint64 formX = addForm(QStringLiteral("Outra"), 1, 1, 2);
    routeX = addRoute(formX, QStringLiteral("Outra"), 1, 1, 2);
    addEntry(formX, routeX, x1, 1, 2);
}

void ConfTest::TearDown()
{
    // Deleting the window before DatabaseTest::TearDown lets it go while its database still
    // exists.
    delete window.data();
    DatabaseTest::TearDown();
}

TFConfVistorias &ConfTest::open()
{
    // Any window from an earlier open() is deleted first, so each call gives a fresh window.
    delete window.data();
    window = new TFConfVistorias(context);
    return *window;
}

qint64 ConfTest::addForm(const QString &description, qint32 position, qint32 active, qint32 installation)
{
    // Inserts one row from the column map and returns what addRow returns, which callers keep as
    // the row id.
    return addRow(connection(), QStringLiteral("VistForm"),
                  {{QStringLiteral("ApIdInstVst"), installation},
                   {QStringLiteral("ActivaVst"), active},
                   {QStringLiteral("DesigVst"), description},
                   {QStringLiteral("PosVF"), position}});
}

qint64 ConfTest::addRoute(qint64 form, const QString &description, qint32 position, qint32 active,
                          qint32 installation)
{
    return addRow(connection(), QStringLiteral("Roteiro"),
                  {{QStringLiteral("ApIdInstRt"), installation},
                   {QStringLiteral("ApIdVistRt"), form},
                   {QStringLiteral("ActivoRt"), active},
                   {QStringLiteral("Pos"), position},
                   {QStringLiteral("DesigRot"), description}});
}

qint64 ConfTest::addEntry(qint64 form, qint64 route, qint64 equipment, qint32 position, qint32 installation)
{
    return addRow(connection(), QStringLiteral("EquipRot"),
                  {{QStringLiteral("ApIdInstER"), installation},
                   {QStringLiteral("ApIdVistER"), form},
                   {QStringLiteral("ApIdRotER"), route},
                   {QStringLiteral("ApIdEqER"), equipment},
                   {QStringLiteral("PosER"), position}});
}

QStringList ConfTest::column(const db::Query &list, const QString &field)
{
    QStringList values;
    // An inactive query gives an empty list; otherwise there is one string per record, in row
    // order.
    if (list.isActive())
        for (int r = 0; r < list.recordCount(); ++r)
            values << list.value(r, field).toString();
    return values;
}

void ConfTest::refuseDeleting(const QString &table)
{
    // SQLite raises the abort in the trigger body. PostgreSQL needs a trigger function first, and
    // then a statement-level trigger that calls it.
    if (GetParam() == testsupport::Backend::SQLite) {
        database().execute(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON %1 "
                                          "BEGIN SELECT RAISE(ABORT, 'apagar recusado'); END")
                               .arg(table));
    } else {
        database().execute(QStringLiteral("CREATE OR REPLACE FUNCTION recusa() RETURNS trigger LANGUAGE plpgsql AS "
                                          "$$ BEGIN RAISE EXCEPTION 'apagar recusado'; END $$"));
        database().execute(
            QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON %1 FOR EACH STATEMENT EXECUTE FUNCTION recusa()")
                .arg(table));
    }
}

void ConfTest::allowDeleting(const QString &table)
{
    // PostgreSQL's DROP TRIGGER needs the table name; SQLite's does not. The PostgreSQL function
    // recusa is left in place.
    database().execute(QStringLiteral("DROP TRIGGER recusa")
                       + (GetParam() == testsupport::Backend::SQLite ? QString() : QStringLiteral(" ON ") + table));
}

}   // namespace conftest
