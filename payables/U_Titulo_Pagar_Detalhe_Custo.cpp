/*
 * Edits one financial distribution row: value, commitment, cost object, note and accounting
 * history. The row belongs to the title editor's query, reached through custo(), and the company
 * comes from the title itself, so both title forms must exist while the handlers run. A search
 * button writes the chosen code into the row and then calls the exit handler of its field, so
 * typed and searched codes pass the same checks and fill the same descriptions. In the unified
 * chart, verifica_conta_contabil loads the account facts into Q_ContaContabil, and the exit and
 * search handlers read them afterwards. A refused code ends in an abort that stops the rest of the
 * handler.
 */
#include "U_Titulo_Pagar_Detalhe_Custo.h"

#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "custosql.h"
#include "titulopagardetalhecusto.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/controls/headerexit.h>
#include <invoice/header/context/controls/headerlayout.h>
#include <platform/db/column.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/form.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>

using header::layout::bound;
using header::layout::place;
using payables::custo::devolveFoco;
using payables::custo::mesmoCodigo;
using payables::custo::numero;
using payables::custo::primeiro;
namespace csql = payables::custosql;

TF_Titulo_Pagar_Detalhe_Custo *F_Titulo_Pagar_Detalhe_Custo = nullptr;

namespace {

// The text goes through fromUtf8 because captions such as "Histórico Contábil" carry accented
// letters in plain char literals.
ui::Label *rotulo(QWidget *parent, const char *name, const char *text, int left, int top,
                  int width = 110)
{
    return place<ui::Label>(parent, name, left, top, width, 14, QString::fromUtf8(text));
}

// The "..." button that stands beside a code field; its click handler is attached at the end of
// the constructor.
ui::SpeedButton *pesquisa(QWidget *parent, const char *name, int left, int top)
{
    return place<ui::SpeedButton>(parent, name, left, top, 23, 22, QStringLiteral("..."));
}

} // namespace

