/*
 * Service-mode tools window. Each button is connected through errors::guarded to its handler. The
 * writing tools run inside allOrNothing, which puts a "nothing was written" line ahead of the
 * database's own reason. The handlers differ in when their button comes back. The spreadsheet
 * import disables the other tools, feeds each row through a CorrectionBatch and shows committed
 * change lines in the memo.
 */
#include "admin/ParametrizarAplicacao.h"

#include "admin/logic/CorrectionsImport.h"
#include "admin/logic/ServiceRepairs.h"
#include "admin/logic/ServiceSeeding.h"
#include "widgets/ErrorReport.h"
#include "widgets/ImportFrame.h"
#include "widgets/MessageBoxes.h"
#include "widgets/WindowHeader.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <vector>

namespace {

// Runs a tool that writes all or nothing; its failure says so before the database's reason.
template<typename Tool>
void allOrNothing(const QString &notDone, Tool &&tool)
{
    // Only db::DbError is rewrapped; its connection state and detail carry over unchanged, and any
    // other exception passes through untouched.
    try {
        tool();
    } catch (const db::DbError &e) {
        throw db::DbError(notDone + u'\n' + e.text(), e.connectionOpen(), e.detail());
    }
}

// The screen's other tools wait while the import runs: it processes pending
// messages at every row. They come back as they were, unless the window went.
class ToolsPaused {
public:
    explicit ToolsPaused(std::initializer_list<QPushButton *> buttons)
    {
        for (QPushButton *button : buttons) {
            // The enabled state is recorded before disabling, so a button that was already off
            // stays off afterwards.
            m_buttons.emplace_back(button, button->isEnabled());
            button->setEnabled(false);
        }
    }
    ~ToolsPaused()
    {
        // A QPointer becomes null when its button is destroyed, so buttons destroyed during the
        // import are skipped.
        for (const auto &[button, enabled] : m_buttons)
            if (button)
                button->setEnabled(enabled);
    }
    // A copy would restore the same buttons a second time.
    ToolsPaused(const ToolsPaused &) = delete;
    ToolsPaused &operator=(const ToolsPaused &) = delete;

private:
    std::vector<std::pair<QPointer<QPushButton>, bool>> m_buttons;
};

}   // namespace

TFParametrizarAplicacao::TFParametrizarAplicacao(const WindowContext &context, const QString &newUserPassword,
                                                 QWidget *parent)
    : QWidget(parent), MSQAux(context.connection), m_context(context), cIdInstalacaoSel(context.installation.id),
      m_newUserPassword(newUserPassword)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    windowheader::showScope(context, LbGrupo, LbInstalacao);
    windowheader::closeWith(this, {BtPainelCancelar, BtFechar});
    // The button names the site that repairs::routeRepairSite returns.
    BtCorrigirRoteiro->setText(QStringLiteral("Corrigir %1 (Roteiro)").arg(repairs::routeRepairSite()));
    const std::pair<QPushButton *, void (TFParametrizarAplicacao::*)()> tools[] = {
        {BtCriarNovasInst, &TFParametrizarAplicacao::BtCriarNovasInstClick},
        {BtInserirNovaInst, &TFParametrizarAplicacao::BtInserirNovaInstClick},
        {BtCorrigirRoteiro, &TFParametrizarAplicacao::BtCorrigirRoteiroClick},
        {BtSincrHistVst, &TFParametrizarAplicacao::BtSincrHistVstClick},
        {BtRemoverDadosInst, &TFParametrizarAplicacao::BtRemoverDadosInstClick},
        {BtImportarDadosGlobal, &TFParametrizarAplicacao::BtImportarDadosGlobalClick}};
    // One loop connects every tool through member-function pointers, each wrapped by
    // errors::guarded.
    for (const auto &[button, handler] : tools)
        connect(button, &QPushButton::clicked, this, errors::guarded(this, handler));
}

void TFParametrizarAplicacao::BtCriarNovasInstClick()
{
    // The notice appears before any work starts.
    plainMessage(this, QStringLiteral("Criar novas instalações..."));
    BtCriarNovasInst->setEnabled(false);
    // Nothing is written when the tool fails, so it may be tried again.
    const auto enable = qScopeGuard([this] { BtCriarNovasInst->setEnabled(true); });
    allOrNothing(QStringLiteral("As instalações não foram criadas: nada foi gravado."), [this] {
        seeding::createInstallations(*m_context.connection, m_newUserPassword, QDateTime::currentDateTime());
    });
    plainMessage(this, QStringLiteral("Instalações criadas..."));
}

