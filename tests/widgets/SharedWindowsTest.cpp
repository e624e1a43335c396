// The small shared windows: progress window with its cancel flag, the yes/no
// question window, the photo viewer with its JPEG export, and the program's
// message boxes.

#include "app/Main.h"
#include "app/Portuguese.h"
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

// The indicator starts at 5, steps to 10 on its timer, and after 85 the next value seen is 5. Only
// the cancel button closes the window.
TEST(JanelaCancelarProcesso, AnimatesUntilItsCancelButtonSetsTheFlagAndHidesIt)
{
    TFMain mainWindow;
    WindowedLongRuns runs;
    // Set before construction, so the check that follows shows the constructor clears it.
    runs.setCancelled(true);   // left over from an earlier run
    auto window = std::make_unique<TFJanelaCancelarProcesso>(runs, &mainWindow);
    EXPECT_FALSE(runs.cancelled());
    EXPECT_EQ(window->LbIndex->text(), QStringLiteral("--"));
    window->show();
    auto *indicator = window->findChild<TCircularProgress *>(QStringLiteral("AdvEstadoProcesso"));
    ASSERT_EQ(indicator->position(), 5);
    // Waits up to three seconds for the timer to move the indicator one step.
    ASSERT_TRUE(waitUntil([&] { return indicator->position() == 10; }, 3000));
    indicator->setPosition(85);
    ASSERT_TRUE(waitUntil([&] { return indicator->position() != 85; }, 3000));
    EXPECT_EQ(indicator->position(), 5);   // 90 or more starts again at 5

    // A rejection, as Escape would send, leaves the window open.
    window->reject();   // Escape does not close it
    EXPECT_TRUE(window->isVisible());
    window->findChild<QToolButton *>(QStringLiteral("BtCancelarProcesso"))->click();
    EXPECT_TRUE(runs.cancelled());
    EXPECT_FALSE(window->isVisible());
    // Once cancelled, the timer stops and the indicator stays where it is.
    EXPECT_FALSE(window->findChild<QTimer *>(QStringLiteral("TimerJanela"))->isActive());   // the indicator stops
}

// For each button: a rejection is ignored, the click sets the window's result, and the window then
// deletes itself.
TEST(JanelaPerguntaSimNao, AnswersOnlyThroughItsTwoButtons)
{
    struct Case {
        const char *button;
        int answer;
    };
    for (const Case &c : {Case{"BtSim", modal::Yes}, Case{"BtNao", modal::No}}) {
        SCOPED_TRACE(c.button);
        // The QPointer turns null when the window deletes itself, which the wait below relies on.
        QPointer<TFJanelaPerguntaSimNao> window = new TFJanelaPerguntaSimNao;
        // There is no close button in the title bar, so the two buttons are the only way out.
        EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        window->show();
        window->reject();
        EXPECT_TRUE(window->isVisible());
        window->findChild<QPushButton *>(QLatin1String(c.button))->click();
        EXPECT_EQ(window->result(), c.answer);
        EXPECT_TRUE(waitUntil([&] { return window.isNull(); }));   // it frees itself
    }
}

class VisualizarImg : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window opened on "Alfa"; the chooser shows "Vale do Sol" now.
        context.installation = {1, QStringLiteral("Alfa")};
        // The chooser names a different installation than context.installation. The heading test
        // expects the chooser's name, so the window takes its name from the chooser.
        context.chooser = [] { return Installation{2, QStringLiteral("Vale do Sol")}; };
        context.groupName = QStringLiteral("Grupo Norte");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // The photograph is a 40 × 30 dark green JPEG built in memory; the exports must write
        // these exact bytes.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
    }
    // Returns an empty array when the path cannot be opened as a file, for example when it is
    // missing.
    QByteArray contentsOf(const QString &photoFile)
    {
        QFile f(photoFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    WindowContext context;
    Player player;
    QByteArray jpeg;
    // Each case writes to its own path inside this folder.
    QTemporaryDir folder;
};

TEST_F(VisualizarImg, HeadingShowsTheGroupInGroupModeOnly)
{
    for (bool groupMode : {true, false}) {
        context.groupMode = groupMode;
        TFVisualizarImg window(context);
        // LbGrupo is hidden outside group mode and shows the group name inside it.
        EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("LbGrupo"))->isHidden(), !groupMode);
        if (groupMode) {
            EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("LbGrupo"))->text(), QStringLiteral("Grupo Norte"));
        }
        EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("LbInstalacao"))->text(), QStringLiteral("Vale do Sol"));
    }
}