// Creates the controls first and connects the handlers last, since the handlers capture buttons
// and fields that must already exist. Nothing is read from the row here; that waits for FormShow.
TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Titulo_Pagar_Detalhe_Custo"))
{
    setCaption(QStringLiteral("Distribuição Financeira"));
    resize(520, 360);
    // The rows are the title editor's, whose data sources are found by its form's name.
    auto fonte = [](const char *nome) -> db::DataSource * {
        // The full name is built from form and component, for example
        // "F_Titulo_Pagar_Detalhe.DS_Total_Custo".
        auto *s = qobject_cast<db::DataSource *>(ui::findComponent(
            QStringLiteral("F_Titulo_Pagar_Detalhe.") + QString::fromLatin1(nome)));
        // When the name lookup finds nothing, the title editor's own children are searched. The
        // result is null if that form does not exist or has no such source.
        if (!s && F_Titulo_Pagar_Detalhe)
            s = F_Titulo_Pagar_Detalhe->findChild<db::DataSource *>(QString::fromLatin1(nome));
        return s;
    };
    // Two sources feed the form: this one follows the row being edited, the other carries the
    // distributed and remaining totals of the whole title.
    db::DataSource *ds = fonte("DS_Custo_Titulo_Pagar");
    db::DataSource *total = fonte("DS_Total_Custo");

    auto *topo = new ui::Panel(this, QStringLiteral("Panel1"));
    topo->setAlign(ui::Align::Client);
    rotulo(topo, "Label5", "Distribuído", 8, 8, 70);
    DBText13 = bound<ui::DBText>(topo, "DBText13", total, "VALOR_DISTRIBUIDO", 80, 8, 100, 17);
    rotulo(topo, "Label6", "A Distribuir", 200, 8, 70);
    DBText12 = bound<ui::DBText>(topo, "DBText12", total, "A_DISTRIBUIR", 272, 8, 100, 17);
    rotulo(topo, "Label1", "Valor", 8, 32, 60);
    DBEdit1 = bound<ui::DBEdit>(topo, "DBEdit1", ds, "VALOR", 8, 46, 110);

    // Commitment and object controls are children of this box, so FormShow can disable them
    // together for a closed invoice.
    GroupBox1 = place<ui::GroupBox>(topo, "GroupBox1", 8, 74, 500, 112, QStringLiteral("Destino"));
    Label3 = rotulo(GroupBox1, "Label3", "Empenho", 8, 16, 90);
    DBEdit3 = bound<ui::DBEdit>(GroupBox1, "DBEdit3", ds, "CODIGO_EMPENHO", 8, 30, 80);
    b_empenho = pesquisa(GroupBox1, "b_empenho", 90, 29);
    DBText2 = bound<ui::DBText>(GroupBox1, "DBText2", ds, "DESCRICAO_EMPENHO", 118, 33, 370, 17);
    rotulo(GroupBox1, "Label2", "Objeto Custo", 8, 56, 90);
    DBEdit2 = bound<ui::DBEdit>(GroupBox1, "DBEdit2", ds, "CODIGO_OBJETO_CUSTO", 8, 70, 80);
    b_objeto = pesquisa(GroupBox1, "b_objeto", 90, 69);
    DBText1 =
        bound<ui::DBText>(GroupBox1, "DBText1", ds, "DESCRICAO_OBJETO_CUSTO", 118, 73, 370, 17);
    // Not bound to a field: DBEdit2Exit sets its text, and FormShow blanks it for a new row.
    L_Conta_Contabil = rotulo(GroupBox1, "L_Conta_Contabil", "", 8, 94, 480);

    rotulo(topo, "Label4", "Observaçâo", 8, 190, 90);
    DBMemo1 = bound<ui::DBMemo>(topo, "DBMemo1", ds, "OBSERVACAO", 8, 204, 500, 60);
    // The history label, field, button and description share this panel so that FormShow can show
    // or hide them in one step.
    Panelhistorico = place<ui::Panel>(topo, "Panelhistorico", 8, 268, 500, 44);
    rotulo(Panelhistorico, "Label7", "Histórico Contábil", 0, 0, 120);
    DBEdit4 = bound<ui::DBEdit>(Panelhistorico, "DBEdit4", ds, "CODIGO_HISTORICO", 0, 14, 80);
    btn_historico = pesquisa(Panelhistorico, "btn_historico", 82, 13);
    DBText4 =
        bound<ui::DBText>(Panelhistorico, "DBText4", ds, "DESCRICAO_HISTORICO", 110, 17, 380, 17);

    // The form is its parent and deletes it. The query stays closed until abreContaContabil gives
    // it its parameters.
    Q_ContaContabil = new db::Query(this);
    Q_ContaContabil->setObjectName(QStringLiteral("Q_ContaContabil"));
    Q_ContaContabil->setSql(QString::fromUtf8(header::sql::Q_ContaContabil));

    FirstTabField = DBEdit1;
    // The commit hook is assigned after the base creation step, so nothing that step does to
    // OnCommit can replace it.
    onCreate = [this] {
        TF_DetailGrid2::FormCreate();
        OnCommit = &TF_Titulo_Pagar_Detalhe_Custo::commitHook;
    };
    onShow = [this] { FormShow(); };
    onClose = [this](QObject *sender, ui::CloseAction &action) { FormClose(sender, action); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    b_empenho->onClick = [this] { b_empenhoClick(); };
    b_objeto->onClick = [this] { b_objetoClick(); };
    btn_historico->onClick = [this] { btn_historicoClick(); };
    // The key hook of each code field runs the same handler as its button, so both ways lead
    // through one search.
    header::teclaF3(DBEdit3, b_empenho, [this] { b_empenhoClick(); });
    header::teclaF3(DBEdit2, b_objeto, [this] { b_objetoClick(); });
    header::teclaF3(DBEdit4, btn_historico, [this] { btn_historicoClick(); });
    // These checks run when the user leaves a field; the search handlers also call them directly.
    header::aoSair(DBEdit3, [this] { DBEdit3Exit(); });
    header::aoSair(DBEdit2, [this] { DBEdit2Exit(); });
    header::aoSair(DBEdit4, [this] { DBEdit4Exit(); });
}

// The global is cleared only if it refers to this instance, so destroying a second editor leaves
// the pointer to the first intact.
TF_Titulo_Pagar_Detalhe_Custo::~TF_Titulo_Pagar_Detalhe_Custo()
{
    if (F_Titulo_Pagar_Detalhe_Custo == this)
        F_Titulo_Pagar_Detalhe_Custo = nullptr;
}

// Dereferences the title editor without a check, so it may be called only while that form exists.
// The reference is to the shared query itself: what is written through it changes the title
// editor's current row.
db::Query &TF_Titulo_Pagar_Detalhe_Custo::custo() const
{
    return *F_Titulo_Pagar_Detalhe->Q_Custo_Titulo_Pagar;
}

// The company is read from the title at each call rather than kept, so the lookups follow the
// title that is open now.
QVariant TF_Titulo_Pagar_Detalhe_Custo::empresa() const
{
    return db::column(*F_Titulo_Pagar->Q_TituloPagar, "CODIGO_EMPRESA").value();
}

// Each field write in this form comes after this call or after a check for the same two states.
// Calling it on a row already in edit or insert does nothing.
void TF_Titulo_Pagar_Detalhe_Custo::editaLinha()
{
    db::Query &q = custo();
    if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
        q.edit();
}

// Does not return to its caller, so the exit handlers need no return after it: the lines that
// follow run only for an accepted code.
void TF_Titulo_Pagar_Detalhe_Custo::recusaSaida(const QString &texto, ui::DBEdit *edit)
{
    ui::refuse(ui::MessageKind::Warning, texto, [&] { devolveFoco(edit); });
}

// Inside the save's unit, after the row's apply: the regeneration its post left due.
void TF_Titulo_Pagar_Detalhe_Custo::commitHook(bool deleting)
{
    // The hook is static and has no form of its own, so it reaches the title editor through the
    // global. A deletion skips the call.
    if (!deleting && F_Titulo_Pagar_Detalhe)
        F_Titulo_Pagar_Detalhe->aposAplicarCusto();
}

// Prepares the form for the current row at each show. The order matters: controls are opened
// first, then the chart setting and the row's origin are read, because DBEdit2Exit depends on
// both, and the lock for a closed invoice comes last.
void TF_Titulo_Pagar_Detalhe_Custo::FormShow()
{
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
    // An earlier show for a closed invoice may have left these disabled, so they are enabled again
    // before the row is looked at.
    for (QWidget *w : std::initializer_list<QWidget *>{B_Grava, B_Novo})
        w->setEnabled(true);
    Grava1->setEnabled(true);
    // The chart of accounts in use, read at every show.
    plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    // Only the value 1 means unified; any other setting is treated as classic.
    const bool unificado = plano_contas_unificado == 1;
    db::Query &q = custo();
    // An automatic row keeps its commitment and object.
    const bool automatica = db::column(q, "ORIGEM").asString() == QLatin1String("A");
    // Must come before the DBEdit2Exit call below, which takes a disabled DBEdit2 as the sign of
    // an automatic row.
    for (QWidget *w : std::initializer_list<QWidget *>{DBEdit3, DBEdit2, b_objeto, b_empenho})
        w->setEnabled(!automatica);
    // verifica_conta_contabil may have left the field read-only for the row shown before.
    DBEdit2->setReadOnly(false);
    // The account text of a stored row.
    if (q.state() == db::DataSetState::Insert) {
        // The label would otherwise keep the account of the row shown before.
        L_Conta_Contabil->setText(QString());
    } else {
        // The exit check also serves to fill the label. It can refuse the stored object by
        // throwing db::Abort; without the catch, the captions, the history panel and the closed
        // invoice lock below would be skipped.
        try {
            DBEdit2Exit();
        } catch (const db::Abort &) {
            // the warning was shown; the row opens as it is stored
        }
    }
    // The state is read only now because the exit check may itself have put the row into edit.
    // This call also covers rows for which that check returned early, such as one without an
    // object, so that the object field is opened or locked by the account.
    if (q.state() == db::DataSetState::Edit && unificado)
        verifica_conta_contabil(db::column(q, "CODIGO_EMPENHO").value());
    // Captions by the chart of accounts.
    Label3->setText(unificado ? QStringLiteral("Conta Contábil") : QStringLiteral("Empenho"));
    // The account text is shown in the classic chart only; in the unified one the commitment field
    // already holds the account.
    L_Conta_Contabil->setVisible(!unificado);
    // The history panel, by the configuration.
    Panelhistorico->setVisible(primeiro(csql::visualizaHistorico, {}).toInt() == 1);
    // A closed invoice's title is read-only.
    if (F_Titulo_Pagar_Detalhe->v_nota_entrada_fechado) {
        // Stays at the end because the steps above enable the same fields and buttons and would
        // undo the lock if they ran after it.
        HabilitaControles(GroupBox1, false);
        DBEdit1->setEnabled(false);
        B_Novo->setEnabled(false);
        B_Grava->setEnabled(false);
        Grava1->setEnabled(false);
    }
}

// The two ways of closing exclude each other: a closed invoice's row is cancelled here and the
// base close, which may ask about saving, is not called. Both ways then refresh the total.
void TF_Titulo_Pagar_Detalhe_Custo::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    // A row of a closed invoice may be seen but never stored, not even by the close's question.
    if (F_Titulo_Pagar_Detalhe && F_Titulo_Pagar_Detalhe->v_nota_entrada_fechado) {
        // Without a MainTable there is no row to cancel, so this part is skipped.
        if (MainTable) {
            framework::cancelRowInEdit(MainTable);
            Cancela();
        }
    } else {
        TF_DetailGrid2::FormClose(Sender, Action);
    }
    if (F_Titulo_Pagar_Detalhe)
        F_Titulo_Pagar_Detalhe->atualizaTotalCusto();
}

