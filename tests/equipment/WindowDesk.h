#pragma once

// An equipment window on a test database (installations 1 and 2 of the
// site builder's reference data, no equipment of their own), on a desk of
// its own: program folder, recording spreadsheet program, the user's answers.

#include "equipment/Extintores.h"
#include "tests/support/Rows.h"
#include "tests/support/WorkbookKit.h"

#include <QPointer>
#include <memory>

namespace wbtest {

class WindowDesk : public testsupport::DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new equipment window of `type` on installation 1, in service mode.
    TFExtintores &open(qint32 type);

    std::unique_ptr<Desk> desk;
    QPointer<TFExtintores> window;
};

}   // namespace wbtest
