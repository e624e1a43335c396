#pragma once

// Works windows and the works page of the configuration window on a test
// database (reference data with the nine works questions, installations 1
// and 2, no works of their own), with the user's part at every modal prompt.

#include "logic/WindowContext.h"
#include "tests/support/ScriptedUser.h"
#include "tests/support/WorksRows.h"
#include "works/ConfObrasPage.h"
#include "works/Obras.h"

#include <QPointer>
#include <functional>

class TFInsAltObras;

namespace workstest {

using namespace testrows;

class WorksTest : public testsupport::DatabaseTest, protected testsupport::ScriptedUser {
protected:
    void SetUp() override;
    void TearDown() override;

    // A works window on installation 1 with `context` as it stands.
    TFObras &open();
    // The works page of the configuration window, not yet entered.
    TConfObrasPage &openPage();
    // Asks for a page of the works window as the user's click on its tab would; true when it is shown.
    bool enter(int page);

    // The names of a works list, in its order.
    static QStringList names(const db::Query &list);
    // Only the first `n` works questions stay active in installation 1.
    void keepQuestions(int n);

    WindowContext context;   // installation 1 ("Instalação 1"), single-installation mode
    QPointer<TFObras> window;
    QPointer<TConfObrasPage> page;

    // How the user fills the works editor (default: cancels) and what it showed.
    std::function<int(TFInsAltObras &)> editor;
    int editorRuns = 0;
    QStringList detail;   // the detail box's three labels
};

}   // namespace workstest