TEST_F(VisualizarImg, ExportsThePhotographAsStoredAskingBeforeReplacingAFile)
{
    enum Existing { NothingThere, FileThere, FolderThere };
    struct Case {
        const char *name;
        bool withPhoto;
        bool chooses;   // the save dialog answers a file (otherwise it is cancelled)
        Existing existing;
        int answer;   // to "Apagar ficheiro existente ?"
        bool askedFor;
        const char *message;   // plain message box, or nullptr
        bool written;
    };
    // For example, "existing file replaced" has a file there and is asked once; its answer lets
    // the export write, so the file then holds the JPEG instead of "antigo".
    const Case cases[] = {
        {"no photograph", false, true, NothingThere, 6, false, nullptr, false},
        {"dialog cancelled", true, false, NothingThere, 6, false, nullptr, false},
        {"new file", true, true, NothingThere, 6, false, nullptr, true},
        {"existing file kept", true, true, FileThere, 2, true, nullptr, false},
        {"existing file replaced", true, true, FileThere, 6, true, nullptr, true},
        {"undeletable file", true, true, FolderThere, 6, true,
         "Ficheiro não pode ser apagado. Verifique atributos ou se está aberto...", false},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString photoFile = folder.filePath(QStringLiteral("foto%1.jpg").arg(++n));
        if (c.existing == FileThere) {
            QFile f(photoFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("antigo");
        } else if (c.existing == FolderThere) {
            // A folder with a file inside cannot be deleted as a file.
            ASSERT_TRUE(QDir().mkpath(photoFile + QStringLiteral("/dentro")));
        }
        // The player is shared by every case, so its records and scripted answers are reset before
        // each window.
        player.messages.clear();
        player.questions.clear();
        player.proposedNames.clear();
        player.questionAnswer = c.answer;
        player.saveAs = c.chooses ? photoFile : QString();

        TFVisualizarImg window(context);
        if (c.withPhoto)
            window.loadPhoto(jpeg);
        // Without loadPhoto the picture stays empty, and the export click proposes no name.
        EXPECT_EQ(window.FotoGuardar->pixmap().isNull(), !c.withPhoto);
        window.findChild<QPushButton *>(QStringLiteral("BtExportarFotografia"))->click();

        if (c.withPhoto) {
            // Exactly one name is proposed: Foto_ followed by 14 digits.
            ASSERT_EQ(player.proposedNames.size(), 1);
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^Foto_\\d{14}$")).match(player.proposedNames.first()).hasMatch())
                << player.proposedNames.first().toStdString();
        } else {
            EXPECT_TRUE(player.proposedNames.isEmpty());
        }
        EXPECT_EQ(player.questions,
                  c.askedFor ? QStringList{QStringLiteral("Apagar ficheiro existente ?")} : QStringList());
        EXPECT_EQ(player.messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        if (c.written) {
            // The written file holds the loaded bytes unchanged, not a re-encoded image.
            EXPECT_EQ(contentsOf(photoFile), jpeg);
        } else if (c.existing == FileThere) {
            EXPECT_EQ(contentsOf(photoFile), QByteArray("antigo"));
        } else if (c.existing == NothingThere) {
            EXPECT_FALSE(QFile::exists(photoFile));
        }
    }
}

// The real boxes (no player): the program's own look, the caption whole above
// any message, and the answers the callers rely on.
TEST(MessageBoxes, TheProgramsBoxesShowTheirCaptionWholeAndAnswerByButton)
{
    struct Case {
        const char *messageBox;
        const char *button;   // the button the user clicks
        int answer;
    };
    // A click on "Não" returns modal::Cancel, not modal::No. JanelaOK returns nothing, so its case
    // only checks the title.
    for (const Case &c : {Case{"JanelaOK", "OK", modal::NoAnswer}, Case{"JanelaSimNao", "SIM", modal::Yes},
                          Case{"JanelaSimNao", "Não", modal::Cancel}}) {
        SCOPED_TRACE(std::string(c.messageBox) + " " + c.button);
        QString title;
        // Queued before the box opens, so it runs inside the box's modal loop. It reads the box,
        // then clicks the button whose text matches, and that click returns control below.
        QTimer::singleShot(0, [&] {
            auto *messageBox = qobject_cast<SmoothMessageDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(messageBox, nullptr);
            title = messageBox->windowTitle();
            // The caption shows the title without its leading and trailing spaces, and it is at
            // least as wide as its size hint, so none of it is cut off.
            EXPECT_EQ(messageBox->captionLabel()->text(), title.trimmed());
            EXPECT_GE(messageBox->captionLabel()->width(), messageBox->captionLabel()->sizeHint().width());
            EXPECT_EQ(messageBox->palette().color(QPalette::Window), QColor(0x3b, 0x4a, 0x5c));
            EXPECT_EQ(messageBox->messageLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
            EXPECT_EQ(messageBox->messageLabel()->textFormat(), Qt::RichText);
            EXPECT_TRUE(messageBox->messageLabel()->alignment().testFlag(Qt::AlignHCenter));
            savePicture(*messageBox, QLatin1String(c.messageBox));
            for (QPushButton *b : messageBox->findChildren<QPushButton *>())
                if (b->text() == QString::fromUtf8(c.button))
                    b->click();
        });
        if (QLatin1String(c.messageBox) == QLatin1String("JanelaOK")) {
            JanelaOK(nullptr, QStringLiteral("OK..."));
            EXPECT_EQ(title, QStringLiteral("   Quelvorn  - Facility Management"));
        } else {
            EXPECT_EQ(JanelaSimNao(nullptr, QStringLiteral("<b>?</b>")), c.answer);
            EXPECT_EQ(title, QStringLiteral("   Quelvorn  "));
        }
    }
}

// The picture of the modal box that `open` shows, as the user sees it.
QImage seen(const std::function<void()> &open)
{
    // The single-shot runs once the modal box's loop is processing events. It grabs the box and
    // closes it with done(0), so open() returns.
    QImage picture;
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
TEST(MessageBoxes, TheProgramsBoxesLookTheSameInEveryEditorAsInTheMainWindow)
{
    // No player is installed, so the real boxes open and can be grabbed.
    ASSERT_FALSE(modal::hasPlayer());
    installPortuguese();   // the error report's details button as users read it
    // An SQLite database with the program's schema, which the editors below are built on.
    testsupport::TestDatabase base(testsupport::Backend::SQLite, &tarneloSchema());
    WindowContext context;
    context.connection = &base.connection();
    context.installation = {1, QStringLiteral("Alfa")};
    TFMain mainWindow;
    TFInsAltVist formEditor(context);
    TFInsAltRot routeEditor(context);
    TFInsAltDatasVal datesEditor(nullptr, QStringLiteral("Alfa"), QStringLiteral("Manutenção"), 365);
    TFEscolhaEquip choice(context, nullptr, 0, 1, 1, 1, 0, QStringLiteral("Manutenção"));
    const std::pair<const char *, QWidget *> editors[] = {{"InsAltVist", &formEditor},
                                                          {"InsAltRot", &routeEditor},
                                                          {"InsAltDatasVal", &datesEditor},
                                                          {"EscolhaEquip", &choice}};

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
        // The main window's box is the reference image each editor is compared against.
        const QImage inMain = seen([&] { box.open(&mainWindow); });
        ASSERT_FALSE(inMain.isNull()) << box.name;
        for (const auto &[editor, window] : editors) {
            SCOPED_TRACE(std::string(box.name) + " in " + editor);
            const QImage inEditor = seen([&] { box.open(window); });
            // Pixel-for-pixel equality, so any style-sheet colour that leaks into a box fails the
            // check.
            EXPECT_TRUE(inEditor == inMain) << "the box looks otherwise in the editor";
            // Spaces become hyphens so the box name can be used in picture file names.
            const QString name = QString::fromUtf8(box.name).replace(u' ', u'-');
            savePicture(inEditor, QStringLiteral("box-%1-in-%2").arg(name, QLatin1String(editor)));
            savePicture(inMain, QStringLiteral("box-%1-in-main-window").arg(name));
        }
    }
}

}   // namespace