// A blank commitment passes DBEdit3Exit so that the user can move freely between fields; this is
// where it is stopped. The refusal does not return, so the base save is reached only with some
// text in the field. Spaces alone count as blank.
void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick()
{
    if (DBEdit3->text().trimmed().isEmpty()) {
        ui::refuse(ui::MessageKind::Information, QStringLiteral("Cadastre um empenho válido!"),
                   [&] { devolveFoco(DBEdit3); });
    }
    TF_DetailGrid2::B_GravaClick();
}

// commitHook runs inside the base call, so the title editor is told of the save only after its
// rows have been regenerated. If the base save throws, the second step does not run.
void TF_Titulo_Pagar_Detalhe_Custo::Grava()
{
    TF_DetailGrid2::Grava();
    if (F_Titulo_Pagar_Detalhe)
        F_Titulo_Pagar_Detalhe->aposGravarCusto();
}

// Callers need this before possuiObjetoCusto, possuiCentroCusto and codigoContaContabil, which
// otherwise answer for the commitment loaded last.
void TF_Titulo_Pagar_Detalhe_Custo::abreContaContabil(const QVariant &codigo_empenho)
{
    // The query is closed first so that opening it runs it again with the new parameter values.
    Q_ContaContabil->close();
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empenho")).setValue(codigo_empenho);
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empresa")).setValue(empresa());
    Q_ContaContabil->open();
}

