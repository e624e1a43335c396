#pragma once

// The configuration window opened on the test database, with the user's part
// at every modal prompt, and the inspection set-up of the tests:
//
//   installation 1, forms (position, description):
//     form A (1, "Inspecção geral"): routes A1 (10, "Piso 0") with E1 at 10 and
//       E2 at 20, and A2 (20, "Piso 1") with E3 at 10
//     form B (2, "Secção B"): route B1 (5, "Rampa") with E4 at 1
//     form C (3, "Cave antiga"), inactive, without routes
//   equipment E1..E5 of type 1 (E5 on no route), E6 of type 2, E7 inactive of
//   type 1 on no route; installation 2: equipment X1 of type 1 on its own route.

#include "logic/WindowContext.h"
#include "tests/support/ListColumn.h"
#include "tests/support/RouteRows.h"
#include "tests/support/ScriptedUser.h"
#include "works/ConfVistorias.h"

#include <QPointer>
#include <functional>

class TFInsAltRot;
class TFInsAltVist;

namespace conftest {

using namespace testrows;

class ConfTest : public testsupport::DatabaseTest, protected testsupport::ScriptedUser {
protected:
    void SetUp() override;
    void TearDown() override;

    TFConfVistorias &open();

    // The rows of a statement "Select Count(*) ...".
    qint64 rows(const QString &statement) { return count(connection(), statement); }
    // Makes the database refuse to delete rows of `table` (after earlier statements ran).
    void refuseDeleting(const QString &table);
    void allowDeleting(const QString &table);

    WindowContext context;
    Installation chooser;
    QPointer<TFConfVistorias> window;
    qint64 formA = 0, formB = 0, formC = 0;
    qint64 routeA1 = 0, routeA2 = 0, routeB1 = 0, routeX = 0;
    qint64 e1 = 0, e2 = 0, e3 = 0, e4 = 0, e5 = 0, e6 = 0, e7 = 0, x1 = 0;

    // How the user fills the editors (default: cancels).
    std::function<int(TFInsAltVist &)> formEditor;
    std::function<int(TFInsAltRot &)> routeEditor;
};

}   // namespace conftest
