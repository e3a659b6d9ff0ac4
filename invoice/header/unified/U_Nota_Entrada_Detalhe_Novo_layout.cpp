// The unified header's controls, per panel and tab.
#include "U_Nota_Entrada_Detalhe_Novo.h"
#include <invoice/header/context/controls/cartafretegroup.h>
#include <invoice/header/context/controls/contabiltab.h>
#include <invoice/header/context/controls/cpfcnpjedit.h>
#include <invoice/header/context/controls/headerlayout.h>
#include <invoice/header/context/controls/receptiongrid.h>

#include <framework/forms/formframe.h>

#include <platform/db/datasource.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/image.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/timer.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <tuple>

using header::layout::aligned;
using header::layout::bound;
using header::layout::place;

using header::layout::button;
using header::layout::grid;
using header::layout::labelAt;
using header::layout::sheet;

// Builds the editor's screen area by area: toolbar and pop-up menu, top panels, tabs and bottom
// panels. The document's fields are bound to the source that dsDocumento() returns, so they follow
// its current row, while the grids are bound to the sources of the child datasets. Controls that
// other methods need are stored in inherited members. Order matters: the top right docks into the
// Panel1 that the top left makes, and the tab methods expect PageControl1, PopupMenu2 and the
// child sources to exist already. Visibility and enabling set here are a starting state that the
// form changes later.
void TF_Nota_Entrada_Detalhe_Novo::buildToolBar()
{
    // flat, bold and navy as the base's own buttons of the bar
    b_conferir_nota = framework::addToolBarButton(ToolBar1, QStringLiteral("b_conferir_nota"),
                                                  QStringLiteral("&Fechar Nota"),
                                                  QStringLiteral("Fecha/Reabre a Nota"));
    btnProtocolo = framework::addToolBarButton(ToolBar1, QStringLiteral("btnProtocolo"),
                                               QStringLiteral("Protocolo"),
                                               QStringLiteral("Imprime Protocolo de Pagamento"));
    b_EnviarAnalise = framework::addToolBarButton(ToolBar1, QStringLiteral("b_EnviarAnalise"),
                                                  QStringLiteral("Enviar para Análise"), {});
    // A lone hyphen as the caption is the VCL convention for a separator line. The returned item
    // is dropped because nothing here addresses it again.
    PopupMenu1->addItem(QStringLiteral("N2"), QStringLiteral("-"));
    FecharNota1 = PopupMenu1->addItem(QStringLiteral("FecharNota1"), QStringLiteral("Fechar Nota"));
    PopupMenu1->addItem(QStringLiteral("N3"), QStringLiteral("-"));
    BaixarDivergncias1 = PopupMenu1->addItem(QStringLiteral("BaixarDivergncias1"),
                                             QStringLiteral("Baixar Divergências"));
    ReabrirDivergncias1 = PopupMenu1->addItem(QStringLiteral("ReabrirDivergncias1"),
                                              QStringLiteral("Reabrir Divergências"));
    PopupMenu1->addItem(QStringLiteral("N4"), QStringLiteral("-"));
    Protocolo1 = PopupMenu1->addItem(QStringLiteral("Protocolo1"), QStringLiteral("Protocolo"));
    // The pop-up item does what the button does, and only while the button may be used (a
    // document awaiting analysis shows "Fechar Nota" with the button disabled).
    FecharNota1->onClick = [this] {
        // The button's state is read when the item is chosen, not when the menu is built, so a
        // button disabled later also stops the menu item.
        if (b_conferir_nota->isEnabled())
            b_conferir_nota->click();
    };
    // Forwards to the button, so the protocol has one handler for both entries. Unlike "Fechar
    // Nota" above, the state of the button is not tested here first.
    Protocolo1->onClick = [this] { btnProtocolo->click(); };
    TimerSefaz = new ui::Timer(this, QStringLiteral("TimerSefaz"));
    TimerSefaz->setInterval(6000);
    // The timer is created stopped, so no tick arrives until other code enables it. From then on
    // it ticks every 6000 ms.
    TimerSefaz->setEnabled(false);
}

