// The small shared windows: progress window with its cancel flag, the yes/no
// question window, the photo viewer with its JPEG export, and the program's
// message boxes.

#include "app/Main.h"
#include "app/Portugues.h"
#include "equipment/EscolhaEquip.h"
#include "equipment/InsAltDatasVal.h"
#include "logic/SchemaDescription.h"
#include "tests/app/ShellTestKit.h"
#include "tests/support/TestDatabase.h"
#include "widgets/CircularProgress.h"
#include "widgets/ErrorReport.h"
#include "widgets/JanelaCancelarProcesso.h"
#include "widgets/JanelaPerguntaSimNao.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "widgets/SmoothMessageDialog.h"
#include "widgets/VisualizarImg.h"
#include "widgets/WindowedLongRuns.h"
#include "works/InsAltRot.h"
#include "works/InsAltVist.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace shelltest;

namespace {

TEST(JanelaCancelarProcesso, AnimatesUntilItsCancelButtonSetsTheFlagAndHidesIt)
{
    // A main window to act as parent of the progress window.
    TFMain principal;
    WindowedLongRuns corridas;
    corridas.setCancelled(true);   // left over from an earlier run
    auto janela = std::make_unique<TFJanelaCancelarProcesso>(corridas, &principal);
    // Building the window clears the cancel flag left over from the earlier run.
    EXPECT_FALSE(corridas.cancelled());
    EXPECT_EQ(janela->LbIndex->text(), QStringLiteral("--"));
    janela->show();
    auto *indicador = janela->findChild<TCircularProgress *>(QStringLiteral("AdvEstadoProcesso"));
    ASSERT_EQ(indicador->position(), 5);
    // The indicator starts at 5, and a timer moves it on to 10.
    ASSERT_TRUE(esperar([&] { return indicador->position() == 10; }, 3000));
    indicador->setPosition(85);
    ASSERT_TRUE(esperar([&] { return indicador->position() != 85; }, 3000));
    EXPECT_EQ(indicador->position(), 5);   // 90 or more starts again at 5

    janela->reject();   // Escape does not close it
    EXPECT_TRUE(janela->isVisible());
    // The cancel button sets the flag on corridas, the object passed in, and hides the window.
    janela->findChild<QToolButton *>(QStringLiteral("BtCancelarProcesso"))->click();
    EXPECT_TRUE(corridas.cancelled());
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(janela->findChild<QTimer *>(QStringLiteral("TimerJanela"))->isActive());   // the indicator stops
}

TEST(JanelaPerguntaSimNao, AnswersOnlyThroughItsTwoButtons)
{
    struct Case {
        const char *botao;
        int resposta;
    };
    for (const Case &c : {Case{"BtSim", modal::Yes}, Case{"BtNao", modal::No}}) {
        SCOPED_TRACE(c.botao);
        // QPointer becomes null when the window deletes itself; the wait below relies on this.
        QPointer<TFJanelaPerguntaSimNao> janela = new TFJanelaPerguntaSimNao;
        EXPECT_FALSE(janela->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        janela->show();
        // Reject, which is what Escape does, leaves the window open.
        janela->reject();
        EXPECT_TRUE(janela->isVisible());
        janela->findChild<QPushButton *>(QLatin1String(c.botao))->click();
        EXPECT_EQ(janela->result(), c.resposta);
        EXPECT_TRUE(esperar([&] { return janela.isNull(); }));   // it frees itself
    }
}

class VisualizarImg : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window opened on "Alfa"; the chooser shows "Vale do Sol" now.
        contexto.installation = {1, QStringLiteral("Alfa")};
        contexto.chooser = [] { return Installation{2, QStringLiteral("Vale do Sol")}; };
        contexto.groupName = QStringLiteral("Grupo Norte");
        QImage imagem(40, 30, QImage::Format_RGB32);
        imagem.fill(Qt::darkGreen);
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        // jpeg holds the encoded bytes, and the export must write exactly these bytes.
        imagem.save(&buffer, "JPG");
    }
    QByteArray conteudo(const QString &ficheiro)
    {
        QFile f(ficheiro);
        // Empty when the file cannot be opened, for instance when it was never written.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    WindowContext contexto;
    Jogador jogador;
    QByteArray jpeg;
    QTemporaryDir pasta;
};

TEST_F(VisualizarImg, HeadingShowsTheGroupInGroupModeOnly)
{
    for (bool modoGrupo : {true, false}) {
        contexto.groupMode = modoGrupo;
        TFVisualizarImg janela(contexto);
        EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("LbGrupo"))->isHidden(), !modoGrupo);
        if (modoGrupo) {
            EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("LbGrupo"))->text(), QStringLiteral("Grupo Norte"));
        }
        EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("LbInstalacao"))->text(), QStringLiteral("Vale do Sol"));
    }
}

