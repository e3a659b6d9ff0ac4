// The title editor's controls: the tool bar, the header panel and every tab of PageControl1.
#include "U_Titulo_Pagar_Detalhe.h"

#include <framework/forms/formframe.h>
#include <invoice/header/context/controls/headerlayout.h>
#include <platform/db/datasource.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbcurrencyedit.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridtableview.h>

using header::layout::aligned;
using header::layout::bound;
using header::layout::place;

namespace {

// Captions hold accented letters such as those in "Espécie", so the text is decoded as UTF-8,
// while the object name is passed on unchanged as plain ASCII. The height is fixed at 14 pixels,
// which is why the callers put an edit 14 pixels below its caption. The default width of 110 is
// overridden where a neighbour stands closer or the text needs more room.
ui::Label *labelAt(QWidget *parent, const char *name, const char *text, int left, int top,
                   int width = 110)
{
    return place<ui::Label>(parent, name, left, top, width, 14, QString::fromUtf8(text));
}

// The default width of 24 suits the "..." lookup buttons; buttons with a word on them pass 70 to
// 90. The fixed height of 22 is what the callers count on when they stack buttons 26 pixels apart,
// which leaves a gap of 4.
ui::SpeedButton *button(QWidget *parent, const char *name, const char *text, int left, int top,
                        int width = 24)
{
    return place<ui::SpeedButton>(parent, name, left, top, width, 22, QString::fromUtf8(text));
}

// Creates a page inside the given page control, which must therefore exist already. It serves the
// main PageControl1 as well as the inner pgcObservacao.
ui::TabSheet *sheet(ui::PageControl *pc, const char *name, const char *text)
{
    return new ui::TabSheet(pc, QString::fromLatin1(name), QString::fromUtf8(text));
}

// Builds a read-only grid that fills whatever its parent has left, with one column of 90 pixels
// per field and caption pair, in list order. No data source is attached, so the caller has to see
// to that, as buildDistribuicao does for DBGrid2. Field names are read as Latin-1 and captions as
// UTF-8, so an accent is possible in a caption but would be garbled in a field name.
ui::DBGrid *dbGrid(QWidget *parent, const char *name,
                   std::initializer_list<std::pair<const char *, const char *>> columns)
{
    auto *g = new ui::DBGrid(parent, QString::fromLatin1(name));
    g->setAlign(ui::Align::Client);
    g->setReadOnly(true);
    for (const auto &[field, caption] : columns)
        g->addColumn(QString::fromLatin1(field), QString::fromUtf8(caption), 90);
    return g;
}

// Works like dbGrid for the table-view grid, except that each column also gets a name of its own,
// made of the prefix and the field. With prefix "cxGridAnexosDBTV" the field DESCRICAO becomes
// "cxGridAnexosDBTVDESCRICAO". The prefix keeps names apart when grids share a field: VALOR_PAGO
// is a column in both grids of buildNotaEntrada. Changing a prefix or a field renames the column,
// which affects code that finds it by name.
ui::GridTableView *tableView(QWidget *parent, const char *name, const char *prefix,
                             std::initializer_list<std::pair<const char *, const char *>> columns)
{
    auto *g = new ui::GridTableView(parent, QString::fromLatin1(name));
    g->setAlign(ui::Align::Client);
    g->setReadOnly(true);
    for (const auto &[field, caption] : columns)
        g->createColumn(QString::fromLatin1(prefix) + QString::fromLatin1(field),
                        QString::fromLatin1(field), QString::fromUtf8(caption), 90);
    return g;
}

} // namespace

// ToolBar1 must exist before this runs. The divider is added before the button so that it
// separates the button from what the bar already holds.
void TF_Titulo_Pagar_Detalhe::buildToolBar()
{
    ToolButton1 = framework::addToolBarDivider(ToolBar1, QStringLiteral("ToolButton1"));
    b_parcela = framework::addToolBarButton(ToolBar1, QStringLiteral("b_parcela"),
                                            QStringLiteral("G&erar Parcelas"),
                                            QStringLiteral("Gera as parcelas do Título"));
}