// A closed or empty query gives 0, which callers treat as an account without a list of its own
// objects: they then use the general object query instead of the account's.
int TF_Titulo_Pagar_Detalhe_Custo::possuiObjetoCusto() const
{
    return Q_ContaContabil->isActive() && !Q_ContaContabil->isEmpty()
               ? db::column(*Q_ContaContabil, "POSSUI_OBJETO_CUSTO").asInteger()
               : 0;
}

// The 0 given without an account makes verifica_conta_contabil clear and lock the object.
int TF_Titulo_Pagar_Detalhe_Custo::possuiCentroCusto() const
{
    return Q_ContaContabil->isActive() && !Q_ContaContabil->isEmpty()
               ? db::column(*Q_ContaContabil, "POSSUI_CENTRO_CUSTO").asInteger()
               : 0;
}

// Null without an account. It is used as a bind only after possuiObjetoCusto has returned more
// than 1, so a row is present then.
QVariant TF_Titulo_Pagar_Detalhe_Custo::codigoContaContabil() const
{
    return Q_ContaContabil->isActive() && !Q_ContaContabil->isEmpty()
               ? db::column(*Q_ContaContabil, "CODIGO_CONTA_CONTABIL").value()
               : QVariant();
}

namespace {

// The plain description goes with a newly chosen object; a row read keeps the one its query
// shows, so that showing a row changes nothing in it.
void descreveObjeto(db::Query &q, const QVariant &descricao)
{
    // Expects a row already in edit or insert, since it may write the description; both callers
    // see to that.
    db::Field &objeto = db::column(q, "CODIGO_OBJETO_CUSTO");
    db::Field &texto = db::column(q, "DESCRICAO_OBJETO_CUSTO");
    // For a row read with object 12, the old and current codes are equal and its text stays. Once
    // the code becomes 15 they differ and the new description is written. An empty text or an
    // inserted row takes the description in either case.
    if (!mesmoCodigo(objeto.value(), objeto.oldValue()) || texto.isNull() ||
        q.state() == db::DataSetState::Insert)
        texto.setValue(descricao);
}

} // namespace

