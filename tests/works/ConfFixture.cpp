/*
 * Prepares each test: SetUp builds the reference database and the window context, hands each
 * editor that the window opens to the test's callback, and adds the equipment, forms, routes and
 * entries described in the header. open() replaces the window, so settings made before it are seen
 * by the new window. refuseDeleting and allowDeleting add and drop a trigger that aborts deletes
 * on one table.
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
    context = testsupport::chooserContext(connection(), chooser);

    // If the test set no callback, the editor ends with result 7.
    on<TFInsAltVist>([this](TFInsAltVist &editor) { return formEditor ? formEditor(editor) : 7; });
    on<TFInsAltRot>([this](TFInsAltRot &editor) { return routeEditor ? routeEditor(editor) : 7; });

    e1 = addEquip(connection(), equipRow(QStringLiteral("E1"), 1));
    e2 = addEquip(connection(), equipRow(QStringLiteral("E2"), 1));
    e3 = addEquip(connection(), equipRow(QStringLiteral("E3"), 1));
    e4 = addEquip(connection(), equipRow(QStringLiteral("E4"), 1));
    e5 = addEquip(connection(), equipRow(QStringLiteral("E5"), 1));
    e6 = addEquip(connection(), equipRow(QStringLiteral("E6"), 2));
    // The extra arguments make E7 inactive and place X1 in installation 2, out of installation 1's
    // lists.
    e7 = addEquip(connection(), equipRow(QStringLiteral("E7"), 1, 0));
    x1 = addEquip(connection(), equipRow(QStringLiteral("X1"), 1, 1, 2));

    formA = addForm(connection(), QStringLiteral("Inspecção geral"), 1);
    formB = addForm(connection(), QStringLiteral("Secção B"), 2);
    formC = addForm(connection(), QStringLiteral("Cave antiga"), 3, 0);
    routeA1 = addRoute(connection(), formA, QStringLiteral("Piso 0"), 10);
    routeA2 = addRoute(connection(), formA, QStringLiteral("Piso 1"), 20);
    routeB1 = addRoute(connection(), formB, QStringLiteral("Rampa"), 5);
    addRouteEntry(connection(), formA, routeA1, e1, 10);
    addRouteEntry(connection(), formA, routeA1, e2, 20);
    addRouteEntry(connection(), formA, routeA2, e3, 10);
    addRouteEntry(connection(), formB, routeB1, e4, 1);
    const qint64 formX = addForm(connection(), QStringLiteral("Outra"), 1, 1, 2);
    routeX = addRoute(connection(), formX, QStringLiteral("Outra"), 1, 1, 2);
    addRouteEntry(connection(), formX, routeX, x1, 1, 2);
}

void ConfTest::TearDown()
{
    // The window is held by a QPointer, so data() is null once the window is gone, and deleting
    // null does nothing.
    delete window.data();
    DatabaseTest::TearDown();
}

TFConfVistorias &ConfTest::open()
{
    delete window.data();
    window = new TFConfVistorias(context);
    return *window;
}

void ConfTest::refuseDeleting(const QString &table)
{
    if (GetParam() == testsupport::Backend::SQLite) {
        // The trigger is always named recusa. On SQLite trigger names are shared across the
        // database, so allowDeleting must run before another table is refused.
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
    // PostgreSQL needs the table to drop a trigger; SQLite takes the name alone.
    database().execute(QStringLiteral("DROP TRIGGER recusa")
                       + (GetParam() == testsupport::Backend::SQLite ? QString() : QStringLiteral(" ON ") + table));
}

}   // namespace conftest
