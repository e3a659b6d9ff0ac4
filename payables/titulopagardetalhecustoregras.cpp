// The rules a distribution row passes before it is posted, in their order: the user's right to
// the commitment and the object and their pairing (classic chart of accounts or unified, one
// rule set), the commitment's group, the minimum term, the unified account's objects and
// visibility, the lock of an invoice title's distribution, and the history's key.
#include "titulopagardetalhecusto.h"

#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Custo.h"
#include "custosql.h"
#include "titulopagarsql.h"

#include <platform/db/column.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/refusal.h>
#include <shell/U_NORVA.h>

using payables::custo::mesmoCodigo;
using payables::custo::numero;
namespace csql = payables::custosql;

namespace {

// Shared by the post and delete handlers, so both refuse a locked distribution with the same
// words.
const QString kNotaBloqueada = QStringLiteral(
    "Operação não permitida ! Para ajustar a Distribuição Financeira de Títulos originados de "
    "Notas de Entrada, é necessário ajustar a Distribuição Financeira da Nota!");

} // namespace

// Titles of invoices entered since the cost system started take their distribution from the
// invoice.
bool TF_Titulo_Pagar_Detalhe::distribuicaoDaNotaBloqueada() const
{
    // Each early return means "not locked". The title must carry an entry invoice and have ORIGEM
    // "M" before the invoice itself is queried.
    const db::Query &titulo = *F_Titulo_Pagar->Q_TituloPagar;
    const QVariant nota = db::column(titulo, "SEQUENCIAL_NOTA_ENTRADA").value();
    if (nota.isNull() || db::column(titulo, "ORIGEM").asString() != QLatin1String("M"))
        return false;
    // The invoice has to pass the same ORIGEM test as the title. An invoice that is not found
    // leaves the distribution open to changes.
    const std::unique_ptr<db::Query> n =
        payables::custo::abre(csql::notaDoTitulo, {{"SEQUENCIAL_NOTA_ENTRADA", nota}});
    if (n->isEmpty() || db::column(*n, "ORIGEM").asString() != QLatin1String("M"))
        return false;
    // The configured start date is compared with the invoice's entry date, and the limit is
    // inclusive: an invoice entered exactly at the start moment is locked, one entered a day
    // earlier is not. If either date is missing, nothing is locked.
    const QVariant inicio = LeConfiguracao(QStringLiteral("Data_Sistema_Custo_NE"));
    const QVariant entrada = db::column(*n, "DATA_ENTRADA").value();
    return !inicio.isNull() && !entrada.isNull() && inicio.toDateTime() <= entrada.toDateTime();
}