// Chooses one of three outcomes from two facts. Cost centre 1 with object 1 sets that single
// object and locks it; cost centre 1 with object 3 leaves the choice to the user; cost centre 0
// clears the object and locks it. The row is in edit afterwards, even if no field changed.
void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const QVariant &codigo_empenho)
{
    abreContaContabil(codigo_empenho);
    editaLinha();
    db::Query &q = custo();
    const int centro = possuiCentroCusto();
    // An account with a single cost object sets it.
    if (centro == 1 && possuiObjetoCusto() == 1) {
        const QVariant unico = db::column(*Q_ContaContabil, "CODIGO_OBJETO_CUSTO").value();
        // A code typed earlier is replaced by the account's only object; an equal code is not
        // written again.
        if (!mesmoCodigo(db::column(q, "CODIGO_OBJETO_CUSTO").value(), unico))
            db::column(q, "CODIGO_OBJETO_CUSTO").setValue(unico);
        descreveObjeto(q, db::column(*Q_ContaContabil, "DESCRICAO").value());
        b_objeto->setEnabled(false);
        // Read-only rather than disabled, because DBEdit2Exit reads a disabled field as an
        // automatic row and would skip its check.
        DBEdit2->setReadOnly(true);
        return;
    }
    // An account with cost centres opens the object.
    if (centro != 0) {
        // An automatic row stays as FormShow set it, with its object field and button disabled.
        if (db::column(q, "ORIGEM").asString() != QLatin1String("A")) {
            b_objeto->setEnabled(true);
            DBEdit2->setReadOnly(false);
        }
        return;
    }
    // Otherwise the row has no object.
    if (!db::column(q, "CODIGO_OBJETO_CUSTO").isNull())
        db::column(q, "CODIGO_OBJETO_CUSTO").clear();
    // Code and description are each cleared only when filled, so a row already without an object
    // gets no field change.
    if (!db::column(q, "DESCRICAO_OBJETO_CUSTO").isNull())
        db::column(q, "DESCRICAO_OBJETO_CUSTO").clear();
    b_objeto->setEnabled(false);
    DBEdit2->setReadOnly(true);
}

void TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick()
{
    // Focus moves to the commitment before the search opens, so that the user comes back to the
    // field the choice belongs to.
    DBEdit3->setFocus();
    const bool unificado = plano_contas_unificado == 1;
    // The unified search is bound by company alone; the classic one also needs the current user.
    db::Binds binds{{QStringLiteral("CODIGO_EMPRESA"), empresa()}};
    if (!unificado)
        binds.insert(QStringLiteral("USUARIO"), UsuarioAtual());
    const QVariant escolhido =
        F_PesquisaGlobal2->Open(QString::fromUtf8(unificado ? csql::pesquisaEmpenhoUnificado
                                                            : csql::pesquisaEmpenhoClassico),
                                2, 1, 1, pgStyle::pgWordSearch, binds);
    // Nothing was chosen: the row keeps its commitment and is not put into edit.
    if (escolhido.isNull())
        return;
    editaLinha();
    db::column(custo(), "CODIGO_EMPENHO").setValue(escolhido);
    // Writing the field does not leave it, so the check is called here. If it refuses, the chosen
    // code stays in the row for the user to correct.
    DBEdit3Exit();
}