TEST_F(VisualizarImg, ExportsThePhotographAsStoredAskingBeforeReplacingAFile)
{
    enum Existente { Nenhum, Ficheiro, Pasta };
    struct Case {
        const char *nome;
        bool comFoto;
        bool escolhe;   // the save dialog answers a file (otherwise it is cancelled)
        Existente existente;
        int resposta;   // to "Apagar ficheiro existente ?"
        bool perguntou;
        const char *mensagem;   // plain message box, or nullptr
        bool escrito;
    };
    // An answer of 6 to the question replaces the file; 2 keeps it.
    const Case cases[] = {
        {"no photograph", false, true, Nenhum, 6, false, nullptr, false},
        {"dialog cancelled", true, false, Nenhum, 6, false, nullptr, false},
        {"new file", true, true, Nenhum, 6, false, nullptr, true},
        {"existing file kept", true, true, Ficheiro, 2, true, nullptr, false},
        {"existing file replaced", true, true, Ficheiro, 6, true, nullptr, true},
        {"undeletable file", true, true, Pasta, 6, true,
         "Ficheiro não pode ser apagado. Verifique atributos ou se está aberto...", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        // A fresh file name for each case: foto1.jpg to foto6.jpg.
        const QString ficheiro = pasta.filePath(QStringLiteral("foto%1.jpg").arg(++n));
        if (c.existente == Ficheiro) {
            QFile f(ficheiro);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo");
        } else if (c.existente == Pasta) {
            // A folder with a file inside cannot be deleted as a file.
            ASSERT_TRUE(QDir().mkpath(ficheiro + QStringLiteral("/dentro")));
        }
        jogador.messages.clear();
        jogador.questions.clear();
        jogador.proposedNames.clear();
        jogador.questionAnswer = c.resposta;
        // An empty name makes the player cancel the save dialog.
        jogador.saveAs = c.escolhe ? ficheiro : QString();

        TFVisualizarImg janela(contexto);
        if (c.comFoto)
            janela.CarregarFotografia(jpeg);
        // Without a photograph the pixmap stays null, and the export shows no save dialog.
        EXPECT_EQ(janela.FotoGuardar->pixmap().isNull(), !c.comFoto);
        janela.findChild<QPushButton *>(QStringLiteral("BtExportarFotografia"))->click();

        if (c.comFoto) {
            ASSERT_EQ(jogador.proposedNames.size(), 1);
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^Foto_\\d{14}$")).match(jogador.proposedNames.first()).hasMatch())
                << jogador.proposedNames.first().toStdString();
        } else {
            EXPECT_TRUE(jogador.proposedNames.isEmpty());
        }
        EXPECT_EQ(jogador.questions,
                  c.perguntou ? QStringList{QStringLiteral("Apagar ficheiro existente ?")} : QStringList());
        EXPECT_EQ(jogador.messages, c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
        if (c.escrito) {
            EXPECT_EQ(conteudo(ficheiro), jpeg);
        } else if (c.existente == Ficheiro) {
            EXPECT_EQ(conteudo(ficheiro), QByteArray("antigo"));
        } else if (c.existente == Nenhum) {
            EXPECT_FALSE(QFile::exists(ficheiro));
        }
    }
}

// The real boxes (no player): the program's own look, the caption whole above
// any message, and the answers the callers rely on.
TEST(CaixasDeMensagem, TheProgramsBoxesShowTheirCaptionWholeAndAnswerByButton)
{
    struct Case {
        const char *caixa;
        const char *botao;   // the button the user clicks
        int resposta;
    };
    for (const Case &c : {Case{"JanelaOK", "OK", modal::NoAnswer}, Case{"JanelaSimNao", "SIM", modal::Yes},
                          Case{"JanelaSimNao", "Não", modal::Cancel}}) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.botao);
        QString titulo;
        // singleShot(0) runs once the box's own event loop is running, so the box is then the
        // active modal widget. Clicking the named button ends the box.
        QTimer::singleShot(0, [&] {
            auto *caixa = qobject_cast<SmoothMessageDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(caixa, nullptr);
            titulo = caixa->windowTitle();
            // The title has leading spaces that the caption drops: "   Quelvorn  " shows as
            // "Quelvorn".
            EXPECT_EQ(caixa->captionLabel()->text(), titulo.trimmed());
            // The caption is at least as wide as its text needs, so the text is not cut.
            EXPECT_GE(caixa->captionLabel()->width(), caixa->captionLabel()->sizeHint().width());
            EXPECT_EQ(caixa->palette().color(QPalette::Window), QColor(0x3b, 0x4a, 0x5c));
            EXPECT_EQ(caixa->messageLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
            EXPECT_EQ(caixa->messageLabel()->textFormat(), Qt::RichText);
            EXPECT_TRUE(caixa->messageLabel()->alignment().testFlag(Qt::AlignHCenter));
            guardarImagem(*caixa, QLatin1String(c.caixa));
            for (QPushButton *b : caixa->findChildren<QPushButton *>())
                if (b->text() == QString::fromUtf8(c.botao))
                    b->click();
        });
        if (QLatin1String(c.caixa) == QLatin1String("JanelaOK")) {
            JanelaOK(nullptr, QStringLiteral("OK..."));
            EXPECT_EQ(titulo, QStringLiteral("   Quelvorn  - Facility Management"));
        } else {
            EXPECT_EQ(JanelaSimNao(nullptr, QStringLiteral("<b>?</b>")), c.resposta);
            EXPECT_EQ(titulo, QStringLiteral("   Quelvorn  "));
        }
    }
}

// The picture of the modal box that `open` shows, as the user sees it.
QImage seen(const std::function<void()> &open)
{
    QImage picture;
    // The grab is scheduled before open() blocks in the box's event loop; done(0) ends that loop,
    // so open() returns with the picture set.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        picture = box->grab().toImage();
        box->done(0);
    });
    open();
    return picture;
}

