#pragma once

// What the forms above a header editor reach of it: the sub-forms, the item editor, the imports.
// Both generations implement it; a form above gets it when the header creates it, and names such
// as "F_Nota_Entrada_Detalhe_Novo.DS_Item_Entrada" also resolve through ui::findComponent.

#include "generationpolicy.h"
#include "headerfields.h"

#include <invoice/browse/importcontext.h>

#include <QObject>
#include <QString>
#include <QVariant>

namespace browse {
class BrowseContext;
}
namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class DBEdit;
class Form;
} // namespace ui

namespace header {

class HeaderContext
{
public:
    virtual ~HeaderContext() = default;

    /// The header form (owner of its datasets, data sources and update objects).
    virtual ui::Form *headerForm() = 0;
    virtual const GenerationPolicy &policy() const = 0;
    /// The browse's `Q_Nota_Entrada`: its current row is the document.
    virtual db::Query *documento() = 0;
    virtual db::DataSource *dsDocumento() = 0;
    /// The state fields (category flags, configuration, import marks).
    virtual HeaderFields &fields() = 0;

    /// A child dataset, data source or update object of the header by its name
    /// (`Q_Item_Entrada`, `DS_Item_Entrada`, `Upd_Item_Entrada`); nullptr when it has none.
    db::Query *query(const QString &name);
    db::DataSource *dataSource(const QString &name);
    db::UpdateSql *updateObject(const QString &name);

    // What the other-tax editor reads of its header.
    /// The parameter `codigo_pais` of `Q_Outra_Tributacao`: the country code of the document's
    /// company with which the header opened the other taxes (null when it has not).
    QVariant codigo_pais();

    /// The browse's configuration row (`CODIGO_PAIS_EMPRESA`, `CALCULO_FATURAMENTO`).
    virtual db::Query *configNorva() = 0;
    /// The note-discount edit `DBEdit8` (bound to `DESCONTOS`).
    virtual ui::DBEdit *noteDiscountEdit() = 0;
    /// Whether the items tab is shown.
    virtual bool itemsTabVisible() = 0;

    /// Saves the document row (`Grava`) and puts it back into edit.
    virtual void gravaDocumento() = 0;
    /// Re-opens the item dataset by the document key.
    virtual void reabreItens() = 0;

    // Routines of the header the item editor calls.
    /// The warehouse's name when the material has an active stock record in that warehouse of
    /// the company; otherwise empty after the refusal's message. Both generations' rule.
    virtual QString ValidaAlmoxarifado(double almoxarifado, double empresa, double material);
    /// False after its own message when an item's distribution does not match the item.
    virtual bool Verifica_RateioItem() = 0;
    /// Checks and completes the current item row before its post; aborts on a refusal.
    virtual void BeforePostItemEntrada() = 0;
    /// The display state after an item was added or a payable added or removed.
    virtual void habilitaDesabilitaCampos() = 0;

    /// The module's import modes.
    browse::ImportContext &importacao() { return browse::importContext(); }

    // What the master save reads of the header.
    /// The browse that made the header (`vFluxoEntrada`, `utiliza_nfe`, `tipo_ambiente`, the
    /// company box); nullptr for a header without one.
    virtual browse::BrowseContext *browseContext() { return nullptr; }
    /// A control of the header by its name; nullptr when it has none.
    template <typename T> T *control(const QString &name)
    {
        return qobject_cast<T *>(component(name));
    }
    /// Whether the header is on screen (not while an import saves it unattended).
    bool showing();
    /// `validar_emissao_compra`: purchase orders issued after the document are refused.
    virtual bool validar_emissao_compra() { return false; }
    /// `verifica_conta_contabil`: re-opens `Q_ContaContabil` for the commitment and the row's
    /// company (the row in edit); an account with a cost centre and one cost object puts it on
    /// the row and locks the cost-object edit (`DBEdit24`, `b_objeto_custo`), one without a cost
    /// centre clears it and locks, one of several objects unlocks unless the document is read-only
    /// ("F", "C", "R": `GenerationPolicy::isReadOnlySituation`).
    virtual void verifica_conta_contabil(double codigo_empenho);
    /// `retornaSituacaoNfe`: the situation of the document's own NF-e.
    virtual QString retornaSituacaoNfe(double) { return QStringLiteral("D"); }

    // What the tax-line editor reads of its header.
    /// The text of the tax tab's operation-nature combo `Edit1` (empty for a header without one).
    virtual QString textoEdit1() { return {}; }
    /// `Observacao_Imposto`: the fixed observation of a tax line for the CFOP, tax type, taxation
    /// type and company (a row without company serves every company); an empty text when none.
    virtual QVariant Observacao_Imposto(double cfop, double Tipo_Imposto, double Tipo_Tributacao,
                                        double Codigo_empresa)
    {
        (void)cfop, (void)Tipo_Imposto, (void)Tipo_Tributacao, (void)Codigo_empresa;
        return QString();
    }

    // What the purchase-order link editor runs of its header after it writes the document's
    // products total, discount and ancillary expenses.
    /// The products field's exit (`DBEdit7Exit`).
    virtual void DBEdit7Exit() {}
    /// The discount field's exit (`DBEdit8Exit`).
    virtual void DBEdit8Exit() {}
    /// The ancillary-expenses field's exit (`DBEdit9Exit`).
    virtual void DBEdit9Exit() {}

private:
    QObject *component(const QString &name);
};

} // namespace header
