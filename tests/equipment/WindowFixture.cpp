/*
 * Sets up each equipment-window test with a reference database, a chooser-based context, scripted
 * answers for the equipment editor and the detail box, and an application-wide filter that counts
 * waiting windows. Tests read editorRuns, detail and waitWindowsShown afterwards. Teardown deletes
 * the window while the counter still runs, then removes the filter, then closes the database.
 */
#include "WindowFixture.h"

#include "equipment/InsAltEquip.h"
#include "tests/support/ListColumn.h"
#include "tests/support/TestContext.h"
#include "widgets/JanelaAguProcess.h"
#include "widgets/JanelaIdBombeiro.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace equiptest {

// Counts the waiting windows shown, one per list refresh.
class WindowTest::WaitCounter : public QObject {
public:
    // The filter is installed on the application for the counter's whole lifetime, so every
    // widget's Show event passes through it.
    explicit WaitCounter(int &count) : m_count(count) { qApp->installEventFilter(this); }
    ~WaitCounter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TFJanelaAguProcess *>(watched))
            ++m_count;
        // Returning false lets every event go on to its widget unchanged.
        return false;
    }

private:
    int &m_count;
};

WindowTest::WindowTest() = default;
WindowTest::~WindowTest() = default;

void WindowTest::SetUp()
{
    DatabaseTest::SetUp();
    buildReferenceDatabase(connection());
    context = testsupport::chooserContext(connection(), chooser);
    on<TFInsAltEquip>([this](TFInsAltEquip &ed) {
        // The run is counted even when the test set no editor.
        ++editorRuns;
        // With no editor set, the editor returns 7.
        return editor ? editor(ed) : 7;
    });
    on<TFIdBombeiro>([this](TFIdBombeiro &box) {
        // The three labels are copied before the box closes, so the test can read them afterwards.
        detail = QStringList{box.LbIdUser->text(), box.LbQuestao->text(), box.LbResposta->text()};
        return 1;
    });
    m_waitCounter = std::make_unique<WaitCounter>(waitWindowsShown);
}

void WindowTest::TearDown()
{
    // The window goes before the counter is reset, so waiting windows shown while it closes are
    // still counted.
    delete window.data();
    m_waitCounter.reset();
    DatabaseTest::TearDown();
}

TFExtintores &WindowTest::open(qint32 type)
{
    delete window.data();
    window = new TFExtintores(context, type);
    return *window;
}

QStringList WindowTest::codes(const TFExtintores &w)
{
    return column(w.MSEquip, QStringLiteral("CodEquip"));
}

QString WindowTest::currentCode(const TFExtintores &w)
{
    // An empty list gives a null string instead of reading a row that does not exist.
    return w.MSEquip.isEmpty() ? QString() : w.MSEquip.asString(QStringLiteral("CodEquip"));
}

}   // namespace equiptest
