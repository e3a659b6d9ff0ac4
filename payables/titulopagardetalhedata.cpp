// The title editor's own datasets: the payment history with its summaries and the child lists
// opened by the title key, and the routines over the history.
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "gravasql.h"
#include "titulopagardetalhesql.h"

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>

#include <QDateTime>

namespace {

namespace dsql = payables::detalhesql;

// Builds a closed query as a child of owner and names it after the member that will hold it.
// Updates are cached only when the caller asks for it.
db::Query *novaQuery(QObject *owner, const char *name, const char *sql, bool cached = false)
{
    auto *q = new db::Query(owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setSql(QString::fromUtf8(sql));
    q->setCachedUpdates(cached);
    return q;
}

// The dataset may be null, which gives a source to be connected later.
db::DataSource *novaFonte(QObject *owner, const char *name, db::Query *dataSet)
{
    auto *s = new db::DataSource(owner);
    s->setObjectName(QString::fromLatin1(name));
    s->setDataSet(dataSet);
    return s;
}

} // namespace

// Creates the datasets and connects their sources without opening the ones it declares itself.
// Each query is built before its source, because the source receives the pointer at once.
void TF_Titulo_Pagar_Detalhe::declaraDatasets()
{
    Q_Baixa = novaQuery(this, "Q_Baixa", dsql::Q_Baixa);
    // Hooked to the query rather than to abreBaixa, so the formats and DBText11 are renewed at
    // every opening of the history, whatever SQL it runs.
    Q_Baixa->afterOpen = [this](db::Query &q) { Q_BaixaAfterOpen(q); };
    DSQ_Baixa = novaFonte(this, "DSQ_Baixa", Q_Baixa);
    Q_Resumo = novaQuery(this, "Q_Resumo", dsql::Q_Resumo);
    DS_Resumo = novaFonte(this, "DS_Resumo", Q_Resumo);
    Q_ConfigNorva = novaQuery(this, "Q_ConfigNorva", dsql::Q_ConfigNorva);
    Q_Aux = novaQuery(this, "Q_Aux", dsql::Q_Aux);
    Q_ValorAtualizado = novaQuery(this, "Q_ValorAtualizado", dsql::Q_ValorAtualizado);
    Q_Cotacao = novaQuery(this, "Q_Cotacao", payables::gravasql::Q_Cotacao);
    DS_Cotacao = novaFonte(this, "DS_Cotacao", Q_Cotacao);
    declaraDistribuicao();
    // Payment modalities: their own SQL home and events (titulopagardetalhemodalidade.cpp).
    declaraModalidade();
    // The occurrences here and the attachments below are the two datasets this method declares
    // with cached updates.
    Q_HistoricoOcorrencia =
        novaQuery(this, "Q_HistoricoOcorrencia", dsql::Q_HistoricoOcorrencia, true);
    DS_HistoricoOcorrencia = novaFonte(this, "DS_HistoricoOcorrencia", Q_HistoricoOcorrencia);
    Q_TituloPagarAnexos = novaQuery(this, "Q_TituloPagarAnexos", dsql::Q_TituloPagarAnexos, true);
    DS_TituloPagarAnexos = novaFonte(this, "DS_TituloPagarAnexos", Q_TituloPagarAnexos);
    Q_NotaEntrada = novaQuery(this, "Q_NotaEntrada", dsql::Q_NotaEntrada);
    DS_NotaEntrada = novaFonte(this, "DS_NotaEntrada", Q_NotaEntrada);
    // Starts without a dataset, unlike the other sources declared here.
    Ds_Total = novaFonte(this, "Ds_Total", nullptr);
    Q_TipoBaixa = novaQuery(this, "Q_TipoBaixa", dsql::Q_TipoBaixa);
    DS_TipoBaixa = novaFonte(this, "DS_TipoBaixa", Q_TipoBaixa);
    Q_TitulosAdiantamento = novaQuery(this, "Q_TitulosAdiantamento", dsql::Q_TitulosAdiantamento);
    DS_TitulosAdiantamento = novaFonte(this, "DS_TitulosAdiantamento", Q_TitulosAdiantamento);
    Q_Conversao = novaQuery(this, "Q_Conversao", dsql::Q_Conversao);
    ds_Conversao = novaFonte(this, "ds_Conversao", Q_Conversao);
    Q_ConversaoOrigem = novaQuery(this, "Q_ConversaoOrigem", dsql::Q_ConversaoOrigem);
    ds_ConversaoOrigem = novaFonte(this, "ds_ConversaoOrigem", Q_ConversaoOrigem);
    Q_ConversaoDestino = novaQuery(this, "Q_ConversaoDestino", dsql::Q_ConversaoDestino);
    ds_ConversaoDestino = novaFonte(this, "ds_ConversaoDestino", Q_ConversaoDestino);
    Q_HistoricoCancelamentoPagFor =
        novaQuery(this, "Q_HistoricoCancelamentoPagFor", dsql::Q_HistoricoCancelamentoPagFor);
    DTS_HistoricoCancelamentoPagFor =
        novaFonte(this, "DTS_HistoricoCancelamentoPagFor", Q_HistoricoCancelamentoPagFor);
    Q_HistoricoCancelamento =
        novaQuery(this, "Q_HistoricoCancelamento", dsql::Q_HistoricoCancelamento);
    dsHistoricoCancelamento = novaFonte(this, "dsHistoricoCancelamento", Q_HistoricoCancelamento);
    // Keeps the text with its filter marker intact. abreBaixa falls back to it, and
    // TotalPagoForaModalidade makes its filtered copy from it.
    sql_baixa = QString::fromUtf8(dsql::Q_Baixa);
}

void TF_Titulo_Pagar_Detalhe::Q_BaixaAfterOpen(db::Query &DataSet)
{
    const QString formato = QStringLiteral("##,###,##0.00");
    for (const char *nome : {"Acrescimos", "Descontos", "Valor_Liquido", "Valor_Bruto",
                             "Desconto_Diario", "Valor_Aberto", "VALOR_COTACAO"})
        DataSet.fieldByName(QString::fromLatin1(nome)).setDisplayFormat(formato);
    // Has to follow the loop, because it copies the format the loop has just given Valor_Aberto.
    DataSet.fieldByName(QStringLiteral("Valor_Liquidado"))
        .setDisplayFormat(DataSet.fieldByName(QStringLiteral("Valor_Aberto")).displayFormat());

    if (!DataSet.isEmpty()) {
        // With payments on record the label shows the open amount of the history row; with an
        // empty history it shows the title's own updated value instead. Source and field are
        // switched together, since each field name belongs to its dataset.
        DBText11->setDataSource(DSQ_Baixa);
        DBText11->setDataField(QStringLiteral("VALOR_ABERTO"));
    } else if (F_Titulo_Pagar) {
        DBText11->setDataSource(F_Titulo_Pagar->DS_TituloPagar);
        DBText11->setDataField(QStringLiteral("VALOR_ATUALIZADO"));
    }
}

// Uses a query of its own for each call, so no shared dataset is disturbed. An index without a row
// gives an empty text.
QString TF_Titulo_Pagar_Detalhe::CifraIndice(const QVariant &codigoIndice)
{
    const std::unique_ptr<db::Query> q = shell::novaQuery(QString::fromUtf8(dsql::cifraIndice));
    q->paramByName(QStringLiteral("CODIGO_INDICE")).setValue(codigoIndice);
    q->open();
    return q->isEmpty() ? QString() : q->field(0).asString();
}

// Reopens the payment history for the current title. An empty sql stands for the full history; any
// other text must keep the parameters "sequencial" and HOJE, which are set after the SQL is
// replaced.
void TF_Titulo_Pagar_Detalhe::abreBaixa(const QString &sql)
{
    Q_Baixa->close();
    Q_Baixa->setSql(sql.isEmpty() ? sql_baixa : sql);
    Q_Baixa->paramByName(QStringLiteral("sequencial"))
        .setValue(MainTable->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value());
    // HOJE is the server's date with the time cut off: a call at 14:35 passes 00:00 of the same
    // day, so the result does not depend on the hour.
    Q_Baixa->paramByName(QStringLiteral("HOJE"))
        .setAsDateTime(QDateTime(DataHoraServidor().date(), QTime(0, 0)));
    Q_Baixa->open();
}

// Sums the payments selected by the filter that replaces the marker. It works through the shared
// Q_Baixa and leaves it open on the filtered rows, so a caller that wants the full history back
// has to call abreBaixa with an empty text.
double TF_Titulo_Pagar_Detalhe::TotalPagoForaModalidade()
{
    QString filtrado = sql_baixa;
    // The replacement is made on a copy; sql_baixa must keep its marker for the next call.
    filtrado.replace(QString::fromLatin1(dsql::marcadorFiltro),
                     QString::fromLatin1(dsql::filtroForaModalidade));
    abreBaixa(filtrado);
    if (Q_Baixa->isEmpty())
        return 0;
    // The walk moves the cursor of a dataset that visible controls use. The position is saved and
    // the controls are switched off meanwhile; the return to the bookmark comes before reativa
    // leaves its scope, so the controls do not follow the loop.
    const db::Bookmark atual = Q_Baixa->bookmark();
    const db::ControlsDisabled reativa(*Q_Baixa);
    double total = 0;
    for (Q_Baixa->first(); !Q_Baixa->eof(); Q_Baixa->next()) {
        const double bruto = Q_Baixa->fieldByName(QStringLiteral("VALOR_BRUTO")).asFloat();
        // A row with a nonzero ESTORNO counts negative. Rows of 100 and 50 followed by a reversal
        // of 50 give 100 + 50 - 50 = 100.
        total += Q_Baixa->fieldByName(QStringLiteral("ESTORNO")).asFloat() == 0 ? bruto : -bruto;
    }
    Q_Baixa->gotoBookmark(atual);
    return total;
}
