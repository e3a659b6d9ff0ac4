// The purchase orders both mapping generations list: the memo, the order lookup, the orders the
// XML names, the listed orders' direct flag and the category's demand, the memo merged with the
// order grid, and the rows' refresh by the listed orders.
#include "U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "deparaform.h"
#include "deparasql.h"
#include "paineissql.h"
#include "rotinasv3novosql.h"

#include <framework/lookups/C_PesquisaGlobal.h>
#include <invoice/header/orders/ordenssql.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/memo.h>

namespace xmlimport {

void DeParaForm::verificaOrdemCompraDireta()
{
    ordemCompraDireta = 0;
    const QStringList ordens = ordensListadas();
    if (ordens.isEmpty())
        return;
    db::Binds valores;
    const QString sql = deparasql::comOrdens(rotinasv3novosql::OrdemCompraDireta, ordens, valores);
    // the material completion asks for every row: inside an engine run the answer is read once
    db::Query &q = *Q_OrdemCompraDireta;
    if (q.sql().text() != sql) {
        q.close();
        q.sql().setText(sql);
    }
    const std::optional<QVariantMap> linha = leiturasMotor.primeiraLinha(q, valores);
    if (linha && linha->value(QStringLiteral("direta")).toInt() == 1)
        ordemCompraDireta = 1;
}

bool DeParaForm::CategoriaExigeOrdemCompra(double categoria)
{
    const std::optional<QVariantMap> linha = q_CategoriaEntrada->database().optionalRow(
        QString::fromUtf8(rotinasv3novosql::ObrigatorioOrdemCompra),
        {{QStringLiteral("sequencial_categoria_entrada"), categoria}});
    return linha && linha->value(QStringLiteral("obrigatorio_ordem_compra")).toInt() == 1;
}

void DeParaForm::AtualizaMemoOrdemCompra()
{
    QStringList linhas;
    db::Query &t = *RxMemoryOrdemCompra;
    if (t.isActive() && !t.isEmpty()) {
        // read in place: the order grid neither moves nor is rebuilt
        const db::Field &ano = t.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA"));
        const db::Field &numero = t.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA"));
        for (int linha = 0; linha < t.rowCount(); ++linha)
            linhas << QString::number(qRound64(t.valueAt(linha, ano.index()).toDouble())) +
                          QLatin1Char('/') + numero.format(t.valueAt(linha, numero.index()), false);
    }
    Memo_OrdemCompra->setLines(linhas);
}

QString DeParaForm::escolheOrdemCompra()
{
    // The first column: the memo's line is the order's year "/" number, whatever the purchasing
    // department wrote as the order's own number.
    F_PesquisaGlobal->Query->setSql(QString::fromUtf8(paineissql::PesquisaOrdens));
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = false;
    F_PesquisaGlobal->resize(750, F_PesquisaGlobal->height());
    const QVariant entrada =
        edt_Data->isEmpty() ? QVariant() : QVariant(edt_Data->date().startOfDay());
    const QVariant escolha =
        F_PesquisaGlobal->Open({{QStringLiteral("fornecedor"), CNPJEmitente},
                                {QStringLiteral("data_emissao"), entrada},
                                {QStringLiteral("codigo_empresa"), empresaImportacao()}});
    return escolha.isNull() || !escolha.isValid() ? QString() : escolha.toString().trimmed();
}

std::optional<QVariantMap> DeParaForm::leOrdemDaReferencia(const QString &referencia)
{
    const double ano = TextoParaNumero(referencia.left(4), 0);
    const double numero = TextoParaNumero(referencia.mid(5), 0);
    return Q_FormatoST->database().optionalRow(QString::fromUtf8(deparasql::NumeroOrdem),
                                               {{QStringLiteral("ano_ordem_compra"), ano},
                                                {QStringLiteral("numero_ordem_compra"), numero}});
}

QString DeParaForm::ordemDaReferencia(const QString &referencia)
{
    const std::optional<QVariantMap> linha = leOrdemDaReferencia(referencia);
    if (!linha)
        return {};
    return QString::number(linha->value(QStringLiteral("ano_ordem_compra")).toLongLong()) +
           QLatin1Char('/') +
           QString::number(linha->value(QStringLiteral("numero_ordem_compra")).toLongLong());
}

void DeParaForm::consolidaOrdensCompra()
{
    db::Query &referencias = *RxMemoryOrdemCompra;
    if (referencias.isEmpty())
        return;
    LimpaClausulaIn(99);
    LimpaClausulaIn(98);
    for (const QString &linha : ordensListadas())
        InsereClausulaIn(98, linha);
    Memo_OrdemCompra->clear();
    // The XML's references (classic) are year, a separator and number in one text; the order
    // grid of the unified form keeps the year apart: its line is written as the memo's.
    const db::Field &numero = referencias.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA"));
    const db::Field *ano = referencias.findField(QStringLiteral("ANO_ORDEM_COMPRA"));
    {
        const db::ControlsDisabled semControles(referencias);
        for (referencias.first(); !referencias.eof(); referencias.next()) {
            const QString referencia = ano && !ano->isNull()
                                           ? QString::number(qRound64(ano->asFloat())) +
                                                 QLatin1Char('/') + numero.asString().trimmed()
                                           : numero.asString();
            if (const QString ordem = ordemDaReferencia(referencia); !ordem.isEmpty())
                InsereClausulaIn(99, ordem);
        }
    }
    db::Query ordens(Q_FormatoST->database());
    ordens.setSql(QString::fromUtf8(deparasql::OrdensDaClausula));
    ordens.open();
    QStringList linhas;
    for (ordens.first(); !ordens.eof(); ordens.next())
        linhas << ordens.field(0).asString();
    Memo_OrdemCompra->setLines(linhas);
    atualizaMateriaisDasOrdens();
}

void DeParaForm::atualizaMateriaisDasOrdens()
{
    const LeiturasMotor::Execucao execucao(leiturasMotor);
    if (m_geracao == Geracao::Unified)
        AtualizaDadosMateriais();
    else
        atualizaMateriais();
}

} // namespace xmlimport

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ConsolidaOrdensCompra()
{
    consolidaOrdensCompra();
}