// Builds the block above the tabs and binds it to ds, the same kind of title source that the tab
// builders receive. Child coordinates are relative to Panel1, and the controls stand in columns
// starting at 4, 192, 530 and 760.
void TF_Titulo_Pagar_Detalhe::buildHeaderPanel(db::DataSource *ds)
{
    // as high as the origin group's eight choices need
    Panel1 = aligned<ui::Panel>(this, "Panel1", ui::Align::Top, 195);
    QWidget *p = Panel1;
    // The group starts at 2 and is 191 high, so it ends at 193, just inside the panel's 195. A
    // further choice would need both heights raised. It is created with place because it carries a
    // caption, and so its source and field are set separately below.
    RG_Origem = place<ui::CxDBRadioGroup>(p, "RG_Origem", 4, 2, 180, 191, QStringLiteral("Origem"));
    // Removes the gaps between the choices so that they fit the fixed height.
    RG_Origem->layout()->setSpacing(0);
    RG_Origem->setDataSource(ds);
    RG_Origem->setDataField(QStringLiteral("ORIGEM"));
    // Each lookup row follows one pattern, measured from the top of its caption: edit at +14,
    // "..." button at +13 and description text at +17. For this row that gives 4, 18, 17 and 21.
    // Rows in this column are 38 pixels apart, at 4, 42, 80 and 118. Keep these offsets when
    // adding or moving a row.
    labelAt(p, "Label1", "Local", 192, 4);
    DBEdit13 = bound<ui::DBEdit>(p, "DBEdit13", ds, "CODIGO_EMPRESA_LOCAL", 192, 18, 50);
    B_Local = button(p, "B_Local", "...", 244, 17);
    DBText1 = bound<ui::DBText>(p, "DBText1", ds, "RAZAO_SOCIAL_LOCAL", 270, 21, 250, 17);
    labelAt(p, "Label2", "Empresa", 192, 42);
    DBEdit20 = bound<ui::DBEdit>(p, "DBEdit20", ds, "CODIGO_EMPRESA", 192, 56, 50);
    b_Empresa = button(p, "b_Empresa", "...", 244, 55);
    DBText2 = bound<ui::DBText>(p, "DBText2", ds, "RAZAO_SOCIAL_EMPRESA", 270, 59, 250, 17);
    labelAt(p, "Label3", "Espécie", 192, 80);
    DBEdit15 = bound<ui::DBEdit>(p, "DBEdit15", ds, "CODIGO_ESPECIE", 192, 94, 50);
    B_Especie = button(p, "B_Especie", "...", 244, 93);
    DBText3 = bound<ui::DBText>(p, "DBText3", ds, "DESCRICAO_ESPECIE_TITULO", 270, 97, 250, 17);
    labelAt(p, "Label4", "Número", 192, 118);
    DBEdit1 = bound<ui::DBEdit>(p, "DBEdit1", ds, "NUMERO_TITULO", 192, 132, 100);
    labelAt(p, "Label5", "Fornecedor", 530, 4);
    DBEdit2 = bound<ui::DBEdit>(p, "DBEdit2", ds, "CODIGO_FORNECEDOR", 530, 18, 60);
    b_Fornecedor = button(p, "b_Fornecedor", "...", 592, 17);
    DBText4 = bound<ui::DBText>(p, "DBText4", ds, "RAZAO_SOCIAL_FORNECEDOR", 618, 21, 300, 17);
    labelAt(p, "Label7", "CNPJ", 530, 42, 40);
    DBText5 = bound<ui::DBText>(p, "DBText5", ds, "CGC_FORNECEDOR", 572, 42, 160, 17);
    // The contract controls and the document controls below share the same spot: captions at 530,
    // 66, edits at 530, 80 and buttons at 592, 79. At most one of the two sets may be visible at a
    // time, or they would cover each other.
    Label40 = labelAt(p, "Label40", "Contrato", 530, 66);
    DBEdit18 = bound<ui::DBEdit>(p, "DBEdit18", ds, "ID_CONTRATO", 530, 80, 60);
    B_Contrato = button(p, "B_Contrato", "...", 592, 79);
    lblDocumento = labelAt(p, "lblDocumento", "Documento", 530, 66);
    dbdtDocumento = bound<ui::DBEdit>(p, "dbdtDocumento", ds, "DOCUMENTO", 530, 80, 60);
    b_Matricula = button(p, "b_Matricula", "...", 592, 79);
    // Both sets start hidden, so nothing appears here until one set is made visible. The list type
    // is spelled out because the elements are pointers to different classes; a bare braced list
    // could not settle on one type, while this one converts each to QWidget.
    for (QWidget *w : std::initializer_list<QWidget *>{Label40, DBEdit18, B_Contrato, lblDocumento,
                                                       dbdtDocumento, b_Matricula})
        w->setVisible(false);
    labelAt(p, "Label9", "Chave", 760, 66, 40);
    DBText6 = bound<ui::DBText>(p, "DBText6", ds, "SEQUENCIAL_TITULO_PAGAR", 804, 66, 100, 17);
    // COTACAO_DIA appears twice, here and on the Documento tab through Label45 and DBText28. A
    // change to how the rate is shown or hidden usually has to cover both pairs.
    Label46 = labelAt(p, "Label46", "Cotação Dia", 760, 90, 70);
    DBText32 = bound<ui::DBText>(p, "DBText32", ds, "COTACAO_DIA", 834, 90, 160, 17);
    Label32 = labelAt(p, "Label32", "Emissão", 760, 114, 60);
}

