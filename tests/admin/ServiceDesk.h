#pragma once

// The service tools' screen on a test database made by the site builder
// (reference data, installations 1 to N with every type, process and question
// enabled, no equipment of their own), with the user's part at every prompt.

#include "admin/ParametrizarAplicacao.h"
#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"

#include <QPointer>
#include <memory>

namespace servicetest {

// The password the screen gives the users it creates.
inline const QString kNewUserPassword = QStringLiteral("7391");

class ServiceDesk : public testsupport::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // How many installations the site builder makes.
    virtual int installations() const { return 2; }

    // A new screen on `installation`, in service mode.
    TFParametrizarAplicacao &open(qint32 installation = 1);

    // Every row of the tables, each as its values joined, sorted: equal
    // snapshots mean nothing was written.
    QStringList snapshot(const QStringList &tables);
    qint64 count(const QString &statement) { return testrows::count(connection(), statement); }

    std::unique_ptr<testsupport::ScriptedUser> user;
    QPointer<TFParametrizarAplicacao> window;
};

}   // namespace servicetest
