// The document's cost distribution on the unified header: its commitment and cost object, the
// lines typed in the cost-line editor, their checks and rights, and the totals that gate the
// payables' buttons.

#include "custosql.h"
#include "distributionroom.h"
#include <invoice/header/context/controls/headerexit.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/context/services/subformservices.h>

#include <framework/filters/titlesort.h>
#include <framework/forms/C_DetailGrid2.h>
#include <framework/lookups/C_PesquisaGlobal.h>
#include <platform/db/bookmark.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <optional>

namespace {

// Decodes the SQL constants as UTF-8, so accented text in a statement reaches the database layer
// intact.
QString s(const char *sql)
{
    return QString::fromUtf8(sql);
}

// A field of spaces counts as empty, so a CONTA holding "   " skips the account check in
// Q_DistribuicaoCustoBeforePost just as a null one does.
bool vazio(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

QVariant valorDe(db::Query *q, const char *coluna)
{
    if (!q || !q->isActive() || q->isEmpty())
        return {};
    const db::Field *f = q->findField(QLatin1String(coluna));
    return f ? f->value() : QVariant();
}

} // namespace

// Height of the cost group, in pixels. With no lines it is half the tab; with lines it is the sum
// of the fixed parts plus at most 10 rows, and the tab's height no longer counts. With cabecalho
// 20, rodape 18, topo 30, grupo 15 and linha 20, 3 lines give 83 + 60 - 2 = 141, and 25 lines give
// 83 + 200 - 2 = 281. The result never falls below 115.
int header::alturaGrCusto(int alturaAba, int linhas, const MedidasGrCusto &m)
{
    int altura = alturaAba / 2;
    if (linhas > 0)
        altura = m.cabecalho + m.rodape + m.topo + m.grupo + std::min(linhas, 10) * m.linha - 2;
    return std::max(altura, 115);
}

// --- the document's commitment and cost object ----------------------------------------------

void header::DistributionRoom::DBEdit23Exit()
{
    if (!emEdicaoOuInsercao())
        return;
    const QString codigo = DBEdit23->text().trimmed();
    // The description is written before the empty-code return, so clearing the code also replaces
    // the description of the previous commitment.
    campo("DESCRICAO_EMPENHO")
        .setValue(BuscaValor(QStringLiteral("NORVA_ger.Empenho"), QStringLiteral("Descricao"),
                             QStringLiteral("codigo_empenho"), codigo));
    if (codigo.isEmpty())
        return;
    // With the unified chart of accounts the commitment code stands for an accounting account,
    // hence the extra account check here and the other wording in the messages below.
    const bool unificado = plano_contas_unificado == 1;
    if (unificado)
        verifica_conta_contabil(campo("CODIGO_EMPENHO").asFloat());
    const std::optional<QVariantMap> empenho = documento()->database().optionalRow(
        s(custosql::EmpenhoAtivo),
        {{QStringLiteral("codigo_empenho"), campo("CODIGO_EMPENHO").value()}});
    if (!empenho)
        return;
    // Refuses and hands over a callback that puts the focus back on the commitment, provided the
    // edit can take it. ui::refuse does not come back to its caller, so of the two checks below at
    // most one message appears.
    auto recusa = [this](const QString &texto) {
        ui::refuse(ui::MessageKind::Warning, texto, [this] {
            if (ui::control(DBEdit23)->canFocus())
                headerForm()->setActiveControl(DBEdit23);
        });
    };
    // A null "ativo" passes as active; only an explicit 0 is refused. The null test is needed
    // because toInt() turns null into 0 as well.
    if (empenho->value(QStringLiteral("ativo")).toInt() == 0 &&
        !empenho->value(QStringLiteral("ativo")).isNull())
        recusa(unificado ? QStringLiteral("Conta Contábil Desativada!!")
                         : QStringLiteral("Empenho Desativado!!"));
    // No null exception here: a null tipo_empenho_financeiro converts to 0 and is refused like an
    // explicit 0.
    if (empenho->value(QStringLiteral("tipo_empenho_financeiro")).toInt() == 0)
        recusa(unificado ? QStringLiteral("Conta Contábil não ativada para Financeiro!!")
                         : QStringLiteral("Empenho não ativado para Financeiro!!"));
}

// Same course as DBEdit23Exit, but stricter at the end: a cost object that is not found, or whose
// "ativo" is null, is refused along with the inactive one, whereas an unknown commitment is let
// through there without a message.
void header::DistributionRoom::DBEdit24Exit()
{
    if (!emEdicaoOuInsercao())
        return;
    const QString codigo = DBEdit24->text().trimmed();
    campo("DESCRICAO_OBJETO_CUSTO")
        .setValue(BuscaValor(QStringLiteral("NORVA_GER.Objeto_Custo"), QStringLiteral("Descricao"),
                             QStringLiteral("codigo_objeto_custo"), codigo));
    if (codigo.isEmpty())
        return;
    const std::optional<QVariantMap> objeto = documento()->database().optionalRow(
        s(custosql::ObjetoCustoAtivo),
        {{QStringLiteral("codigo_objeto_custo"), campo("CODIGO_OBJETO_CUSTO").value()}});
    if (!objeto || objeto->value(QStringLiteral("ativo")).toInt() == 0)
        ui::refuse(ui::MessageKind::Warning, QStringLiteral("Objeto de Custo não esta Ativo!!"),
                   [this] {
                       if (ui::control(DBEdit24)->canFocus())
                           headerForm()->setActiveControl(DBEdit24);
                   });
}

void header::DistributionRoom::b_empenhoClick()
{
    // The search gets three parts: the edit it serves, the function that prepares and opens the
    // global search, and DBEdit23Exit, so that a picked code goes through the same description and
    // checks as a typed one.
    pesquisaCampo(
        DBEdit23,
        [this] {
            const bool unificado = plano_contas_unificado == 1;
            F_PesquisaGlobal->Query->setSql(
                s(unificado ? custosql::PesquisaEmpenhoUnificado : custosql::PesquisaEmpenho));
            // The company parameter is set for the unified statement alone, and after setSql,
            // since the parameters belong to the statement just assigned.
            if (unificado)
                F_PesquisaGlobal->Query->paramByName(QStringLiteral("codigo_empresa"))
                    .setValue(campo("CODIGO_EMPRESA").value());
            F_PesquisaGlobal->ResultField = 2;
            F_PesquisaGlobal->WordSearch = false;
            return F_PesquisaGlobal->Open();
        },
        [this] { DBEdit23Exit(); });
}

void header::DistributionRoom::b_objeto_custoClick()
{
    pesquisaCampo(
        DBEdit24,
        [this] {
            const bool unificado = plano_contas_unificado == 1;
            // The account is checked again before Q_ContaContabil is read below, so the search
            // follows the commitment now in the document and not one checked earlier.
            if (unificado)
                verifica_conta_contabil(campo("CODIGO_EMPENHO").asFloat());
            // The search narrows to the account's own cost objects when possui_objeto_custo is
            // above 1: a 2 uses PesquisaObjetoCustoDaConta, while 1, 0 or no account row uses the
            // general list. "unificado" comes first so that Q_ContaContabil has no say without the
            // unified chart.
            const bool daConta =
                unificado && valorDe(Q_ContaContabil, "possui_objeto_custo").toInt() > 1;
            F_PesquisaGlobal->Query->setSql(
                s(daConta ? custosql::PesquisaObjetoCustoDaConta : custosql::PesquisaObjetoCusto));
            if (daConta)
                F_PesquisaGlobal->Query->paramByName(QStringLiteral("codigo_conta_contabil"))
                    .setValue(valorDe(Q_ContaContabil, "codigo_conta_contabil"));
            F_PesquisaGlobal->ResultField = 2;
            F_PesquisaGlobal->WordSearch = false;
            return F_PesquisaGlobal->Open();
        },
        [this] { DBEdit24Exit(); });
}

// --- the lines -------------------------------------------------------------------------------

void header::DistributionRoom::wireCusto()
{
    b_AdicionaCusto->onClick = [this] { b_AdicionaCustoClick(); };
    b_ModificaCusto->onClick = [this] { b_ModificaCustoClick(); };
    b_ExcluiCusto->onClick = [this] { b_ExcluiCustoClick(); };
    b_empenho->onClick = [this] { b_empenhoClick(); };
    b_objeto_custo->onClick = [this] { b_objeto_custoClick(); };
    aoSair(DBEdit23, [this] { DBEdit23Exit(); });
    aoSair(DBEdit24, [this] { DBEdit24Exit(); });
    teclaF3(DBEdit23, b_empenho, [this] { b_empenho->click(); });
    teclaF3(DBEdit24, b_objeto_custo, [this] { b_objeto_custo->click(); });
    grd_DistribuicaoCusto->onDblClick = [this] { view_DistribuicaoCustoDblClick(); };
    PopupMenu8 = new ui::PopupMenu(headerForm(), QStringLiteral("PopupMenu8"));
    MenuItem2 = PopupMenu8->addItem(QStringLiteral("MenuItem2"), QStringLiteral("Adiciona"),
                                    QKeySequence(Qt::Key_Insert));
    MenuItem4 = PopupMenu8->addItem(QStringLiteral("MenuItem4"), QStringLiteral("Modifica"),
                                    QKeySequence(Qt::Key_Return));
    MenuItem5 = PopupMenu8->addItem(QStringLiteral("MenuItem5"), QStringLiteral("Exclui"),
                                    QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The menu items click the buttons instead of calling the handlers, so menu, shortcut and
    // button share one path and whatever the button's state imposes.
    MenuItem2->onClick = [this] { b_AdicionaCusto->click(); };
    MenuItem4->onClick = [this] { b_ModificaCusto->click(); };
    MenuItem5->onClick = [this] { b_ExcluiCusto->click(); };
    ui::setPopupMenu(grd_DistribuicaoCusto, PopupMenu8);
    Q_DistribuicaoCusto->afterInsert = [this](db::Query &q) { Q_DistribuicaoCustoAfterInsert(q); };
    Q_DistribuicaoCusto->beforePost = [this](db::Query &q) { Q_DistribuicaoCustoBeforePost(q); };
    Q_DistribuicaoCusto->afterScroll = [this](db::Query &q) { Q_DistribuicaoCustoAfterScroll(q); };
    Q_DistribuicaoCusto->afterOpen = [this](db::Query &q) { Q_DistribuicaoCustoAfterOpen(q); };
    Q_Total_Custo->afterOpen = [this](db::Query &q) { Q_Total_CustoAfterOpen(q); };
    // The title handler is set only where the policy sorts this grid by title; otherwise a click
    // on a header is left without a handler from here.
    if (policy().costGridSortsByTitle())
        grd_DistribuicaoCusto->onColumnHeaderClick = [this](ui::GridColumn *c) {
            DBGrid8TitleClick(c);
        };
}

void header::DistributionRoom::DBGrid8TitleClick(ui::GridColumn *Column)
{
    AlternaOrdemColuna(grd_DistribuicaoCusto, Column);
}

void header::DistributionRoom::view_DistribuicaoCustoDblClick()
{
    b_ModificaCusto->click();
}

// True when the entry date falls before the day the cost system starts. Times are dropped: a start
// on the 10th at noon and an entry on the 10th at 8:00 gives false, an entry on the 9th gives
// true. If either date is missing the answer is false, so nothing is blocked.
bool header::DistributionRoom::dataCustoAnterior()
{
    const QVariant inicio = inicioSistemaCusto();
    const db::Field &entrada = campo("DATA_ENTRADA");
    return !inicio.isNull() && !entrada.isNull() &&
           inicio.toDateTime().date() > entrada.asDateTime().date();
}

// Adds a cost line through the line editor. The order matters: the date is checked before anything
// is saved, the document is saved before a child line refers to it, and the totals are read again
// after the save because they decide whether a line still fits.
void header::DistributionRoom::b_AdicionaCustoClick()
{
    if (!ui::ownEnabled(b_AdicionaCusto))
        return;
    if (dataCustoAnterior())
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Data de Entrada menor que a Data do Sistema de Custo!!!"));
    if (inserting() || editing())
        saveAndEdit();
    reopenByKey(Q_Total_Custo);
    // Refuses only when nothing is left and something has already been distributed. With
    // A_DISTRIBUIR 0 and VALOR_DISTRIBUIDO 500 it stops; with both at 0, or with no totals row,
    // the editor still opens.
    if (valorDe(Q_Total_Custo, "A_DISTRIBUIR").toDouble() == 0 &&
        valorDe(Q_Total_Custo, "VALOR_DISTRIBUIDO").toDouble() > 0)
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Não há mais Saldo a ser Distribuído!!!"));
    if (CustoServices *editor = subForms() ? subForms()->custo() : nullptr)
        editor->editor()->NovoRegistro(Q_DistribuicaoCusto);
    // Reading the totals again after the editor also runs Q_Total_CustoAfterOpen, which sets the
    // payables' buttons to match the new balance.
    reopenByKey(Q_Total_Custo);
}

// Fills a new line with its own sequence number, the document's key and origin "M". Origin "A" is
// the one that b_ModificaCustoClick and Q_DistribuicaoCustoAfterScroll treat as not editable by
// hand, so the value given here keeps the line open to change.
void header::DistributionRoom::Q_DistribuicaoCustoAfterInsert(db::Query &q)
{
    db::column(q, "ID_NOTA_ENTRADA_CUSTO")
        .setValue(ProximoSequencial(QStringLiteral("NORVA_MAT.SQ_NOTA_ENTRADA_CUSTO")));
    db::column(q, "SEQUENCIAL_NOTA_ENTRADA").setValue(documentKey());
    db::column(q, "ORIGEM").setValue(QStringLiteral("M"));
    // The balance is read at the moment of the insert, so the line starts with what is still open:
    // if A_DISTRIBUIR reads 400, VALOR starts at 400 and the user may lower it.
    reopenByKey(Q_Total_Custo);
    db::column(q, "VALOR").setValue(valorDe(Q_Total_Custo, "A_DISTRIBUIR"));
}

// Last gate before a cost line is written. The checks run in sequence and the first failure ends
// the method through ui::refuse, which keeps the line from being posted. Apart from refusing, it
// writes to the line once, CODIGO_CONTA_CONTABIL in step 3.
void header::DistributionRoom::Q_DistribuicaoCustoBeforePost(db::Query &q)
{
    db::Database &database = q.database();
    CustoServices *editor = subForms() ? subForms()->custo() : nullptr;
    // Builds the focus callback for a refusal. The inner function copies both pointers, so it does
    // not depend on this method's locals, and it tests "edit" first: with no editor the edit is
    // null and "editor" is never dereferenced.
    auto foco = [editor](ui::DBEdit *edit) {
        return [editor, edit] {
            if (edit && ui::control(edit)->canFocus())
                editor->form()->setActiveControl(edit);
        };
    };
    const bool unificado = plano_contas_unificado == 1;
    const QVariant empresa = campo("CODIGO_EMPRESA").value();
    const db::Field &empenho = db::column(q, "CODIGO_EMPENHO");
    const db::Field &objeto = db::column(q, "CODIGO_OBJETO_CUSTO");
    // Binds shared by steps 1 and 4, each working on its own copy. "referenciada" starts as null
    // and gets a value where the unified chart needs it, which spares the other case a query.
    const db::Binds documento{{QStringLiteral("sequencial_nota_entrada"), documentKey()},
                              {QStringLiteral("codigo_empresa"), empresa},
                              {QStringLiteral("referenciada"), QVariant()}};
    auto referenciada = [this] {
        reopenByKey(Q_VerificaNotasReferenciadas);
        return valorDe(Q_VerificaNotasReferenciadas, "referenciada");
    };
    // The line's account as the editor reads it (the document's own may be another).
    auto contaDaLinha = [&]() -> db::Query * {
        if (!editor)
            return nullptr;
        // The editor's query is refreshed from the line's current commitment at each call, so
        // steps 1 and 4 never read an account left over from another line.
        editor->verifica_conta_contabil(empenho.asFloat());
        return editor->Q_ContaContabil;
    };
    // 1. the commitment and cost object permitted for the user
    if (!empenho.isNull() && !objeto.isNull()) {
        // The pair is checked only when both codes are filled in; a line with just one of them
        // goes on to the later steps.
        db::Binds binds = documento;
        binds.insert(QStringLiteral("codigo_empenho"), empenho.value());
        binds.insert(QStringLiteral("codigo_objeto_custo"), objeto.value());
        if (unificado)
            binds.insert(QStringLiteral("referenciada"), referenciada());
        const bool permitido =
            database
                .optionalRow(s(unificado ? custosql::ObjetoEmpenhoUsuarioUnificado
                                         : custosql::ObjetoEmpenhoUsuario),
                             binds)
                .has_value();
        if (!permitido) {
            if (!unificado)
                ui::refuse(ui::MessageKind::Warning,
                           QStringLiteral("Objeto Custo e Empenho não cadastrados ou não "
                                          "permitido para o usuário!"),
                           foco(editor ? editor->DBEdit1 : nullptr));
            // With the unified chart a missing permission is not final: it is refused only if the
            // account has possui_objeto_custo above 1. A 1 passes here and is examined in step 4;
            // without an editor valorDe gets a null query, yields 0, and the line passes too.
            if (valorDe(contaDaLinha(), "possui_objeto_custo").toInt() > 1)
                ui::refuse(ui::MessageKind::Warning,
                           QStringLiteral("Objeto Custo e Conta Contábil não cadastrados ou não "
                                          "permitido para o usuário!"),
                           foco(editor ? editor->DBEdit1 : nullptr));
        }
    }
    // 2. the commitment's group
    if (!empenho.isNull() &&
        !database.optionalRow(s(custosql::GrupoEmpenho),
                              {{QStringLiteral("codigo_empenho"), empenho.value()}}))
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo "
                                  "'Despesas' ou 'Não Operacionais' !"));
    // 3. the typed account
    const db::Field &conta = db::column(q, "CONTA");
    // A blank CONTA skips the step and leaves CODIGO_CONTA_CONTABIL as it was. A filled one must
    // exist for the document's company and have no child accounts, and its internal code is then
    // stored on the line.
    if (!vazio(conta)) {
        const std::optional<QVariantMap> achada = database.optionalRow(
            s(custosql::ContaDaEmpresa), {{QStringLiteral("conta"), conta.value()},
                                          {QStringLiteral("codigo_empresa"), empresa}});
        if (!achada)
            ui::refuse(ui::MessageKind::Error, QStringLiteral("Conta Contábil inválida !"),
                       foco(editor ? editor->DBEdit3 : nullptr));
        // "achada" is dereferenced without another test, which holds only because ui::refuse above
        // does not return.
        if (achada->value(QStringLiteral("possui_filhos")).toInt() == 1)
            ui::refuse(ui::MessageKind::Error,
                       QStringLiteral("Conta Contábil não é do último nível !"),
                       foco(editor ? editor->DBEdit3 : nullptr));
        db::column(q, "CODIGO_CONTA_CONTABIL")
            .setValue(achada->value(QStringLiteral("codigo_conta_contabil")));
    }
    // 4. the editor's account of the line
    if (editor && editor->plano_contas_unificado == 1) {
        db::Query *contaLinha = contaDaLinha();
        // The threshold here is 1, not the "above 1" of step 1: any account that takes cost
        // objects must have this one among its own.
        if (valorDe(contaLinha, "possui_objeto_custo").toInt() >= 1 &&
            !database.optionalRow(s(custosql::ObjetoDaConta),
                                  {{QStringLiteral("codigo_conta_contabil"),
                                    valorDe(contaLinha, "codigo_conta_contabil")},
                                   {QStringLiteral("codigo_objeto_custo"), objeto.value()}}))
            ui::refuse(ui::MessageKind::Error,
                       QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! "
                                      "Verificar Tabela de Rateio! "));
        // The reverse case: an account without a cost centre must not carry a cost object. An
        // account that was not found also reads as 0, so a line with a cost object is refused then
        // as well.
        if (valorDe(contaLinha, "possui_centro_custo").toInt() == 0 && !objeto.isNull())
            ui::refuse(ui::MessageKind::Error,
                       QStringLiteral("Objeto de Custo não Permitido! A Conta Contábil ") +
                           empenho.asString() +
                           QStringLiteral(" não requer Objeto de Custo! Verifique o Cadastro de "
                                          "Plano de Contas !"));
        if (!empenho.isNull()) {
            db::Binds binds = documento;
            binds.insert(QStringLiteral("codigo_empenho"), empenho.value());
            binds.insert(QStringLiteral("referenciada"), referenciada());
            if (!database.optionalRow(s(custosql::EmpenhoDaEmpresa), binds))
                ui::refuse(ui::MessageKind::Error,
                           QStringLiteral("Conta Contábil inválida, não pertencente á empresa ou "
                                          "não visível no Módulo Financeiro! É necessário "
                                          "configurá-la no cadastro de Plano de Contas! "));
        }
    }
}