// Lays out the first tab in rows 40 pixels apart, with captions at 4, 44, 84 and 124 and the edits
// 14 pixels below them. PageControl1 must already exist, as it must for the other tab builders.
void TF_Titulo_Pagar_Detalhe::buildDocumento(db::DataSource *ds)
{
    TabSheet1 = sheet(PageControl1, "TabSheet1", "Documento");
    QWidget *p = TabSheet1;
    Label6 = labelAt(p, "Label6", "Emissão", 8, 4);
    DBDateEdit1 = bound<ui::DBDateEdit>(p, "DBDateEdit1", ds, "DATA_EMISSAO", 8, 18, 100);
    // The issue date is displayed but cannot be changed by the user while the control stays
    // disabled.
    DBDateEdit1->setEnabled(false);
    labelAt(p, "Label10", "Vencimento Original", 116, 4);
    DBDateEdit2 =
        bound<ui::DBDateEdit>(p, "DBDateEdit2", ds, "DATA_VENCIMENTO_ORIGINAL", 116, 18, 100);
    labelAt(p, "Label11", "Vencimento", 224, 4);
    DBDateEdit3 = bound<ui::DBDateEdit>(p, "DBDateEdit3", ds, "DATA_VENCIMENTO", 224, 18, 100);
    labelAt(p, "Label12", "Moeda", 332, 4);
    DBEdit4 = bound<ui::DBEdit>(p, "DBEdit4", ds, "CODIGO_INDICE", 332, 18, 40);
    b_indice = button(p, "b_indice", "...", 374, 17);
    DBText7 = bound<ui::DBText>(p, "DBText7", ds, "DESCRICAO_INDICE", 400, 21, 120, 17);
    labelAt(p, "Label13", "Valor", 528, 4);
    DBEdit7 = bound<ui::DBEdit>(p, "DBEdit7", ds, "VALOR", 528, 18, 100);

    // Fine and daily interest each take a percentage and an amount side by side. For the fine, the
    // percentage edit covers 8 to 58, the "%" label 60 to 72, and the amount starts at 74. The two
    // edits are bound to separate fields, JUROS_MULTA and MULTA, and nothing in this method
    // derives one from the other.
    labelAt(p, "Label14", "Multa", 8, 44, 40);
    dbMultaPerc = bound<ui::DBEdit>(p, "dbMultaPerc", ds, "JUROS_MULTA", 8, 58, 50);
    labelAt(p, "Label15", "%", 60, 61, 12);
    DBEdit8 = bound<ui::DBEdit>(p, "DBEdit8", ds, "MULTA", 74, 58, 90);
    labelAt(p, "Label16", "Mora Diária", 172, 44);
    dbMoraPerc = bound<ui::DBEdit>(p, "dbMoraPerc", ds, "JUROS_MORA", 172, 58, 50);
    labelAt(p, "Label17", "%", 224, 61, 12);
    DBEdit9 = bound<ui::DBEdit>(p, "DBEdit9", ds, "MORA_DIARIA", 238, 58, 90);
    labelAt(p, "Label18", "Valor Juros", 336, 44);
    DBEdit12 = bound<ui::DBEdit>(p, "DBEdit12", ds, "VALOR_JUROS", 336, 58, 90);
    labelAt(p, "Label19", "Taxa de Boleto", 434, 44);
    dbEdtTaxaBoleto = bound<ui::DBEdit>(p, "dbEdtTaxaBoleto", ds, "TAXA_BOLETO", 434, 58, 90);
    labelAt(p, "Label20", "Despesas", 532, 44);
    DBEdit14 = bound<ui::DBEdit>(p, "DBEdit14", ds, "DESPESAS", 532, 58, 90);

    labelAt(p, "Label21", "Desconto", 8, 84);
    AdrockDBCalcEdit4 = bound<ui::DBCalcEdit>(p, "AdrockDBCalcEdit4", ds, "DESCONTO", 8, 98, 90);
    DBComboBox1 = bound<ui::DBComboBox>(p, "DBComboBox1", ds, "DESC_TIPO_DESCONTO", 100, 98, 40);
    // These two signs are the choices offered for DESC_TIPO_DESCONTO, that is, whether the
    // discount is a percentage or a money amount. The strings are tied to the field's contents, so
    // they are not free to be reworded like a caption.
    DBComboBox1->setItems({QStringLiteral("%"), QStringLiteral("$")});
    // Keeps the width of 40 given above and changes only the height, to the 22 pixels that the
    // buttons also use.
    DBComboBox1->resize(DBComboBox1->width(), 22);
    labelAt(p, "Label22", "Até", 148, 84, 30);
    DBDateEdit4 = bound<ui::DBDateEdit>(p, "DBDateEdit4", ds, "DATA_DESCONTO", 148, 98, 100);
    labelAt(p, "Label23", "Desconto Diário", 256, 84);
    DBEdit16 = bound<ui::DBEdit>(p, "DBEdit16", ds, "DESCONTO_DIARIO", 256, 98, 90);
    labelAt(p, "Label24", "Até Vencimento", 348, 101, 90);
    labelAt(p, "Label25", "Abatimento", 448, 84);
    // The rebate, and the updated value after it, are shown as text rather than in edits, so the
    // user can read them here but not type over them.
    DBText9 = bound<ui::DBText>(p, "DBText9", ds, "ABATIMENTO", 448, 101, 90, 17);
    labelAt(p, "Label26", "Valor Atualizado", 540, 84);
    DBText13 = bound<ui::DBText>(p, "DBText13", ds, "VALOR_ATUALIZADO", 540, 101, 90, 17);

    labelAt(p, "Label27", "Banco Portador", 8, 124);
    DBEdit10 = bound<ui::DBEdit>(p, "DBEdit10", ds, "CODIGO_BANCO", 8, 138, 50);
    b_Banco = button(p, "b_Banco", "...", 60, 137);
    DBText8 = bound<ui::DBText>(p, "DBText8", ds, "NOME_BANCO", 86, 141, 200, 17);
    labelAt(p, "Label28", "Nº Título Banco", 296, 124);
    DBEdit11 = bound<ui::DBEdit>(p, "DBEdit11", ds, "NUMERO_TITULO_BANCO", 296, 138, 150);
    Label45 = labelAt(p, "Label45", "Cotação Dia", 456, 124, 70);
    DBText28 = bound<ui::DBText>(p, "DBText28", ds, "COTACAO_DIA", 456, 141, 160, 17);

    // The exchange-closing controls are children of this panel, so they move with it and one
    // visibility call on the panel covers them all. Their positions count from the panel's corner:
    // the date edit at 4, 20 appears at 644, 24 on the tab.
    pnlFechamentoCambio = place<ui::Panel>(p, "pnlFechamentoCambio", 640, 4, 220, 80);
    labelAt(pnlFechamentoCambio, "Label29", "Fechamento Câmbio", 4, 2, 150);
    cxDBDateEdit1 = bound<ui::CxDBDateEdit>(pnlFechamentoCambio, "cxDBDateEdit1", ds,
                                            "DATA_FECHAMENTO_CAMBIO", 4, 20, 100);
    DBEdit3 = bound<ui::DBEdit>(pnlFechamentoCambio, "DBEdit3", ds, "VALOR_FECHAMENTO_CAMBIO", 110,
                                20, 100);

    GroupBox1 = place<ui::GroupBox>(p, "GroupBox1", 640, 90, 350, 110, QStringLiteral("Usuários"));
    // Each entry describes one line of the group box: a caption, the user and the date of one step
    // in the title's life. Adding a step means adding an entry, but the box height must be checked
    // as well.
    const struct
    {
        const char *label, *caption, *user, *userField, *date, *dateField;
    } usuarios[] = {
        {"Label30", "Criação", "DBText20", "USUARIO_CRIACAO", "DBText21", "DATA_CRIACAO"},
        {"Label31", "Visto", "DBText22", "USUARIO_VISTO", "DBText23", "DATA_VISTO"},
        {"Label33", "Aprovação", "DBText24", "USUARIO_APROVACAO", "DBText25", "DATA_APROVACAO"},
        {"Label34", "Redirecionamento", "DBText26", "USUARIO_REDIRECIONAMENTO", "DBText29",
         "DATA_HORA_REDIRECIONAMENTO"},
    };
    // The lines start at 18, 40, 62 and 84, and the last ends at 84 + 17 = 101, inside the box
    // height of 110. A fifth line would start at 106 and run past the edge. The controls' pointers
    // are not stored in members, so later code has to look them up by name.
    int top = 18;
    for (const auto &u : usuarios) {
        labelAt(GroupBox1, u.label, u.caption, 8, top, 100);
        bound<ui::DBText>(GroupBox1, u.user, ds, u.userField, 110, top, 110, 17);
        bound<ui::DBText>(GroupBox1, u.date, ds, u.dateField, 224, top, 120, 17);
        top += 22;
    }

    pgcObservacao = place<ui::PageControl>(p, "pgcObservacao", 8, 210, 980, 104);
    tsObservacao = sheet(pgcObservacao, "tsObservacao", "Observação");
    tsObservacaoPagEletronico =
        sheet(pgcObservacao, "tsObservacaoPagEletronico", "Observação Pagamento Eletrônico");
    // The zero position and width are placeholders, because the Client alignment set next makes
    // the memo fill its page. The second memo works the same way but writes to OBSERVACAO_PAGFOR,
    // so the two notes are kept apart.
    edmObservacao = bound<ui::DBMemo>(tsObservacao, "edmObservacao", ds, "OBSERVACAO", 0, 0, 0);
    edmObservacao->setAlign(ui::Align::Client);
    edmObservacaoPagEletronico = bound<ui::DBMemo>(
        tsObservacaoPagEletronico, "edmObservacaoPagEletronico", ds, "OBSERVACAO_PAGFOR", 0, 0, 0);
    edmObservacaoPagEletronico->setAlign(ui::Align::Client);
}