void TFParametrizarAplicacao::BtInserirNovaInstClick()
{
    // Stays false when insertInstallation11 reports that the installation already exists.
    bool created = false;
    allOrNothing(QStringLiteral("A instalação %1 não foi criada: nada foi gravado.").arg(seeding::kInstallation11),
                 [&] { created = seeding::insertInstallation11(*m_context.connection); });
    // The button is disabled after both outcomes; a throw skips this line and leaves the button
    // enabled.
    BtInserirNovaInst->setEnabled(false);
    if (created)
        plainMessage(this, QStringLiteral("Actualizar tabela Utilizadores e UtilizInst"));
    else
        plainMessage(this,
                     QStringLiteral("A instalação %1 já existe: nada foi gravado.").arg(seeding::kInstallation11));
}

void TFParametrizarAplicacao::BtCorrigirRoteiroClick()
{
    allOrNothing(QStringLiteral("Os roteiros não foram corrigidos: nada foi alterado."),
                 [this] { repairs::correctRoutes(*m_context.connection); });
}

void TFParametrizarAplicacao::BtSincrHistVstClick()
{
    BtSincrHistVst->setEnabled(false);
    // Once per opening, unless it failed and changed nothing.
    auto enable = qScopeGuard([this] { BtSincrHistVst->setEnabled(true); });
    allOrNothing(QStringLiteral("As datas das últimas vistorias não foram sincronizadas: nada foi alterado."),
                 [this] { repairs::syncLastInspections(*m_context.connection); });
    // On success the guard is dismissed and the button stays disabled; a throw from allOrNothing
    // lets the guard re-enable it.
    enable.dismiss();
    plainMessage(this, QStringLiteral("FIM..."));
}

void TFParametrizarAplicacao::BtRemoverDadosInstClick()
{
    // The removed installation is the fixed repairs constant, not the installation this window was
    // opened on.
    const qint32 id = repairs::kRemovedInstallation;
    plainMessage(this, QStringLiteral("ATENÇÃO ESTÁ A REMOVER OS DADOS DA INSTALAÇÃO %1").arg(id));
    allOrNothing(QStringLiteral("Os dados da instalação %1 não foram removidos: nada foi apagado.").arg(id),
                 [this, id] { repairs::removeInstallationData(*m_context.connection, id); });
    plainMessage(this, QStringLiteral("DADOS REMOVIDOS DEVE CARREGAR DE NOVO OS EQUIPAMENTOS %1").arg(id));
}

void TFParametrizarAplicacao::BtImportarDadosGlobalClick()
{
    // The other tools come back through the destructor when this method returns, including by a
    // throw; the import's own button is not in the list.
    const ToolsPaused paused{BtCriarNovasInst, BtInserirNovaInst, BtCorrigirRoteiro, BtSincrHistVst,
                             BtRemoverDadosInst};
    // The memo may go with the window while the import runs.
    const QPointer<QPlainTextEdit> memo(MemHist);
    // The callback receives only the lines of committed batches, so the memo never shows a change
    // that was rolled back.
    corrections::CorrectionBatch batch(*m_context.connection, [memo](const QStringList &lines) {
        if (memo)
            for (const QString &line : lines)
                memo->appendPlainText(line);
    });
    importframe::ImportMember member;
    member.window = this;
    member.startText = QStringLiteral("Importar dados excel - Global...");
    member.firstRow = EdLinhaIni->value();
    // Given as a function, so the end row is read from the spin box whenever importframe asks, not
    // fixed at the start.
    member.lastRow = [this] { return EdLinhaFim->value(); };
    member.progress = LbLinhaImportada;
    // A row ending in BadId or UnknownEquipment is not Read, so the batch has already committed
    // before this message box opens.
    member.rowBody = [this, &batch](const importframe::ImportSheet &sheet, int row) {
        const corrections::RowOutcome outcome = batch.importRow(MSQAux, cIdInstalacaoSel, sheet, row);
        if (outcome.kind == corrections::RowOutcome::BadId)
            plainMessage(this, QStringLiteral("Erro na linha: %1").arg(row));
        else if (outcome.kind == corrections::RowOutcome::UnknownEquipment)
            plainMessage(this, QStringLiteral("Erro no ID do equipamento:%1 Linha:%2").arg(outcome.id).arg(row));
    };
    // Commits the last open batch, if any, once the rows are done.
    member.finish = [&batch] { batch.commit(); };
    importframe::run(member, m_context);
}
