#pragma once

// The items tab of a header: adding, changing, selecting, deleting and searching items, a new
// item's defaults, the item dataset's display formats, what a posted or deleted item does to the
// document, and the checks of an item's save.

#include <invoice/header/context/headerbase.h>

#include <QVariant>

namespace db {
class Query;
}
namespace ui {
class GridColumn;
class MenuItem;
class PopupMenu;
class SpeedButton;
} // namespace ui

namespace header {

class ItemsRoom : public virtual HeaderBase
{
public:
    void b_add_itemClick();
    void Q_Item_EntradaAfterInsert(db::Query &q);
    /// The display formats of the item dataset, set at each opening (the classic header's item
    /// dataset takes the same).
    static void Q_Item_EntradaAfterOpen(db::Query &q);
    // The item events, selecting, changing, deleting and searching items.
    ui::PopupMenu *PopupMenu4 = nullptr;
    ui::MenuItem *Adiciona3 = nullptr;
    ui::MenuItem *Modifica3 = nullptr;
    ui::MenuItem *Exclui3 = nullptr;
    /// The check column of the items grid that selects rows for the delete.
    ui::GridColumn *view_ItensEntradaSELECIONADO = nullptr;
    /// Applies the posted item and regenerates the automatic tax lines: inside the item editor's
    /// save it joins the save's unit, otherwise it is a unit of its own.
    void Q_Item_EntradaAfterPost(db::Query &q);
    void Q_Item_EntradaBeforeEdit(db::Query &q);
    void Q_Item_EntradaBeforeInsert(db::Query &q);
    /// The questions, then the item's dependent rows, in the unit of the delete that runs it.
    void Q_Item_EntradaBeforeDelete(db::Query &q);
    void Q_Item_EntradaAfterDelete(db::Query &q);
    void Q_Item_EntradaBeforeScroll(db::Query &q);
    void Q_Item_EntradaAfterScroll(db::Query &q);
    void DS_Item_EntradaStateChange();
    void ExcluiTitulosDifal(double codigo_empresa, double sequencial_nota_entrada);
    void b_modifica_itemClick();
    void b_exclui_itemClick();
    int QuantidadeItensSelecionados();
    void cbCampoPesqClick();
    void edtPesqChange();
    /// The search box's events: the field chosen from the list only, the text located as typed.
    void wirePesquisaItens();
    /// Builds the items tab's check column, menu and history button and wires their events.
    void wireItensTab();
    /// What a posted item changes of the whole document: its totals from the items and its
    /// automatic tax lines made again, in one unit.
    void refazNotaDosItens() override;

    // The item save checks.
    /// Checks and completes an item row before its post; aborts (after the refusal's message) to
    /// refuse it. During a Multi-CTe import most refusals raise instead.
    void Q_Item_EntradaBeforePost(db::Query &q);
    void BeforePostItemEntrada() override;
    bool validar_emissao_compra() override;
    /// The fixed observation text of a CFOP, tax and taxation type for a company; empty when
    /// there is none.
    QVariant Observacao_Imposto(double cfop, double Tipo_Imposto, double Tipo_Tributacao,
                                double Codigo_empresa);
    /// The import declaration of the current item complete: the first value missing is refused,
    /// its control brought forward in the item editor.
    void validaDadosImportacao() override;

    // Ticking or unticking every item at once.
    ui::SpeedButton *b_MarcarTodos = nullptr;
    ui::SpeedButton *b_DesmarcarTodos = nullptr;
    void b_MarcarTodosClick();
    void b_DesmarcarTodosClick();
    /// SELECIONADO of every item set to value without the item checks, the grid back on its row
    /// at the end (also when a row fails).
    void marcaItens(int value);

    // The classic item list: rows selected with Ctrl and Shift, its title sort and pop-up.
    /// The list's row selection, title sort, pop-up menu ("Adiciona", "Modifica", "Exclui",
    /// "Seleciona") and the select-all and delete buttons.
    void wireListaItens();
    /// Every row of the list selected.
    void B_SelecionarTodosClick();
    void DBGrid3TitleClick(ui::GridColumn *Column);

    // The size grid of an item.
    /// The defaults of a new size-grid row (NORVA_MAT.ITEM_ENTRADA_GRADE) of the current item.
    void Q_Item_Entrada_GradeAfterInsert(db::Query &q);

private:
    /// SELECIONADO as the row had it when its edit or insert began.
    QVariant m_selecionadoAoEditar;
    /// Whether the post only records a tick of SELECIONADO in the grid.
    bool soMarcouSelecao(db::Query &q) const;
    /// The list's delete: the current row through the item editor, or every selected row after
    /// a question, then the automatic tax lines made again and the document read again.
    void excluiItensDaLista();
};

} // namespace header
