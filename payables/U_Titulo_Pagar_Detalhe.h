#pragma once

// The payable-title editor, for now with only what the host form and its title row reach: the
// origin box, the issue-date, discount-date, species and company edits, the company button, the
// instalment button, the totals query and the closed distribution list. Its screen grows with
// the editor's own rules.

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/titulopagarhost.h>

#include <QString>
#include <QVariant>

#include <functional>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class DBDateEdit;
class DBEdit;
class SpeedButton;
} // namespace ui

class TF_Titulo_Pagar_Detalhe : public TF_DetailGrid2, public header::TituloPagarDetalheServices
{
    Q_OBJECT

public:
    /// The controls bind to F_Titulo_Pagar.DS_TituloPagar: the host exists, under that name,
    /// before the editor.
    explicit TF_Titulo_Pagar_Detalhe(QWidget *owner);
    ~TF_Titulo_Pagar_Detalhe() override;

    TF_DetailGrid2 *editor() override { return this; }

    ui::SpeedButton *b_parcela;
    ui::DBDateEdit *DBDateEdit1; // DATA_EMISSAO
    ui::DBDateEdit *DBDateEdit4; // DATA_DESCONTO
    ui::DBEdit *DBEdit15;        // CODIGO_ESPECIE
    ui::DBEdit *DBEdit20;        // CODIGO_EMPRESA
    ui::SpeedButton *b_Empresa;
    /// Parameter :Chave.
    db::Query *Q_Total;
    /// The title's distribution rows (:SEQUENCIAL_TITULO_PAGAR); closed until the editor opens it.
    db::Query *Q_Custo_Titulo_Pagar;
    db::DataSource *DS_Custo_Titulo_Pagar;

    /// The base creation; the commit hook runs what the title's post left due.
    void FormCreate();
    /// Regenerates the title's cost distribution (the routine comes with the distribution tab;
    /// until then geraCusto, when set, is its body).
    void GeraCustoTituloPagar();
    std::function<void()> geraCusto;

    // The editor's own datasets, its payment-history captions and its show sequence
    // (titulopagardetalhedata.cpp, titulopagardetalheshow.cpp).
    db::Query *Q_Baixa;
    db::DataSource *DSQ_Baixa;
    db::Query *Q_Resumo;
    db::DataSource *DS_Resumo;
    db::Query *Q_ConfigNorva;
    db::Query *Q_Aux;
    db::Query *Q_ValorAtualizado;
    db::Query *Q_Cotacao;
    db::DataSource *DS_Cotacao;
    db::Query *Q_Total_Custo;
    db::DataSource *DS_Total_Custo;
    db::Query *Q_Titulo_Modalidade;
    db::DataSource *DS_Titulo_Modalidade;
    db::Query *Q_Total_Modalidade;
    db::Query *Q_HistoricoOcorrencia;
    db::DataSource *DS_HistoricoOcorrencia;
    db::Query *Q_TituloPagarAnexos;
    db::DataSource *DS_TituloPagarAnexos;
    db::Query *Q_NotaEntrada;
    db::DataSource *DS_NotaEntrada;
    db::DataSource *Ds_Total;
    db::Query *Q_TipoBaixa;
    db::DataSource *DS_TipoBaixa;
    db::Query *Q_TitulosAdiantamento;
    db::DataSource *DS_TitulosAdiantamento;
    db::Query *Q_Conversao;
    db::DataSource *ds_Conversao;
    db::Query *Q_ConversaoOrigem;
    db::DataSource *ds_ConversaoOrigem;
    db::Query *Q_ConversaoDestino;
    db::DataSource *ds_ConversaoDestino;
    db::Query *Q_HistoricoCancelamentoPagFor;
    db::DataSource *DTS_HistoricoCancelamentoPagFor;
    db::Query *Q_HistoricoCancelamento;
    db::DataSource *dsHistoricoCancelamento;
    /// The SQL of Q_Baixa as designed, taken at every show.
    QString sql_baixa;

    /// Creates the datasets above (before the controls bind to them).
    void declaraDatasets();
    /// Display formats; "Em Aberto" from the history, or the row's updated value without one.
    void Q_BaixaAfterOpen(db::Query &DataSet);
    /// CIFRA of an index; empty when it has none.
    QString CifraIndice(const QVariant &codigoIndice);
    /// The history's payments outside payment modalities, reversals subtracted; Q_Baixa stays
    /// open with that filter until its next re-open.
    double TotalPagoForaModalidade();
    /// Re-opens Q_Baixa for the current title from sql (its designed text when empty).
    void abreBaixa(const QString &sql = {});

private:
    static void commitHook(bool deleting);
};

extern TF_Titulo_Pagar_Detalhe *F_Titulo_Pagar_Detalhe;
