/*
 * Edits one line of a document's financial distribution: its value, commitment, cost object and
 * account. The fields are bound to the header's own data sources, so edits land directly in the
 * header's row. A code typed or chosen in a search goes through the same exit method, which looks
 * it up, refuses it or writes its description. Two modes share the form: under the account rule
 * verifica_conta_contabil sets the account and governs the cost object, otherwise derivaConta
 * finds the account by query. FormShow must run first, since the exit methods do nothing until it
 * sets vchecaFormShow.
 */
#include "U_Nota_Entrada_Detalhe_Custo_Novo.h"

#include "custoeditorsql.h"

#include <invoice/header/context/controls/headerexit.h>
#include <invoice/header/context/controls/headerlayout.h>
#include <invoice/header/context/headersql.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>

using header::layout::bound;
using header::layout::place;
namespace csql = subforms::custosql;

TF_Nota_Entrada_Detalhe_Custo_Novo *F_Nota_Entrada_Detalhe_Custo_Novo = nullptr;

namespace {

ui::Label *rotulo(QWidget *parent, const char *name, const char *text, int left, int top, int width)
{
    return place<ui::Label>(parent, name, left, top, width, 14, QString::fromUtf8(text));
}

ui::SpeedButton *pesquisa(QWidget *parent, const char *name, int left, int top)
{
    return header::layout::button(parent, name, "...", left, top);
}

ui::DBText *total(QWidget *parent, const char *name, db::DataSource *ds, const char *field,
                  int left, int color)
{
    auto *t = bound<ui::DBText>(parent, name, ds, field, left, 10, 100, 17);
    t->setFontColor(color);
    t->setFontBold(true);
    return t;
}

// Reads NULL as 0, so an empty code can be compared with a filled one in new_conta and old_conta.
double codigo(const db::Field &f)
{
    return f.isNull() ? 0.0 : f.asFloat();
}

// Gives an empty QVariant for a missing, closed or empty query and for an unknown column. Its
// toInt is 0, so callers that read a count treat no row like a count of zero.
QVariant valorDe(db::Query *q, const char *coluna)
{
    if (!q || !q->isActive() || q->isEmpty())
        return {};
    const db::Field *f = q->findField(QLatin1String(coluna));
    return f ? f->value() : QVariant();
}

} // namespace