// Lays out Panel1 and the identification fields of the document. Panel1 is shared: the situation
// box takes 130 pixels at its right, the left panel 560, and buildTopRight fills what remains, so
// this method has to run first.
void TF_Nota_Entrada_Detalhe_Novo::buildTopLeft()
{
    db::DataSource *ds = dsDocumento();
    Panel1 = aligned<ui::Panel>(this, "Panel1", ui::Align::Top, 220);
    GroupBox5 = aligned<ui::GroupBox>(Panel1, "GroupBox5", ui::Align::Right, 130,
                                      QStringLiteral("Situação"));
    DBText6 = bound<ui::DBText>(GroupBox5, "DBText6", ds, "DESCRICAO_SITUACAO", 8, 20, 114);
    DBText7 = bound<ui::DBText>(GroupBox5, "DBText7", ds, "SEQUENCIAL_NOTA_ENTRADA", 8, 44, 114);
    pnTopoEsquerdo = aligned<ui::Panel>(Panel1, "pnTopoEsquerdo", ui::Align::Left, 560);
    QWidget *p = pnTopoEsquerdo;
    // The field groups repeat one vertical pattern: caption at y, edit 14 lower, lookup button 13
    // lower, description text 17 lower. For the company that gives 4, 18, 17 and 21; for the
    // category 42, 56, 55 and 59. Keep the offsets when moving a group, or its parts no longer
    // line up.
    labelAt(p, "Label5", "Empresa", 8, 4);
    DBEdit5 = bound<ui::DBEdit>(p, "DBEdit5", ds, "CODIGO_EMPRESA", 8, 18, 50);
    b_empresa = button(p, "b_empresa", "...", 60, 17);
    DBText2 = bound<ui::DBText>(p, "DBText2", ds, "RAZAO_SOCIAL_EMPRESA", 86, 21, 220);
    labelAt(p, "Label2", "Entrada", 312, 4);
    DBDateEdit1 = bound<ui::DBDateEdit>(p, "DBDateEdit1", ds, "DATA_ENTRADA", 312, 18, 100);
    labelAt(p, "Label28", "Categoria", 8, 42);
    DBEdit28 = bound<ui::DBEdit>(p, "DBEdit28", ds, "SEQUENCIAL_CATEGORIA_ENTRADA", 8, 56, 50);
    b_categoria = button(p, "b_categoria", "...", 60, 55);
    dbcategoria = bound<ui::DBText>(p, "dbcategoria", ds, "NOME_CATEGORIA", 86, 59, 220);
    labelAt(p, "Label3", "CPF/CNPJ", 312, 42);
    DBEdtCNPJPessoa =
        bound<header::DBEditCpfCnpj>(p, "DBEdtCNPJPessoa", ds, "CGC_FORNECEDOR", 312, 56, 130);
    // This caption is kept in a member, as are Label29 and Label63, so other methods can change or
    // hide it. Captions whose result is dropped can be reached by object name alone.
    Label1 = labelAt(p, "Label1", "Fornecedor", 8, 80);
    DBEdit1 = bound<ui::DBEdit>(p, "DBEdit1", ds, "CODIGO_FORNECEDOR", 8, 94, 70);
    b_fornecedor = button(p, "b_fornecedor", "...", 80, 93);
    DBText1 = bound<ui::DBText>(p, "DBText1", ds, "RAZAO_SOCIAL_FORNECEDOR", 106, 97, 300);
    // The panel ends at x 448, two pixels before the currency field at 450. Panel25 fills it
    // completely, so hiding either panel takes the key's edit, images, buttons and answer text
    // away together.
    PnChaveAcesso = place<ui::Panel>(p, "PnChaveAcesso", 8, 118, 440, 38);
    Panel25 = place<ui::Panel>(PnChaveAcesso, "Panel25", 0, 0, 440, 38);
    labelAt(Panel25, "Label30", "Chave de Acesso", 0, 0);
    DBEdit_ChaveAcessoNFe =
        bound<ui::DBEdit>(Panel25, "DBEdit_ChaveAcessoNFe", ds, "CHAVE_ACESSO_NFE", 0, 14, 330);
    // The two result images occupy the same 20 by 20 square. Their visibility has to be switched
    // as a pair: if both are visible, the one created second covers the first.
    imgChaveValidaSefaz = place<ui::Image>(Panel25, "imgChaveValidaSefaz", 334, 14, 20, 20);
    imgChaveInvalidaSefaz = place<ui::Image>(Panel25, "imgChaveInvalidaSefaz", 334, 14, 20, 20);
    SBConsultaSEFAZ = button(Panel25, "SBConsultaSEFAZ", "?", 356, 13);
    SBSinconizaSEFAZ = button(Panel25, "SBSinconizaSEFAZ", "S", 382, 13);
    // beside the key's title: the middleware's answer is a sentence, wider than the space
    // right of the buttons
    LblResultadoSefaz = labelAt(Panel25, "LblResultadoSefaz", "", 100, 0);
    // The label starts with no text, so its width must be given for the later answer to have room.
    // From x 100 it reaches 430, inside the 440 pixels of Panel25.
    LblResultadoSefaz->setWidth(330);
    labelAt(p, "Label31", "Moeda", 450, 118);
    DBEdit31 = bound<ui::DBEdit>(p, "DBEdit31", ds, "CODIGO_INDICE", 450, 132, 40);
    b_moeda = button(p, "b_moeda", "...", 492, 131);
    DBText10 = bound<ui::DBText>(p, "DBText10", ds, "DESCRICAO_INDICE", 450, 156, 100);
    // The fields of this row are packed with 4 pixels between them: Espécie ends at 58 and Série
    // starts at 62, the issue date ends at 326 and the rural property panel starts at 330.
    // Widening one means moving those to its right.
    labelAt(p, "Label8", "Espécie", 8, 158);
    DBEdit2 = bound<ui::DBEdit>(p, "DBEdit2", ds, "ESPECIE", 8, 172, 50);
    labelAt(p, "Label9", "Série", 62, 158);
    DBEdit3 = bound<ui::DBEdit>(p, "DBEdit3", ds, "SERIE", 62, 172, 40);
    Label63 = labelAt(p, "Label63", "UF Destino", 106, 158);
    DBLookupComboBox1 =
        bound<ui::DBLookupComboBox>(p, "DBLookupComboBox1", ds, "UF_DESTINO", 106, 171, 72, 22);
    labelAt(p, "Label11", "Modelo", 182, 158);
    DBEdtModeloDocumento =
        bound<ui::DBEdit>(p, "DBEdtModeloDocumento", ds, "CODIGO_MODELO_DOCUMENTO", 182, 172, 40);
    labelAt(p, "Label12", "Emissão", 226, 158);
    dbDataEmissao = bound<ui::DBDateEdit>(p, "dbDataEmissao", ds, "DATA_EMISSAO", 226, 172, 100);
    // A panel of its own lets the rural property's caption, edit, button and text be shown or
    // hidden in one step. Its children use coordinates relative to the panel, which ends at 330 +
    // 226 = 556 within the 560 of the left panel.
    panel_propriedade = place<ui::Panel>(p, "panel_propriedade", 330, 158, 226, 38);
    labelAt(panel_propriedade, "Label13", "Propriedade Rural", 0, 0);
    DBEdit32 =
        bound<ui::DBEdit>(panel_propriedade, "DBEdit32", ds, "ID_PROPRIEDADE_RURAL", 0, 14, 60);
    b_propriedade = button(panel_propriedade, "b_propriedade", "...", 62, 13);
    DBText15 =
        bound<ui::DBText>(panel_propriedade, "DBText15", ds, "DESC_PROPRIEDADE_RURAL", 88, 17, 138);
    // the caption beside the number's edits, which start where the row's edits above leave off
    auto *numero = labelAt(p, "Label14", "Número", 8, 199);
    // The caption's box runs from x 8 to 156 and the text is aligned to its right edge, so the
    // caption ends 4 pixels before the number's edit at 160.
    numero->setBounds(8, 199, 148, 14);
    numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DBEdit4 = bound<ui::DBEdit>(p, "DBEdit4", ds, "NOTA_ENTRADA", 160, 196, 76);
    DBEdit25 = bound<ui::DBEdit>(p, "DBEdit25", ds, "DOCUMENTO", 240, 196, 64);
    // "a" between the number and the complement number, clear of both
    Label29 = labelAt(p, "Label29", "a", 306, 199);
    DBEdit30 = bound<ui::DBEdit>(p, "DBEdit30", ds, "NUMERO_COMPLEMENTO", 316, 196, 72);
    dbNFOrigem = bound<ui::DBEdit>(p, "dbNFOrigem", ds, "NOTA_COMPLEMENTO", 392, 196, 72);
    // The origin note's edit and its lookup button start hidden as a pair. Positions are fixed, so
    // their place between the complement number and the origin series stays reserved and no
    // neighbour moves when they appear.
    dbNFOrigem->setVisible(false);
    b_NF_Origem = button(p, "b_NF_Origem", "...", 466, 195);
    b_NF_Origem->setVisible(false);
    dbSerieOrigem = bound<ui::DBEdit>(p, "dbSerieOrigem", ds, "SERIE_COMPLEMENTO", 494, 196, 40);
}