// A disabled field belongs to an automatic row and is not checked. For the rest the order is
// account facts, permission, then description, so a refused commitment never gets a new
// description.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit()
{
    if (!DBEdit3->isEnabled() || DBEdit3->text().trimmed().isEmpty())
        return;
    const QVariant empenho = db::column(custo(), "CODIGO_EMPENHO").value();
    const bool unificado = plano_contas_unificado == 1;
    // The unified chart checks the commitment's account.
    if (unificado)
        verifica_conta_contabil(empenho);
    // The commitment must be allowed for the company (and, classic, the user).
    const int achados = unificado ? numero(csql::empenhoUnificado, {{"CODIGO_EMPENHO", empenho},
                                                                    {"CODIGO_EMPRESA", empresa()}})
                                  : numero(csql::empenhoClassico, {{"CODIGO_EMPENHO", empenho},
                                                                   {"CODIGO_EMPRESA", empresa()},
                                                                   {"USUARIO", UsuarioAtual()}});
    // A count of 0 means that no commitment met all the conditions of the chart's query; the
    // message therefore lists the possible causes instead of one.
    if (achados == 0)
        recusaSaida(
            unificado
                ? QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar "
                                 "ativa ou não estar marcada como visível para o módulo "
                                 "financeiro! Verifique o cadastro de Conta Contábil!")
                : QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido "
                                 "para o usuário, pode não estar ativo ou não ser um empenho "
                                 "financeiro! Verifique no cadastro de empenho!"),
            DBEdit3);
    // Its description.
    editaLinha();
    // The lookup joins code and text in one string: commitment 12 described as "Aluguel" is shown
    // as "(12) Aluguel".
    db::column(custo(), "DESCRICAO_EMPENHO")
        .setValue(
            BuscaValor(QStringLiteral("NORVA_GER.Empenho"),
                       shell::ColunaDoCodigo(
                           "'('||trim(CAST(Codigo_Empenho AS VARCHAR))||') '||trim(Descricao)"),
                       QStringLiteral("Codigo_Empenho"), empenho));
}

// The list offered depends on the chart. The classic search is bound by user, commitment and
// company, the unified one by user and, when the account has several objects, by account and
// commitment as well.
void TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick()
{
    DBEdit2->setFocus();
    const QVariant empenho = db::column(custo(), "CODIGO_EMPENHO").value();
    QVariant escolhido;
    if (plano_contas_unificado == 1) {
        // Has to run before the next line, which reads the facts this call loads.
        verifica_conta_contabil(empenho);
        // With 3 objects the search is limited to the account's own; with 0 or 1 the general
        // unified search is used.
        const bool daConta = possuiObjetoCusto() > 1;
        db::Binds binds{{QStringLiteral("USUARIO"), UsuarioAtual()}};
        if (daConta) {
            binds.insert(QStringLiteral("codigo_conta"), codigoContaContabil());
            binds.insert(QStringLiteral("CODIGO_EMPENHO"), empenho);
        }
        escolhido =
            F_PesquisaGlobal2->Open(QString::fromUtf8(daConta ? csql::pesquisaObjetoDaConta
                                                              : csql::pesquisaObjetoUnificado),
                                    2, 1, 1, pgStyle::pgWordSearch, binds);
    } else {
        escolhido = F_PesquisaGlobal2->Open(QString::fromUtf8(csql::pesquisaObjetoClassico), 2, 1,
                                            1, pgStyle::pgWordSearch,
                                            {{QStringLiteral("USUARIO"), UsuarioAtual()},
                                             {QStringLiteral("CODIGO_EMPENHO"), empenho},
                                             {QStringLiteral("CODIGO_EMPRESA"), empresa()}});
    }
    // Leaving the search without a choice keeps the object the row has.
    if (escolhido.isNull())
        return;
    editaLinha();
    db::column(custo(), "CODIGO_OBJETO_CUSTO").setValue(escolhido);
    // The chosen object passes the same check as a typed one, and its description and account text
    // are filled there.
    DBEdit2Exit();
}