// Row with the rights over the distribution, or nothing when there is none. The change and delete
// handlers treat a missing row as no permission, while tituloAprovadoBarra treats it as no bar, so
// they test the permission first.
std::optional<QVariantMap> header::DistributionRoom::permissaoDistribuicao()
{
    return documento()->database().optionalRow(s(custosql::PermissaoDistribuicao), {});
}

bool header::DistributionRoom::tituloAprovadoBarra(const std::optional<QVariantMap> &permissao,
                                                   bool todos)
{
    if (LeConfiguracao(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() != 1 || !permissao)
        return false;
    const QVariant alterar = permissao->value(QStringLiteral("alterar_distribuicao"));
    if (alterar.isNull() || alterar.toInt() != 0)
        return false;
    db::Query *titulos = Q_Titulo_Pagar;
    if (!titulos || !titulos->isActive() || titulos->isEmpty())
        return false;
    auto aprovado = [titulos] {
        const QString aprovacao = db::column(*titulos, "SITUACAO_APROVACAO").asString();
        return (aprovacao == QLatin1String("A") || aprovacao == QLatin1String("V")) &&
               db::column(*titulos, "ORIGEM").asString() != QLatin1String("P");
    };
    if (!todos)
        return aprovado();
    // Every title, the list left on its row.
    const db::Bookmark atual = titulos->bookmark();
    bool barra = false;
    // Controls are disabled so that the screen does not follow the scan, and the bookmark brings
    // the list back to the user's row. The scan ends at the first hit: with approvals "N", "V",
    // "A" and no origin "P", the third title is never examined.
    titulos->disableControls();
    for (titulos->first(); !titulos->eof() && !barra; titulos->next())
        barra = aprovado();
    titulos->gotoBookmark(atual);
    titulos->enableControls();
    return barra;
}

// Opens the current line in the editor after a chain of refusals. Where the line came from is
// examined first, before the button's state and the user's rights, so the message about the item's
// distribution takes precedence over the one about permission.
void header::DistributionRoom::b_ModificaCustoClick()
{
    if (!Q_DistribuicaoCusto->isActive() || Q_DistribuicaoCusto->isEmpty())
        return;
    // The query is closed before its parameters change and then opened for this document and
    // commitment. Any row it returns means the line comes from an item's distribution and has to
    // be changed there.
    Q_validaAlteracaoDistribuicao->close();
    Q_validaAlteracaoDistribuicao->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .setValue(documentKey());
    Q_validaAlteracaoDistribuicao->paramByName(QStringLiteral("CODIGO_EMPENHO"))
        .setValue(db::column(*Q_DistribuicaoCusto, "CODIGO_EMPENHO").value());
    Q_validaAlteracaoDistribuicao->open();
    if (!Q_validaAlteracaoDistribuicao->isEmpty())
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Não é permitido alterar esta Distribuição Financeira pois ela "
                                  "é proveniente da distribuição do item. Por favor, altere a "
                                  "distribuição pelo item !"));
    if (db::column(*Q_DistribuicaoCusto, "ORIGEM").asString() == QLatin1String("A"))
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Não é permitido alterar esta Distribuição Financeira pois ela "
                                  "é proveniente da distribuição do item.") +
                       QStringLiteral("\r\n") +
                       QStringLiteral("Caso deseje alterá-lo, verifique as configurações de "
                                      "Conta Contábil e Objeto de Custo do Material!"));
    if (!ui::ownEnabled(b_ModificaCusto))
        return;
    importacao().FechamentoViaImportacao = false;
    const std::optional<QVariantMap> permissao = permissaoDistribuicao();
    if (!permissao || permissao->value(QStringLiteral("permite_excluir_distrib_fin")).toInt() == 0)
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Usuário não possui permissão para alterar a Distribuição "
                                  "Financeira !"));
    if (tituloAprovadoBarra(permissao, true))
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Usuário não possui permissão para alterar a Distribuição "
                                  "Financeira de Títulos Aprovados ou Vistados !"));
    CustoServices *editor = subForms() ? subForms()->custo() : nullptr;
    try {
        // The document is saved only if it is being edited and its situation allows writing; a
        // read-only one goes straight to the editor with nothing to save.
        if ((inserting() || editing()) && !policy().isReadOnlySituation(situacao()))
            saveAndEdit();
    } catch (const db::Error &erro) {
        // A database error is shown and does not end the method: after the row is given up, the
        // flow continues to the line editor below. Errors of other types are not caught here.
        ui::dialogs().message(ui::MessageKind::Warning, erro.message(), ui::Buttons::Ok,
                              QStringLiteral("Atenção"));
        // the failed save left the typed values posted in the cache: give the row up as read
        documento()->cancel();
        documento()->revertRecord();
        emEdicao();
    }
    if (editor) {
        // Cleared before AlteraRegistro, so the editor already finds the flag off when it starts
        // on the line.
        editor->vchecaFormShow = false;
        editor->editor()->AlteraRegistro(Q_DistribuicaoCusto);
    }
    reopenByKey(Q_Total_Custo);
}

