#pragma once

// What the unified header reaches of the editors it creates for its child rows, of the list of
// open divergences and of the item editor. Those forms live in invoice/subforms and invoice/items,
// above the header: they register a factory here (subforms::registerSubForms,
// items::registerItemEditor, called by the module and by tests) and the header's FormCreate
// creates them all through createSubForms with its context, in the order below; its FormDestroy
// releases them in the same order. Each form binds its controls to the header's data sources
// through that context.

#include <invoice/header/context/headercontext.h>

#include <platform/db/error.h>
#include <platform/ui/form.h>

#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

namespace db {
class Query;
} // namespace db
class TF_DetailGrid2;
class TF_DetailGrid5;
namespace ui {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBRadioGroup;
class DBText;
class Edit;
class Label;
class PageControl;
class Panel;
class RadioGroup;
class SpeedButton;
class TabSheet;
} // namespace ui

namespace header {

class HeaderContext;

/// The forms the header creates, in the order it creates and releases them.
enum class SubForm {
    Frete,                // TF_Nota_Entrada_Frete_Novo
    Ordem,                // TF_Nota_Entrada_Detalhe_Ordem_Novo
    Item,                 // TF_Nota_Entrada_Detalhe_Item_Novo
    OutraTributacao,      // TF_Nota_Entrada_Detalhe_Outra_Tributacao_Novo
    Divergencia,          // TF_Consulta_Divergencia_Detalhe_Novo
    Custo,                // TF_Nota_Entrada_Detalhe_Custo_Novo
    HistoricoEquipamento, // TF_Nota_Entrada_Detalhe_Historico_Equipamento_Novo
    Tributacao,           // TF_Nota_Entrada_Detalhe_Tributacao_Novo
    Documentos,           // TF_Nota_Entrada_Detalhe_Documentos_Novo
    Anexos,               // TF_Nota_Entrada_Detalhe_Anexos_Novo
};
inline constexpr int subFormCount = 10;

/// What every created form offers the header: the form itself (the header releases it).
class SubFormServices
{
public:
    virtual ~SubFormServices() = default;
    virtual ui::Form *form() = 0;
};

/// A child-row editor of generation 2: the record-editor contract of its base form.
class DetailGrid2Services : public SubFormServices
{
public:
    virtual TF_DetailGrid2 *editor() = 0;
};

/// "Rateio de Frete": the carried-document rows of the header's Q_Frete_Nota.
class FreteServices : public DetailGrid2Services
{
};

/// "Detalhes Ordem Compra": the purchase-order links of the header's Q_Ordem_Compra_Entregue.
class OrdemServices : public DetailGrid2Services
{
};

/// "Detalhes Imposto": the other taxes of the header's Q_Outra_Tributacao.
class OutraTributacaoServices : public DetailGrid2Services
{
public:
    /// Visible when the tax needs a retention code.
    ui::Panel *PanelCodigoRetencao = nullptr;
    ui::DBEdit *DBEdit4 = nullptr; // tax type
    ui::DBEdit *DBEdit1 = nullptr; // base
};

/// "Detalhes Divergências": the modal list of one document's open divergences and warnings.
class DivergenciaServices : public SubFormServices
{
public:
    /// Parameter :SEQUENCIAL_NOTA_ENTRADA; the caller closes, sets, opens and shows the form.
    db::Query *Q_Compra = nullptr;
};

/// "Detalhes Distribuição Financeira": the cost lines of the header's Q_DistribuicaoCusto.
class CustoServices : public DetailGrid2Services
{
public:
    int plano_contas_unificado = 0;
    /// The header clears it before AlteraRegistro.
    bool vchecaFormShow = true;
    ui::DBEdit *DBEdit1 = nullptr; // cost object
    ui::DBEdit *DBEdit3 = nullptr; // account
    db::Query *Q_ContaContabil = nullptr;
    /// Re-opens Q_ContaContabil for the commitment and completes the current line.
    virtual void verifica_conta_contabil(double codigo_empenho) = 0;
};

/// "Detalhes Histórico do Equipamento": the asset-history lines of the header's Q_HistoricoEquip.
class HistoricoEquipamentoServices : public DetailGrid2Services
{
public:
    ui::DBEdit *DBEdit4 = nullptr; // asset code, the editor's first field
};

/// "Nota Entrada Tributação Detalhe ": the tax lines of the header's Q_Grid_Tributacao.
class TributacaoServices : public DetailGrid2Services
{
public:
    ui::RadioGroup *rtipoimposto = nullptr; // item value = tax type
    ui::RadioGroup *cx = nullptr;           // item value = taxation type
    ui::Panel *PnlTributacao = nullptr;
};

/// "Detalhes Documentos Relacionados": the related-documents sub-form; no header command shows it,
/// the header relies only on its construction.
class DocumentosServices : public SubFormServices
{
};

/// "Detalhes Anexos" (generation 5): the attachments of the header's Q_NotaEntradaAnexos.
class AnexosServices : public SubFormServices
{
public:
    virtual TF_DetailGrid5 *editor() = 0;
    /// Full path of the file chosen in the editor, empty when none; the header clears it.
    QString arquivoAnexado;
};

/// What one run of verifica_situacao may recompute, in its parameters' order; every flag
/// false: the situations only govern the controls and clear what they rule out.
struct AtualizaSituacao
{
    bool atualiza_base = false;              // the ICMS base
    bool atualiza_valor_imposto = false;     // VALOR_ICMS_NFE
    bool atualiza_base_ipi = false;          // BASE_CALCULO_IPI
    bool atualiza_valor_ipi = false;         // VALOR_IPI_NFE
    bool atualiza_base_pis_cofins = false;   // BASE_CALCULO_PIS and BASE_CALCULO_COFINS
    bool atualiza_base_iss = false;          // BASE_CALCULO_ISS
    bool atualiza_valor_pis = false;         // VALOR_PIS_NFE
    bool atualiza_valor_cofins = false;      // VALOR_COFINS_NFE
    bool atualiza_valor_iss = false;         // VALOR_ISS
    bool atualiza_valor_desoneracao = false; // the ICMS relief (unified only)