// Creates groups that are alternatives to one another and partly share the same pixels. Two things
// decide what the user sees: the visibility set for each category, and the order of creation,
// since a sibling widget created later lies above an earlier one. Moving a block up or down in
// this method can therefore change what covers what.
void TF_Nota_Entrada_Detalhe_Novo::buildTopRight()
{
    db::DataSource *ds = dsDocumento();
    // Takes what the two docked neighbours leave. In a window 1024 wide that is 1024 - 130 - 560 =
    // 334 pixels, and the contents end at x 330, so there are only 4 pixels to spare.
    pnTopoDireito = aligned<ui::Panel>(Panel1, "pnTopoDireito", ui::Align::Client);
    QWidget *p = pnTopoDireito;
    // Two columns that fit beside the left panel from a 1024 pixels wide window on: the
    // reception, the commission accounts and the occurrence reports at the left, the order
    // groups and the freight letter at the right; the expense contract (a category that asks
    // for it shows none of the groups) under the accounts.
    PnRecepcao = place<ui::Panel>(p, "PnRecepcao", 4, 4, 150, 38);
    labelAt(PnRecepcao, "Label15", "Recepção", 0, 0);
    DBEdit16 = bound<ui::DBEdit>(PnRecepcao, "DBEdit16", ds, "ID_RECEPCAO_PRODUTO", 0, 14, 80);
    SpeedButton7 = button(PnRecepcao, "SpeedButton7", "...", 82, 13);
    grbContratoDespesas = place<ui::GroupBox>(p, "grbContratoDespesas", 4, 88, 300, 96,
                                              QStringLiteral("Contrato de Despesas"));
    // The box spans x 4 to 304, past the 158 where the order column begins, and the column is
    // created later and so lies above it. It starts hidden and relies on the order groups being
    // out of the way when it is shown.
    grbContratoDespesas->setVisible(false);
    QWidget *g = grbContratoDespesas;
    edtContrato = bound<ui::DBEdit>(g, "edtContrato", ds, "ID_CONTRATO", 8, 20, 60);
    btnContrato = button(g, "btnContrato", "...", 70, 19);
    txtContrato = bound<ui::DBText>(g, "txtContrato", ds, "DESCRICAO_CONTRATO", 96, 23, 190);
    edtParcela = bound<ui::DBEdit>(g, "edtParcela", ds, "NUMERO_TITULO", 8, 46, 60);
    // The instalment number cannot be typed. The button beside it stays enabled, as does the due
    // date below.
    edtParcela->setEnabled(false);
    btnParcela = button(g, "btnParcela", "...", 70, 45);
    txtValor = bound<ui::DBText>(g, "txtValor", ds, "VALOR_TITULO", 96, 49, 90);
    edtDataVencimento =
        bound<ui::DBDateEdit>(g, "edtDataVencimento", ds, "VENCIMENTO_PARCELA", 8, 70, 100);
    PnlContaCorrente = place<ui::Panel>(p, "PnlContaCorrente", 4, 46, 150, 38);
    labelAt(PnlContaCorrente, "Label16", "Conta Corrente Agente", 0, 0);
    DBContaCorrente = bound<ui::DBEdit>(PnlContaCorrente, "DBContaCorrente", ds,
                                        "ID_CONTA_CORRENTE_AGENTE", 0, 14, 80);
    SbtContaCorrente = button(PnlContaCorrente, "SbtContaCorrente", "...", 82, 13);
    // in the place of the agent's account, which is hidden whenever this one shows
    Pnl_FechamentoComissaEntidade =
        place<ui::Panel>(p, "Pnl_FechamentoComissaEntidade", 4, 46, 150, 38);
    Lb_ComissaoEntidade = labelAt(Pnl_FechamentoComissaEntidade, "Lb_ComissaoEntidade",
                                  "Fechamento Comissão Compra", 0, 0);
    DBE_ComissaoEntidade = bound<ui::DBEdit>(Pnl_FechamentoComissaEntidade, "DBE_ComissaoEntidade",
                                             ds, "ID_CONTA_CORRENTE_ENTIDADE", 0, 14, 80);
    b_comissaoentidade = button(Pnl_FechamentoComissaEntidade, "b_comissaoentidade", "...", 82, 13);
    // The order groups and the freight letter one under the other in the right column: a
    // category may show the cattle and the supply orders together, and a hidden group leaves no
    // gap. The cattle and supply groups keep their buttons beside the grid, so that both fit
    // with the freight letter under them.
    auto *pnGruposOrdem = place<ui::Panel>(p, "pnGruposOrdem", 158, 0, 172, 220);
    // The column is 220 high, the height of Panel1. Cattle and supply orders together take 90 + 90
    // = 180, and purchase orders alone take 156. Cattle and purchase orders together would need
    // 246 and overflow the panel.
    QWidget *coluna = pnGruposOrdem;
    groupOrdemCompraAnimais =
        aligned<ui::GroupBox>(coluna, "groupOrdemCompraAnimais", ui::Align::Top, 90,
                              QStringLiteral("Ordens de Compra de Gado"));
    // shown by the category that asks for cattle orders
    groupOrdemCompraAnimais->setVisible(false);
    btnAdicionaOc = button(groupOrdemCompraAnimais, "btnAdicionaOc", "+", 6, 16);
    btnExcluiOc = button(groupOrdemCompraAnimais, "btnExcluiOc", "-", 6, 42);
    // The buttons sit at y 18 and the requester's panel covers 114 to 152, which leaves the band
    // between them for the orders' grid. A height much below 156 would cut off the requester.
    GroupBox1 = aligned<ui::GroupBox>(coluna, "GroupBox1", ui::Align::Top, 156,
                                      QStringLiteral("Ordens de Compra"));
    b_add_ordem = button(GroupBox1, "b_add_ordem", "+", 8, 18);
    b_exclui_ordem = button(GroupBox1, "b_exclui_ordem", "-", 34, 18);
    historicoOrdem = button(GroupBox1, "historicoOrdem", "H", 60, 18);
    // the requester under the orders' grid
    panel_Solicitante = place<ui::Panel>(GroupBox1, "panel_Solicitante", 6, 114, 160, 38);
    labelAt(panel_Solicitante, "Label17", "Solicitante", 0, 0);
    DBEdit11 =
        bound<ui::DBEdit>(panel_Solicitante, "DBEdit11", ds, "CODIGO_FUNCIONARIO", 0, 14, 50);
    b_solicitante = button(panel_Solicitante, "b_solicitante", "...", 52, 13);
    DBText16 = bound<ui::DBText>(panel_Solicitante, "DBText16", ds, "NOME", 78, 17, 80);
    // the supply orders in the purchase orders' place (the category shows one of them)
    gbOrdemAbastecimento = aligned<ui::GroupBox>(coluna, "gbOrdemAbastecimento", ui::Align::Top, 90,
                                                 QStringLiteral("Ordem Abastecimento"));
    // GroupBox1 starts visible and this group hidden, so purchase orders are what shows until the
    // category step exchanges the two.
    gbOrdemAbastecimento->setVisible(false);
    btnAdicionaOrdemAbastecimento =
        button(gbOrdemAbastecimento, "btnAdicionaOrdemAbastecimento", "+", 6, 16);
    btnExcluiOrdemAbastecimento =
        button(gbOrdemAbastecimento, "btnExcluiOrdemAbastecimento", "-", 6, 42);
    // Over the order groups' column too, which a category asking for reports hides (made after
    // the column, so that it lies above it); the reports' grid (the returns room's) beside the
    // financial rule.
    GroupBox6 =
        place<ui::GroupBox>(p, "GroupBox6", 4, 88, 326, 128, QStringLiteral("Boletim Ocorrência"));
    // shown by the category that asks for reports
    GroupBox6->setVisible(false);
    SpeedButton8 = button(GroupBox6, "SpeedButton8", "+", 8, 16);
    SpeedButton9 = button(GroupBox6, "SpeedButton9", "-", 34, 16);
    // Inside the 326 by 128 box the rule takes x 190 to 320 and y 12 to 124, leaving the part to
    // its left, under the two buttons, for the reports' grid.
    GRB_RegraFinanceira = place<ui::GroupBox>(GroupBox6, "GRB_RegraFinanceira", 190, 12, 130, 112,
                                              QStringLiteral("Regra Financeira"));
    // The rule has its own hidden state besides that of GroupBox6. Showing the reports box does
    // not reveal it, while hiding the box hides it in either case.
    GRB_RegraFinanceira->setVisible(false);
    cxDB_RegraFinanceira = bound<ui::DBRadioGroup>(GRB_RegraFinanceira, "cxDB_RegraFinanceira", ds,
                                                   "REGRA_FINANCEIRA_DEVOLUCAO", 4, 16, 122, 60);
    cxDB_RegraFinanceira->setItems({QStringLiteral("Reembolso"), QStringLiteral("Compensação")});
    // Values pair with the items by position: choosing "Reembolso" stores "R" in
    // REGRA_FINANCEIRA_DEVOLUCAO and "Compensação" stores "C". Reordering one list without the
    // other would store the opposite rule.
    cxDB_RegraFinanceira->setValues({QStringLiteral("R"), QStringLiteral("C")});
}

