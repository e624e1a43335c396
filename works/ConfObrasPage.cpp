/*
 * Runs the works page: MSQObras holds the installation's works and is rebuilt by RefrescarObras
 * from the state chooser and the page's filters, through the list kit, which also calls it from
 * its own refresh controls. Each move in the list shows the current work's remarks in EdObs.
 * Insert and alter fill a TFInsAltObras editor, and when it answers Yes, GravarObra writes it back
 * through the kit's saveRecord, with cIdRegActualObr naming the record, 0 for a new one. Removal
 * deletes the work by id on the connection, then rebuilds the list.
 */
#include "works/ConfObrasPage.h"

#include "widgets/ErrorReport.h"
#include "widgets/ListWindowKit.h"
#include "widgets/MessageBoxes.h"
#include "widgets/Modal.h"
#include "works/InsAltObras.h"
#include "works/WorksListPanel.h"
#include "works/logic/WorkDates.h"
#include "works/logic/WorksRemoval.h"

TConfObrasPage::TConfObrasPage(const WindowContext &context, QWidget *parent)
    : QWidget(parent), cIdInstalacaoSel(context.installation.id), MSQObras(context.connection), m_context(context)
{
    setupUi(this);
    fillChooser(CBDtVistoriado, works::configStateItems());
    fillChooser(CBOrdenacao, works::orderItems(), 3);   // "id."
    BtRemoverObr->setEnabled(context.serviceMode);
    m_list = works::worksListKit(this, *this, MSQObras, [this] { RefrescarObras(); });
    m_list->setAfterScroll([this] { works::showRemarks(MSQObras, EdObs); });

    using errors::guarded;
    connect(BtInserirObr, &QPushButton::clicked, this, guarded(this, &TConfObrasPage::BtInserirObrClick));
    connect(BtAlterarObr, &QPushButton::clicked, this, guarded(this, &TConfObrasPage::BtAlterarObrClick));
    connect(DBGridObr, &QTableView::doubleClicked, this, guarded(this, &TConfObrasPage::BtAlterarObrClick));
    connect(BtRemoverObr, &QPushButton::clicked, this, guarded(this, &TConfObrasPage::BtRemoverObrClick));
}

TConfObrasPage::~TConfObrasPage() = default;

void TConfObrasPage::RefrescarObras()
{
    m_list->rebuild([this] {
        // The remarks are cleared first, so text of a work from the old list does not stay in the
        // box.
        EdObs->clear();
        sqllines::reopen(MSQObras,
                         works::worksListSql(works::worksChoice(*this, cIdInstalacaoSel,
                                                                works::configState(CBDtVistoriado->currentIndex()))));
    });
}

void TConfObrasPage::BtInserirObrClick()
{
    // 0 makes the following GravarObra insert a new work instead of altering one.
    cIdRegActualObr = 0;
    TFInsAltObras editor(m_context, window());
    // The three proposed dates are all derived from today's date.
    const works::ProposedDates dates = works::proposedDates(QDate::currentDate());
    editor.EdDataInicio->setDateTime(dates.start);
    editor.EdDataUltVist->setDateTime(dates.lastInspection);
    editor.EdDataFim->setDateTime(dates.end);
    if (modal::exec(&editor) == modal::Yes)
        GravarObra(editor);
}

void TConfObrasPage::BtAlterarObrClick()
{
    if (!m_list->requireCurrent(QStringLiteral("Não tem registos para alterar...")))
        return;
    // The current work's id is kept in cIdRegActualObr, which GravarObra hands to saveRecord to
    // address this same record.
    cIdRegActualObr = qint32(MSQObras.asInt(QStringLiteral("IdRegObr")));
    TFInsAltObras editor(m_context, window());
    // A null date field becomes an invalid QDateTime, so asDateTime is called only on fields that
    // hold a value.
    auto moment = [this](const char *field) {
        const QString name = QString::fromLatin1(field);
        return MSQObras.isNull(name) ? QDateTime() : MSQObras.asDateTime(name);
    };
    TFInsAltObras::setMoment(editor.EdDataInicio, moment("DataInicio"));
    TFInsAltObras::setMoment(editor.EdDataFim, moment("DataFim"));
    TFInsAltObras::setMoment(editor.EdDataUltVist, moment("DataUltVist"));
    editor.EdNomeObr->setText(MSQObras.asString(QStringLiteral("NomeObr")));
    editor.EdPiso->setText(MSQObras.asString(QStringLiteral("Piso")));
    editor.setActive(int(MSQObras.asInt(QStringLiteral("ActivaObr"))));
    editor.EdObsObr->setPlainText(MSQObras.asString(QStringLiteral("ObsObr")));
    if (modal::exec(&editor) == modal::Yes)
        GravarObra(editor);
}

void TConfObrasPage::GravarObra(const TFInsAltObras &editor)
{
    // fill writes every field the editor changes; the installation id goes in the second callback,
    // apart from them.
    const auto fill = [this, &editor] {
        MSQObras.setValue(QStringLiteral("DataInicio"), TFInsAltObras::storedMoment(editor.EdDataInicio));
        MSQObras.setValue(QStringLiteral("DataFim"), TFInsAltObras::storedMoment(editor.EdDataFim));
        MSQObras.setValue(QStringLiteral("DataUltVist"), TFInsAltObras::storedMoment(editor.EdDataUltVist));
        MSQObras.setValue(QStringLiteral("NomeObr"), editor.EdNomeObr->text());
        MSQObras.setValue(QStringLiteral("Piso"), editor.EdPiso->text());
        // A negative active() means no state was chosen, and ActivaObr then keeps whatever the
        // record holds.
        if (editor.active() >= 0)
            MSQObras.setValue(QStringLiteral("ActivaObr"), editor.active());
        MSQObras.setValue(QStringLiteral("ObsObr"), editor.EdObsObr->toPlainText());
    };
    m_list->saveRecord(QStringLiteral("IdRegObr"), cIdRegActualObr, fill,
                       [this] { MSQObras.setValue(QStringLiteral("ApIdInstObr"), cIdInstalacaoSel); });
}

void TConfObrasPage::BtRemoverObrClick()
{
    if (!m_list->requireCurrent(QStringLiteral("Não tem registos...")))
        return;
    const QString question = QStringLiteral(
        "<br><br><br>Atenção vai apagar:<br>* obra<br>* todo o historial de vistorias associadas a esta obra<br><br>"
        "Confirma operação ?");
    if (JanelaSimNao(this, question) != modal::Yes)
        return;
    // The work is removed by its id directly on the connection, outside MSQObras, so the list is
    // rebuilt afterwards to drop its row.
    works::removeWork(*m_context.connection, MSQObras.asInt(QStringLiteral("IdRegObr")));
    RefrescarObras();
}