    bool operator==(const AtualizaSituacao &) const = default;
};

/// "Detalhes Item Entrada": the modal item editor over the header's Q_Item_Entrada (its
/// MainTable is the editor's, through editor()).
class ItemServices : public DetailGrid2Services
{
public:
    int controle_patrimonial = 0;         // 1 = asset control
    QString vOperacaoControlePatrimonial; // "A", "R" or "T"
    bool ClickAdiciona = false;

    db::Query *Q_Categoria = nullptr;            // NOTA_COMPLEMENTO, NOTA_TRANSFERENCIA_ICMS
    db::Query *Q_Bem = nullptr;                  // :CODIGO_BEM -> DESCRICAO, ID_BEM
    db::Query *Q_TotalLote = nullptr;            // :SEQUENCIAL_ITEM_ENTRADA -> QUANTIDADE
    db::Query *Q_SeriePlaca = nullptr;           // :SEQUENCIAL_ITEM_ENTRADA
    db::Query *Q_Objeto_Custo_Empenho = nullptr; // codigo_material, codigo_almoxarifado, ...

    ui::SpeedButton *b_fornecedor = nullptr; // material lookup
    ui::SpeedButton *b_almoxarifado = nullptr;
    ui::DBEdit *DBEdit1 = nullptr;  // CODIGO_MATERIAL
    ui::DBEdit *DBEdit11 = nullptr; // CODIGO_ALMOXARIFADO
    ui::DBEdit *DBEdit12 = nullptr; // discount percent
    ui::DBEdit *DBEdit17 = nullptr; // discount value
    ui::DBEdit *DBEdit13 = nullptr; // QUANTIDADE_CONVERSAO
    ui::DBEdit *DBEdit16 = nullptr; // REDUCAO_ICMS
    ui::DBEdit *DBEdit18 = nullptr; // CFOP
    ui::DBEdit *DBEdit29 = nullptr; // asset code
    ui::SpeedButton *SpeedButton8 = nullptr;
    ui::DBEdit *DBEdit37 = nullptr; // ALIQUOTA_ICMS_INTERNO
    ui::DBEdit *DBIntermediador = nullptr;
    ui::RadioGroup *rgTipoIntermediador = nullptr;
    ui::DBEdit *edtNotaRemessa = nullptr;
    ui::DBEdit *DbEdtBaseCalculoAproveitamentoICMSST = nullptr;
    ui::DBEdit *DbEdtAliquotaAproveitamentoICMSST = nullptr;
    ui::DBEdit *DbEdtValorAproveitamentoICMSST = nullptr;
    ui::DBLookupComboBox *DBLCBFormatoICMSST = nullptr;
    // the ICMS ST page of the tax page control
    ui::PageControl *PageControl4 = nullptr;
    ui::TabSheet *TSICMSST = nullptr;
    // the import intermediary
    ui::Label *lbIntermediador = nullptr;
    ui::SpeedButton *b_Intermediador = nullptr;
    ui::DBText *DBTxtIntermediador = nullptr;
    ui::Edit *Edit1 = nullptr;      // supplier's product code
    ui::DBText *DBText14 = nullptr; // credit base description
    ui::DBText *DBText15 = nullptr; // credit type description
    ui::DBEdit *DBEdit4 = nullptr;
    ui::DBEdit *DBEdit44 = nullptr;
    ui::DBEdit *DBEdit5 = nullptr;
    ui::DBEdit *DBEdit48 = nullptr;
    ui::DBEdit *DBEdit53 = nullptr;
    ui::DBEdit *DBEdit54 = nullptr;
    ui::DBEdit *DBEdit56 = nullptr;
    ui::DBEdit *DBEdit57 = nullptr;
    // the import declaration
    ui::PageControl *PageControl1 = nullptr;
    ui::TabSheet *TS_Importacao = nullptr;
    ui::PageControl *PageControl2 = nullptr;
    ui::TabSheet *TabSheet3 = nullptr;
    ui::DBRadioGroup *cxDBRadioGroup2 = nullptr; // TIPO_DI
    ui::DBEdit *DBEdit62 = nullptr;              // NUMERO_DI
    ui::DBDateEdit *cxDBDateEdit1 = nullptr;     // DATA_REGISTRO_DI
    ui::DBEdit *DBEdtExportador = nullptr;       // CODIGO_FORNECEDOR_EXPORTADOR
    ui::DBEdit *DBEdit66 = nullptr;              // UF_DESEMBARACO
    ui::DBEdit *DBEdit67 = nullptr;              // LOCAL_DESEMBARACO
    ui::DBDateEdit *cxDBDateEdit2 = nullptr;     // DATA_DESEMBARACO
    ui::TabSheet *TabSheet11 = nullptr;
    ui::DBEdit *DBEdit26 = nullptr; // BASE_CALCULO_IMPORTACAO
    ui::DBEdit *DBEdit36 = nullptr; // DESPESAS_ADUANEIRAS
    ui::DBEdit *DBEdit64 = nullptr; // IOF

