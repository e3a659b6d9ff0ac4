/*
 * Lays out one tab with two matching sets of code edit, lookup button and description, all bound
 * to the same data source. The control pointers are kept in the header's controls, and no click or
 * exit handler is attached here.
 */
#include "contabiltab.h"

#include "headerlayout.h"

#include <invoice/header/context/headercontrols.h>
#include <platform/ui/panel.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

namespace header::layout {

void contabilTab(HeaderControls &h, ui::PageControl *pages, db::DataSource *ds)
{
    h.tbsContabil = sheet(pages, "tbsContabil", "Contábil");
    h.PnlOBjCustoEmpenho =
        aligned<ui::Panel>(h.tbsContabil, "PnlOBjCustoEmpenho", ui::Align::Client);
    QWidget *c = h.PnlOBjCustoEmpenho;
    labelAt(c, "Label25", "Empenho", 4, 0);
    h.DBEdit23 = bound<ui::DBEdit>(c, "DBEdit23", ds, "CODIGO_EMPENHO", 4, 14, 60);
    h.b_empenho = button(c, "b_empenho", "...", 66, 13);
    // The button starts at 66 and is 24 wide, so it ends at 90 and the name follows at 92; the
    // second set repeats this with 342, 366 and 368.
    h.DBText4 = bound<ui::DBText>(c, "DBText4", ds, "DESCRICAO_EMPENHO", 92, 17, 184);
    labelAt(c, "Label26", "Objeto de Custo", 280, 0);
    h.DBEdit24 = bound<ui::DBEdit>(c, "DBEdit24", ds, "CODIGO_OBJETO_CUSTO", 280, 14, 60);
    h.b_objeto_custo = button(c, "b_objeto_custo", "...", 342, 13);
    h.DBText5 = bound<ui::DBText>(c, "DBText5", ds, "DESCRICAO_OBJETO_CUSTO", 368, 17, 200);
}

} // namespace header::layout
