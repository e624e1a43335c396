/*
 * Shared plumbing for the service-tools tests. SetUp builds the reference database with
 * installations() installations, then creates a fresh scripted user to answer prompts. open()
 * replaces any earlier screen. snapshot() turns whole tables into sorted row strings, so two calls
 * can be compared to detect writes.
 */
#include "ServiceDesk.h"

#include "db/Query.h"
#include "tests/support/TestContext.h"

namespace servicetest {

void ServiceDesk::SetUp()
{
    DatabaseTest::SetUp();
    testrows::buildReferenceDatabase(connection(), installations());
    user = std::make_unique<testsupport::ScriptedUser>();
}

void ServiceDesk::TearDown()
{
    // The screen is deleted before the scripted user and the database. The QPointer is null if the
    // screen is already gone, and deleting null does nothing.
    delete window.data();
    user.reset();
    DatabaseTest::TearDown();
}

TFParametrizarAplicacao &ServiceDesk::open(qint32 installation)
{
    WindowContext context = testsupport::testContext(connection(), installation);
    context.serviceMode = true;
    delete window.data();
    window = new TFParametrizarAplicacao(context, kNewUserPassword);
    return *window;
}

QStringList ServiceDesk::snapshot(const QStringList &tables)
{
    QStringList rows;
    for (const QString &table : tables) {
        db::Query q(&connection());
        q.addSql(QStringLiteral("Select * from %1").arg(table));
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            QStringList cells{table};
            for (const QString &f : q.fieldNames())
                cells << q.value(f).toString();
            rows << cells.join(QLatin1Char('|'));
        }
    }
    // Sorting makes the snapshot independent of the order in which the database returns rows.
    rows.sort();
    return rows;
}

}   // namespace servicetest
