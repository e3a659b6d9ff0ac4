#pragma once

// The sanitary certificate and transit guide of an outgoing invoice: the parameters of the
// pre-printed form, the page of the dialog's own dot-matrix printer by the firm variant that the
// configuration names, and the services the firm routine prints the form with.

#include <framework/reports/C_Print_Form.h>

#include <QString>

#include <memory>

namespace db {
class Query;
}
namespace dotmatrix {
class Printer;
}
namespace ui {
class CalcEdit;
class Edit;
class Label;
class Memo;
class RadioGroup;
} // namespace ui

namespace printing {

/// The outgoing invoice being certified and the manager's selected row it was opened from.
struct DocumentoCertificado
{
    double sequencialNotaSaida = 0; ///< SEQUENCIAL_NOTA_SAIDA
    double notaSaida = 0;           ///< NOTA_SAIDA
    double codigoEmpresa = 0;
    QString nomeEmpresa; ///< the selected row's NOME_EMPRESA
    QString cidade;      ///< the selected row's CIDADE (city - state)
};

struct TotaisCertificado;

/// The installation setting (`shell::DeploymentSettings`) of the plant's own federal inspection
/// number, which the forms print after "S.I.F. ".
extern const char *const kNumeroSifInstalacao;

} // namespace printing

class TF_Rel_Nota_Avulsa_Certificado_Inspecao : public TF_Print_Form
{
    Q_OBJECT
public:
    TF_Rel_Nota_Avulsa_Certificado_Inspecao(QWidget *owner,
                                            const printing::DocumentoCertificado &documento);
    ~TF_Rel_Nota_Avulsa_Certificado_Inspecao() override;

    ui::RadioGroup *rgTipoDocumento;
    ui::Label *lblSerie;
    ui::Edit *edSerie;
    ui::Label *lblGraus;
    ui::Edit *edGrau1;
    ui::Edit *edGrau2;
    ui::Label *lblVias;
    ui::CalcEdit *edVias;
    ui::Label *lblHoraLacre;
    ui::Edit *AdrockDateTimeEdit3;
    ui::Label *lblNumeroLacre;
    ui::Edit *edNumeroLacre;
    ui::Label *lblEstabelecimentoOrigem;
    ui::Edit *edtEstabelecimentoOrigem;
    ui::Label *lblMeioTransporte;
    ui::Edit *edMeioTransporte;
    ui::Label *lblPlaca;
    ui::Edit *edPlaca;
    ui::Label *lblObservacoes;
    ui::Memo *Memo1;
    ui::Label *LblSIF;
    ui::Edit *EdtSif;

    db::Query *Q_Parametro_Impressao;
    db::Query *Q_Verifica_Imprime_Dados;
    db::Query *Q_Relatorio;
    db::Query *Q_RelatorioCelmira;
    dotmatrix::Printer *RDprint1;

    // Read and written by the firm routines.
    double Total_Quantidade = 0;
    double Total_Peso = 0;
    double Total_Formulario_Qtde = 0;
    double Total_Formulario_Peso = 0;
    QString Consignatario_Ini;
    QString Consignatario_Fim;
    QString Destino_Ini;
    QString Destino_Fim;
    bool ImprimeDiversos = false;
    bool ChecouDiversos = false;
    int layout_comestivel = 0;
    int LinIni = 0;
    int Lin = 0;
    /// Added to every column of the totals block.
    int Col = 0;

    const printing::DocumentoCertificado &documento() const { return m_documento; }

    void FormShow() override;
    /// Prepares the page and hands the document to the firm routine; a preview when sender is
    /// B_Visualiza.
    void B_VisualizaClick(QObject *sender);

    /// The consignee and destination of the current summary row; whether the form prints
    /// "DIVERSOS" is decided at the first call only.
    void VerificaDiversos();
    /// The lowest edibility (NVL(COMESTIVEL, 0)) of the invoice's products, so that a partly
    /// edible invoice counts as not edible.
    /// @throw db::Abort after the error box when the invoice has no product.
    int VerificaProdutoComestivelNaoComestivel();
    /// Line breaks made blanks, over the length of the trimmed line.
    static QString RemoveChar(const QString &linha);

    void ImprimeTotaisCertificadoSanitario();
    void ImprimeTotaisCertificadoSanitarioWendrola();
    void ImprimeTotaisGuiaTransitoCelmira();
    void ImprimeTotaisGuiaTransitoCelmiraVarnesto();
    void ImprimeTotaisGuiaTransitoWendrola();
    void ImprimeTotaisGuiaTransitoYastrene();

private:
    void ExecutaImpressaoCertificado();
    void ExecutaImpressaoGuia();
    void executaRotina(const char *coluna, const QString &erro);
    void aplicaGeometria(bool guia, const QString &valor, bool comestivel);
    void imprimeTotais(const printing::TotaisCertificado &totais);

    printing::DocumentoCertificado m_documento;
};

/// The dialog while it is shown.
extern TF_Rel_Nota_Avulsa_Certificado_Inspecao *F_Rel_Nota_Avulsa_Certificado_Inspecao;

namespace printing {

/// Opens the dialog modally on the document into its global instance and releases it.
void abreCertificadoInspecao(const DocumentoCertificado &documento);

} // namespace printing
