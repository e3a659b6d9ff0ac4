#pragma once

// The classic header editor: the controls the classic browse enables, disables or focuses, the
// bound controls a save of the document row needs, and what the classic master save reads of it.

#include "classiccontrols.h"
#include <invoice/header/context/browseboundcontext.h>
#include <invoice/header/context/headerbase.h>
#include <invoice/header/distribution/rateioitem.h>

#include <framework/forms/C_DetailGrid2.h>

namespace browse {
class BrowseContext;
}
namespace header {
class ItemServices;
}
namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class DBDateEdit;
class DBGrid;
class DBEdit;
class Label;
class PageControl;
class SpeedButton;
class TabSheet;
} // namespace ui

class TF_Nota_Entrada_Detalhe : public TF_DetailGrid2,
                                public virtual header::HeaderBase,
                                public header::BrowseBoundContext
{
    Q_OBJECT

public:
    TF_Nota_Entrada_Detalhe(QWidget *owner, browse::BrowseContext &browse);

    /// The base form's creation, then its item editor (through the registered factory).
    void FormCreate();
    /// Releases the item editor.
    void FormDestroy();
    /// The base form's showing, then the controls set for the row being shown.
    void FormShow();
    /// The item editor created by FormCreate (null without a registered factory).
    header::ItemServices *itemEditor() const { return m_itemEditor; }
    /// The typed model gives the row its description and model id; an unknown one is refused.
    void DBEdtModeloDocumentoExit();
    /// The party typed (supplier, or customer for a return) by its code, or by its CPF/CNPJ when
    /// Sender is the tax-id edit, gives the row its code, name, state and tax id, as the list's
    /// join gives a stored row, when it differs from what the edit was entered with; an emptied
    /// edit empties the other one, an unknown party leaves the party empty, an inactive one is
    /// refused.
    void DBEdit1Exit(QObject *Sender = nullptr) override;
    /// The party edit on the supplier (0) or, for a return (1), on the customer.
    void HabilitaFornecedorOuCliente(int Devolucao) override;

    /// `validar_emissao_ordem_compra` of the current row's category is 1.
    bool validar_emissao_compra() override;
    /// `SITUACAO` of the NF-e linked to the document, "D" when there is none.
    QString retornaSituacaoNfe(double sequencial_nota_entrada) override;

    ui::TabSheet *TabSheetDados;
    ui::DBDateEdit *DBDateEdit2;

    // The items tab: the document's items (cached updates), edited only by the item editor.
    ui::DBGrid *DBGrid3;
    /// "Adiciona": the document saved first, then the item editor on a new item row.
    void b_add_itemClick();
    /// "Modifica" (and a double click on the list): the item editor on the current item, its
    /// material kept.
    void b_modifica_itemClick();
    /// A new item's keys: the document's and the next item number.
    void Q_Item_EntradaAfterInsert(db::Query &q);
    /// The item's save: the tax validations of a Brazilian document (header::validaImpostosItem)
    /// abort it silently after their message.
    void Q_Item_EntradaBeforePost(db::Query &q);

    // header::HeaderContext (the classic header has no child datasets of its own).
    ui::Form *headerForm() override { return this; }
    const header::GenerationPolicy &policy() const override
    {
        return header::GenerationPolicy::classic();
    }
    ui::DBEdit *noteDiscountEdit() override { return nullptr; }
    bool itemsTabVisible() override;
    void gravaDocumento() override;
    void reabreItens() override;
    bool Verifica_RateioItem() override { return header::verificaRateioItem(*this, m_itemEditor); }
    void BeforePostItemEntrada() override {}
    void habilitaDesabilitaCampos() override {}

    // The rooms' routines the classic header does not run yet: neutral.
    void alternaCamposTransparentes() override {}
    void verificaPropriedadeRural() override {}
    void sugereTransportadora() override {}
    void DBEdit17Exit() override {}
    void exibeConsultaSefaz() override {}
    void DBEdit_ChaveAcessoNFeExit() override {}
    void DBEdit31Exit() override {}
    void DBEdit28Exit(QObject *) override {}
    void configuraAbaTransporte() override {}
    void ExibeChaveAcesso() override {}
    void AtualizaValorNota() override {}
    void Valor_Total() override {}
    void somaInvoices() override {}
    void RecalculaImpostoItens() override {}
    void b_gera_tributacaoClick() override {}
    void atualizaGridTributacao() override {}
    bool Valida_GeracaoTitPagar_ImpostosRetidos(double) override { return true; }
    void PageControl1Change(QObject *) override {}
    void Edit1Exit() override {}
    void ativaDesativaTela(bool) override {}
    void habilitaTelaAnalise(bool) override {}
    void exibeHistoricoOrdemCompra() override {}
    void validaDadosImportacao() override {}
    void verificaRegraFinanceira() override {}
    void reabreConferenciaCompra() override {}
    bool existemItensCompostos() override { return false; }
    void TabSheetConferenciaShow() override {}
    void verificaWorkflow() override {}
    void aplicaRegrasTitulosPagar() override {}
    void edtParcelaExit() override {}
    QVariant Observacao_Imposto(double, double, double, double) override { return {}; }
    void AjustaDiferencaRateioNota(double, double, double) override {}
    void ConsultaSituacaoSefaz() override {}
    header::SubFormSet *subForms() const override { return nullptr; }
    void configuraAbaEnergia() override {}
    void exibePageControlInferior() override {}
    void colunasRecepcaoMaterial() override {}
    void applyCommissionPanels() override {}
    void applyRequesterPanel() override {}
    void exibePlacaVeiculo(bool) override {}
    void gravaFechamento() override {}
    void atualizaDadosCustoMedioUnitario() override {}
    void controlaBotoesTitulosPagar() override {}
    void refazNotaDosItens() override {}
    void verificaDivergenciaRateioItem() override {}

private:
    void createItemsTab();

    header::ItemServices *m_itemEditor = nullptr;
    /// The party code or tax id when its edit took the focus.
    QString m_parteAoEntrar;
};

extern TF_Nota_Entrada_Detalhe *F_Nota_Entrada_Detalhe;
