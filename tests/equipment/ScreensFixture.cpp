/*
 * Gives each test a freshly built database, a window context over it and a scripted answer for the
 * photo viewer, and removes the window before the database goes. open() deletes any earlier window
 * before making a new one, and enter() switches pages the way a tab click would. The viewer answer
 * clicks the export button, reads back the file its save dialog was given, and appends the bytes
 * to viewerPhotos, or an empty entry when the file can't be read.
 */
#include "ScreensFixture.h"

#include "tests/support/Screenshot.h"

#include "tests/support/TestContext.h"
#include "tests/support/TestDatabase.h"
#include "widgets/VisualizarImg.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace screenstest {

ScreensTest::ScreensTest() = default;
ScreensTest::~ScreensTest() = default;

void ScreensTest::SetUp()
{
    // The base class runs first so that connection() is usable by buildDatabase and testContext.
    DatabaseTest::SetUp();
    buildDatabase();
    context = testsupport::testContext(connection());
    // The viewer is answered by exporting its photograph; the export's save
    // dialog gets a fresh file each time.
    on<TFVisualizarImg>([this](TFVisualizarImg &viewer) {
        // The file is named by the number of viewers answered so far, so exports go to foto0.jpg,
        // foto1.jpg and so on, and no export reads an earlier one's file.
        saveAs = m_exports.filePath(QStringLiteral("foto%1.jpg").arg(viewerPhotos.size()));
        viewer.findChild<QPushButton *>(QStringLiteral("BtExportarFotografia"))->click();
        QFile exported(saveAs);
        viewerPhotos << (exported.open(QIODevice::ReadOnly) ? exported.readAll() : QByteArray());
        return 1;
    });
}

void ScreensTest::TearDown()
{
    // window is a QPointer, so data() is null if the window has already been destroyed, and
    // deleting null does nothing.
    delete window.data();
    DatabaseTest::TearDown();
}

void ScreensTest::buildDatabase()
{
    testrows::buildReferenceDatabase(connection());
}

TFExtintores &ScreensTest::open(qint32 type)
{
    delete window.data();
    window = new TFExtintores(context, type);
    return *window;
}

bool ScreensTest::enter(int page)
{
    window->Pagina->setCurrentIndex(page);
    // Reports whether the stacked widget actually took the requested page.
    return window->Pagina->currentIndex() == page;
}

void ScreensTest::screenshot(const QString &name)
{
    // The backend name is appended, so each backend's screenshot gets its own file.
    const QString file = name + QLatin1Char('_') + QString::fromStdString(testsupport::backendName(GetParam()));
    EXPECT_FALSE(testsupport::saveScreenshot(window, file).isEmpty()) << file.toStdString();
}

}   // namespace screenstest