// Puts the item buttons, the search controls and the item grid on one tab. DS_Item_Entrada is
// passed as a pointer when the grid is made, so it has to be set before this method runs; the
// grids of the following tabs depend on their sources in the same way.
void TF_Nota_Entrada_Detalhe_Novo::buildItensTab()
{
    // The ampersand marks the accelerator letter of the tab, here T. The taxes tab uses O and the
    // financial tab A.
    TabSheetItens = sheet(PageControl1, "TabSheetItens", "I&tens");
    Panel7 = aligned<ui::Panel>(TabSheetItens, "Panel7", ui::Align::Top, 30);
    b_add_item = button(Panel7, "b_add_item", "Adiciona", 4, 4, 80);
    b_modifica_item = button(Panel7, "b_modifica_item", "Modifica", 88, 4, 80);
    b_exclui_item = button(Panel7, "b_exclui_item", "Exclui", 172, 4, 80);
    GroupBox2 = place<ui::GroupBox>(Panel7, "GroupBox2", 260, 0, 400, 30);
    // The search field list and the search text are plain controls, not bound to a dataset, so
    // using them does not put the document or an item into edit.
    cbCampoPesq = place<ui::ComboBox>(GroupBox2, "cbCampoPesq", 4, 4, 120, 22);
    cbCampoPesq->setItems({QStringLiteral("Código"), QStringLiteral("Descrição")});
    edtPesq = place<ui::Edit>(GroupBox2, "edtPesq", 128, 4, 260, 21);
    grd_ItensEntrada = grid(TabSheetItens, "grd_ItensEntrada", DS_Item_Entrada);
    // each title whole
    grd_ItensEntrada->createColumn(QStringLiteral("view_ItensEntradaCODIGO_MATERIAL"),
                                   QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("Código"), 70);
    // The first argument is the column's object name, formed from a view prefix and the field
    // name; the second is the dataset field. A renamed field has to be changed in both, or a
    // lookup by the composed name no longer matches the data.
    grd_ItensEntrada->createColumn(QStringLiteral("view_ItensEntradaQUANTIDADE"),
                                   QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 90);
    grd_ItensEntrada->createColumn(QStringLiteral("view_ItensEntradaVALOR_TOTAL"),
                                   QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total"),
                                   90);
    grd_ItensEntrada->createColumn(QStringLiteral("view_ItensEntradaNOTA_REMESSA"),
                                   QStringLiteral("NOTA_REMESSA"), QStringLiteral("Nota Remessa"),
                                   100);
}

// Stacks two independent tax lists on one tab: the upper group, 140 high, shows the lines of
// ds_grid_tributacao, and the lower one takes the remaining height for DS_Outra_Tributacao. Each
// group has its own buttons in a strip at its right.
void TF_Nota_Entrada_Detalhe_Novo::buildImpostosTab()
{
    TabSheetImpostos = sheet(PageControl1, "TabSheetImpostos", "Imp&ostos");
    GrIcmsIpi = aligned<ui::GroupBox>(TabSheetImpostos, "GrIcmsIpi", ui::Align::Top, 140,
                                      QStringLiteral("ICMS/IPI/PIS/COFINS/ISS"));
    Panel8 = aligned<ui::Panel>(GrIcmsIpi, "Panel8", ui::Align::Top, 30);
    labelAt(Panel8, "Label33", "Natureza", 4, 8);
    // In spite of its name this is a combo box. The DropDown style lets the user type a value as
    // well as pick one from the list.
    Edit1 = place<ui::ComboBox>(Panel8, "Edit1", 60, 4, 90, 22, ui::ComboBox::Style::DropDown);
    Label32 = labelAt(Panel8, "Label32", "", 156, 8);
    // The label is created empty and gets its text later, so a fixed width of 300 reserves the
    // room that an empty caption would not.
    Label32->setWidth(300);
    Panel13 = aligned<ui::Panel>(GrIcmsIpi, "Panel13", ui::Align::Right, 90);
    b_adiciona_tributacao = button(Panel13, "b_adiciona_tributacao", "Adiciona", 4, 4, 80);
    b_exclui_tributacao = button(Panel13, "b_exclui_tributacao", "Exclui", 4, 30, 80);
    grd_Tributacao = grid(GrIcmsIpi, "grd_Tributacao", ds_grid_tributacao);
    header::layout::taxLineColumns(grd_Tributacao, "view_Tributacao");
    // The size of 0 has no effect, because a client-aligned box takes whatever the other controls
    // leave. It is passed only to reach the caption parameter after it.
    GrOutrosImpostos =
        aligned<ui::GroupBox>(TabSheetImpostos, "GrOutrosImpostos", ui::Align::Client, 0,
                              QStringLiteral("Outros Impostos"));
    Panel12 = aligned<ui::Panel>(GrOutrosImpostos, "Panel12", ui::Align::Right, 90);
    // These names are easily confused with the ones above: b_add_tributacao and b_del_tributacao
    // belong to the other taxes in this group, while b_adiciona_tributacao and b_exclui_tributacao
    // belong to the upper list.
    b_add_tributacao = button(Panel12, "b_add_tributacao", "Adiciona", 4, 4, 80);
    b_modifica_tributacao = button(Panel12, "b_modifica_tributacao", "Modifica", 4, 30, 80);
    b_del_tributacao = button(Panel12, "b_del_tributacao", "Exclui", 4, 56, 80);
    grd_OutrosImpostos = grid(GrOutrosImpostos, "grd_OutrosImpostos", DS_Outra_Tributacao);
    header::layout::otherTaxColumns(grd_OutrosImpostos, "view_OutrosImpostos");
}

