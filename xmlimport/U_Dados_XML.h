#pragma once

// The classic import dialog: fetches an NF-e from the fiscal-document middleware by its access
// key or reads a CT-e from a file or a folder, picks the mapping form of its layout, runs the
// acceptance checks and shows the form.

#include "mappingform.h"

#include <framework/forms/C_Form5.h>
#include <invoice/browse/importdialog.h>

#include <QByteArray>
#include <QVariant>

#include <memory>

namespace db {
class Query;
}
namespace net {
class MiddlewareClient;
}
namespace ui {
class Edit;
class Label;
class MenuItem;
class RadioGroup;
class SpeedButton;
} // namespace ui

class TF_Dados_XML : public TF_Single_Form5,
                     public browse::ImportDialog,
                     public xmlimport::ImportDialogServices
{
    Q_OBJECT

public:
    explicit TF_Dados_XML(QWidget *owner = nullptr);
    ~TF_Dados_XML() override;

    ui::RadioGroup *RGPTIPO;
    ui::RadioGroup *RGTipoImportacao;
    ui::Label *lblComando;
    ui::Edit *edt_ChaveAcesso;
    ui::SpeedButton *b_arquivo;
    ui::Label *lblChaveAcesso;
    ui::Edit *edtChaveAcesso;
    ui::Label *lblCaminhoBackup;
    ui::Edit *edtCaminhoBackup;
    ui::SpeedButton *btnImportacaoPasta;
    ui::SpeedButton *btnCaminhoBackup;
    ui::SpeedButton *B_Importa;
    ui::MenuItem *Importar1;
    db::Query *Q_ParametrosEDoc;
    db::Query *Q_ConsultaNota;
    db::Query *Q_CNPJDestinatario;

    /// The company `ImportaXML` received; keys every query of the dialog.
    QVariant codEmpresa;

    // browse::ImportDialog
    ui::Form *form() override { return this; }
    void ImportaXML(QObject *sender, QVariant &codigoEmpresa) override;
    /// What `ImportaXML` does before it shows the dialog: the company's middleware settings read
    /// and checked, the client set up. @throw std::runtime_error naming the first missing setting.
    void preparaImportacao(const QVariant &codigoEmpresa);

    // xmlimport::ImportDialogServices
    xmlimport::TipoDocumento tipoDocumento() const override;
    void SetCNPJDestinatario(const QString &cnpj) override { FCNPJDestinatario = cnpj; }
    QString CNPJDestinatario() const override { return FCNPJDestinatario; }
    QVariant codigoEmpresa() const override { return codEmpresa; }
    void limpaChaveAcesso() override;
    void moverXML() override;

    QString Erro() const { return FErro; }
    void SetErro(const QString &erro) { FErro = erro; }
    QString MsgErro() const { return FMsgErro; }
    void SetMsgErro(const QString &msg) { FMsgErro = msg; }

    QString ServerURL() const;
    bool modoDesenvolvedor() const { return vAtivaModoDesenvolvedor; }
    /// The mapping form of the running import (the layout's global), nullptr between imports.
    xmlimport::MappingForm *formularioMapeamento() const { return m_mapeamento.get(); }

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void FormKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    void RGPTIPOClick();
    void RGTipoImportacaoClick();
    void b_arquivoClick();
    void btnImportacaoPastaClick();
    void btnCaminhoBackupClick();
    void edt_ChaveAcessoExit();
    void edtCaminhoBackupExit();
    void B_ImportaClick();

    /// The version of a CT-e file's text or of an NF-e (its bytes).
    QString retornaVersao(const QString &textoCTe, const QByteArray &documentoNFe) const;
    /// Creates the CT-e's mapping form and hands it the text; false (after the message) when no
    /// form of its layout exists.
    bool inicializaDePara(const QString &textoCTe);

private:
    void mostraControlesPasta(bool visivel);
    void modoArquivoCTe();
    void modoPastaCTe();
    void preenchePasta();
    bool importa();
    bool recuperaCTePasta();
    bool recuperaCTeArquivo();
    bool recuperaNFe();
    bool entregaAoFormulario(xmlimport::TipoDocumento tipo, const QString &versao,
                             const QString &texto, const QByteArray &bytes);
    void liberaFormulario();
    QByteArray requisitaNFe(const QString &chave) const;

    QString FCNPJDestinatario;
    QString FErro;
    QString FMsgErro;
    QString delimitador;
    QString m_ambiente;
    bool vAtivaModoDesenvolvedor = false;
    std::unique_ptr<net::MiddlewareClient> m_middleware;
    std::unique_ptr<xmlimport::MappingForm> m_mapeamento;
    // the last CT-e taken from a folder
    QByteArray sXML;
    QString NomeArquivo;
    QString CaminhoChaveAcesso;
    QString CaminhoChaveAcessoBackup;
};

extern TF_Dados_XML *F_Dados_XML;

namespace xmlimport {

/// The preferences of the dialog ("caminho", "caminhoBackup"): the user's settings under
/// "Software\Quintara\preferencias\NotaEntradaImportacaoXML".
QString lePreferencia(const QString &nome);
void gravaPreferencia(const QString &nome, const QString &valor);

} // namespace xmlimport
