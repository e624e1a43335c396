#pragma once

// Equipment windows opened on the test database with a window context of the
// test's own, and the user's part at every modal prompt.

#include "equipment/Extintores.h"
#include "logic/WindowContext.h"
#include "tests/support/Rows.h"
#include "tests/support/ScriptedUser.h"

#include <QPointer>
#include <functional>
#include <memory>

class TFInsAltEquip;

namespace equiptest {

using namespace testrows;

class WindowTest : public testsupport::DatabaseTest, protected testsupport::ScriptedUser {
protected:
    WindowTest();
    ~WindowTest() override;
    void SetUp() override;
    void TearDown() override;

    // Opens an equipment window of `type` with `context` as it stands.
    TFExtintores &open(qint32 type);

    // The codes of the window's list, in its order.
    static QStringList codes(const TFExtintores &window);
    static QString currentCode(const TFExtintores &window);

    // Installation 1 of group "Grupo Quelvorn", single-installation mode, no
    // administrator, no service mode; the main window's chooser is `chooser`.
    WindowContext context;
    Installation chooser;
    QPointer<TFExtintores> window;

    // How the user fills the equipment editor (default: cancels), how often it
    // was shown, and what the detail box showed.
    std::function<int(TFInsAltEquip &)> editor;
    int editorRuns = 0;
    QStringList detail;   // the detail box's three labels
    int waitWindowsShown = 0;

private:
    class WaitCounter;
    std::unique_ptr<WaitCounter> m_waitCounter;
};

}   // namespace equiptest