// The program's boxes look the same wherever they open: the style sheet of an
// editor (its light-blue QDialog body) does not reach them.
TEST(CaixasDeMensagem, TheProgramsBoxesLookTheSameInEveryEditorAsInTheMainWindow)
{
    // With no player the real boxes open, so each picture shows what the user sees.
    ASSERT_FALSE(modal::hasPlayer());
    instalarPortugues();   // the error report's details button as users read it
    testsupport::TestDatabase base(testsupport::Backend::SQLite, &tarneloSchema());
    WindowContext contexto;
    contexto.connection = &base.connection();
    contexto.installation = {1, QStringLiteral("Alfa")};
    TFMain principal;
    TFInsAltVist formularios(contexto);
    TFInsAltRot roteiros(contexto);
    TFInsAltDatasVal datas(nullptr, QStringLiteral("Alfa"), QStringLiteral("Manutenção"), 365);
    TFEscolhaEquip escolha(contexto, nullptr, 0, 1, 1, 1, 0, QStringLiteral("Manutenção"));
    const std::pair<const char *, QWidget *> editores[] = {
        {"InsAltVist", &formularios}, {"InsAltRot", &roteiros}, {"InsAltDatasVal", &datas}, {"EscolhaEquip", &escolha}};

    struct Box {
        const char *name;
        std::function<void(QWidget *)> open;
    };
    const Box boxes[] = {
        {"JanelaOK", [](QWidget *parent) { JanelaOK(parent, QStringLiteral("Introduza:Designação")); }},
        {"JanelaSimNao", [](QWidget *parent) { JanelaSimNao(parent, QStringLiteral("<b>Apagar registo ?</b>")); }},
        {"error report",
         [](QWidget *parent) {
             errors::report(parent, QStringLiteral("A base de dados recusou a operação."),
                            QStringLiteral("the database's own words"));
         }},
    };
    for (const Box &box : boxes) {
        // Reference picture, with the main window as parent.
        const QImage inMain = seen([&] { box.open(&principal); });
        ASSERT_FALSE(inMain.isNull()) << box.name;
        for (const auto &[editor, window] : editores) {
            SCOPED_TRACE(std::string(box.name) + " in " + editor);
            const QImage inEditor = seen([&] { box.open(window); });
            // Compares the two pictures pixel for pixel.
            EXPECT_TRUE(inEditor == inMain) << "the box looks otherwise in the editor";
            const QString name = QString::fromUtf8(box.name).replace(u' ', u'-');
            // Both pictures are saved under names built from the box and the editor.
            guardarImagem(inEditor, QStringLiteral("box-%1-in-%2").arg(name, QLatin1String(editor)));
            guardarImagem(inMain, QStringLiteral("box-%1-in-main-window").arg(name));
        }
    }
}

}   // namespace
