#pragma once

// An equipment window over a test database, with the user's part at every
// modal prompt: the photo viewer's export is played to a file so a test can
// see which photograph the viewer held.

#include "equipment/Extintores.h"
#include "logic/WindowContext.h"
#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"

#include <QPointer>
#include <QTemporaryDir>
#include <memory>

namespace screenstest {

class ScreensTest : public testsupport::DatabaseTest, protected testsupport::ScriptedUser {
protected:
    ScreensTest();
    ~ScreensTest() override;
    void SetUp() override;
    void TearDown() override;
    // The database under the window: reference data and installations 1 and 2 unless overridden.
    virtual void buildDatabase();

    // Opens an equipment window of `type` on installation 1.
    TFExtintores &open(qint32 type);
    // Asks for a page as the user's click on its tab would; true when it is shown.
    bool enter(int page);
    // Shows the window at a screen's size and saves a picture of it under the build tree.
    void screenshot(const QString &name);

    WindowContext context;   // installation 1, single-installation mode
    QPointer<TFExtintores> window;

    QList<QByteArray> viewerPhotos;   // what each photo viewer exported, one entry per viewer opened

private:
    QTemporaryDir m_exports;
};

}   // namespace screenstest