TF_Nota_Entrada_Detalhe_Custo_Novo::TF_Nota_Entrada_Detalhe_Custo_Novo(
    header::HeaderContext &context, QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Custo_Novo")), m_context(context)
{
    setCaption(QStringLiteral("Detalhes Distribuição Financeira"));
    resize(540, 300);
    // Keeps the exit checks quiet while the form is built and first focused; FormShow switches
    // them on.
    vchecaFormShow = false;
    DS_DistribuicaoCusto = context.dataSource(QStringLiteral("DS_DistribuicaoCusto"));
    DS_Total_Custo = context.dataSource(QStringLiteral("DS_Total_Custo"));
    db::DataSource *ds = DS_DistribuicaoCusto;

    auto *corpo = new ui::Panel(this, QStringLiteral("Panel3"));
    corpo->setAlign(ui::Align::Client);
    Panel2 = place<ui::Panel>(corpo, "Panel2", 8, 6, 520, 58);
    Label4 = rotulo(Panel2, "Label4", "Valor", 4, 4, 60);
    DBEdit4 = bound<ui::DBEdit>(Panel2, "DBEdit4", ds, "VALOR", 4, 20, 110);
    rotulo(Panel2, "Label5", "Distribuído R$ ", 130, 12, 90);
    DBText4 = total(Panel2, "DBText4", DS_Total_Custo, "VALOR_DISTRIBUIDO", 222, ui::clNavy);
    rotulo(Panel2, "Label6", "A Distribuir R$ ", 330, 12, 90);
    DBText5 = total(Panel2, "DBText5", DS_Total_Custo, "A_DISTRIBUIR", 418, ui::clRed);

    GroupBox1 = place<ui::GroupBox>(corpo, "GroupBox1", 8, 70, 520, 150, QStringLiteral("Destino"));
    Label2 = rotulo(GroupBox1, "Label2", "Empenho", 8, 18, 100);
    DBEdit2 = bound<ui::DBEdit>(GroupBox1, "DBEdit2", ds, "CODIGO_EMPENHO", 8, 34, 90);
    b_empenho = pesquisa(GroupBox1, "b_empenho", 100, 33);
    DBText2 = bound<ui::DBText>(GroupBox1, "DBText2", ds, "DESCRICAO_EMPENHO", 128, 37, 380, 17);
    Label1 = rotulo(GroupBox1, "Label1", "Objeto Custo", 8, 60, 100);
    DBEdit1 = bound<ui::DBEdit>(GroupBox1, "DBEdit1", ds, "CODIGO_OBJETO_CUSTO", 8, 76, 90);
    b_ObjetoCusto = pesquisa(GroupBox1, "b_ObjetoCusto", 100, 75);
    DBText1 =
        bound<ui::DBText>(GroupBox1, "DBText1", ds, "DESCRICAO_OBJETO_CUSTO", 128, 79, 380, 17);
    Panel1 = place<ui::Panel>(GroupBox1, "Panel1", 4, 100, 510, 44);
    Label3 = rotulo(Panel1, "Label3", "Conta Contábil", 4, 2, 100);
    DBEdit3 = bound<ui::DBEdit>(Panel1, "DBEdit3", ds, "CONTA", 4, 18, 90);
    b_ContaContabil = pesquisa(Panel1, "b_ContaContabil", 96, 17);
    DBText3 =
        bound<ui::DBText>(Panel1, "DBText3", ds, "DESCRICAO_CONTA_CONTABIL", 124, 21, 380, 17);

    Q_ContaContabil = new db::Query(this);
    Q_ContaContabil->setObjectName(QStringLiteral("Q_ContaContabil"));
    Q_ContaContabil->setSql(QString::fromUtf8(header::sql::Q_ContaContabil));
    Q_ConsultaConta = new db::Query(this);
    Q_ConsultaConta->setObjectName(QStringLiteral("Q_ConsultaConta"));
    Q_ConsultaConta->setSql(csql::contaDerivada());
    // Serves as a store for its statement: DBEdit2Exit copies the text into Q_ConsultaConta, which
    // is the query that gets opened.
    Q_ConsultaContaReferenciada = new db::Query(this);
    Q_ConsultaContaReferenciada->setObjectName(QStringLiteral("Q_ConsultaContaReferenciada"));
    Q_ConsultaContaReferenciada->setSql(csql::contaDerivadaReferenciada());

    FirstTabField = DBEdit4;
    onShow = [this] { FormShow(); };
    b_empenho->onClick = [this] { b_empenhoClick(); };
    b_ObjetoCusto->onClick = [this] { b_ObjetoCustoClick(); };
    b_ContaContabil->onClick = [this] { b_ContaContabilClick(); };
    DBEdit2->onEnter = [this](QObject *) { DBEdit2Enter(); };
    header::aoSair(DBEdit2, [this] { DBEdit2Exit(); });
    header::aoSair(DBEdit1, [this] { DBEdit1Exit(); });
    header::aoSair(DBEdit3, [this] { DBEdit3Exit(); });
    // The key goes through the button's click, so the search by key and by mouse follow one path.
    header::teclaF3(DBEdit2, b_empenho, [this] { b_empenho->click(); });
    header::teclaF3(DBEdit1, b_ObjetoCusto, [this] { b_ObjetoCusto->click(); });
    header::teclaF3(DBEdit3, b_ContaContabil, [this] { b_ContaContabil->click(); });
}

TF_Nota_Entrada_Detalhe_Custo_Novo::~TF_Nota_Entrada_Detalhe_Custo_Novo()
{
    if (F_Nota_Entrada_Detalhe_Custo_Novo == this)
        F_Nota_Entrada_Detalhe_Custo_Novo = nullptr;
}

// --- what the editor reads of its header ------------------------------------------------------

db::Query &TF_Nota_Entrada_Detalhe_Custo_Novo::linha() const
{
    return *DS_DistribuicaoCusto->dataSet();
}

db::Query &TF_Nota_Entrada_Detalhe_Custo_Novo::documento() const
{
    return *m_context.documento();
}

QVariant TF_Nota_Entrada_Detalhe_Custo_Novo::empresa() const
{
    return db::column(documento(), "CODIGO_EMPRESA").value();
}

QVariant TF_Nota_Entrada_Detalhe_Custo_Novo::referenciada() const
{
    return valorDe(m_context.query(QStringLiteral("Q_VerificaNotasReferenciadas")), "referenciada");
}

bool TF_Nota_Entrada_Detalhe_Custo_Novo::temDocumentosRelacionados() const
{
    auto *aba = m_context.control<ui::TabSheet>(QStringLiteral("tsDocumentosRelacionados"));
    db::Query *relacionados = m_context.query(QStringLiteral("q_DocumentosRelacionados"));
    // A hidden tab counts as no related documents, even if the query still holds rows.
    return aba && aba->tabVisible() && relacionados && relacionados->isActive() &&
           !relacionados->isEmpty();
}

bool TF_Nota_Entrada_Detalhe_Custo_Novo::documentoFechado() const
{
    // A cancelled or denied document is as closed as a finished one: its lines stay as they are.
    const QString situacao = db::column(documento(), "SITUACAO").asString();
    return situacao.startsWith(QLatin1Char('C')) || situacao.startsWith(QLatin1Char('F')) ||
           situacao.startsWith(QLatin1Char('R'));
}

db::Binds TF_Nota_Entrada_Detalhe_Custo_Novo::binds() const
{
    // One set of values serves the searches, the lookups and the account queries. It is a snapshot
    // of the row, so take it again after a column changes. codigo_conta_contabil comes from
    // Q_ContaContabil and is empty until verifica_conta_contabil has opened that query on a
    // matching account.
    db::Query &q = linha();
    return {{QStringLiteral("codigo_empresa"), empresa()},
            {QStringLiteral("sequencial_nota_entrada"),
             db::column(documento(), "SEQUENCIAL_NOTA_ENTRADA").value()},
            {QStringLiteral("referenciada"), referenciada()},
            {QStringLiteral("codigo_empenho"), db::column(q, "CODIGO_EMPENHO").value()},
            {QStringLiteral("codigo_objeto_custo"), db::column(q, "CODIGO_OBJETO_CUSTO").value()},
            {QStringLiteral("conta"), db::column(q, "CONTA").value()},
            {QStringLiteral("codigo_conta_contabil"),
             valorDe(Q_ContaContabil, "codigo_conta_contabil")}};
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::editaLinha()
{
    db::Query &q = linha();
    if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
        q.edit();
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::recusa(const QString &texto, ui::DBEdit *edit)
{
    // The exit methods use the looked-up row right after calling recusa, with no second test, so
    // this call must leave by exception and not return to them. The callback puts the focus back
    // on the refused field, but only if it can take it, for example not when its panel is
    // disabled.
    ui::refuse(ui::MessageKind::Warning, texto, [this, edit] {
        if (ui::control(edit)->canFocus())
            setActiveControl(edit);
    });
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::escolhido(
    const QVariant &valor, const char *coluna, void (TF_Nota_Entrada_Detalhe_Custo_Novo::*saida)())
{
    // A null value means nothing was chosen, and the row is left untouched, not even put into
    // edit. Otherwise the value is written first and saida then runs the exit check on it, so a
    // chosen code gets the same lookup and description as a typed one.
    if (valor.isNull())
        return;
    editaLinha();
    db::column(linha(), coluna).setValue(valor);
    (this->*saida)();
}

// --- show ----------------------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Custo_Novo::FormShow()
{
    db::Query &q = linha();
    FirstTabField = DBEdit4;
    // Both start equal, so for a line opened in edit verifica_conta_contabil sees no change and
    // keeps the stored account and cost object.
    new_conta = old_conta = codigo(db::column(q, "CODIGO_EMPENHO"));
    v_ConsultaConta = csql::contaDerivada();
    Q_ConsultaConta->close();
    // DBEdit2Exit may have left the statement for referenced documents in this query; each show
    // goes back to the normal one.
    Q_ConsultaConta->setSql(v_ConsultaConta);
    const bool fechado = documentoFechado();
    if (!fechado) {
        // The controls may still be disabled from an earlier show on a closed document, and they
        // must be enabled before the focus is given to DBEdit4.
        HabilitaControles(Panel2, true);
        HabilitaControles(GroupBox1, true);
    }
    // The opening's focus moves run no check.
    if (!vchecaFormShow) {
        if (ui::control(DBEdit4)->canFocus())
            setActiveControl(DBEdit4);
        vchecaFormShow = true;
    }
    TF_DetailGrid2::FormShow();
    plano_contas_unificado = header::PlanoContas::configurado().valor();
    const header::PlanoContas modo = plano();
    // Only a line in edit needs this on opening: it loads the account and sets whether the cost
    // object is free. On an inserted line the same call would count as a change and write the
    // account before a code is entered.
    if (q.state() == db::DataSetState::Edit && modo.regraDaConta())
        verifica_conta_contabil(codigo(db::column(q, "CODIGO_EMPENHO")));
    Label2->setCaption(modo.regraDaConta() ? QStringLiteral("Conta Contábil")
                                           : QStringLiteral("Empenho"));
    // Under the account rule the code in DBEdit2 is itself the account and is copied to CONTA, so
    // the separate account line is hidden.
    Panel1->setVisible(!modo.regraDaConta());
    if (fechado) {
        // Done last, after the base show and the account rule, so that nothing above enables a
        // control of a closed document again.
        HabilitaControles(Panel2, false);
        HabilitaControles(GroupBox1, false);
    }
    B_Novo->setEnabled(!fechado);
    B_Grava->setEnabled(!fechado);
}

// --- the account rule of the unified chart -----------------------------------------------------

void TF_Nota_Entrada_Detalhe_Custo_Novo::verifica_conta_contabil(double codigo_empenho)
{
    // Loads the account and applies its rule to the cost object. The query is opened before the
    // test for a closed document, because binds and the cost object search read it too; a closed
    // document's row is not written.
    Q_ContaContabil->close();
    Q_ContaContabil->setDatabase(&documento().database());
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empenho")).setValue(codigo_empenho);
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empresa")).setValue(empresa());
    Q_ContaContabil->open();
    if (documentoFechado())
        return;
    db::Query &q = linha();
    const bool inserindo = q.state() == db::DataSetState::Insert;
    const bool editando = q.state() == db::DataSetState::Edit;
    // An inserted line always counts as changed; a line in edit only when the code differs from
    // the one held on entry. With old_conta 12 and new_conta 12 only the controls are set, while
    // 12 and 15 also rewrite CONTA and, depending on the counts, the cost object.
    const bool mudou = inserindo || (editando && new_conta != old_conta);
    if (mudou)
        db::column(q, "CONTA").setValue(codigo_empenho);
    const int centro = valorDe(Q_ContaContabil, "possui_centro_custo").toInt();
    const int objetos = valorDe(Q_ContaContabil, "possui_objeto_custo").toInt();
    auto libera = [this](bool livre) {
        b_ObjetoCusto->setEnabled(livre);
        // The field becomes read-only and not disabled, because DBEdit1Exit and DBEdit2Exit return
        // early when DBEdit1 is disabled.
        DBEdit1->setReadOnly(!livre);
    };
    // Counts of 1 and 1 leave no choice, so the single cost object is filled in and locked. Counts
    // of 1 and 3 let the user choose. A cost centre count of 0, also the result when no account is
    // found, clears the object on a changed line and locks it.
    if (centro == 1 && objetos == 1) {
        if (mudou) {
            db::column(q, "CODIGO_OBJETO_CUSTO")
                .setValue(valorDe(Q_ContaContabil, "codigo_objeto_custo"));
            db::column(q, "DESCRICAO_OBJETO_CUSTO").setValue(valorDe(Q_ContaContabil, "descricao"));
        }
        libera(false);
    } else if (centro != 0) {
        libera(true);
    } else {
        if (mudou) {
            db::column(q, "CODIGO_OBJETO_CUSTO").clear();
            db::column(q, "DESCRICAO_OBJETO_CUSTO").clear();
        }
        libera(false);
    }
}

// --- the commitment ----------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit2Enter()
{
    // Remembers the code before typing starts; DBEdit2Exit sets new_conta, and the two together
    // tell whether the code changed.
    old_conta = codigo(db::column(linha(), "CODIGO_EMPENHO"));
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::b_empenhoClick()
{
    // Entering the edit first lets DBEdit2Enter record the old code before the chosen one is
    // written.
    setActiveControl(DBEdit2);
    escolhido(F_PesquisaGlobal2->Open(csql::empenhos(plano().formaUnificada(), false), 2, 1, 1,
                                      pgStyle::pgWordSearch, binds()),
              "CODIGO_EMPENHO", &TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit2Exit);
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::derivaConta()
{
    Q_ConsultaConta->close();
    Q_ConsultaConta->setDatabase(&documento().database());
    const db::Binds valores = binds();
    // The names in binds are lower case, so the parameter's name is lowered to match whatever case
    // the statement uses.
    for (db::Param &p : Q_ConsultaConta->params())
        p.setValue(valores.value(p.name().toLower()));
    Q_ConsultaConta->open();
    // No derived account is not an error: the line keeps the account it has.
    if (Q_ConsultaConta->isEmpty())
        return;
    editaLinha();
    db::column(linha(), "CONTA").setValue(db::column(*Q_ConsultaConta, "conta").value());
    // Setting the column does not check it, so the exit method is called to validate the account
    // and fill its code and description.
    DBEdit3Exit();
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit2Exit()
{
    if (!vchecaFormShow)
        return;
    db::Query &q = linha();
    // Taken before the early return, so that the comparison with old_conta is current even when
    // the rest is skipped.
    new_conta = codigo(db::column(q, "CODIGO_EMPENHO"));
    if (DBEdit2->text().trimmed().isEmpty() || !DBEdit1->isEnabled())
        return;
    const header::PlanoContas modo = plano();
    if (modo.regraDaConta()) {
        verifica_conta_contabil(codigo(db::column(q, "CODIGO_EMPENHO")));
    } else {
        Q_ConsultaConta->close();
        // Replaces the statement in Q_ConsultaConta and not just for this call: a later
        // derivaConta from DBEdit1Exit runs whichever statement was set last.
        Q_ConsultaConta->setSql(temDocumentosRelacionados()
                                    ? Q_ConsultaContaReferenciada->sql().text()
                                    : v_ConsultaConta);
        derivaConta();
    }
    // Looked up after the account step, with fresh binds, since that step may have changed the
    // row. A refusal here therefore comes when the account may already have been written.
    const std::optional<QVariantMap> empenho =
        documento().database().optionalRow(csql::empenhos(modo.formaUnificada(), true), binds());
    if (!empenho)
        recusa(modo.formaUnificada()
                   ? QStringLiteral("Esta conta contábil pode não estar cadastrada, pode não estar "
                                    "ativa ou não estar marcada como visível para o módulo "
                                    "financeiro! Verifique o cadastro de Conta Contábil!")
                   : QStringLiteral("Este empenho pode não estar cadastrado ou então não permitido "
                                    "para o usuário, pode não estar ativo ou não ser um empenho "
                                    "financeiro! Verifique no cadastro de empenho!"),
               DBEdit2);
    editaLinha();
    db::column(q, "DESCRICAO_EMPENHO").setValue(empenho->value(QStringLiteral("Descrição")));
}

// --- the cost object ---------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Custo_Novo::b_ObjetoCustoClick()
{
    setActiveControl(DBEdit1);
    const header::PlanoContas modo = plano();
    // Refreshes Q_ContaContabil for the current code, because the count read next and the values
    // in binds come from it.
    if (modo.regraDaConta())
        verifica_conta_contabil(codigo(db::column(linha(), "CODIGO_EMPENHO")));
    // True only from two cost objects upwards: a count of 1 gives false, 2 gives true. DBEdit1Exit
    // uses the same test, so the search and the check ask csql::objetos for the same variant.
    const bool daConta =
        modo.regraDaConta() && valorDe(Q_ContaContabil, "possui_objeto_custo").toInt() > 1;
    escolhido(F_PesquisaGlobal2->Open(csql::objetos(modo.formaUnificada(), daConta, false), 2, 1, 1,
                                      pgStyle::pgWordSearch, binds()),
              "CODIGO_OBJETO_CUSTO", &TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit1Exit);
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit1Exit()
{
    if (!vchecaFormShow || DBEdit1->text().trimmed().isEmpty() || !DBEdit1->isEnabled())
        return;
    db::Query &q = linha();
    const header::PlanoContas modo = plano();
    if (modo.regraDaConta())
        verifica_conta_contabil(codigo(db::column(q, "CODIGO_EMPENHO")));
    const bool daConta =
        modo.regraDaConta() && valorDe(Q_ContaContabil, "possui_objeto_custo").toInt() > 1;
    const std::optional<QVariantMap> objeto = documento().database().optionalRow(
        csql::objetos(modo.formaUnificada(), daConta, true), binds());
    if (!objeto)
        recusa(QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário!"),
               DBEdit1);
    // A row without a usable Ativo value also reads as 0 and is refused.
    if (objeto->value(QStringLiteral("Ativo")).toInt() == 0)
        recusa(QStringLiteral("Objeto de Custo não esta Ativo!!"), DBEdit1);
    editaLinha();
    db::column(q, "DESCRICAO_OBJETO_CUSTO").setValue(objeto->value(QStringLiteral("Descrição")));
    // The cost object is among the values bound to the account query, so a new object can lead to
    // another account.
    if (modo.derivaConta())
        derivaConta();
}

// --- the account line --------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Custo_Novo::b_ContaContabilClick()
{
    setActiveControl(DBEdit3);
    escolhido(F_PesquisaGlobal2->Open(csql::contas(), 1, 3, 1, pgStyle::pgWordSearch, binds()),
              "CONTA", &TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit3Exit);
}

void TF_Nota_Entrada_Detalhe_Custo_Novo::DBEdit3Exit()
{
    // Does not test whether the field is enabled. A blank account ends the check without a message
    // and leaves the other account columns as they are.
    if (!vchecaFormShow || DBEdit3->text().trimmed().isEmpty())
        return;
    const std::optional<QVariantMap> conta =
        documento().database().optionalRow(csql::conta(), binds());
    if (!conta)
        recusa(QStringLiteral("Conta contábil não cadastrada ou inativa!"), DBEdit3);
    editaLinha();
    db::Query &q = linha();
    // CONTA, the internal code and the description describe one account, so the last two are
    // rewritten whenever the first has passed the lookup.
    db::column(q, "CODIGO_CONTA_CONTABIL")
        .setValue(conta->value(QStringLiteral("codigo_conta_contabil")));
    db::column(q, "DESCRICAO_CONTA_CONTABIL").setValue(conta->value(QStringLiteral("descricao")));
}
