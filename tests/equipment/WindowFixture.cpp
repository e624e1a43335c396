#include "WindowFixture.h"

#include "app/Globals.h"
#include "app/JanelaAguProcess.h"
#include "app/JanelaIdBombeiro.h"
#include "equipment/InsAltEquip.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>

namespace equiptest {

// Counts the waiting windows shown, one per list refresh.
class WindowTest::WaitCounter : public QObject {
public:
    explicit WaitCounter(int &count) : m_count(count) { qApp->installEventFilter(this); }
    ~WaitCounter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TFJanelaAguProcess *>(watched))
            ++m_count;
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
    main = std::make_unique<TFMain>();
    main->MSLigacaoBD = &connection();
    main->CBInstalacao->clear();
    main->CBInstalacao->addItem(QStringLiteral("Instalação 1"));
    main->CBInstalacao->addItem(QStringLiteral("Instalação 2"));
    main->cIdInstalacoes[1] = 1;
    main->cIdInstalacoes[2] = 2;
    main->CBInstalacao->setCurrentIndex(0);
    main->StGrupo->setText(QStringLiteral("Grupo Quelvorn"));
    cDadosAplicacao.ModoServico = false;
    modal::setPlayer([this](const modal::Prompt &prompt) { return play(prompt); });
    m_waitCounter = std::make_unique<WaitCounter>(waitWindowsShown);
}

void WindowTest::TearDown()
{
    delete window.data();
    m_waitCounter.reset();
    modal::setPlayer({});
    main.reset();
    DatabaseTest::TearDown();
}

TFExtintores &WindowTest::open(qint32 type)
{
    delete window.data();
    window = new TFExtintores(nullptr, type);
    return *window;
}

QStringList WindowTest::codes(const TFExtintores &w)
{
    QStringList list;
    for (int r = 0; r < w.MSEquip.recordCount(); ++r)
        list << w.MSEquip.value(r, QStringLiteral("CodEquip")).toString();
    return list;
}

QString WindowTest::currentCode(const TFExtintores &w)
{
    return w.MSEquip.isEmpty() ? QString() : w.MSEquip.asString(QStringLiteral("CodEquip"));
}

QVariant WindowTest::play(const modal::Prompt &prompt)
{
    switch (prompt.kind) {
    case modal::Prompt::Kind::Information: messages << prompt.text; return 1;
    case modal::Prompt::Kind::Question: questions << prompt.text; return questionAnswer;
    case modal::Prompt::Kind::Dialog:
        if (auto *ed = qobject_cast<TFInsAltEquip *>(prompt.dialog)) {
            ++editorRuns;
            return editor ? editor(*ed) : 7;
        }
        if (auto *box = qobject_cast<TFIdBombeiro *>(prompt.dialog)) {
            detail = QStringList{box->LbIdUser->text(), box->LbQuestao->text(), box->LbResposta->text()};
            return 1;
        }
        return 0;
    default: return QString();
    }
}

}   // namespace equiptest
