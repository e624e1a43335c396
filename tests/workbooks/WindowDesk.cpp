/*
 * Sets up a reference database behind a Desk's main window with two installations and service mode
 * on for each test, and holds at most one TFExtintores window, because open and TearDown delete
 * the previous one first.
 */
#include "WindowDesk.h"

#include "app/Globals.h"

namespace wbtest {

void WindowDesk::SetUp()
{
    DatabaseTest::SetUp();
    equiptest::buildReferenceDatabase(connection());
    desk = std::make_unique<Desk>();
    TFMain &main = *desk->main;
    main.MSLigacaoBD = &connection();
    main.CBInstalacao->clear();
    main.CBInstalacao->addItem(QStringLiteral("Instalação 1"));
    main.CBInstalacao->addItem(QStringLiteral("Instalação 2"));
    main.cIdInstalacoes[1] = 1;
    main.cIdInstalacoes[2] = 2;
    main.CBInstalacao->setCurrentIndex(0);
    cDadosAplicacao.ModoServico = true;
}

void WindowDesk::TearDown()
{
    delete window.data();
    desk.reset();
    // Service mode is a global, so it is turned back off here; otherwise it would leak into later
    // tests.
    cDadosAplicacao.ModoServico = false;
    DatabaseTest::TearDown();
}

TFExtintores &WindowDesk::open(qint32 type)
{
    delete window.data();
    window = new TFExtintores(nullptr, type);
    return *window;
}

}   // namespace wbtest