void TF_Nota_Entrada_Detalhe_Novo::buildFreteTab()
{
    TabSheetFrete = sheet(PageControl1, "TabSheetFrete", "Rateio de Frete");
    panelFrete = aligned<ui::Panel>(TabSheetFrete, "panelFrete", ui::Align::Top, 30);
    B_Adiciona_Nota = button(panelFrete, "B_Adiciona_Nota", "Adiciona", 4, 4, 80);
    B_Exclui_Nota = button(panelFrete, "B_Exclui_Nota", "Exclui", 88, 4, 80);
    // The tab shows two child sets. The freight letter group works on DS_CartaFrete, while the
    // grid below lists the notes of DS_Frete_Nota and is the one the two buttons above belong to.
    header::layout::cartaFreteGroup(*this, TabSheetFrete, DS_CartaFrete);
    grd_FreteNota = grid(TabSheetFrete, "grd_FreteNota", DS_Frete_Nota);
}

// Holds the financial distribution in the upper 200 pixels and the payable titles in the rest.
// Both halves follow the same form, a grid with a 90 pixel strip of buttons at its right, but they
// read different child sources.
void TF_Nota_Entrada_Detalhe_Novo::buildCustoTab()
{
    TabSheetCusto = sheet(PageControl1, "TabSheetCusto", "Fin&anceiro");
    GrCusto = aligned<ui::GroupBox>(TabSheetCusto, "GrCusto", ui::Align::Top, 200,
                                    QStringLiteral("Distribuição Financeira"));
    pnDistribuicaoFinanceiraTopo =
        aligned<ui::Panel>(GrCusto, "pnDistribuicaoFinanceiraTopo", ui::Align::Top, 30);
    L_Empenho = labelAt(pnDistribuicaoFinanceiraTopo, "L_Empenho", "Empenho", 4, 8);
    Panel16 = aligned<ui::Panel>(GrCusto, "Panel16", ui::Align::Right, 90);
    b_AdicionaCusto = button(Panel16, "b_AdicionaCusto", "Adiciona", 4, 4, 80);
    b_ModificaCusto = button(Panel16, "b_ModificaCusto", "Modifica", 4, 30, 80);
    b_ExcluiCusto = button(Panel16, "b_ExcluiCusto", "Exclui", 4, 56, 80);
    // The item is appended to PopupMenu2, which this method does not create, so the menu must
    // exist before the tab is built.
    ExcluiCusto1 =
        PopupMenu2->addItem(QStringLiteral("ExcluiCusto1"), QStringLiteral("Exclui Distribuição"));
    DBText14 = bound<ui::DBText>(GrCusto, "DBText14", dsDocumento(), "VALOR_TOTAL", 4, 180, 100);
    // The bottom alignment takes over the position given on creation, so changing the 4 and 180
    // above does not move the text. It shows VALOR_TOTAL of the document's row, not a sum over the
    // distribution lines in the grid.
    DBText14->setAlign(ui::Align::Bottom);
    grd_DistribuicaoCusto = grid(GrCusto, "grd_DistribuicaoCusto", DS_DistribuicaoCusto);
    grd_DistribuicaoCusto->createColumn(QStringLiteral("view_DistribuicaoCustoDESCRICAO_EMPENHO"),
                                        QStringLiteral("DESCRICAO_EMPENHO"),
                                        QStringLiteral("Empenho"), 200);
    grd_DistribuicaoCusto->createColumn(QStringLiteral("view_DistribuicaoCustoCONTA"),
                                        QStringLiteral("CONTA"), QStringLiteral("Conta"));
    grd_DistribuicaoCusto->createColumn(
        QStringLiteral("view_DistribuicaoCustoDESCRICAO_CONTA_CONTABIL"),
        QStringLiteral("DESCRICAO_CONTA_CONTABIL"), QStringLiteral("Descrição Conta"), 200);
    // The strip stays in a local variable because nothing outside this method needs it. Its parent
    // widget owns it, and the buttons placed on it are kept in members.
    auto *titulos = aligned<ui::Panel>(TabSheetCusto, "Panel15", ui::Align::Right, 90);
    b_add_vencimento = button(titulos, "b_add_vencimento", "Adiciona", 4, 4, 80);
    b_modifica_vencimento = button(titulos, "b_modifica_vencimento", "Modifica", 4, 30, 80);
    b_exclui_vencimento = button(titulos, "b_exclui_vencimento", "Exclui", 4, 56, 80);
    grd_Titulo_Pagar = grid(TabSheetCusto, "grd_Titulo_Pagar", DS_Titulo_Pagar);
}

// Creates four tabs with one structure: a 30 pixel strip of controls at the top and a grid bound
// to that tab's own child source. The related documents tab differs in that its strip also holds
// two fields of the document itself.
void TF_Nota_Entrada_Detalhe_Novo::buildOtherTabs()
{
    TabSheetEquipamento = sheet(PageControl1, "TabSheetEquipamento", "Histórico do Bem");
    auto *historico = aligned<ui::Panel>(TabSheetEquipamento, "Panel19", ui::Align::Top, 30);
    b_AdicionaHistorico = button(historico, "b_AdicionaHistorico", "Adiciona", 4, 4, 80);
    b_ModificaHist = button(historico, "b_ModificaHist", "Modifica", 88, 4, 80);
    b_ExcluiHistorico = button(historico, "b_ExcluiHistorico", "Exclui", 172, 4, 80);
    view_HistoricoEquip = grid(TabSheetEquipamento, "view_HistoricoEquip", DS_HistoricoEquip);
    TabInvoice = sheet(PageControl1, "TabInvoice", "Invoices");
    auto *invoices = aligned<ui::Panel>(TabInvoice, "Panel24", ui::Align::Top, 30);
    SpeedButton4 = button(invoices, "SpeedButton4", "Adiciona", 4, 4, 80);
    SpeedButton6 = button(invoices, "SpeedButton6", "Exclui", 88, 4, 80);
    grd_NotaEntradaInvoice = grid(TabInvoice, "grd_NotaEntradaInvoice", DS_NotaEntradaInvoice);
    tsDocumentosRelacionados =
        sheet(PageControl1, "tsDocumentosRelacionados", "Documentos Relacionados");
    Panel22 = aligned<ui::Panel>(tsDocumentosRelacionados, "Panel22", ui::Align::Top, 30);
    // Two sources meet in this control. The document's TIPO_DOCUMENTOS_RELACIONADOS holds the
    // selected code, and DS_TipoDocRelacionados supplies the list, from which CODIGO is stored and
    // DESCRICAO is displayed. The code stored in the document must occur in the list for its
    // description to be found.
    dbcomboTipo = bound<ui::DBLookupComboBox>(Panel22, "dbcomboTipo", dsDocumento(),
                                              "TIPO_DOCUMENTOS_RELACIONADOS", 4, 4, 200);
    dbcomboTipo->setListSource(DS_TipoDocRelacionados);
    dbcomboTipo->setKeyField(QStringLiteral("CODIGO"));
    dbcomboTipo->setListField(QStringLiteral("DESCRICAO"));
    checkRateioManual = bound<ui::DBCheckBox>(Panel22, "checkRateioManual", dsDocumento(),
                                              "RATEIO_MANUAL", 210, 6, 120);
    checkRateioManual->setCaption(QStringLiteral("Rateio Manual"));
    // RATEIO_MANUAL is compared with and written as the texts "1" and "0". Other code that tests
    // the field has to use the same two values; a null field equals neither.
    checkRateioManual->setValueChecked(QStringLiteral("1"));
    checkRateioManual->setValueUnchecked(QStringLiteral("0"));
    view_DocRelacionados =
        grid(tsDocumentosRelacionados, "view_DocRelacionados", ds_DocumentosRelacionados);
    // This column is kept in a member, so it can still be adjusted after the grid is built. The
    // item and distribution columns above are created without keeping the result.
    view_DocRelacionadosRateio = view_DocRelacionados->createColumn(
        QStringLiteral("view_DocRelacionadosRateio"), QStringLiteral("VALOR_RATEIO"),
        QStringLiteral("Rateio"));
    tabAnexos = sheet(PageControl1, "tabAnexos", "Anexos");
    Panel26 = aligned<ui::Panel>(tabAnexos, "Panel26", ui::Align::Top, 30);
    B_AdicionaAnexos = button(Panel26, "B_AdicionaAnexos", "Adiciona", 4, 4, 80);
    B_ModificaAnexos = button(Panel26, "B_ModificaAnexos", "Modifica", 88, 4, 80);
    B_ExcluiAnexos = button(Panel26, "B_ExcluiAnexos", "Exclui", 172, 4, 80);
    cxGridAnexosDBTV = grid(tabAnexos, "cxGridAnexosDBTV", DS_NotaEntradaAnexos);
}

