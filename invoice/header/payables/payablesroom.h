#pragma once

// The payable titles of a document: the carrier's freight instalments, one title through the
// payables host, change and removal, the grid, its menu and the buttons' states.

#include <invoice/header/context/headerbase.h>

#include <QString>
#include <QVariant>

namespace db {
class Query;
}
namespace ui {
class GridTableView;
class PopupMenu;
} // namespace ui

namespace header {

class TituloPagarHost;

class PayablesRoom : public virtual HeaderBase
{
public:
    /// Add (the carrier's freight instalments, or one title through the payables host and its
    /// editor), change and remove; each does nothing while its button is disabled.
    void b_add_vencimentoClick();
    void b_modifica_vencimentoClick();
    void b_exclui_vencimentoClick();
    /// The grid's double click and its menu (PopupMenu3) click the buttons when enabled.
    void view_Titulo_PagarDblClick();
    void Adiciona2Click();
    void Modifica2Click();
    void Exclui2Click();
    void Q_Titulo_PagarAfterOpen(db::Query &q);
    /// A row inserted into the list gets the document's title: its key, party, dates, total,
    /// number, species and ledger account (of the first delivered order's request when there
    /// is one).
    void Q_Titulo_PagarAfterInsert(db::Query &q);
    /// A company the user may not use is taken off the row.
    void Q_Titulo_PagarBeforePost(db::Query &q);
    /// When the category requires titles, their total must be the document's: otherwise the
    /// error, the document back in edit and the silent abort.
    void Verifica_Vencimento();
    /// Modify and remove by the current title (a withheld-tax title is not removed here).
    void Q_Titulo_PagarAfterScroll(db::Query &q);
    void controlaBotoesTitulosPagar() override;
    void aplicaRegrasTitulosPagar();
    /// The suggested due date of a new title as "dd/MM/yyyy", empty when none: from the
    /// document's delivered orders (FromOrders 1) or the sales orders staged under key 70 (0).
    void BuscaVencimentoPedido(int FromOrders, QString &Vencimento);
    ui::GridTableView *view_Titulo_Pagar = nullptr;
    ui::PopupMenu *PopupMenu3 = nullptr;
    /// Builds the grid's menu and wires the buttons, the grid and the title dataset.
    void wireTitulos();

private:
    struct NovosTitulos
    {
        double restante; // R: the document's total less what is linked
        double retido;   // W: the withheld taxes
        QVariant empresaLocal;
        QVariant fornecedor;
    };
    void mostraTitulosAdiantamento();
    /// The title number of the document (NORVA_FIN.COMPLEMENTO_TITULO).
    QString numeroTitulo();
    void geraParcelasFrete(const NovosTitulos &novos);
    void adicionaTituloPeloHost(const NovosTitulos &novos);
    QVariant gravaTituloAutomatico(TituloPagarHost &host);
};

} // namespace header
