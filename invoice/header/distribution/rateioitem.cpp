/*
 * Checks that the cost-object rows of the current item add up to the item's amount. The check
 * takes its keys from the item editor's distribution or from the item row, sums the stored rows
 * through the database, and lets ValorRateioItem build the expected amount from the item and its
 * document. The total is compared first, and the work-order quantity is looked at only once the
 * total matches. Nothing is written here: the outcome is the return value and at most one message.
 */
#include "rateioitem.h"

#include "rateiosql.h"
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

#include <invoice/browse/importdialog.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/text/formats.h>
#include <platform/ui/dialogs.h>
#include <shell/rounding.h>

namespace header {

namespace {

const QString kFormatoValor = QStringLiteral("##,###,###,##0.00");

QString valor(double v)
{
    return text::formatFloat(kFormatoValor, v);
}

void aviso(ui::MessageKind kind, const QString &texto)
{
    ui::dialogs().message(kind, texto, ui::Buttons::Ok);
}

// The expected amount arrives as text because the zero-value branch passes a fixed "0,00" while
// the other caller formats a computed amount.
QString rateioNaoConfere(double total, const QString &esperado)
{
    return QStringLiteral("O total do rateio custo ( ") + valor(total) +
           QStringLiteral(" ) não confere com o \nvalor da nota ( ") + esperado +
           QStringLiteral(" ) !");
}

} // namespace

ValorRateioItem ValorRateioItem::doItem(const db::Query &itens, const db::Query &nota)
{
    ValorRateioItem v;
    v.valorTotal = db::column(itens, "VALOR_TOTAL").asFloat();
    v.descontoNota = db::column(itens, "DESCONTO_NOTA").asFloat();
    v.valorFrete = db::column(itens, "VALOR_FRETE").asFloat();
    v.despesasAcessorias = db::column(itens, "DESPESAS_ACESSORIAS").asFloat();
    v.valorIcmsSt = db::column(itens, "VALOR_ICMS_ST").asFloat();
    v.valorIcmsStRetido = db::column(itens, "VALOR_ICMS_ST_RETIDO").asFloat();
    v.descontosDocumento = db::column(nota, "DESCONTOS").asFloat();
    // Products and services are added together so that a document with either kind alone still
    // lets esperado() apply the discount share.
    v.produtosServicosDocumento =
        db::column(nota, "TOTAL_PRODUTOS").asFloat() + db::column(nota, "VALOR_SERVICO").asFloat();
    return v;
}

bool ValorRateioItem::confere(double rateado) const
{
    // Both sides are rounded before the exact comparison, so 100.004 matches 100.00 while 100.006
    // does not.
    return shell::round2(rateado) == shell::round2(esperado());
}

double ValorRateioItem::esperado() const
{
    // With total 100, discount share 10, freight 5 and expenses 3 on a discounted document the
    // result is 98; a retained ST of 2 makes it 100, but only while the item's own ST is not above
    // 0.
    double v = descontosDocumento > 0 && produtosServicosDocumento > 0 ? valorTotal - descontoNota
                                                                       : valorTotal;
    v += valorFrete + despesasAcessorias;
    if (valorIcmsSt <= 0)
        v += valorIcmsStRetido;
    return v;
}

bool verificaRateioItem(HeaderContext &header, ItemServices *item)
{
    db::Query *itens = header.query(QStringLiteral("Q_Item_Entrada"));
    db::Query *nota = header.documento();
    // Without a current item row there is nothing to check, and the column reads below rely on
    // one.
    if (!itens || !nota || !itens->isActive() || itens->isEmpty())
        return true;

    // The keys of the open distribution, else of the item.
    db::Query *distribuicao = item ? item->Q_Objeto_Custo_Empenho : nullptr;
    const bool distribuicaoAberta = distribuicao && distribuicao->isActive();
    // An open but empty distribution has no row to read keys from, so the item row supplies them;
    // all three keys come from the same query.
    db::Query *chaves = distribuicaoAberta && !distribuicao->isEmpty() ? distribuicao : itens;
    const db::Binds binds{{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"),
                           chaves->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value()},
                          {QStringLiteral("CODIGO_MATERIAL"),
                           chaves->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value()},
                          {QStringLiteral("CODIGO_ALMOXARIFADO"),
                           chaves->fieldByName(QStringLiteral("CODIGO_ALMOXARIFADO")).value()}};
    db::Database &database = nota->database();

    // An item of value 0 has nothing to distribute.
    if (db::column(*itens, "VALOR_MERCADORIA").asFloat() == 0) {
        // Both outcomes of this branch return true, so neither the amount comparison nor the
        // work-order check runs for such an item.
        const double total =
            database.value(QString::fromUtf8(rateiosql::TotalRateio), binds).toDouble();
        if (distribuicaoAberta && !distribuicao->isEmpty())
            aviso(ui::MessageKind::Warning, rateioNaoConfere(total, QStringLiteral("0,00")));
        return true;
    }

    // The amounts to the cent, so an item of value 0 matches a distribution of its amount.
    const ValorRateioItem v = ValorRateioItem::doItem(*itens, *nota);

    // The distribution's total and its work orders' quantity.
    const std::optional<QVariantMap> somas =
        database.optionalRow(QString::fromUtf8(rateiosql::TotalRateioOrdemServico), binds);
    // An item without cost-object rows reads as 0 in both sums, including the quantity, which the
    // statement then returns as null.
    const double total = somas ? somas->value(QStringLiteral("total")).toDouble() : 0;
    const double quantidadeOs =
        somas ? somas->value(QStringLiteral("quantidade_os")).toDouble() : 0;

    // The total must match the item's amount.
    if (!v.confere(total)) {
        // The warning path returns true at once, so after a differing total the quantity check
        // below is not reached.
        const bool dialogoXml = browse::importDialogVisible();
        if (!dialogoXml || header.importacao().FechamentoViaImportacao) {
            aviso(ui::MessageKind::Warning,
                  rateioNaoConfere(total, valor(shell::round2(v.esperado()))));
            return true;
        }
        return false;
    }

    // A direct application's work orders must cover the quantity.
    const double quantidade = db::column(*itens, "QUANTIDADE_CONVERSAO").asFloat();
    // Three conditions must hold to refuse: the quantities differ, the document demands work
    // orders and its SITUACAO is not "F". An item of 10 with 8 on its work orders is then refused.
    if (quantidade != quantidadeOs &&
        db::column(*nota, "EXIGE_OS_MNT_APLICACAO_DIRETA").asFloat() == 1 &&
        nota->fieldByName(QStringLiteral("SITUACAO")).asString() != QLatin1String("F")) {
        aviso(ui::MessageKind::Error,
              QStringLiteral("A quantidade ( ") + text::formatFloat(QString(), quantidadeOs) +
                  QStringLiteral(" ) da ordem de serviço na distribuição não confere com a \n"
                                 "quantidade do item ( ") +
                  text::formatFloat(QString(), quantidade) +
                  QStringLiteral(" ) ! Por Favor verifique!"));
        return false;
    }
    return true;
}

} // namespace header