// Runs the checks both charts share. Each check picks its query by unificado, counts matching rows
// and hands "count is 0" to recusaSe, which decides whether and with which text to refuse. It
// reads the row and writes nothing to it.
void TF_Titulo_Pagar_Detalhe::regrasPlanoContas(db::Query &custo, bool unificado)
{
    const QVariant empresa = db::column(*F_Titulo_Pagar->Q_TituloPagar, "CODIGO_EMPRESA").value();
    const QVariant empenho = db::column(custo, "CODIGO_EMPENHO").value();
    const QVariant objeto = db::column(custo, "CODIGO_OBJETO_CUSTO").value();
    const QString usuario = UsuarioAtual();
    // The unified refusals hold only for an account that takes several cost objects.
    bool variosObjetos = false;
    // Without a line editor variosObjetos stays false, and then none of the unified refusals below
    // is raised. The count is read after abreContaContabil has received this row's commitment. An
    // account with 1 cost object gives false, one with 2 gives true.
    if (TF_Titulo_Pagar_Detalhe_Custo *linha = F_Titulo_Pagar_Detalhe_Custo; unificado && linha) {
        linha->abreContaContabil(empenho);
        variosObjetos = linha->possuiObjetoCusto() > 1;
    }
    // Queries anew at each call, so it is called only where the object is not Null. A result of 0
    // means the user may not use the object, in the unified chart for this commitment, in the
    // classic one for this commitment and company.
    const auto objetoPermitido = [&] {
        return unificado ? numero(csql::objetoDoUsuarioUnificado, {{"CODIGO_OBJETO_CUSTO", objeto},
                                                                   {"USUARIO", usuario},
                                                                   {"CODIGO_EMPENHO", empenho}})
                         : numero(csql::objetoDoUsuarioClassico, {{"CODIGO_EMPENHO", empenho},
                                                                  {"CODIGO_EMPRESA", empresa},
                                                                  {"CODIGO_OBJETO_CUSTO", objeto},
                                                                  {"USUARIO", usuario}});
    };
    // On the classic chart a failed check is refused with the first text. On the unified chart it
    // is refused with the second text, and only when the account takes several objects; otherwise
    // the failure is passed over. Both branches cannot fire in one call, because variosObjetos can
    // become true only when unificado is.
    const auto recusaSe = [&](bool recusada, const char *classico, const char *unificada) {
        if (!recusada)
            return;
        if (!unificado)
            ui::refuse(ui::MessageKind::Warning, QString::fromUtf8(classico));
        if (variosObjetos)
            ui::refuse(ui::MessageKind::Warning, QString::fromUtf8(unificada));
    };
    // Outside the legacy billing method the commitment must be allowed for the user.
    if (LeConfiguracao(QStringLiteral("calculo_faturamento")).toString() !=
        QLatin1String("METODO_C")) {
        // Under METODO_C this whole block is skipped, so there the row is held only to the pairing
        // check and the final object check.
        const int empenhos =
            unificado ? numero(csql::empenhoDoUsuarioUnificado,
                               {{"CODIGO_EMPENHO", empenho}, {"USUARIO", usuario}})
                      : numero(csql::empenhoDoUsuarioClassico, {{"CODIGO_EMPENHO", empenho},
                                                                {"CODIGO_EMPRESA", empresa},
                                                                {"USUARIO", usuario}});
        recusaSe(empenhos == 0, "Empenho Inexistente ou não permitido para o usuário!",
                 "Conta Contábil Inexistente ou não permitida para o usuário!");
        // A row without an object has nothing to check against the user's rights, so only its
        // commitment counts here.
        if (!objeto.isNull())
            recusaSe(objetoPermitido() == 0,
                     "Objeto Custo Inexistente ou não permitido para o usuário!",
                     "Objeto Custo não permitido para o usuário ou Objeto de Custo não "
                     "configurado para a conta, verifique no Plano de Contas Unificado, aba "
                     "Objeto Custo!");
    }
    // An empty object is compared as 0.
    const int pares = unificado
                          ? numero(csql::empenhoObjetoUnificado,
                                   {{"CODIGO_EMPENHO", empenho}, {"CODIGO_OBJETO_CUSTO", objeto}})
                          : numero(csql::empenhoObjetoClassico, {{"CODIGO_EMPENHO", empenho},
                                                                 {"CODIGO_EMPRESA", empresa},
                                                                 {"CODIGO_OBJETO_CUSTO", objeto}});
    recusaSe(pares == 0, "Empenho não cadastrado ou não permitido para o objeto de custo!",
             "Conta Contábil não cadastrada ou não permitida para o objeto de custo!");
    // The object must be allowed for the user.
    if (!objeto.isNull()) {
        // One text serves both charts. Under METODO_C this is the first time the object is tested
        // against the user, since the block above did not run.
        const char *texto = "Objeto Custo não cadastrado ou não permitido para o usuário!";
        recusaSe(objetoPermitido() == 0, texto, texto);
    }
}

