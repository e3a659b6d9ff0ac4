#pragma once

// The document's taxation: the tax lines and the other taxes, their regeneration ("Processar"),
// the withheld-tax check before payables and the reprocessing of the items after the totals
// change.

#include <invoice/header/context/headerbase.h>

#include <QVariant>

namespace db {
class Query;
}
namespace ui {
class MenuItem;
class PopupMenu;
class SpeedButton;
} // namespace ui

namespace header {

class TaxationRoom : public virtual HeaderBase
{
public:
    /// The tax grid's pop-up: "Adiciona" (Insert) MenuItem1 and "Exclui" (Ctrl+Del) MenuItem11.
    ui::PopupMenu *PopupTributacao = nullptr;
    ui::MenuItem *MenuItem1 = nullptr;
    /// The tax tab's buttons, pop-up items, grids and datasets wired to the routines below (both
    /// layouts).
    void wireTributacao();
    void b_gera_tributacaoClick() override;
    void atualizaGridTributacao() override;
    /// Tax lines: add by hand (b_adiciona_tributacao, MenuItem1), delete (b_exclui_tributacao,
    /// MenuItem11), and what the grid's data change and cell click do.
    void b_adiciona_tributacaoClick();
    void b_exclui_tributacaoClick();
    void ds_grid_tributacaoDataChange();
    void view_TributacaoCellClick();
    void Q_Grid_TributacaoAfterInsert(db::Query &q);
    /// Refuses a CFOP box text that is not a number ("Natureza de Operação inválida!").
    void Q_Grid_TributacaoBeforePost(db::Query &q);
    /// Other taxes: add (b_add_tributacao), change, delete.
    void b_add_tributacaoClick();
    void b_modifica_tributacaoClick();
    void b_del_tributacaoClick();
    void Q_Outra_TributacaoAfterInsert(db::Query &q);
    void Q_Outra_TributacaoAfterScroll(db::Query &q);
    /// The five checks of an other tax; a refusal aborts with the row in edit.
    void Q_Outra_TributacaoBeforePost(db::Query &q);
    /// Regenerates the automatic lines inside the editor's save unit.
    void Q_Outra_TributacaoAfterPost(db::Query &q);
    /// False (after its message) when a withheld tax that makes payables has no parameters for
    /// the document's company.
    bool Valida_GeracaoTitPagar_ImpostosRetidos(double sequencial_nota_entrada) override;
    /// After a change of the products total, discount or accessory expenses: the items' shares
    /// and ICMS again and "Processar", all in one unit.
    void RecalculaImpostoItens() override;
    /// Enter in the tax grid moves to the next control instead of the grid's next column.
    void DBGrid4KeyPress(QChar &key);

protected:
    /// The country code of the document's company.
    QVariant codigoPaisEmpresa();
};

} // namespace header