// Same rights and approved-title bars as b_ModificaCustoClick, but without saving the document and
// without testing the line's origin; lines of origin "A" are held back by the disabled button set
// in Q_DistribuicaoCustoAfterScroll.
void header::DistributionRoom::b_ExcluiCustoClick()
{
    if (!ui::ownEnabled(b_ExcluiCusto))
        return;
    const std::optional<QVariantMap> permissao = permissaoDistribuicao();
    if (!permissao || permissao->value(QStringLiteral("permite_excluir_distrib_fin")).toInt() == 0)
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Usuário não possui permissão para excluir a Distribuição "
                                  "Financeira !"));
    if (tituloAprovadoBarra(permissao, true))
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Usuário não possui permissão para excluir a Distribuição "
                                  "Financeira de Títulos Aprovados ou Vistados !"));
    if (CustoServices *editor = subForms() ? subForms()->custo() : nullptr)
        editor->editor()->ExcluiRegistro(Q_DistribuicaoCusto);
    reopenByKey(Q_Total_Custo);
}

void header::DistributionRoom::Q_DistribuicaoCustoAfterScroll(db::Query &q)
{
    // A read-only document keeps "Exclui" as its screen state left it.
    if (policy().isReadOnlySituation(situacao()))
        return;
    reopenByKey(Q_Total_Custo);
    // isEmpty() is tested first so that ORIGEM is not read without a row; an empty list counts as
    // manual and leaves the command enabled.
    const bool manual = q.isEmpty() || db::column(q, "ORIGEM").asString() != QLatin1String("A");
    b_ExcluiCusto->setEnabled(manual);
    if (MenuItem5)
        MenuItem5->setEnabled(manual);
}