// Also called by FormShow for a stored row and by b_objetoClick after a choice. It either shows
// the account text of an automatic row or checks the object, and only an accepted object gets its
// description and account text.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit()
{
    db::Query &q = custo();
    const QVariant empenho = db::column(q, "CODIGO_EMPENHO").value();
    const QVariant objeto = db::column(q, "CODIGO_OBJETO_CUSTO").value();
    // A row of the invoice's distribution: its account text only.
    if (!DBEdit2->isEnabled()) {
        L_Conta_Contabil->setText(
            primeiro(csql::contaDoEmpenhoOrigemA, {{"CODIGO_EMPENHO", empenho},
                                                   {"CODIGO_EMPRESA", empresa()},
                                                   {"CODIGO_OBJETO_CUSTO", objeto}})
                .toString());
        // Leaves before the permission check, so an automatic row is never refused for an object
        // the user could not choose.
        return;
    }
    // Nothing to check without an object.
    if (objeto.isNull())
        return;
    // The object must be allowed for the user and belong to the account or commitment.
    const bool unificado = plano_contas_unificado == 1;
    // Loads the account facts that the choice of query below depends on.
    if (unificado)
        verifica_conta_contabil(empenho);
    // Whichever of the three queries is opened, the code below reads QUANTOS and DESCRICAO from
    // it. A unified account with 3 objects is checked against its own list, one with 1 against the
    // user's objects, and the classic chart against commitment and company.
    std::unique_ptr<db::Query> achado;
    if (unificado && possuiObjetoCusto() > 1)
        achado = payables::custo::abre(csql::objetoDaContaUnificado,
                                       {{"USUARIO", UsuarioAtual()},
                                        {"CODIGO_OBJETO_CUSTO", objeto},
                                        {"codigo_conta", codigoContaContabil()},
                                        {"CODIGO_EMPENHO", empenho}});
    else if (unificado)
        achado = payables::custo::abre(
            csql::objetoUnificado, {{"USUARIO", UsuarioAtual()}, {"CODIGO_OBJETO_CUSTO", objeto}});
    else
        achado = payables::custo::abre(csql::objetoClassico, {{"USUARIO", UsuarioAtual()},
                                                              {"CODIGO_OBJETO_CUSTO", objeto},
                                                              {"CODIGO_EMPENHO", empenho},
                                                              {"CODIGO_EMPRESA", empresa()}});
    // The refusal throws, so neither the description nor the account text changes for an object
    // that was not found.
    if (db::column(*achado, "QUANTOS").asInteger() == 0)
        recusaSaida(unificado
                        ? QStringLiteral("Este objeto de custo pode não estar cadastrado ou então "
                                         "não permitido para o usuário, pode não estar ativo ou "
                                         "não pertencer a esta conta contábil! Verifique no "
                                         "cadastro de Conta Contábil!")
                        : QStringLiteral("Este objeto de custo pode não estar cadastrado ou então "
                                         "não permitido para o usuário, pode não estar ativo ou "
                                         "não pertencer a este empenho! Verifique no cadastro de "
                                         "empenho!"),
                    DBEdit2);
    // Its description and the commitment's account.
    if (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert)
        descreveObjeto(q, db::column(*achado, "DESCRICAO").value());
    // Set by hand on each accepted object because no data field feeds the label.
    L_Conta_Contabil->setText(primeiro(csql::contaDoEmpenho, {{"CODIGO_EMPENHO", empenho},
                                                              {"CODIGO_EMPRESA", empresa()},
                                                              {"CODIGO_OBJETO_CUSTO", objeto}})
                                  .toString());
}

// Stores both the history code and its ID, then lets DBEdit4Exit fill in the description.
void TF_Titulo_Pagar_Detalhe_Custo::btn_historicoClick()
{
    DBEdit4->setFocus();
    const QVariant escolhido = F_PesquisaGlobal2->Open(QString::fromUtf8(csql::pesquisaHistorico),
                                                       1, 2, 3, pgStyle::pgWordSearch);
    if (escolhido.isNull())
        return;
    editaLinha();
    db::Query &q = custo();
    db::column(q, "CODIGO_HISTORICO").setValue(escolhido);
    // The search returns the code alone, so the matching ID is looked up from it.
    db::column(q, "ID_HISTORICO")
        .setValue(BuscaValor(QStringLiteral("NORVA_FIS.HISTORICO"), QStringLiteral("ID_HISTORICO"),
                             QStringLiteral("CODIGO_HISTORICO"), escolhido));
    DBEdit4Exit();
}

// Refuses nothing: it only brings the description in line with the code in the row.
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit()
{
    db::Query &q = custo();
    const QVariant codigo = db::column(q, "CODIGO_HISTORICO").value();
    // A row without a code gets a null description, which removes the text of a code that was
    // deleted.
    const QVariant descricao =
        codigo.isNull()
            ? QVariant()
            : BuscaValor(QStringLiteral("NORVA_FIS.HISTORICO"), QStringLiteral("DESCRICAO"),
                         QStringLiteral("CODIGO_HISTORICO"), codigo);
    db::Field &f = db::column(q, "DESCRICAO_HISTORICO");
    // The comparison keeps a mere pass through the field from putting the row into edit.
    if (f.value() != descricao) {
        editaLinha();
        f.setValue(descricao);
    }
}