// Puts a tool strip at the top, buttons on the right and totals at the bottom, with the grid
// filling the rest. Only the title value comes from ds; the grid's rows come from
// DS_Custo_Titulo_Pagar.
void TF_Titulo_Pagar_Detalhe::buildDistribuicao(db::DataSource *ds)
{
    TabSheet2 = sheet(PageControl1, "TabSheet2", "Distribuição Financeira");
    Panel12 = aligned<ui::Panel>(TabSheet2, "Panel12", ui::Align::Top, 30);
    Label43 = labelAt(Panel12, "Label43", "Tabela", 4, 8, 40);
    Edit2 = place<ui::Edit>(Panel12, "Edit2", 46, 4, 60, 21);
    SpeedButton4 = button(Panel12, "SpeedButton4", "...", 108, 3);
    Label44 = labelAt(Panel12, "Label44", "", 134, 8, 300);
    SpeedButton5 = button(Panel12, "SpeedButton5", "Aplicar", 440, 3, 70);
    auto *botoes = aligned<ui::Panel>(TabSheet2, "Panel13", ui::Align::Right, 90);
    // The underlined letters are D, O and X, different from one another so that each Alt shortcut
    // is unambiguous within this tab. Check this when changing a caption.
    b_adiciona = button(botoes, "b_adiciona", "A&diciona", 4, 4, 80);
    b_modifica = button(botoes, "b_modifica", "M&odifica", 4, 30, 80);
    b_exclui = button(botoes, "b_exclui", "E&xclui", 4, 56, 80);
    auto *totais = aligned<ui::Panel>(TabSheet2, "Panel14", ui::Align::Bottom, 26);
    labelAt(totais, "Label35", "Valor Título", 4, 6, 70);
    // Bound to the same source and field as DBEdit7 on the Documento tab, so both controls show
    // one value.
    DBText14 = bound<ui::DBText>(totais, "DBText14", ds, "VALOR", 76, 6, 100, 17);
    labelAt(totais, "Label36", "Distribuído", 190, 6, 70);
    // This total and the one below it get a field name but no data source, since they are not tied
    // to ds here. They need a source that provides VALOR_DISTRIBUIDO and A_DISTRIBUIR before they
    // can show a figure.
    DBText16 = place<ui::DBText>(totais, "DBText16", 262, 6, 100, 17);
    DBText16->setDataField(QStringLiteral("VALOR_DISTRIBUIDO"));
    labelAt(totais, "Label37", "A Distribuir", 376, 6, 70);
    DBText12 = place<ui::DBText>(totais, "DBText12", 448, 6, 100, 17);
    DBText12->setDataField(QStringLiteral("A_DISTRIBUIR"));
    DBGrid2 = dbGrid(TabSheet2, "DBGrid2",
                     {{"VALOR", "Valor"},
                      {"DESCRICAO_OBJETO_CUSTO", "Objeto Custo"},
                      {"DESCRICAO_EMPENHO", "Empenho"}});
    // DS_Custo_Titulo_Pagar and PopupMenu2 are used here but not created here, unlike the menus of
    // the later tabs. Both must be set up before this method runs.
    DBGrid2->setDataSource(DS_Custo_Titulo_Pagar);
    ui::setPopupMenu(DBGrid2, PopupMenu2);
}