// Sets the value's format at each open, then fits the group's height to the number of lines where
// the policy asks for it.
void header::DistributionRoom::Q_DistribuicaoCustoAfterOpen(db::Query &q)
{
    if (db::Field *valor = q.findField(QStringLiteral("VALOR")))
        valor->setDisplayFormat(QStringLiteral(",0.00"));
    if (!policy().costGroupSizedByLines())
        return;
    QTableView *grade = grd_DistribuicaoCusto->tableView();
    const int cabecalho = grade->horizontalHeader()->height();
    const int linha = grade->verticalHeader()->defaultSectionSize();
    // isVisibleTo asks whether the panel would show if GrCusto were showing, so the measure is
    // right even while the cost tab is not the active one. A hidden panel takes no height.
    const int topo = pnDistribuicaoFinanceiraTopo->isVisibleTo(GrCusto)
                         ? pnDistribuicaoFinanceiraTopo->height()
                         : 0;
    // The measures go in by position: header, footer, top panel, group title, row. Swapping two of
    // them would still compile and give a wrong height.
    const MedidasGrCusto medidas{cabecalho, DBText14->height(), topo,
                                 GrCusto->fontMetrics().height(), linha};
    const int altura = alturaGrCusto(TabSheetCusto->height(), q.rowCount(), medidas);
    if (GrCusto->height() != altura)
        GrCusto->resize(GrCusto->width(), altura);
}

