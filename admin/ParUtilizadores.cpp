/*
 * Lists the users of the workstation's scope and lets the user create, alter and remove them.
 * ListWindowKit drives the grid, navigation, refresh and live search, and calls
 * RefrescarUtilizadores, which rebuilds the query's SQL from the current search, order and
 * direction. Inserting and altering both open the modal editor and pass through edit() into
 * GravarUtilizador. cIdRegActual carries the row's id from the click to the write, with 0 meaning
 * a new user, and the list then reopens on that id.
 */
#include "admin/ParUtilizadores.h"

#include "admin/ParUtilizadoresEditar.h"
#include "admin/logic/UsersWrite.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListWindowKit.h"
#include "widgets/Modal.h"
#include "widgets/WindowHeader.h"

namespace {

QVariant lastEntryText(const QVariant &moment)
{
    // A null moment leaves the cell blank; any other value shows day, month, two-digit year, hours
    // and minutes.
    return moment.isNull() ? QString() : moment.toDateTime().toString(QStringLiteral("dd.MM.yy hh:mm"));
}

}   // namespace

TFParUtilizadores::TFParUtilizadores(const WindowContext &context, QWidget *owner)
    : QWidget(owner), cIdInstalacaoSel(context.installation.id), MSQueryUtilizadores(context.connection),
      m_context(context)
{
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // Only administrators may insert or remove; altering stays enabled for everyone.
    BtInserir->setEnabled(context.administrator);
    BtRemover->setEnabled(context.administrator);
    windowheader::showScope(context, LbGrupo, LbInstalacao);
    windowheader::closeWith(this, {BtPainelCancelar, BtFechar});

    // Computed for each row from the stored Estado number, so the "perfil" column shows
    // users::stateText rather than the raw value.
    MSQueryUtilizadores.addCalculatedField(QStringLiteral("AuxEstado"), [](const db::Query &row) {
        return users::stateText(row.value(QStringLiteral("Estado")));
    });
    // The list is small and follows every keystroke: no wait window, which
    // would take the focus from the search while the user types.
    m_list = new ListWindowKit(this, MSQueryUtilizadores,
                               {.grid = DBGrid,
                                .columns = {{QStringLiteral("IdRegUtiliz"), QStringLiteral("id.")},
                                            {QStringLiteral("AuxEstado"), QStringLiteral("perfil")},
                                            {QStringLiteral("NomeUtilizador"), QStringLiteral("nome")},
                                            {QStringLiteral("DataEntrada"), QStringLiteral("registo de entrada"),
                                             Qt::AlignCenter, lastEntryText},
                                            {QStringLiteral("EMail"), QStringLiteral("email")}},
                                .navigation = {BtNavInicio, BtNavAnterior, BtNavSeguinte, BtNavUltimo},
                                .refreshButtons = {BtRefrescar},
                                .refreshChoosers = {CBOrdenacao, CBAscDesc},
                                .liveSearch = EdProcuraUT,
                                .waitWindow = false},
                               [this] { RefrescarUtilizadores(); });

    using errors::guarded;
    connect(BtInserir, &QPushButton::clicked, this, guarded(this, &TFParUtilizadores::BtInserirClick));
    connect(BtAlterar, &QPushButton::clicked, this, guarded(this, &TFParUtilizadores::BtAlterarClick));
    connect(DBGrid, &QTableView::doubleClicked, this, guarded(this, &TFParUtilizadores::BtAlterarClick));
    connect(BtRemover, &QPushButton::clicked, this, guarded(this, &TFParUtilizadores::BtRemoverClick));

    // Fills the list once everything is wired, so the window opens already showing users.
    RefrescarUtilizadores();
}

TFParUtilizadores::~TFParUtilizadores() = default;

users::ListChoice TFParUtilizadores::currentChoice() const
{
    users::ListChoice choice;
    choice.access = users::accessOf(m_context);
    choice.search = EdProcuraUT->text();
    // The chooser's index is passed on as it stands; the SQL builder decides what each index
    // orders by.
    choice.order = CBOrdenacao->currentIndex();
    // The second item of the direction chooser (index 1) means descending; any other index means
    // ascending.
    choice.descending = CBAscDesc->currentIndex() == 1;
    return choice;
}

void TFParUtilizadores::RefrescarUtilizadores()
{
    // The SQL is rebuilt on every call, so a new search text, order or direction takes effect at
    // the next refresh.
    m_list->rebuild([this] { sqllines::reopen(MSQueryUtilizadores, users::usersListSql(currentChoice())); });
}

void TFParUtilizadores::BtInserirClick()
{
    // Zero tells GravarUtilizador to insert rather than alter.
    cIdRegActual = 0;
    TFParUtilizadoresEditar editor(m_context.administrator, false, window());
    edit(editor);
}

void TFParUtilizadores::BtAlterarClick()
{
    if (!m_list->requireCurrent(QStringLiteral("Não tem registos para alterar...")))
        return;
    // The id is taken from the current row before the editor opens; GravarUtilizador writes to
    // this id.
    cIdRegActual = qint32(MSQueryUtilizadores.asInt(QStringLiteral("IdRegUtiliz")));
    TFParUtilizadoresEditar editor(m_context.administrator, true, window());
    // Name, state and e-mail are loaded from the row; the password edit is left as the editor set
    // it up.
    editor.EdNomeUtilizador->setText(MSQueryUtilizadores.asString(QStringLiteral("NomeUtilizador")));
    editor.setState(int(MSQueryUtilizadores.asInt(QStringLiteral("Estado"))));
    editor.EdEmail->setText(MSQueryUtilizadores.asString(QStringLiteral("EMail")));
    edit(editor);
}

void TFParUtilizadores::edit(TFParUtilizadoresEditar &editor)
{
    // Values are written only when the editor closes with Yes; Cancelar or closing the dialog
    // writes nothing.
    if (modal::exec(&editor) == modal::Yes)
        GravarUtilizador(editor);
}

void TFParUtilizadores::GravarUtilizador(const TFParUtilizadoresEditar &editor)
{
    const users::Access access = users::accessOf(m_context);
    // Written by id: a new user hidden by the search is simply not shown.
    saveThenReread(
        [&] {
            // On insert, cIdRegActual takes the id returned by insertUser, so the reopen after
            // saving looks for the new row.
            if (cIdRegActual == 0)
                cIdRegActual = users::insertUser(*m_context.connection, access, editor.values());
            else
                users::alterUser(*m_context.connection, access, cIdRegActual, editor.values());
        },
        [this] { m_list->reopenOn(QStringLiteral("IdRegUtiliz"), cIdRegActual); });
}

void TFParUtilizadores::BtRemoverClick()
{
    if (!m_list->requireCurrent(QStringLiteral("Não tem registos para remover...")))
        return;
    // The id comes from the grid's current row, which requireCurrent has just confirmed exists.
    cIdRegActual = qint32(MSQueryUtilizadores.asInt(QStringLiteral("IdRegUtiliz")));
    users::removeUser(*m_context.connection, users::accessOf(m_context), cIdRegActual);
    // The query is refreshed through the kit after removal, so the removed row leaves the grid.
    m_list->reopen([this] { MSQueryUtilizadores.refresh(); });
}