    /// Sums the discounts of the document's stored items other than sequencial_item_entrada
    /// (all of them for 0): the header's DBEdit8 is enabled (white) only when that sum plus
    /// desconto_item is 0; gravar_valor "S" writes the sum plus desconto_item into the
    /// document's DESCONTOS.
    virtual bool configurarCampoDesconto(double sequencial_item_entrada, double desconto_item,
                                         const QString &gravar_valor) = 0;
    /// The CFOP's exit: loads what depends on it; may refuse it with its own message.
    virtual void DBEdit18Exit(QObject *Sender) = 0;
    /// Deletes the item's CIAP instalments and commits.
    virtual void excluirCiapItem(double sequencialItemEntrada) = 0;
    /// False after its own message when the item asset's CIAP instalments do not fit.
    virtual bool validaSomaParcelaCIAPBem() = 0;
    /// Creates or removes the item's fixed assets and CIAP instalments.
    virtual bool GerarBem() = 0;
    virtual void atualizaDadosBemPatrimonio() = 0;
    /// Recomputes the current item's unit cost and copies the document's totals into it.
    virtual void Valor_Unitario(QObject *Sender) = 0;
    /// The three tax situations applied to the editor's controls; each flag of atualiza
    /// recomputes one base or value (the header passes them all false).
    virtual void verifica_situacao(const QString &situacao_icms, const QString &situacao_ipi,
                                   const QString &situacao_pis_cofins, bool pergunta,
                                   const AtualizaSituacao &atualiza) = 0;