// The balance of the distribution decides whether the payables can be changed. It runs each time
// the totals are opened, which is why the line handlers reopen Q_Total_Custo when they finish.
void header::DistributionRoom::Q_Total_CustoAfterOpen(db::Query &q)
{
    for (const char *coluna : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
        if (db::Field *f = q.findField(QLatin1String(coluna)))
            f->setDisplayFormat(QStringLiteral(",0.00"));
    const QVariant inicio = inicioSistemaCusto();
    const db::Field &entrada = campo("DATA_ENTRADA");
    // Documents without a cost start date, without an entry date, or entered before the start day
    // are outside this rule, and their buttons stay as they were. An entry on the start day itself
    // is inside it.
    if (inicio.isNull() || entrada.isNull() ||
        entrada.asDateTime().date() < inicio.toDateTime().date())
        return;
    const double aDistribuir = valorDe(&q, "A_DISTRIBUIR").toDouble();
    const bool semCredito = v_credito_icms_ativo_permanente == 0;
    // The comparison is exact: a balance of 0.01, or a negative one from distributing too much,
    // locks the payables. A missing totals row reads as 0 and counts as fully distributed.
    if (aDistribuir != 0) {
        for (ui::SpeedButton *b : {b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
            b->setEnabled(false);
        for (ui::MenuItem *m : {Adiciona2, Modifica2, Exclui2})
            if (m)
                m->setEnabled(false);
    } else if (!policy().isReadOnlySituation(situacao()) && vObrigatorioTituloPagar != 2) {
        for (ui::SpeedButton *b : {b_add_vencimento, b_modifica_vencimento, b_exclui_vencimento})
            b->setEnabled(semCredito);
    } else {
        // For a read-only situation, or vObrigatorioTituloPagar equal to 2, titles can be neither
        // added nor removed; changing one stays possible while v_credito_icms_ativo_permanente is
        // 0.
        b_add_vencimento->setEnabled(false);
        b_exclui_vencimento->setEnabled(false);
        b_modifica_vencimento->setEnabled(semCredito);
    }
}