// Nests a second page control with three views of the divergences. The sources are easy to mix up:
// the note's page reads DS_Compra, the purchase page reads DS_DivergenciaCompra, and the resolved
// page reads DS_ItensOcorencias. The wiring comes last, when the controls it connects exist.
void TF_Nota_Entrada_Detalhe_Novo::buildConferenciaTab()
{
    TabSheetConferencia = sheet(PageControl1, "TabSheetConferencia", "Conferência");
    pgcConferencia = new ui::PageControl(TabSheetConferencia, QStringLiteral("pgcConferencia"));
    pgcConferencia->setAlign(ui::Align::Client);
    tbsDivergenciaNota = sheet(pgcConferencia, "tbsDivergenciaNota", "Divergências Nota");
    tbsDivergenciaCompra = sheet(pgcConferencia, "tbsDivergenciaCompra", "Divergências Compra");
    tbsDivergenciaResolvida =
        sheet(pgcConferencia, "tbsDivergenciaResolvida", "Divergências Resolvidas");
    // The strip is higher than on the other tabs because the justification memo starts at y 2 and
    // is 70 high, ending at 72 of the 74 pixels.
    auto *botoes = aligned<ui::Panel>(tbsDivergenciaNota, "Panel27", ui::Align::Top, 74);
    b_baixar = button(botoes, "b_baixar", "&Baixar Divergências", 4, 4, 124);
    b_baixar->setHint(QStringLiteral("Baixa as divergências da nota"));
    b_reabrir = button(botoes, "b_reabrir", "Rea&brir Divergências", 132, 4, 124);
    b_reabrir->setHint(QStringLiteral("Liberar alteração nota"));
    // The starting state offers settling the divergences and not reopening them. Code that changes
    // the state of the divergences has to update both buttons.
    b_reabrir->setEnabled(false);
    db::DataSource *ds = dsDocumento();
    DBText8 = bound<ui::DBText>(botoes, "DBText8", ds, "DATA_BAIXA_DIVERGENCIA", 262, 8, 100);
    DBText9 = bound<ui::DBText>(botoes, "DBText9", ds, "USUARIO_BAIXA_DIVERGENCIA", 368, 8, 100);
    DBMemo2 =
        bound<ui::DBMemo>(botoes, "DBMemo2", ds, "JUSTIFICATIVA_BAIXA_DIVERGEN", 474, 2, 300, 70);
    // The justification is displayed beside the date and user of the settlement, and the memo does
    // not let it be edited here.
    DBMemo2->setReadOnly(true);
    // The divergence columns of the note's and the console's grids.
    const auto divergencias = [](ui::GridTableView *g) {
        // The grid's own name is the prefix, so the same four fields give distinct column names in
        // both grids, for example view_ConferenciaTIPO and gridDivergenciaCompraTIPO. Titles go
        // through fromUtf8 because they hold accents, which Latin-1 decoding would garble; field
        // names are plain ASCII. The widths add up to 40 + 400 + 120 + 120 = 680.
        for (const auto &[campo, titulo, largura] :
             {std::tuple{"TIPO", "Tipo", 40}, std::tuple{"OCORRENCIA", "Ocorrência", 400},
              std::tuple{"VALOR_A", "Valor A", 120}, std::tuple{"VALOR_B", "Valor B", 120}})
            g->createColumn(g->objectName() + QLatin1String(campo), QLatin1String(campo),
                            QString::fromUtf8(titulo), largura);
    };
    grpRecepcaoFisica =
        aligned<ui::GroupBox>(tbsDivergenciaNota, "grpRecepcaoFisica", ui::Align::Bottom, 110,
                              QStringLiteral("Detalhes da Recepção Física"));
    auto *resolucao =
        aligned<ui::GroupBox>(tbsDivergenciaNota, "GroupBoxResolucao", ui::Align::Right, 320,
                              QStringLiteral(" Resolução da Divergência "));
    DBMemoComoResolver = bound<ui::DBMemo>(resolucao, "DBMemoComoResolver", DS_Compra,
                                           "COMO_RESOLVER", 4, 16, 312, 70);
    // The memo shares DS_Compra with the grid created next, so it shows the resolution text of
    // whichever divergence is current there. It is a display of that row, not a place to edit it.
    DBMemoComoResolver->setReadOnly(true);
    view_Conferencia = grid(tbsDivergenciaNota, "view_Conferencia", DS_Compra);
    divergencias(view_Conferencia);
    view_RecepcaoFisica =
        header::layout::receptionGrid(grpRecepcaoFisica, ds_DivergenciaRecepcaoFisica,
                                      ds_DivergenciaRecepcaoFisicaDet, view_RecepcaoFisicaDet);

    auto *ocorrencia =
        aligned<ui::Panel>(tbsDivergenciaCompra, "PanelOcorrenciaCompra", ui::Align::Top, 30);
    place<ui::Label>(ocorrencia, "lblIdOcorrenciaTitulo", 4, 8, 90, 17,
                     QStringLiteral("ID Ocorrência:"));
    // This text and the situation beside it are bound to the same source as the grid below, so
    // they change as the user moves from row to row. They describe the current divergence, not the
    // whole document.
    lblIdOcorrencia = bound<ui::DBText>(ocorrencia, "lblIdOcorrencia", DS_DivergenciaCompra,
                                        "ID_NOTA_ENTRADA_OCORRENCIA", 96, 8, 80);
    place<ui::Label>(ocorrencia, "lblSituacaoTitulo", 190, 8, 60, 17, QStringLiteral("Situação"));
    lblSituacaoOcorrencia =
        bound<ui::DBText>(ocorrencia, "lblSituacaoOcorrencia", DS_DivergenciaCompra,
                          "SITUACAO_OCORRENCIA", 252, 8, 160);
    gridDivergenciaCompra =
        grid(tbsDivergenciaCompra, "gridDivergenciaCompra", DS_DivergenciaCompra);
    divergencias(gridDivergenciaCompra);

    // This view is constructed directly because it needs bands, so alignment, read-only state and
    // data source are set by hand here. The tab sheet passed as its parent owns it.
    view_ItensOcorrencias = new ui::GridBandedTableView(tbsDivergenciaResolvida,
                                                        QStringLiteral("view_ItensOcorrencias"));
    view_ItensOcorrencias->setAlign(ui::Align::Client);
    view_ItensOcorrencias->setReadOnly(true);
    view_ItensOcorrencias->setDataSource(DS_ItensOcorencias);
    // Bands are numbered by the order in which they are added: "Divergência" is 0 and "Ocorrência
    // de Resolução" is 1. The columns below refer to them by that number, so a band inserted in
    // front would shift the columns under the wrong headings.
    for (const char *b : {"Divergência", "Ocorrência de Resolução", "Criação", "Aprovação"})
        view_ItensOcorrencias->addBand(QString::fromUtf8(b));
    // The third value is the band number. Two columns carry the title "Situação" and are told
    // apart by it: SITUACAO_ITEM stands under the divergence, band 0, and SITUACAO_OCORRENCIA
    // under the resolving occurrence, band 1.
    for (const auto &[campo, titulo, b] :
         {std::tuple{"DIVERGENCIA", "Divergência", 0}, std::tuple{"TIPO_DIVERGENCIA", "Tipo", 0},
          std::tuple{"SITUACAO_ITEM", "Situação", 0},
          std::tuple{"ID_NOTA_ENTRADA_OCORRENCIA", "ID Ocorrência", 1},
          std::tuple{"OCORRENCIA", "Ocorrência", 1},
          std::tuple{"NECESSITA_JUSTIFICATIVA", "Justificativa", 1},
          std::tuple{"NECESSITA_APROVACAO", "Aprovação", 1}, std::tuple{"OPERACAO", "Operação", 1},
          std::tuple{"SITUACAO_OCORRENCIA", "Situação", 1}})
        view_ItensOcorrencias
            ->createColumn(QStringLiteral("view_ItensOcorrencias") + QLatin1String(campo),
                           QLatin1String(campo), QString::fromUtf8(titulo), 80)
            ->setBand(b);
    // Has to stay at the end, since the buttons, grids and memos of all three pages are assigned
    // above and their members are not set before that.
    wireConferencia();
}

