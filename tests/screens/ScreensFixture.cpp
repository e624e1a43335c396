/*
 * Sets up a fixture for screen tests: a database built from reference data, a main window wired to
 * that connection with two installations and service mode off, and a modal player that answers
 * every prompt. `open` replaces the tested TFExtintores window, `enter` switches its pages and
 * `screenshot` saves an image named after the test and the backend. TearDown undoes SetUp in
 * reverse order: window, player, main window, database.
 */
#include "ScreensFixture.h"

#include "app/Globals.h"
#include "app/VisualizarImg.h"
#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace screenstest {

ScreensTest::ScreensTest() = default;
ScreensTest::~ScreensTest() = default;

void ScreensTest::SetUp()
{
    DatabaseTest::SetUp();
    buildDatabase();
    main = std::make_unique<TFMain>();
    main->MSLigacaoBD = &connection();
    main->CBInstalacao->clear();
    main->CBInstalacao->addItem(QStringLiteral("Instalação 1"));
    main->CBInstalacao->addItem(QStringLiteral("Instalação 2"));
    main->cIdInstalacoes[1] = 1;
    main->cIdInstalacoes[2] = 2;
    main->CBInstalacao->setCurrentIndex(0);
    cDadosAplicacao.ModoServico = false;
    // Every modal prompt raised during a test is routed to `play` instead of waiting for a user.
    modal::setPlayer([this](const modal::Prompt &prompt) { return play(prompt); });
}

void ScreensTest::TearDown()
{
    // The window is deleted before the main window and the connection it may use are torn down.
    delete window.data();
    modal::setPlayer({});
    main.reset();
    DatabaseTest::TearDown();
}

void ScreensTest::buildDatabase()
{
    equiptest::buildReferenceDatabase(connection());
}

TFExtintores &ScreensTest::open(qint32 type)
{
    // Only one tested window exists at a time; the previous one is freed first.
    delete window.data();
    window = new TFExtintores(nullptr, type);
    return *window;
}

bool ScreensTest::enter(int page)
{
    window->Pagina->setCurrentIndex(page);
    // Reports whether the requested page actually became current.
    return window->Pagina->currentIndex() == page;
}

void ScreensTest::screenshot(const QString &name)
{
    window->resize(1280, 720);
    window->show();
    QCoreApplication::processEvents();
    const QString folder =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots"));
    QDir().mkpath(folder);
    const QString file =
        QStringLiteral("%1/%2_%3.png").arg(folder, name, QString::fromStdString(testsupport::backendName(GetParam())));
    EXPECT_TRUE(window->grab().save(file)) << file.toStdString();
}

// The viewer is answered by exporting its photograph; the export's save
// dialog gets a fresh file each time.
QVariant ScreensTest::play(const modal::Prompt &prompt)
{
    switch (prompt.kind) {
    case modal::Prompt::Kind::Information: messages << prompt.text; return 1;
    case modal::Prompt::Kind::SaveFile:
        // The name is indexed by the number of photos captured so far, so every export goes to a
        // new file.
        return m_exports.filePath(QStringLiteral("foto%1.jpg").arg(viewerPhotos.size()));
    case modal::Prompt::Kind::Dialog:
        if (auto *viewer = qobject_cast<TFVisualizarImg *>(prompt.dialog)) {
            viewer->findChild<QPushButton *>(QStringLiteral("BtExportarFotografia"))->click();
            // The same index reads back the file just written before the list grows. An unreadable
            // file is recorded as empty bytes.
            QFile exported(m_exports.filePath(QStringLiteral("foto%1.jpg").arg(viewerPhotos.size())));
            viewerPhotos << (exported.open(QIODevice::ReadOnly) ? exported.readAll() : QByteArray());
            return 1;
        }
        return 0;
    default: return 0;
    }
}

}   // namespace screenstest