// Runs before each distribution row is posted. Besides refusing, it changes the row in two places:
// it may clear CODIGO_OBJETO_CUSTO and it sets ID_HISTORICO. The order matters, because the lock
// check near the end compares the row as the earlier steps left it.
void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforePost(db::Query &DataSet)
{
    db::Query &titulo = *F_Titulo_Pagar->Q_TituloPagar;
    // The chart of accounts' rules.
    regrasPlanoContas(DataSet, plano_contas_unificado == 1);
    const QVariant empenho = db::column(DataSet, "CODIGO_EMPENHO").value();
    if (numero(csql::grupoEmpenho, {{"CODIGO_EMPENHO", empenho}}) == 0)
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("O empenho deve pertencer a um grupo de empenho do tipo "
                                  "'Despesas' ou 'Não Operacionais' !"));
    // A commitment minimum of 0 or more replaces the company's.
    const std::unique_ptr<db::Query> prazo = payables::custo::abre(
        payables::sql::prazoVencimento,
        {{"CODIGO_EMPRESA_LOCAL", db::column(titulo, "CODIGO_EMPRESA_LOCAL").value()},
         {"DATA_EMISSAO", db::column(titulo, "DATA_EMISSAO").value()},
         {"DATA_VENCIMENTO", db::column(titulo, "DATA_VENCIMENTO").value()}});
    // The first column is the company's minimum term, the second the title's days to the due date.
    // Without a row both are 0 and the company sets no minimum.
    qint64 minimo = prazo->isEmpty() ? 0 : prazo->field(0).value().toLongLong();
    const qint64 dias = prazo->isEmpty() ? 0 : prazo->field(1).value().toLongLong();
    const qint64 minimoEmpenho =
        payables::custo::primeiro(
            csql::prazoMinimoEmpenho,
            {{"SEQUENCIAL_TITULO_PAGAR", db::column(DataSet, "SEQUENCIAL_TITULO_PAGAR").value()},
             {"CODIGO_EMPENHO", empenho}})
            .toLongLong();
    // A negative result keeps the company's minimum. With a company minimum of 5 and a title of 3
    // days, a commitment value of -1 leaves 5 and the row is refused, while a commitment value of
    // 0 replaces it and switches the check off.
    if (minimoEmpenho >= 0)
        minimo = minimoEmpenho;
    if (minimo > 0 && dias < minimo)
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("O prazo de vencimento deve ser maior que %1 dias!").arg(minimo));
    // The unified chart checks the account and its object.
    TF_Titulo_Pagar_Detalhe_Custo *linha = F_Titulo_Pagar_Detalhe_Custo;
    // This test reads the line editor's own flag, while the call to regrasPlanoContas used this
    // form's. Without a line editor the block is skipped.
    if (linha && linha->plano_contas_unificado == 1) {
        // Called with the row's commitment before the account code and the object and cost centre
        // counts are read from the line editor.
        linha->verifica_conta_contabil(empenho);
        db::Field &objeto = db::column(DataSet, "CODIGO_OBJETO_CUSTO");
        // The object must belong to the account only when the account takes at least one cost
        // object; with a count of 0 the query is not run.
        if (linha->possuiObjetoCusto() >= 1 &&
            numero(csql::objetoDaConta, {{"CODIGO_CONTA_CONTABIL", linha->codigoContaContabil()},
                                         {"CODIGO_OBJETO_CUSTO", objeto.value()}}) == 0)
            ui::refuse(ui::MessageKind::Error,
                       QStringLiteral("Objeto de Custo não permitido para esta Conta Contábil! "
                                      "Verificar Tabela de Rateio! "));
        // An account without cost centres posts no object. As the field is emptied before the lock
        // check, a stored object removed here counts as a change there.
        if (linha->possuiCentroCusto() == 0 && !objeto.isNull())
            objeto.clear();
        if (!empenho.isNull() &&
            numero(csql::empenhoUnificado,
                   {{"CODIGO_EMPENHO", empenho},
                    {"CODIGO_EMPRESA", db::column(titulo, "CODIGO_EMPRESA").value()}}) == 0)
            ui::refuse(
                ui::MessageKind::Error,
                QStringLiteral("Conta Contábil inválida ou não visível no Módulo Financeiro! É "
                               "necessário configurá-la no cadastro de Plano de Contas! "));
    }
    // A change of value or observation alone passes.
    if (distribuicaoDaNotaBloqueada()) {
        // Compares with the value the row held before editing. Through mesmoCodigo two empty codes
        // are equal, so a row that never had an object is not taken as changed.
        const auto mudou = [&](const char *nome) {
            const db::Field &f = db::column(DataSet, nome);
            return !mesmoCodigo(f.value(), f.oldValue());
        };
        // A new row is refused whatever it holds. An edited one is refused only if its commitment
        // or object differs from the stored one.
        if (DataSet.state() == db::DataSetState::Insert || mudou("CODIGO_EMPENHO") ||
            mudou("CODIGO_OBJETO_CUSTO"))
            ui::refuse(ui::MessageKind::Error, kNotaBloqueada);
    }
    // The history's key.
    const QVariant historico = db::column(DataSet, "CODIGO_HISTORICO").value();
    // The key is derived again from the history code at every post, so the two stay in step; an
    // empty code empties the key too.
    db::column(DataSet, "ID_HISTORICO")
        .setValue(historico.isNull()
                      ? QVariant()
                      : BuscaValor(QStringLiteral("NORVA_FIS.HISTORICO"),
                                   QStringLiteral("ID_HISTORICO"),
                                   QStringLiteral("Codigo_Historico"), historico.toDouble()));
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarBeforeDelete(db::Query &)
{
    // Deleting has no harmless variant, so the lock applies here without looking at which fields
    // changed.
    if (distribuicaoDaNotaBloqueada())
        ui::refuse(ui::MessageKind::Error, kNotaBloqueada);
}