// Builds the second page control in a 95 pixel panel at the bottom of the form, with the
// transport, accounting and energy pages. Transport fields that are shown or hidden together sit
// in small panels of their own, and the remaining ones lie directly on PnlTransporte.
void TF_Nota_Entrada_Detalhe_Novo::buildLowerPageControl()
{
    db::DataSource *ds = dsDocumento();
    pnlPageControl2 = aligned<ui::Panel>(this, "pnlPageControl2", ui::Align::Bottom, 95);
    PageControl2 = new ui::PageControl(pnlPageControl2, QStringLiteral("PageControl2"));
    PageControl2->setAlign(ui::Align::Client);
    tbsTransporte = sheet(PageControl2, "tbsTransporte", "Transporte");
    PnlTransporte = aligned<ui::Panel>(tbsTransporte, "PnlTransporte", ui::Align::Client);
    QWidget *t = PnlTransporte;
    Pn_ModalidadeFrete = place<ui::Panel>(t, "Pn_ModalidadeFrete", 4, 0, 130, 40);
    labelAt(Pn_ModalidadeFrete, "Label19", "Modalidade Frete", 0, 0);
    DBLookupComboBox2 = bound<ui::DBLookupComboBox>(Pn_ModalidadeFrete, "DBLookupComboBox2", ds,
                                                    "TIPO_FRETE", 0, 14, 126, 22);
    // The freight type is a code chosen from a list: TIPO_FRETE receives CODIGO_MODALIDADE and the
    // user sees DESCRICAO. The transport modality in the next panel is a separate field with its
    // own code and lookup button.
    DBLookupComboBox2->setListSource(DS_ModalidadeFrete);
    DBLookupComboBox2->setKeyField(QStringLiteral("CODIGO_MODALIDADE"));
    DBLookupComboBox2->setListField(QStringLiteral("DESCRICAO"));
    Pn_ModalidadeTransporte = place<ui::Panel>(t, "Pn_ModalidadeTransporte", 138, 0, 174, 40);
    labelAt(Pn_ModalidadeTransporte, "Label20", "Modalidade Transporte", 0, 0);
    DBEdit17 = bound<ui::DBEdit>(Pn_ModalidadeTransporte, "DBEdit17", ds,
                                 "CODIGO_MODALIDADE_TRANSPORTE", 0, 14, 40);
    b_modalidade = button(Pn_ModalidadeTransporte, "b_modalidade", "...", 42, 13);
    DBText19 = bound<ui::DBText>(Pn_ModalidadeTransporte, "DBText19", ds,
                                 "DESCRICAO_MODALIDADE_TRANSP", 68, 17, 100);
    labelAt(t, "Label21", "Transportadora", 316, 0);
    DBEdit13 = bound<ui::DBEdit>(t, "DBEdit13", ds, "SEQUENCIAL_TRANSPORTADORA", 316, 14, 60);
    b_transportadora = button(t, "b_transportadora", "...", 378, 13);
    DBText18 = bound<ui::DBText>(t, "DBText18", ds, "RAZAO_SOCIAL", 404, 17, 110);
    Label18 = labelAt(t, "Label18", "Placa Veículo / UF", 518, 0);
    DBEdit14 = bound<ui::DBEdit>(t, "DBEdit14", ds, "PLACA_VEICULO", 518, 14, 70);
    DBEdit15 = bound<ui::DBEdit>(t, "DBEdit15", ds, "UF_PLACA", 592, 14, 30);
    labelAt(t, "Label22", "Origem", 626, 0);
    DBEdit19 = bound<ui::DBEdit>(t, "DBEdit19", ds, "ORIGEM_FRETE", 626, 14, 50);
    btnCidadeOrigem = button(t, "btnCidadeOrigem", "...", 678, 13);
    DBText3 = bound<ui::DBText>(t, "DBText3", ds, "CID_ORIG_DESC", 626, 38, 120);
    labelAt(t, "Label23", "Destino", 750, 0);
    DBEdit22 = bound<ui::DBEdit>(t, "DBEdit22", ds, "DESTINO_FRETE", 750, 14, 50);
    btnCidadeDestino = button(t, "btnCidadeDestino", "...", 802, 13);
    DBText20 = bound<ui::DBText>(t, "DBText20", ds, "CID_DEST_DESC", 750, 38, 120);
    // This is the last group of the row and ends at 874 + 146 = 1020, just inside a window 1024
    // wide. There is no room to widen a field further left without narrowing another.
    PnlQuantVol = place<ui::Panel>(t, "PnlQuantVol", 874, 0, 146, 40);
    labelAt(PnlQuantVol, "Label24", "Volumes / Espécie", 0, 0);
    DBEdit12 = bound<ui::DBEdit>(PnlQuantVol, "DBEdit12", ds, "QUANTIDADE_VOLUMES", 0, 14, 50);
    DBEdit18 = bound<ui::DBEdit>(PnlQuantVol, "DBEdit18", ds, "ESPECIE_VOLUMES", 54, 14, 90);
    // The captions the category step shows and hides with the transport fields.
    Label20 = Pn_ModalidadeTransporte->findChild<ui::Label *>(QStringLiteral("Label20"));
    // The two captions were created without keeping the result, so they are looked up by object
    // name. findChild returns null when no child of that type and name exists, so renaming a
    // caption where it is created without changing the string here leaves the member null.
    Label21 = t->findChild<ui::Label *>(QStringLiteral("Label21"));

    // The accounting page is made by a helper that receives the form and PageControl2. The call
    // stands between the other two pages, after the page control exists.
    header::layout::contabilTab(*this, PageControl2, ds);

    tbsEnergia = sheet(PageControl2, "tbsEnergia", "Energia");
    pnlNotaEnergiaEletrica =
        aligned<ui::Panel>(tbsEnergia, "pnlNotaEnergiaEletrica", ui::Align::Client);
    labelAt(pnlNotaEnergiaEletrica, "Label27", "Grupo de Tensão", 4, 0);
    cmbGrupoTensao = bound<ui::DBLookupComboBox>(pnlNotaEnergiaEletrica, "cmbGrupoTensao", ds,
                                                 "CODIGO_GRUPO_TENSAO", 4, 14, 250);
    // The document keeps the code and the list source supplies the description, as with the
    // freight type. Both energy lists use the column names CODIGO and DESCRICAO, so exchanging the
    // two sources would raise no missing field, but would offer and store codes of the wrong list.
    cmbGrupoTensao->setListSource(dsGrupoTensao);
    cmbGrupoTensao->setKeyField(QStringLiteral("CODIGO"));
    cmbGrupoTensao->setListField(QStringLiteral("DESCRICAO"));
    labelAt(pnlNotaEnergiaEletrica, "Label34", "Tipo de Ligação", 260, 0);
    cmbTipoLigacao = bound<ui::DBLookupComboBox>(pnlNotaEnergiaEletrica, "cmbTipoLigacao", ds,
                                                 "CODIGO_TIPO_LIGACAO", 260, 14, 250);
    cmbTipoLigacao->setListSource(dsTipoLigacao);
    cmbTipoLigacao->setKeyField(QStringLiteral("CODIGO"));
    cmbTipoLigacao->setListField(QStringLiteral("DESCRICAO"));
}