// The payee code is the one value meant to be typed on this tab. Name, tax number, bank, branch
// and account are display fields of the same ds record.
void TF_Titulo_Pagar_Detalhe::buildFavorecido(db::DataSource *ds)
{
    tbFavorecido = sheet(PageControl1, "tbFavorecido", "Favorecido");
    QWidget *p = tbFavorecido;
    labelAt(p, "Label38", "Favorecido", 8, 8);
    edtFavorecido = bound<ui::DBEdit>(p, "edtFavorecido", ds, "CODIGO_FAVORECIDO", 8, 22, 60);
    btnFavorecido = button(p, "btnFavorecido", "...", 70, 21);
    labelAt(p, "Label39", "Razão Social", 100, 8);
    txtFavorecido = bound<ui::DBText>(p, "txtFavorecido", ds, "RAZAO_FAVORECIDO", 100, 25, 300, 17);
    lblCNPJ = labelAt(p, "lblCNPJ", "CNPJ", 8, 50, 40);
    txtCNPJ = bound<ui::DBEdit>(p, "txtCNPJ", ds, "CGC_FAVORECIDO", 8, 64, 150);
    // An edit rather than a text control, made read-only: the content can be selected and copied
    // but not altered.
    txtCNPJ->setReadOnly(true);
    labelAt(p, "Label41", "Banco", 8, 92, 60);
    txtBanco = bound<ui::DBText>(p, "txtBanco", ds, "BANCO_FAV", 8, 106, 300, 17);
    labelAt(p, "Label47", "Agência", 8, 130, 60);
    txtAgencia = bound<ui::DBText>(p, "txtAgencia", ds, "CODIGO_AGENCIA_FAV", 8, 144, 150, 17);
    labelAt(p, "Label48", "Conta", 170, 130, 60);
    txtConta = bound<ui::DBText>(p, "txtConta", ds, "CONTA_CORRENTE_FAV", 170, 144, 150, 17);
}

