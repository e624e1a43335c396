/*
 * Each test gets a reference database and a fresh desk; open() builds equipment windows in service
 * mode that use the desk's files, and teardown deletes the window before the desk and the database
 * go.
 */
#include "WindowDesk.h"
#include "tests/support/TestContext.h"

namespace wbtest {

void WindowDesk::SetUp()
{
    DatabaseTest::SetUp();
    testrows::buildReferenceDatabase(connection());
    desk = std::make_unique<Desk>();
}

void WindowDesk::TearDown()
{
    // The QPointer is null if the window is already gone, and deleting null does nothing.
    delete window.data();
    desk.reset();
    DatabaseTest::TearDown();
}

TFExtintores &WindowDesk::open(qint32 type)
{
    WindowContext context = testsupport::testContext(connection());
    context.serviceMode = true;
    context.files = desk->files;
    // Only one window lives at a time: reopening deletes the previous one first.
    delete window.data();
    window = new TFExtintores(context, type);
    return *window;
}

}   // namespace wbtest
