#pragma once

// The related-documents sub-form of both headers: relates another incoming document, an outgoing
// one or every available outgoing document of a load list to the header's document, each save
// one unit. Its edits are plain (not data-aware); it reads the header's document through the
// context.

#include <framework/forms/C_Form5.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/services/subformservices.h>

#include <platform/db/database.h>

#include <QVariant>

namespace ui {
class Edit;
class Label;
class PageControl;
class SpeedButton;
class TabSheet;
} // namespace ui

namespace subforms {

class DocumentosForm : public TF_Single_Form5, public header::DocumentosServices
{
    Q_OBJECT

public:
    DocumentosForm(header::HeaderContext &context, QWidget *owner,
                   const QString &name = QStringLiteral("F_Nota_Entrada_Detalhe_Documentos_Novo"));

    ui::Form *form() override { return this; }

    ui::SpeedButton *B_Novo = nullptr;
    ui::SpeedButton *B_Grava = nullptr;
    ui::PageControl *pc_Notas = nullptr;
    ui::TabSheet *ts_nota_entrada = nullptr;
    ui::Label *txt_empresa_ne = nullptr;
    ui::Edit *edt_fornecedor_cliente_ne = nullptr;
    ui::SpeedButton *b_fornecedor_cliente_ne = nullptr;
    ui::Label *txt_fornecedor_cliente_ne = nullptr;
    ui::Edit *edt_numero_nota_ne = nullptr;
    ui::SpeedButton *b_numero_nota_ne = nullptr;
    ui::Edit *edt_especie_ne = nullptr;
    ui::Edit *edt_serie_ne = nullptr;
    ui::TabSheet *ts_nota_saida = nullptr;
    ui::Label *txt_empresa_ns = nullptr;
    ui::Edit *edt_romaneio_ns = nullptr;
    ui::SpeedButton *b_romaneio_ns = nullptr;
    ui::Edit *edt_numero_nota_ns = nullptr;
    ui::SpeedButton *b_numero_nota_ns = nullptr;
    ui::Label *txt_numero_documento_ns = nullptr;
    ui::Edit *edt_especie_ns = nullptr;
    ui::Edit *edt_serie_ns = nullptr;

    QString sql_busca;
    QVariant result;
    QVariant nota_entrada_relacionada;
    QVariant nota_saida_relacionada;
    QString cgc_anterior, cgc_atual;
    QString seq_anterior, seq_atual;
    QString rom_anterior, rom_atual;

    void FormShow() override;
    void FormClose();
    /// Saves without closing, then the header's list of references read again.
    void B_NovoClick();
    void B_GravaClick();
    void pc_NotasChange();
    void b_fornecedor_cliente_neClick();
    void b_numero_nota_neClick();
    void b_romaneio_nsClick();
    void b_numero_nota_nsClick();
    void edt_fornecedor_cliente_neEnter();
    void edt_fornecedor_cliente_neExit();
    void edt_numero_nota_neEnter();
    void edt_numero_nota_neExit();
    void edt_romaneio_nsEnter();
    void edt_romaneio_nsExit();
    void edt_numero_nota_nsEnter();
    void edt_numero_nota_nsExit();

    /// The document typed on the tab of kind (0 incoming, 1 outgoing): its key, or -1 after a
    /// refusal; 0 for any other kind.
    double LocalizaNota(int kind);
    /// False, after its message, when the document already relates key (by the active tab).
    bool VerificaDocumentoRelacionado(const QVariant &key);
    /// False, after its error box, when the outgoing document (or an available one of the load
    /// list) is already related to another incoming document and the category does not allow it.
    bool VerificaNotaSaidaLancada(const QVariant &notaSaida, const QVariant &romaneio);
    /// Relates one document in a unit of its own, then the fields emptied and the dialog closed
    /// (fechar) or the active tab's first field focused.
    void InsereDocumentoRelacionado(bool fechar, const QVariant &documento,
                                    const QVariant &notaEntrada, const QVariant &notaSaida);
    /// The save of the active tab: one document, or every available one of a load list, in one
    /// unit.
    void GravaDocumento(bool fechar);
    void LimpaCampos();

private:
    /// The lookup over statement: its result column's value into edit (then edit's exit), or the
    /// edit emptied on a cancel.
    void AbrePesquisa(ui::Edit *edit, const QString &statement, int resultColumn,
                      const db::Binds &binds, const std::function<void()> &exit);
    /// The related rows inserted in one unit, then the fields emptied and the dialog closed or the
    /// first field focused.
    void insere(bool fechar, const QVariant &documento, const QVariant &notaEntrada,
                const QVariantList &notasSaida);
    QWidget *primeiroCampo() const;
    QVariant documento() const;
    db::Database &database() const;
    header::HeaderContext &m_context;
};

} // namespace subforms