// Fills the lowest panel: a 760 pixel block with the totals above the weights, and the
// observations in the rest of the width. The totals come from a table, so adding one means adding
// a line there and checking that the row still fits.
void TF_Nota_Entrada_Detalhe_Novo::buildBottom()
{
    db::DataSource *ds = dsDocumento();
    pnBottom = aligned<ui::Panel>(this, "pnBottom", ui::Align::Bottom, 86);
    QWidget *p = pnBottom;
    // Each entry ties a member to its control name, document field and caption. The order of the
    // entries is the order on screen, which does not follow the numbers in the names. The pairing
    // matters elsewhere: noteDiscountEdit() returns DBEdit8, which is the discount only because
    // this table binds it to DESCONTOS.
    const struct
    {
        ui::DBEdit *header::HeaderControls::*edit;
        const char *name;
        const char *field;
        const char *text;
    } totals[] = {
        {&header::HeaderControls::DBEdit7, "DBEdit7", "TOTAL_PRODUTOS", "Total Produtos"},
        {&header::HeaderControls::DBEdit6, "DBEdit6", "FRETE", "Frete"},
        {&header::HeaderControls::DBEdit27, "DBEdit27", "VALOR_IPI", "Valor IPI"},
        {&header::HeaderControls::DBEdit29, "DBEdit29", "VALOR_SERVICO", "Valor Serviço"},
        {&header::HeaderControls::DBEdit8, "DBEdit8", "DESCONTOS", "Descontos"},
        {&header::HeaderControls::DBEdit9, "DBEdit9", "DESPESAS_ACESSORIAS", "Desp. Acessórias"},
        {&header::HeaderControls::DBEdit26, "DBEdit26", "SUBSTITUICAO_ICMS", "ICMS ST"},
        {&header::HeaderControls::DBEdit10, "DBEdit10", "VALOR_TOTAL", "Valor Total"},
    };
    // the totals and weights at the left, the observations in the rest of the panel's width
    auto *valores = aligned<ui::Panel>(p, "pnValores", ui::Align::Left, 760);
    int left = 4;
    // Every total takes 94 pixels, 90 for the edit and 4 of gap. With eight entries the last
    // starts at 4 + 7 * 94 = 662 and ends at 752, inside the 760 of the panel. A ninth would start
    // at 756 and be cut off.
    for (const auto &t : totals) {
        // The caption is named after its edit, for example DBEdit7_Label. The joined text is a
        // temporary that lives until the end of this statement, so the pointer must not be used
        // after the call.
        labelAt(valores, (QByteArray(t.name) + "_Label").constData(), t.text, left, 2);
        // The table stores pointers to members of HeaderControls, so the form is taken as that
        // base and the new edit is written into the member the entry names.
        static_cast<header::HeaderControls &>(*this).*t.edit =
            bound<ui::DBEdit>(valores, t.name, ds, t.field, left, 16, 90);
        left += 94;
    }
    // Freight and ICMS ST are displayed but cannot be typed here, and the menu colour makes that
    // visible. This has to follow the loop, because the two members are assigned there.
    for (ui::DBEdit *fixed : {DBEdit6, DBEdit26}) {
        fixed->setEnabled(false);
        fixed->setColor(ui::clMenu);
    }
    PnlPeso = place<ui::Panel>(valores, "PnlPeso", 4, 42, 204, 40);
    labelAt(PnlPeso, "Label35", "Peso Bruto / Líquido", 0, 0);
    DBEdit20 = bound<ui::DBEdit>(PnlPeso, "DBEdit20", ds, "PESO_BRUTO", 0, 14, 90);
    DBEdit21 = bound<ui::DBEdit>(PnlPeso, "DBEdit21", ds, "PESO_LIQUIDO", 94, 14, 90);
    DBMemo1 = bound<ui::DBMemo>(p, "DBMemo1", ds, "OBSERVACOES", 0, 0, 0, 0);
    // Client alignment gives the memo its real size, replacing the zero bounds it was created
    // with. In a 1024 pixel window it gets the 264 pixels to the right of the totals.
    DBMemo1->setAlign(ui::Align::Client);
}