    // The tax validations the header's item checks share with the item editor. Each answers
    // false after its own message (the caller then aborts without one).
    /// The CFOP exists and is an entry CFOP.
    virtual bool ValidaCFOPEntrada(double CFOP) = 0;
    /// `NORVA_FIS.BASE_CREDITO_CFOP` allows the credit base for the CFOP.
    virtual bool ValidaBaseCreditoCFOP(ui::DBText *descricao, const QVariant &baseCredito,
                                       double CFOP) = 0;
    /// `NORVA_FIS.TIPO_CREDITO_CFOP` allows the credit type for the CFOP.
    virtual bool ValidaTipoCreditoCFOP(ui::DBText *descricao, const QVariant &tipoCredito,
                                       double CFOP) = 0;
    /// The ICMS situation exists and a taxed one has rate and value (unless deferred or the
    /// category refunds ST); enables or clears the rate and value edits.
    virtual bool ValidaSituacaoICMS(const QString &situacao, int flag, ui::DBEdit *aliquota,
                                    double transferenciaICMS, ui::DBEdit *valor,
                                    ui::DBCheckBox *liberado, const QString &categoria,
                                    double numero) = 0;
    /// The IPI situation exists for operation "E" and a taxed one has rate and value.
    virtual bool ValidaSituacaoIPI(const QString &situacao, int flag, ui::DBEdit *aliquota,
                                   ui::DBEdit *valor, ui::DBCheckBox *liberado) = 0;
    /// As the IPI check, for PIS/COFINS.
    virtual bool ValidaSituacaoPisCofins(const QString &situacao, int flag, ui::DBEdit *aliquotaPis,
                                         ui::DBEdit *valorPis, ui::DBEdit *aliquotaCofins,
                                         ui::DBEdit *valorCofins, ui::DBCheckBox *liberadoPis,
                                         ui::DBCheckBox *liberadoCofins) = 0;
    /// A natural-person supplier only with a situation that allows one.
    virtual bool ValidaPisCofinsPessoaFisica(const QString &situacao, double fornecedor) = 0;
};

/// Creates one form of the header with no owner into its global instance and returns what the
/// header reaches of it; the form lives until SubFormSet releases it.
using SubFormFactory = std::function<SubFormServices *(HeaderContext &header)>;

/// Registers (or replaces) the factory of one form.
void registerSubFormFactory(SubForm which, SubFormFactory factory);

/// Creates the classic header's item editor with no owner into its global instance: the
/// registry's entry of SubForm::Item for a header of the classic generation (createSubForms).
using ItemEditorFactory = std::function<ItemServices *(HeaderContext &header)>;
/// Registers (or replaces) the classic header's item-editor factory.
void registerClassicItemEditorFactory(ItemEditorFactory factory);
/// The classic header's item-editor factory (empty when none).
const ItemEditorFactory &classicItemEditorFactory();
/// The factory registered for one form (empty when none).
const SubFormFactory &subFormFactory(SubForm which);
/// Whether every form has a factory.
bool subFormFactoriesComplete();

/// The forms of one header: created in the order of SubForm, released in the same order (each
/// destroyed once the messages already queued for it are handled).
class SubFormSet
{
public:
    ~SubFormSet();
    SubFormSet(const SubFormSet &) = delete;
    SubFormSet &operator=(const SubFormSet &) = delete;

    /// Releases every form now (the destructor does it when nobody did).
    void release();

    FreteServices *frete() const;
    OrdemServices *ordem() const;
    ItemServices *item() const;
    OutraTributacaoServices *outraTributacao() const;
    DivergenciaServices *divergencia() const;
    CustoServices *custo() const;
    HistoricoEquipamentoServices *historicoEquipamento() const;
    TributacaoServices *tributacao() const;
    DocumentosServices *documentos() const;
    AnexosServices *anexos() const;

private:
    friend std::unique_ptr<SubFormSet> createSubForms(HeaderContext &header);
    SubFormSet() = default;
    template <typename S> S *get(SubForm which) const;

