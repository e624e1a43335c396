#pragma once

// The service tools that repair data and the removal of one installation's
// equipment, routes, forms and answers. Each runs in one transaction: a
// failure leaves everything as it was.

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace repairs {

// The site whose routes correctRoutes repairs, as the tool's button names it.
QString routeRepairSite();

// Route entries of inspection form 6 on route 0 go to route 16, those of form 9
// to route 15, in every installation. Throws db::DbError.
void correctRoutes(db::Connection &connection);

// Every equipment's DataUltVist becomes the later of itself and the newest
// DataHis among its answers (an equipment without one takes its newest
// answer's), in every installation; answers of removed equipment change
// nothing. Returns how many equipment changed. Throws db::DbError.
int syncLastInspections(db::Connection &connection);

// The installation whose data removeInstallationData removes.
inline constexpr qint32 kRemovedInstallation = 8;

// The statements that remove `installation`'s equipment, validity records,
// route entries, answers, works answers, routes and forms, in that order; the
// installation itself, its links, works and photographs stay.
QStringList removalStatements(qint32 installation);
// Runs them; rows of the installation that another session (the field client)
// writes meanwhile go with the rest. Throws db::DbError.
void removeInstallationData(db::Connection &connection, qint32 installation);

}   // namespace repairs
