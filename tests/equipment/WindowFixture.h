#pragma once

// A main window over the test database, the user's part at every modal
// prompt, and equipment windows opened on it.

#include "EquipData.h"
#include "app/Main.h"
#include "app/Modal.h"
#include "equipment/Extintores.h"

#include <QPointer>
#include <functional>
#include <memory>

class TFInsAltEquip;

namespace equiptest {

class WindowTest : public testsupport::DatabaseTest {
protected:
    WindowTest();
    ~WindowTest() override;
    void SetUp() override;
    void TearDown() override;

    // Opens an equipment window of `type` on installation 1 as the main window stands.
    TFExtintores &open(qint32 type);

    // The codes of the window's list, in its order.
    static QStringList codes(const TFExtintores &window);
    static QString currentCode(const TFExtintores &window);

    std::unique_ptr<TFMain> main;
    QPointer<TFExtintores> window;

    // What the user saw and how they answer.
    QStringList messages;    // information boxes
    QStringList questions;   // yes/no boxes
    int questionAnswer = 6;
    std::function<int(TFInsAltEquip &)> editor;   // fills the editor; default cancels
    int editorRuns = 0;
    QStringList detail;   // the detail box's three labels
    int waitWindowsShown = 0;

private:
    QVariant play(const modal::Prompt &prompt);
    class WaitCounter;
    std::unique_ptr<WaitCounter> m_waitCounter;
};

}   // namespace equiptest