// Here ds feeds just the VALOR_CARTEIRA figure in the top strip. The grid lists payment methods,
// which are rows of their own, and is left without a source.
void TF_Titulo_Pagar_Detalhe::buildModalidade(db::DataSource *ds)
{
    TabSheet4 = sheet(PageControl1, "TabSheet4", "Modalidade Pagamento");
    auto *topo = aligned<ui::Panel>(TabSheet4, "Panel15", ui::Align::Top, 28);
    labelAt(topo, "Label49", "Valor Carteira", 4, 7, 80);
    DBText17 = bound<ui::DBText>(topo, "DBText17", ds, "VALOR_CARTEIRA", 86, 7, 100, 17);
    auto *botoes = aligned<ui::Panel>(TabSheet4, "Panel16", ui::Align::Right, 90);
    SpeedButton1 = button(botoes, "SpeedButton1", "Ad&iciona", 4, 4, 80);
    SpeedButton2 = button(botoes, "SpeedButton2", "&Modifica", 4, 30, 80);
    SpeedButton3 = button(botoes, "SpeedButton3", "Excl&ui", 4, 56, 80);
    DBGrid3 = dbGrid(TabSheet4, "DBGrid3",
                     {{"VALOR", "Valor"},
                      {"BANCO_MODALIDADE", "Banco"},
                      {"DESCRICAO_MODALIDADE", "Modalidade"},
                      {"RAZAO_SOCIAL_FAVORECIDO", "Favorecido"},
                      {"CNPJ_CPF_FAVORECIDO", "CNPJ/CPF"}});
    // The menu belongs to the form, not to the grid, and repeats the three side buttons with keys:
    // Insert adds, Return modifies and Ctrl+Delete removes. A new action should be added in both
    // places to keep them matched. In Qt, Key_Return is the main Enter key; the one on the numeric
    // keypad is Key_Enter, a different code.
    PopupMenu3 = new ui::PopupMenu(this, QStringLiteral("PopupMenu3"));
    Adiciona3 = PopupMenu3->addItem(QStringLiteral("Adiciona3"), QStringLiteral("Ad&iciona"),
                                    QKeySequence(Qt::Key_Insert));
    Modifica3 = PopupMenu3->addItem(QStringLiteral("Modifica3"), QStringLiteral("&Modifica"),
                                    QKeySequence(Qt::Key_Return));
    Exclui3 = PopupMenu3->addItem(QStringLiteral("Exclui3"), QStringLiteral("Excl&ui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ui::setPopupMenu(DBGrid3, PopupMenu3);
}

// The bottom strip holds the legend and the totals, and the grid of payments takes the space
// above. The strip is 110 pixels high, and its inner panels are laid out by hand to that height.
void TF_Titulo_Pagar_Detalhe::buildHistoricoPagamento(db::DataSource *ds)
{
    TabSheet3 = sheet(PageControl1, "TabSheet3", "Histórico Pagamento");
    Panel3 = aligned<ui::Panel>(TabSheet3, "Panel3", ui::Align::Bottom, 110);
    QWidget *p = Panel3;
    pLegenda = place<ui::Panel>(p, "pLegenda", 0, 0, 180, 83);
    auto *legenda = labelAt(pLegenda, "Label50", "Legenda", 4, 4, 100);
    legenda->setFontColor(ui::clNavy);
    labelAt(pLegenda, "Label51", "Liquidação", 4, 24, 100);
    auto *estorno = labelAt(pLegenda, "Label52", "Estorno", 4, 44, 100);
    estorno->setFontColor(ui::clRed);
    estorno->setFontBold(true);
    b_imprimir = button(pLegenda, "b_imprimir", "Im&prime", 4, 60, 80);
    // This panel covers 185 to 793, while pCotacao starts at 602 and pMoedaEstrangeira at 680.
    // They would overlap if shown together at these sizes, so the latter two are hidden below.
    // Code that shows them has to narrow this panel first.
    pMoedaNacional = place<ui::Panel>(p, "pMoedaNacional", 185, 0, 608, 110);
    QWidget *n = pMoedaNacional;
    lbMoedaNacional = labelAt(n, "lbMoedaNacional", "Moeda Nacional", 4, 2, 200);
    labelAt(n, "Label53", "Original", 4, 18, 90);
    DBText18 = bound<ui::DBText>(n, "DBText18", ds, "VALOR_TITULO", 100, 18, 100, 17);
    labelAt(n, "Label54", "Atualizado", 4, 34, 90);
    DBText19 = bound<ui::DBText>(n, "DBText19", ds, "VALOR_ATUALIZADO", 100, 34, 100, 17);
    // Three rows start with the caption "Liquidado" and differ by field: VALOR_LIQUIDADO_N,
    // VALOR_LIQUIDADO1_E and VALOR_LIQUIDADO2_E. Their labels are kept in members, so each row can
    // be given its own caption or be hidden. As with the distribution totals, only the field names
    // are set.
    LbNacional = labelAt(n, "LbNacional", "Liquidado", 4, 50, 90);
    DBText10 = place<ui::DBText>(n, "DBText10", 100, 50, 100, 17);
    DBText10->setDataField(QStringLiteral("VALOR_LIQUIDADO_N"));
    LbEstrangeira1 = labelAt(n, "LbEstrangeira1", "Liquidado", 4, 68, 90);
    DBText27 = place<ui::DBText>(n, "DBText27", 100, 68, 100, 17);
    DBText27->setDataField(QStringLiteral("VALOR_LIQUIDADO1_E"));
    // This text and DBText43, DBText11, DBText35 and DBText42 get neither a source nor a field, so
    // they stay blank until both are assigned.
    DBText41 = place<ui::DBText>(n, "DBText41", 210, 68, 100, 17);
    LbEstrangeira2 = labelAt(n, "LbEstrangeira2", "Liquidado", 4, 81, 90);
    DBText15 = place<ui::DBText>(n, "DBText15", 100, 81, 100, 17);
    DBText15->setDataField(QStringLiteral("VALOR_LIQUIDADO2_E"));
    DBText43 = place<ui::DBText>(n, "DBText43", 210, 81, 100, 17);
    // The last row starts at 94, and its texts are 15 high instead of 17, so they end at 109; at
    // 17 they would reach 111, past the panel's 110.
    Label42 = labelAt(n, "Label42", "Em Aberto", 4, 94, 90);
    DBText11 =
        place<ui::DBText>(n, "DBText11", 100, 94, 100, 15); // inside the band at its least height
    DBText35 = place<ui::DBText>(n, "DBText35", 210, 94, 100, 15);
    DBText42 = place<ui::DBText>(n, "DBText42", 320, 94, 100, 15);
    pCotacao = place<ui::Panel>(p, "pCotacao", 602, 0, 78, 110);
    labelAt(pCotacao, "Label55", "Cotação", 4, 2, 70);
    pMoedaEstrangeira = place<ui::Panel>(p, "pMoedaEstrangeira", 680, 0, 200, 110);
    lbMoedaEstrangeira = labelAt(pMoedaEstrangeira, "lbMoedaEstrangeira", "", 4, 2, 190);
    pCotacao->setVisible(false);
    pMoedaEstrangeira->setVisible(false);
    // Some names, such as CODIGO_BANCO, DOCUMENTO and OBSERVACAO, are also bound to ds on other
    // controls. The grid is not attached to ds, so here they stand for columns of the payment
    // rows. Seventeen columns of 90 pixels make 1530, wider than the other tabs' layouts.
    DBGrid1 = dbGrid(TabSheet3, "DBGrid1",
                     {{"CONCILIADO", "Conc."},
                      {"DATA", "Data"},
                      {"CODIGO_TIPO_BAIXA", "Tipo"},
                      {"CIFRA", "Moeda"},
                      {"VALOR_BRUTO", "Bruto"},
                      {"ACRESCIMOS", "Acréscimos"},
                      {"DESCONTOS", "Descontos"},
                      {"VALOR_LIQUIDO", "Líquido"},
                      {"VALOR_COTACAO", "Cotação"},
                      {"CODIGO_BANCO", "Banco"},
                      {"CODIGO_AGENCIA", "Agência"},
                      {"NUMERO_CONTA", "Conta"},
                      {"SITUACAO", "Situação"},
                      {"DOCUMENTO", "Documento"},
                      {"OBSERVACAO", "Observações"},
                      {"USUARIO", "Usuário"},
                      {"DATA_CRIACAO", "Data Criação"}});
}

// Takes no data source because nothing on this tab is bound to the title record itself. An
// occurrence can be added or deleted but not modified, and so both the buttons and the menu offer
// two actions instead of three.
void TF_Titulo_Pagar_Detalhe::buildOcorrencias()
{
    TabSheet5 = sheet(PageControl1, "TabSheet5", "Ocorrências");
    auto *botoes = aligned<ui::Panel>(TabSheet5, "Panel17", ui::Align::Right, 90);
    b_add_ocorrencia = button(botoes, "b_add_ocorrencia", "Adiciona", 4, 4, 80);
    b_del_ocorrencia = button(botoes, "b_del_ocorrencia", "Exclui", 4, 30, 80);
    DBGrid4 = dbGrid(TabSheet5, "DBGrid4",
                     {{"ID_HISTORICO_OCORRENCIA", "Id"},
                      {"DATA", "Data"},
                      {"USUARIO", "Usuário"},
                      {"ID_OCORRENCIA_PAGAR", "Ocorrência"},
                      {"DESCRICAO_OCORRENCIA", "Descrição"},
                      {"COMPLEMENTO", "Complemento"},
                      {"OBSERVACAO_MOSTRAR", "Observação"}});
    PopupMenu4 = new ui::PopupMenu(this, QStringLiteral("PopupMenu4"));
    Adiciona2 = PopupMenu4->addItem(QStringLiteral("Adiciona2"), QStringLiteral("Adiciona"),
                                    QKeySequence(Qt::Key_Insert));
    Exclui2 = PopupMenu4->addItem(QStringLiteral("Exclui2"), QStringLiteral("Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    ui::setPopupMenu(DBGrid4, PopupMenu4);
}

// The grid shows only the description and file name of each attachment. The three buttons are the
// way to act on it, as this tab sets up no popup menu.
void TF_Titulo_Pagar_Detalhe::buildAnexos()
{
    tabAnexos = sheet(PageControl1, "tabAnexos", "Anexos");
    Panel26 = aligned<ui::Panel>(tabAnexos, "Panel26", ui::Align::Right, 90);
    B_AdicionaAnexos = button(Panel26, "B_AdicionaAnexos", "&Adiciona", 4, 4, 80);
    B_AdicionaAnexos->setHint(QStringLiteral("Adiciona Anexo"));
    B_ModificaAnexos = button(Panel26, "B_ModificaAnexos", "&Modifica", 4, 30, 80);
    B_ModificaAnexos->setHint(QStringLiteral("Modifica Anexo"));
    B_ExcluiAnexos = button(Panel26, "B_ExcluiAnexos", "E&xclui   ", 4, 56, 80);
    B_ExcluiAnexos->setHint(QStringLiteral("Exclui Anexo"));
    cxGridAnexos = tableView(tabAnexos, "cxGridAnexos", "cxGridAnexosDBTV",
                             {{"DESCRICAO", "Descrição"}, {"NOME_ARQUIVO", "Arquivo"}});
}

// Stacks three sections: totals at the top, incoming invoices in the middle and settled titles at
// the bottom. The first and last start hidden, which leaves the invoice list as the default view.
void TF_Titulo_Pagar_Detalhe::buildNotaEntrada()
{
    TabSheet6 = sheet(PageControl1, "TabSheet6", "Nota Entrada");
    p_Total = aligned<ui::Panel>(TabSheet6, "p_Total", ui::Align::Top, 40);
    const struct
    {
        const char *label, *caption, *text, *field;
    } totais[] = {
        {"Label56", "Valor Título", "DBText30", "VALOR_ADIANTAMENTO"},
        {"Label57", "Compensado", "DBText31", "T_COMPENSADO"},
        {"Label58", "Ressarcido", "DBText33", "T_RESARCIDO"},
        {"Label59", "Saldo", "DBText34", "SALDO"},
    };
    // The caption and value pairs start at 4, 124, 244 and 364: 100 pixels of text and a gap of
    // 20. Values sit at 20 with a height of 17 and so end at 37, inside the panel's 40. They
    // receive a field name only, and their pointers are not kept.
    int left = 4;
    for (const auto &t : totais) {
        labelAt(p_Total, t.label, t.caption, left, 4, 100);
        place<ui::DBText>(p_Total, t.text, left, 20, 100, 17)
            ->setDataField(QString::fromLatin1(t.field));
        left += 120;
    }
    // The size of 0 has no effect on a Client-aligned box, which fills what is left, but it must
    // be passed to reach the caption argument after it.
    gbNotaEntrada = aligned<ui::GroupBox>(TabSheet6, "gbNotaEntrada", ui::Align::Client, 0,
                                          QStringLiteral("Nota Entrada"));
    auto *botoes = aligned<ui::Panel>(gbNotaEntrada, "Panel18", ui::Align::Right, 100);
    SpeedButton6 = button(botoes, "SpeedButton6", "&Vencimentos", 4, 4, 90);
    B_AnexosNotaEntrada = button(botoes, "B_AnexosNotaEntrada", " &Anexos", 4, 30, 90);
    cxGridDBTableView2 = tableView(gbNotaEntrada, "cxGridDBTableView2", "cxGridDBTableView2",
                                   {{"NOTA_ENTRADA", "Nota Entrada"},
                                    {"ESPECIE", "Espécie"},
                                    {"SERIE", "Série"},
                                    {"DATA_ENTRADA", "Data Entrada"},
                                    {"DATA_EMISSAO", "Data Emissão"},
                                    {"DESC_CATEGORIA", "Categoria"},
                                    {"VALOR_TOTAL", "Valor Total"},
                                    {"VALOR_PAGO", "Valor Pago"},
                                    {"ADIANTAMENTO", "Valor Adiantamento"},
                                    {"ORDEM_COMPRA", "Ordem Compra"}});
    gbTipoBaixa = aligned<ui::GroupBox>(TabSheet6, "gbTipoBaixa", ui::Align::Bottom, 150,
                                        QStringLiteral("Títulos Compensados"));
    cxGridDBTableView1 = tableView(gbTipoBaixa, "cxGridDBTableView1", "cxGridDBTableView1",
                                   {{"NUMERO_TITULO", "Título"}, {"VALOR_PAGO", "Valor Pago"}});
    // Hiding the panel and the group box also hides everything inside them, so showing either
    // again takes a single call on the container.
    p_Total->setVisible(false);
    gbTipoBaixa->setVisible(false);
}

// Gathers four smaller tabs that are mostly a single grid each. None of the grids is given a data
// source here.
void TF_Titulo_Pagar_Detalhe::buildOutrasAbas()
{
    TabSheet7 = sheet(PageControl1, "TabSheet7", "Histórico Cancelamento PagFor");
    // Built by hand because the two helpers create other grid classes; the alignment and read-only
    // settings they would apply are therefore repeated.
    DBGrid6 = new ui::GridBandedTableView(TabSheet7, QStringLiteral("DBGrid6"));
    DBGrid6->setAlign(ui::Align::Client);
    DBGrid6->setReadOnly(true);
    DBGrid6->addBand(QStringLiteral("Cancelamento"));

    tbs_Conversao = sheet(PageControl1, "tbs_Conversao", "Conversão");
    // Source and target titles are listed in two grids with identical columns, one above the
    // other. The upper box is fixed at 180 pixels and the lower one takes the remaining height.
    auto *origem = aligned<ui::GroupBox>(tbs_Conversao, "GroupBox2", ui::Align::Top, 180,
                                         QStringLiteral("Origem"));
    dbg_Origem = dbGrid(origem, "dbg_Origem",
                        {{"Chave", "Chave"}, {"NUMERO_TITULO", "Número"}, {"Valor", "Valor"}});
    auto *destino = aligned<ui::GroupBox>(tbs_Conversao, "GroupBox3", ui::Align::Client, 0,
                                          QStringLiteral("Destino"));
    dbg_Destino = dbGrid(destino, "dbg_Destino",
                         {{"Chave", "Chave"}, {"NUMERO_TITULO", "Número"}, {"Valor", "Valor"}});

    tabTitulosAdiantamento =
        sheet(PageControl1, "tabTitulosAdiantamento", "Títulos de Adiantamento");
    grdTitulosAdiantamento =
        tableView(tabTitulosAdiantamento, "grdTitulosAdiantamento", "grdTitulosAdiantamentoDBTV",
                  {{"SEQUENCIAL_TITULO_PAGAR", "Chave"},
                   {"NUMERO_TITULO", "Número"},
                   {"VALOR", "Valor"},
                   {"VALOR_PAGO", "Valor Pago"},
                   {"TOTAL_PAGO", "Total Pago"}});

    tbHistoricoCancelamentoBaixa =
        sheet(PageControl1, "tbHistoricoCancelamentoBaixa", "Hist. Cancelamento Baixa");
    // These field names are in lower case, unlike most others, and are passed on exactly as
    // written, both as the field and as the end of the column name: data_criacao gives
    // "grdHistoricoDBTVdata_criacao".
    grdHistorico = tableView(tbHistoricoCancelamentoBaixa, "grdHistorico", "grdHistoricoDBTV",
                             {{"data_criacao", "Cancelamento"},
                              {"usuario", "Usuário"},
                              {"data", "Baixa"},
                              {"valor", "Valor"}});
}
