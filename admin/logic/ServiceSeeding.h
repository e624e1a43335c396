#pragma once

// The service tools that create installations and give them what a new site
// needs: group membership, equipment types, questions, validity processes and
// users. Each runs in one transaction: a failure leaves nothing of it.
//
// Installations get the ids the tools are about (1 to 9, 11), never whatever
// the database would hand out, so every link they write points at them.
// Nothing already there is written twice: a link, a copied question or a
// user that an earlier run wrote stays as it is, so a second run of
// createInstallations adds nothing.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace seeding {

// The group of every installation the tools create.
inline constexpr qint32 kGroup = 1;
// The installation whose question, works-question and validity-process links
// the new installations copy.
inline constexpr qint32 kTemplateInstallation = 1;
// The one further installation of insertInstallation11.
inline constexpr qint32 kInstallation11 = 11;

// The nine names of createInstallations, name k for installation k.
const QStringList &installationNames();
QString installation11Name();
// The user created for installation k (3 to 9): "Ut. Inst." + k.
QString userName(int installation);

// Installations 1 to 9 with their names (installation k renamed when it
// exists, created with id k when not); for 2 to 9: the link to the group,
// copies of the template's question, works-question and validity-process
// links (every question copied as asked, ActivaQst 1), equipment types 1 to
// 10; for 3 to 9: the user "Ut. Inst.k" with `password` (kept as its argon2id
// hash), in service in installation k. Throws db::DbError (nothing written).
void createInstallations(db::Connection &connection, const QString &password, const QDateTime &now);

// Installation 11 with its group link, the six validity processes, equipment
// questions 1 to 45, works questions 1 to 9 and equipment types 1 to 10, all
// in installation 11. False, and nothing written, when installation 11
// already exists. Throws db::DbError (nothing written).
bool insertInstallation11(db::Connection &connection);

}   // namespace seeding