    std::array<SubFormServices *, subFormCount> m_forms{};
};

/// Creates the forms of header through their factories, in order; when one fails, those already
/// created are released and the error passes on. @throw db::UsageError for a form without a
/// factory or a factory that returns nothing or services of another form.
std::unique_ptr<SubFormSet> createSubForms(HeaderContext &header);

// Kept in this header so that the header's library needs no source of ours.

namespace detail {
inline std::array<SubFormFactory, subFormCount> &subFormFactories()
{
    static std::array<SubFormFactory, subFormCount> factories;
    return factories;
}
inline ItemEditorFactory &classicItemEditorFactorySlot()
{
    static ItemEditorFactory factory;
    return factory;
}
} // namespace detail

inline void registerClassicItemEditorFactory(ItemEditorFactory factory)
{
    detail::classicItemEditorFactorySlot() = std::move(factory);
}

inline const ItemEditorFactory &classicItemEditorFactory()
{
    return detail::classicItemEditorFactorySlot();
}

inline void registerSubFormFactory(SubForm which, SubFormFactory factory)
{
    detail::subFormFactories()[static_cast<int>(which)] = std::move(factory);
}

inline const SubFormFactory &subFormFactory(SubForm which)
{
    return detail::subFormFactories()[static_cast<int>(which)];
}

inline bool subFormFactoriesComplete()
{
    for (const SubFormFactory &f : detail::subFormFactories())
        if (!f)
            return false;
    return true;
}

inline SubFormSet::~SubFormSet()
{
    release();
}

inline void SubFormSet::release()
{
    for (SubFormServices *&s : m_forms) {
        if (s) {
            s->form()->release();
            s = nullptr;
        }
    }
}

template <typename S> S *SubFormSet::get(SubForm which) const
{
    return static_cast<S *>(m_forms[static_cast<int>(which)]);
}

inline FreteServices *SubFormSet::frete() const
{
    return get<FreteServices>(SubForm::Frete);
}
inline OrdemServices *SubFormSet::ordem() const
{
    return get<OrdemServices>(SubForm::Ordem);
}
inline ItemServices *SubFormSet::item() const
{
    return get<ItemServices>(SubForm::Item);
}
inline OutraTributacaoServices *SubFormSet::outraTributacao() const
{
    return get<OutraTributacaoServices>(SubForm::OutraTributacao);
}
inline DivergenciaServices *SubFormSet::divergencia() const
{
    return get<DivergenciaServices>(SubForm::Divergencia);
}
inline CustoServices *SubFormSet::custo() const
{
    return get<CustoServices>(SubForm::Custo);
}
inline HistoricoEquipamentoServices *SubFormSet::historicoEquipamento() const
{
    return get<HistoricoEquipamentoServices>(SubForm::HistoricoEquipamento);
}
inline TributacaoServices *SubFormSet::tributacao() const
{
    return get<TributacaoServices>(SubForm::Tributacao);
}
inline DocumentosServices *SubFormSet::documentos() const
{
    return get<DocumentosServices>(SubForm::Documentos);
}
inline AnexosServices *SubFormSet::anexos() const
{
    return get<AnexosServices>(SubForm::Anexos);
}

namespace detail {
/// Whether services are those of the form which (the typed accessors rely on it).
inline bool servicesFit(SubForm which, SubFormServices *s)
{
    switch (which) {
    case SubForm::Frete:
        return dynamic_cast<FreteServices *>(s);
    case SubForm::Ordem:
        return dynamic_cast<OrdemServices *>(s);
    case SubForm::Item:
        return dynamic_cast<ItemServices *>(s);
    case SubForm::OutraTributacao:
        return dynamic_cast<OutraTributacaoServices *>(s);
    case SubForm::Divergencia:
        return dynamic_cast<DivergenciaServices *>(s);
    case SubForm::Custo:
        return dynamic_cast<CustoServices *>(s);
    case SubForm::HistoricoEquipamento:
        return dynamic_cast<HistoricoEquipamentoServices *>(s);
    case SubForm::Tributacao:
        return dynamic_cast<TributacaoServices *>(s);
    case SubForm::Documentos:
        return dynamic_cast<DocumentosServices *>(s);
    case SubForm::Anexos:
        return dynamic_cast<AnexosServices *>(s);
    }
    return false;
}
} // namespace detail

inline std::unique_ptr<SubFormSet> createSubForms(HeaderContext &header)
{
    std::unique_ptr<SubFormSet> set(new SubFormSet);
    for (int i = 0; i < subFormCount; ++i) {
        // the classic header's item editor is the registry's classic item entry
        SubFormFactory factory = detail::subFormFactories()[i];
        if (static_cast<SubForm>(i) == SubForm::Item &&
            header.policy().generation() == browse::Generation::Classic) {
            factory = nullptr;
            if (const ItemEditorFactory &classico = detail::classicItemEditorFactorySlot())
                factory = classico;
        }
        if (!factory)
            throw db::UsageError(
                QStringLiteral("Formulário %1 do cabeçalho sem fábrica registrada").arg(i));
        SubFormServices *s =
            factory(header); // an exception releases those already made (~SubFormSet)
        if (!s || !s->form() || !detail::servicesFit(static_cast<SubForm>(i), s)) {
            if (s && s->form())
                s->form()->release();
            throw db::UsageError(
                QStringLiteral("A fábrica do formulário %1 do cabeçalho não o criou").arg(i));
        }
        set->m_forms[i] = s;
    }
    return set;
}

} // namespace header
