// The classic header's controls: the tool bar, the header panel over the tabs, the document's
// data and the lower page control on "&Dados", then the child rows' tabs.
#include "U_Nota_Entrada_Detalhe.h"
#include <invoice/header/context/controls/cartafretegroup.h>
#include <invoice/header/context/controls/contabiltab.h>
#include <invoice/header/context/controls/cpfcnpjedit.h>
#include <invoice/header/context/controls/headerlayout.h>
#include <invoice/header/context/controls/receptiongrid.h>

#include <framework/forms/formframe.h>
#include <framework/lookups/pesquisaglobalbase.h>

#include <platform/db/datasource.h>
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
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QAbstractItemView>
#include <QTableView>
#include <QTimer>

#include <tuple>

using header::layout::aligned;
using header::layout::bound;
using header::layout::button;
using header::layout::grid;
using header::layout::labelAt;
using header::layout::place;
using header::layout::sheet;

namespace {

/// A list box on ds.field listing list by its code and description.
ui::DBLookupComboBox *listBox(QWidget *parent, const char *name, db::DataSource *ds,
                              const char *field, db::DataSource *list, const char *key, int left,
                              int top, int width)
{
    // The height is fixed at 22, so a caller gives left, top and width only. The field belongs to
    // ds, the row being edited, while list supplies the choices.
    auto *c = bound<ui::DBLookupComboBox>(parent, name, ds, field, left, top, width, 22);
    c->setListSource(list);
    // The key is a column of the list, not of ds; its value is what the bound field holds. For the
    // voltage group, CODIGO of dsGrupoTensao is matched with CODIGO_GRUPO_TENSAO of the document,
    // so both must carry the same codes.
    c->setKeyField(QString::fromLatin1(key));
    // Set for every list built here. A list that shows another column has to change it after this
    // call returns, as the UF list does.
    c->setListField(QStringLiteral("DESCRICAO"));
    return c;
}

/// "Adiciona", "Modifica" and "Exclui" one under the other in a panel at the right of parent.
ui::Panel *buttonColumn(QWidget *parent, const char *panel,
                        std::initializer_list<std::pair<ui::SpeedButton **, const char *>> buttons)
{
    // The buttons are 80 wide from left 4, which leaves 6 pixels at the right of the 90.
    auto *p = aligned<ui::Panel>(parent, panel, ui::Align::Right, 90);
    int top = 4;
    // Captions go by position, not by the button's name: the first entry reads "Adiciona", the
    // second "Modifica", the third "Exclui". A list may hold at most three entries, because a
    // fourth would read past this array.
    const char *captions[] = {"Adiciona", "Modifica", "Exclui"};
    int i = 0;
    for (const auto &[b, name] : buttons) {
        // A null address skips the button but still uses up its position. The entry writes through
        // the address, so the caller's member points to the new button once the call returns.
        if (b)
            *b = button(p, name, captions[i], 4, top, 80);
        // Advanced for a skipped entry too, so the tops are 4, 30 and 56 whatever is left out.
        // With a null second entry, "Exclui" stays at 56 and an empty place shows at 30.
        top += 26;
        ++i;
    }
    return p;
}

} // namespace

// Adds the form's own buttons to ToolBar1 and matching entries to PopupMenu1, both of which must
// exist by now. The constructor runs this before wire(), which gives several of these buttons and
// entries their clicks through the pointers stored here, so none may be left unset.
void TF_Nota_Entrada_Detalhe::buildToolBar()
{
    // The name is plain ASCII and read as Latin-1; caption and hint hold accented Portuguese text
    // and are read as UTF-8. Mixing the two conversions would garble words such as "Divergências".
    auto tool = [this](const char *name, const char *caption, const char *hint) {
        return framework::addToolBarButton(ToolBar1, QString::fromLatin1(name),
                                           QString::fromUtf8(caption), QString::fromUtf8(hint));
    };
    // Created enabled, but wire() turns it off until a showing enables it by the document's
    // situation. The "Fechar Nota" pop-up entry tests that same state before it clicks this
    // button.
    b_conferir_nota = tool("b_conferir_nota", "&Fechar Nota", "Fecha/Reabre a Nota");
    b_baixar = tool("b_baixar", "&Baixar Divergências", "Baixa as divergências da nota");
    b_reabrir = tool("b_reabrir", "Rea&brir Divergências", "Liberar alteração nota");
    // Starts disabled, so reopening divergences is not offered on a freshly built form before its
    // document is known.
    b_reabrir->setEnabled(false);
    btnProtocolo = tool("btnProtocolo", "Protocolo", "Imprime Protocolo de Pagamento");
    auto item = [this](const char *name, const char *caption) {
        return PopupMenu1->addItem(QString::fromLatin1(name), QString::fromUtf8(caption));
    };
    // A caption of a single hyphen asks for a separator line. The separators need no pointer,
    // since nothing is wired to them; they split the entries into closing, divergences and
    // protocol.
    item("N2", "-");
    FecharNota1 = item("FecharNota1", "Fechar Nota");
    item("N3", "-");
    BaixarDivergncias1 = item("BaixarDivergncias1", "Baixar Divergências");
    ReabrirDivergncias1 = item("ReabrirDivergncias1", "Reabrir Divergências");
    item("N4", "-");
    Protocolo1 = item("Protocolo1", "Protocolo");
    TimerSefaz = new ui::Timer(this, QStringLiteral("TimerSefaz"));
    // The interval is in milliseconds, so a tick comes after 6 seconds. It is set while the timer
    // is being prepared, and the next line keeps it stopped until other code enables it.
    TimerSefaz->setInterval(6000);
    TimerSefaz->setEnabled(false);
}

// Builds the panel above the tabs from the document row: situation at the right, then company and
// category, the party, the document numbers, and the access key with the rural property.
// Coordinates are relative to the direct parent. It runs before PageControl1 exists, so nothing
// here may refer to a tab.
void TF_Nota_Entrada_Detalhe::buildPanel1()
{
    db::DataSource *ds = dsDocumento();
    Panel1 = aligned<ui::Panel>(this, "Panel1", ui::Align::Top,
                                header::layout::alturaPanel1Classico(false));
    // Takes a fixed 120 pixels at the right edge. pnTopoEsquerdo then fills what remains, so the
    // left rows keep their coordinates when the form is widened.
    GroupBox5 = aligned<ui::GroupBox>(Panel1, "GroupBox5", ui::Align::Right, 120,
                                      QStringLiteral("Situação"));
    // The situation and the document's sequential number are texts, not edits: they follow the row
    // and cannot be typed over.
    DBText6 = bound<ui::DBText>(GroupBox5, "DBText6", ds, "DESCRICAO_SITUACAO", 8, 20, 104);
    DBText7 = bound<ui::DBText>(GroupBox5, "DBText7", ds, "SEQUENCIAL_NOTA_ENTRADA", 8, 44, 104);
    // the header's own rows, in the width left of the situation: company and category, then
    // the party, its tax id and the number, each caption before its edit
    pnTopoEsquerdo = aligned<ui::Panel>(Panel1, "pnTopoEsquerdo", ui::Align::Client);
    QWidget *p = pnTopoEsquerdo;
    labelAt(p, "Label5", "Empresa", 8, 7);
    // Within a row the tops differ so that the text lines up: the edit sits at 4, the caption and
    // the bound text 3 lower at 7, the button 1 higher at 3. The party row repeats this at 30, 33
    // and 29.
    DBEdit5 = bound<ui::DBEdit>(p, "DBEdit5", ds, "CODIGO_EMPRESA", 66, 4, 46);
    b_empresa = button(p, "b_empresa", "...", 114, 3);
    DBText2 = bound<ui::DBText>(p, "DBText2", ds, "RAZAO_SOCIAL_EMPRESA", 140, 7, 200);
    labelAt(p, "Label28", "Categoria", 346, 7);
    DBEdit28 = bound<ui::DBEdit>(p, "DBEdit28", ds, "SEQUENCIAL_CATEGORIA_ENTRADA", 406, 4, 46);
    b_categoria = button(p, "b_categoria", "...", 454, 3);
    dbcategoria = bound<ui::DBText>(p, "dbcategoria", ds, "NOME_CATEGORIA", 480, 7, 196);
    // This caption is kept in a member, unlike "Empresa" or "Categoria", so that it can be changed
    // after the form is built.
    Label1 = labelAt(p, "Label1", "Fornecedor", 8, 33);
    DBEdit1 = bound<ui::DBEdit>(p, "DBEdit1", ds, "CODIGO_FORNECEDOR", 76, 30, 62);
    b_fornecedor = button(p, "b_fornecedor", "...", 140, 29);
    DBText1 = bound<ui::DBText>(p, "DBText1", ds, "RAZAO_SOCIAL_FORNECEDOR", 166, 33, 174);
    labelAt(p, "Label3", "CPF/CNPJ", 346, 33);
    // Uses the dedicated CPF/CNPJ edit class rather than a plain DBEdit, so replacing it with one
    // would lose whatever handling that class gives the tax id. It is bound to the party's
    // CGC_FORNECEDOR on the document row.
    DBEdtCNPJPessoa =
        bound<header::DBEditCpfCnpj>(p, "DBEdtCNPJPessoa", ds, "CGC_FORNECEDOR", 406, 30, 122);
    // the number, the document and the complement number ("a" between them), the origin
    labelAt(p, "Label14", "Número", 534, 33);
    DBEdit4 = bound<ui::DBEdit>(p, "DBEdit4", ds, "NOTA_ENTRADA", 582, 30, 76);
    // the document edits the configuration places at left 240 and 316 of their own row
    auto *documentos = place<ui::Panel>(p, "pnDocumentos", 0, 54, 660, 38);
    // Positions from here to the end of the row count from the panel, which is at top 54. An edit
    // at 14 is therefore at 68 in pnTopoEsquerdo.
    labelAt(documentos, "Label37", "Documento / Complemento", 240, 0);
    // The row is packed from left to right: this edit ends at 304, "a" stands at 306, the
    // complement runs from 316 to 388, the origin from 392 to 464, and its button starts at 466.
    // Widening one means moving all that follow it.
    DBEdit25 = bound<ui::DBEdit>(documentos, "DBEdit25", ds, "DOCUMENTO", 240, 14, 64);
    Label29 = labelAt(documentos, "Label29", "a", 306, 17);
    DBEdit30 = bound<ui::DBEdit>(documentos, "DBEdit30", ds, "NUMERO_COMPLEMENTO", 316, 14, 72);
    // Bound to NOTA_COMPLEMENTO, the origin document's number, and not to NUMERO_COMPLEMENTO,
    // which the edit before it holds. The two names are easily confused, and swapping them would
    // write the number to the wrong field.
    dbNFOrigem = bound<ui::DBEdit>(documentos, "dbNFOrigem", ds, "NOTA_COMPLEMENTO", 392, 14, 72);
    dbNFOrigem->setVisible(false);
    b_NF_Origem = button(documentos, "b_NF_Origem", "...", 466, 13);
    b_NF_Origem->setVisible(false);
    dbSerieOrigem =
        bound<ui::DBEdit>(documentos, "dbSerieOrigem", ds, "SERIE_COMPLEMENTO", 494, 14, 40);
    // their captions, shown with them by the category
    LblNFOrigem = labelAt(documentos, "LblNFOrigem", "NF Origem", 392, 0);
    // The caption is a separate control from its edit, so hiding one leaves the other on screen;
    // whoever shows the origin number has to switch both.
    LblNFOrigem->setVisible(false);
    LblSerieComplemento = labelAt(documentos, "LblSerieComplemento", "Série", 494, 0);
    LblSerieComplemento->setVisible(false);
    // the stamped paper at the left of the document row, for a company of country 5860
    PnlControleTimbrado = place<ui::Panel>(documentos, "PnlControleTimbrado", 8, 0, 228, 38);
    // Hidden at first, as most documents have no stamped paper. The panel runs from 8 to 236 and
    // so ends just before the document edit at 240; both can be visible without overlapping.
    PnlControleTimbrado->setVisible(false);
    labelAt(PnlControleTimbrado, "Label40", "Nº Timbrado", 0, 0);
    DBETimbrado =
        bound<ui::DBEdit>(PnlControleTimbrado, "DBETimbrado", ds, "NUMERO_TIMBRADO", 0, 14, 70);
    labelAt(PnlControleTimbrado, "Label41", "Validade", 74, 0);
    // The validity is only displayed. The stamped paper's number and the payment form beside it
    // are the two values that can be entered in this panel.
    DBText17 = bound<ui::DBText>(PnlControleTimbrado, "DBText17", ds, "DATA_VALIDADE", 74, 17, 70);
    labelAt(PnlControleTimbrado, "Label42", "Forma Pagamento", 148, 0);
    DBComboBox1 = bound<ui::DBComboBox>(PnlControleTimbrado, "DBComboBox1", ds, "FORMA_PAGAMENTO",
                                        148, 14, 80);
    // The choices are fixed texts given here, not rows of a list source as in listBox. Keep the
    // spelling in step with the values FORMA_PAGAMENTO holds, or an existing document will match
    // no item.
    DBComboBox1->setItems({QStringLiteral("CONTADO"), QStringLiteral("CREDITO")});
    // the access key with the tax-authority buttons, the rural property beside it
    PnChaveAcesso = place<ui::Panel>(p, "PnChaveAcesso", 8, 92, 440, 38);
    // Panel19 and Panel25 fill the key's panel exactly, both at 0, 0 and 440 by 38. A position
    // inside Panel25 is therefore the same position inside PnChaveAcesso.
    Panel19 = place<ui::Panel>(PnChaveAcesso, "Panel19", 0, 0, 440, 38);
    Panel25 = place<ui::Panel>(Panel19, "Panel25", 0, 0, 440, 38);
    labelAt(Panel25, "Label30", "Chave de acesso", 0, 0);
    DBEdit_ChaveAcessoNFe =
        bound<ui::DBEdit>(Panel25, "DBEdit_ChaveAcessoNFe", ds, "CHAVE_ACESSO_NFE", 0, 14, 330);
    // The two images share one place, 4 pixels after the key edit, which ends at 330. They are
    // meant as alternatives: with both visible, one would cover the other.
    imgChaveValidaSefaz = place<ui::Image>(Panel25, "imgChaveValidaSefaz", 334, 14, 20, 20);
    imgChaveInvalidaSefaz = place<ui::Image>(Panel25, "imgChaveInvalidaSefaz", 334, 14, 20, 20);
    // the tax-authority check beside the key, offered on a new document of a company that checks
    // keys; the result icons take no click (a disabled panel would grey them)
    PnConsultaChaveAcesso = place<ui::Panel>(Panel25, "PnConsultaChaveAcesso", 334, 0, 106, 38);
    auto *icones = place<ui::Panel>(PnConsultaChaveAcesso, "Panel27", 0, 13, 22, 22);
    // In Qt this attribute holds for the widget and its children, so setting it on the panel is
    // enough to keep both icon buttons from receiving the mouse while they stay enabled and in
    // colour.
    icones->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The icons are Unicode characters used as captions, a check mark here and a cross below, so
    // their colour is simply the font colour. Both stand at 0, 0 and start hidden; a result is
    // shown by making one of them visible.
    SBResultadoSefazOk = button(icones, "SBResultadoSefazOk", "\u2714", 0, 0, 22);
    SBResultadoSefazErro = button(icones, "SBResultadoSefazErro", "\u2716", 0, 0, 22);
    SBResultadoSefazOk->setFontColor(ui::clGreen);
    SBResultadoSefazErro->setFontColor(ui::clRed);
    SBResultadoSefazOk->setVisible(false);
    SBResultadoSefazErro->setVisible(false);
    // Stands right after the 22 pixels of the icon panel, so showing or hiding a result does not
    // move the two buttons. Their clicks are wired in wireConsultaSefaz().
    SBConsultaSEFAZ = button(PnConsultaChaveAcesso, "SBConsultaSEFAZ", "?", 22, 13);
    SBSinconizaSEFAZ = button(PnConsultaChaveAcesso, "SBSinconizaSEFAZ", "S", 48, 13);
    // the result reads whole on the caption's row, beside "Chave de acesso"
    LblResultadoSefaz = labelAt(Panel25, "LblResultadoSefaz", "", 100, 0);
    // The caption is empty when the label is made, so its width has to be given. From left 100,
    // the 340 pixels end at 440, the right edge of Panel25; a longer result text would be cut
    // there.
    LblResultadoSefaz->setWidth(340);
    // Starts 4 pixels after the key's panel, which ends at 8 + 440 = 448. Being a panel of its
    // own, it can be hidden together with its caption, edit, button and description.
    panel_propriedade = place<ui::Panel>(p, "panel_propriedade", 452, 92, 226, 38);
    labelAt(panel_propriedade, "Label13", "Propriedade Rural", 0, 0);
    DBEdit32 =
        bound<ui::DBEdit>(panel_propriedade, "DBEdit32", ds, "ID_PROPRIEDADE_RURAL", 0, 14, 60);
    b_propriedade = button(panel_propriedade, "b_propriedade", "...", 62, 13);
    DBText15 =
        bound<ui::DBText>(panel_propriedade, "DBText15", ds, "DESC_PROPRIEDADE_RURAL", 88, 17, 138);
}

// Builds "&Dados" in three parts: the lower page control, the 410 pixel column at the left with
// data, totals and notes, and the groups that fill the rest. The other two builders are called
// from here because they use TabSheetDados as their parent, so neither may run before the sheet is
// made.
void TF_Nota_Entrada_Detalhe::buildDadosTab()
{
    db::DataSource *ds = dsDocumento();
    TabSheetDados = sheet(PageControl1, "TabSheetDados", "&Dados");
    // Adds a strip 112 pixels high along the bottom of this same sheet. TabSheetDados must already
    // be assigned, as it was on the line before.
    buildLowerPageControl();
    // The document's data, totals and weights at the left.
    Panel24 = aligned<ui::Panel>(TabSheetDados, "Panel24", ui::Align::Left, 410);
    // Holds two rows: captions at 0 and 40 with their edits at 14 and 54. The last edits need the
    // space down to about 76, which the 84 pixels cover.
    PnlDados = aligned<ui::Panel>(Panel24, "PnlDados", ui::Align::Top, 84);
    QWidget *d = PnlDados;
    labelAt(d, "Label2", "Entrada", 4, 0);
    // The entry date also drives the financial rule: leaving it or closing its calendar decides
    // whether "Regra Financeira" is shown in the groups beside.
    DBDateEdit1 = bound<ui::DBDateEdit>(d, "DBDateEdit1", ds, "DATA_ENTRADA", 4, 14, 100);
    labelAt(d, "Label12", "Emissão", 108, 0);
    DBDateEdit2 = bound<ui::DBDateEdit>(d, "DBDateEdit2", ds, "DATA_EMISSAO", 108, 14, 100);
    // One control under two names: the form's own DBDateEdit2 and the dbDataEmissao that shared
    // code uses. If the edit is ever built differently, both pointers have to be set, or one side
    // will act on an old or null control.
    dbDataEmissao = DBDateEdit2;
    labelAt(d, "Label8", "Espécie", 212, 0);
    DBEdit2 = bound<ui::DBEdit>(d, "DBEdit2", ds, "ESPECIE", 212, 14, 50);
    labelAt(d, "Label9", "Série", 266, 0);
    DBEdit3 = bound<ui::DBEdit>(d, "DBEdit3", ds, "SERIE", 266, 14, 40);
    Label63 = labelAt(d, "Label63", "UF Destino", 310, 0);
    DBLookupComboBox1 = listBox(d, "DBLookupComboBox1", ds, "UF_DESTINO", DS_UF, "UF", 310, 13, 72);
    // Replaces the DESCRICAO that listBox has just set, so this line must stay after the call. For
    // the UF, the key and the text shown are the same column.
    DBLookupComboBox1->setListField(QStringLiteral("UF"));
    labelAt(d, "Label11", "Modelo", 4, 40);
    // The code can be typed or chosen with the button after it. Both ways end in the model's exit
    // step, which also settles the access key edit and its check in the panel above.
    DBEdtModeloDocumento =
        bound<ui::DBEdit>(d, "DBEdtModeloDocumento", ds, "CODIGO_MODELO_DOCUMENTO", 4, 54, 40);
    B_ModeloDocumento = button(d, "B_ModeloDocumento", "...", 46, 53);
    labelAt(d, "Label31", "Moeda", 74, 40);
    DBEdit31 = bound<ui::DBEdit>(d, "DBEdit31", ds, "CODIGO_INDICE", 74, 54, 40);
    b_moeda = button(d, "b_moeda", "...", 116, 53);
    DBText10 = bound<ui::DBText>(d, "DBText10", ds, "DESCRICAO_INDICE", 142, 57, 104);
    PnRecepcao = place<ui::Panel>(d, "PnRecepcao", 250, 40, 150, 38);
    labelAt(PnRecepcao, "Label15", "Recepção Produto", 0, 0);
    // Bound to the reception's id on the document row; wire() attaches the exit handler that
    // reacts to a typed id.
    DBEdit16 = bound<ui::DBEdit>(PnRecepcao, "DBEdit16", ds, "ID_RECEPCAO_PRODUTO", 0, 14, 80);
    // the reception lookup, also behind the form's own SpeedButton5 (not shown)
    SpeedButton7 = button(PnRecepcao, "SpeedButton7", "...", 82, 13);
    SpeedButton5 =
        place<ui::SpeedButton>(this, "SpeedButton5", 0, 0, 23, 22, QStringLiteral("..."));
    // The button belongs to the form and not to PnRecepcao, so hiding that panel does not affect
    // it. wire() assigns its click without testing the pointer, which is why the control must be
    // created even though it is never seen.
    SpeedButton5->setVisible(false);
    auto *totais = aligned<ui::Panel>(Panel24, "pnValores", ui::Align::Top, 126);
    const struct
    {
        // A pointer to a member: it tells which DBEdit pointer of HeaderControls a row of the
        // table fills. This lets one loop create the eight edits and still store each under its
        // own name.
        ui::DBEdit *header::HeaderControls::*edit;
        const char *name;
        const char *field;
        const char *text;
    } campos[] = {
        {&header::HeaderControls::DBEdit7, "DBEdit7", "TOTAL_PRODUTOS", "Total Produtos"},
        {&header::HeaderControls::DBEdit6, "DBEdit6", "FRETE", "Frete"},
        {&header::HeaderControls::DBEdit27, "DBEdit27", "VALOR_IPI", "Valor IPI"},
        {&header::HeaderControls::DBEdit29, "DBEdit29", "VALOR_SERVICO", "Valor Serviço"},
        {&header::HeaderControls::DBEdit8, "DBEdit8", "DESCONTOS", "Descontos"},
        {&header::HeaderControls::DBEdit9, "DBEdit9", "DESPESAS_ACESSORIAS", "Desp. Acessórias"},
        {&header::HeaderControls::DBEdit26, "DBEdit26", "SUBSTITUICAO_ICMS", "ICMS ST"},
        {&header::HeaderControls::DBEdit10, "DBEdit10", "VALOR_TOTAL", "Valor Total"},
    };
    // four to a row
    for (int i = 0; i < 8; ++i) {
        // The loop's 8 is written by hand and has to change with the table. The row's order in the
        // table is also its place on the screen, so moving a row moves the field.
        const auto &c = campos[i];
        // The remainder gives the column and the quotient the line. For i = 5, "Desp. Acessórias",
        // left is 4 + 1 * 100 = 104 and top is 1 * 40 = 40, so it comes second in the second line.
        const int left = 4 + (i % 4) * 100, top = (i / 4) * 40;
        // The label is named after its edit, such as "DBEdit7_Label". The temporary byte array
        // lives until the end of this statement, so the pointer passed to labelAt is valid during
        // the call but must not be kept longer.
        labelAt(totais, (QByteArray(c.name) + "_Label").constData(), c.text, left, top);
        // The cast views the form as the base that declares the edits, and the member pointer then
        // picks the slot to fill. Until this has run for a row, the matching DBEdit pointer has
        // not been set by this form.
        static_cast<header::HeaderControls &>(*this).*c.edit =
            bound<ui::DBEdit>(totais, c.name, ds, c.field, left, top + 14, 96);
    }
    // Must come after the loop, which creates both edits. Freight and ICMS ST are still displayed
    // from the document, but cannot be typed here; the menu colour makes that visible.
    for (ui::DBEdit *fixed : {DBEdit6, DBEdit26}) {
        fixed->setEnabled(false);
        fixed->setColor(ui::clMenu);
    }
    // Sits under the two lines of totals: from 82 to 122 inside a panel 126 high. Adding a third
    // line of totals would need a top of 80 and would run into it.
    PnlPeso = place<ui::Panel>(totais, "PnlPeso", 4, 82, 204, 40);
    labelAt(PnlPeso, "Label35", "Peso Bruto / Líquido", 0, 0);
    DBEdit20 = bound<ui::DBEdit>(PnlPeso, "DBEdit20", ds, "PESO_BRUTO", 0, 14, 96);
    DBEdit21 = bound<ui::DBEdit>(PnlPeso, "DBEdit21", ds, "PESO_LIQUIDO", 100, 14, 96);
    // The panels above take 84 + 126 = 210 pixels, so a top of 212 places the caption below them
    // before the top alignment takes over. A smaller value could put it among or above those
    // panels.
    labelAt(Panel24, "Label36", "Observações", 4, 212)->setAlign(ui::Align::Top);
    // The zero place and size are only a start: the client alignment on the next line gives the
    // memo all of Panel24 that the caption and the two panels leave.
    DBMemo1 = bound<ui::DBMemo>(Panel24, "DBMemo1", ds, "OBSERVACOES", 0, 0, 0, 0);
    DBMemo1->setAlign(ui::Align::Client);
    // Called once the left column exists, because the groups take the client area beside Panel24.
    buildDadosGroups();
}

// Fills the area right of the data with groups that the category and other steps show or hide
// later. Everything that depends on the document starts hidden here, except the purchase order
// group, which is the one visible until a showing decides otherwise. The clicks are attached
// afterwards by the rooms' wiring.
void TF_Nota_Entrada_Detalhe::buildDadosGroups()
{
    db::DataSource *ds = dsDocumento();
    // Beside the data: the commission accounts, the expense contract, the order groups (one
    // shown at a time, each filling its place) and the freight letter.
    pnTopoDireito = aligned<ui::Panel>(TabSheetDados, "pnTopoDireito", ui::Align::Client);
    QWidget *p = pnTopoDireito;
    auto *contas = aligned<ui::Panel>(p, "pnContas", ui::Align::Top, 40);
    PnlContaCorrente = place<ui::Panel>(contas, "PnlContaCorrente", 4, 0, 150, 38);
    labelAt(PnlContaCorrente, "Label16", "Fechamento Comissão Venda", 0, 0);
    DBContaCorrente = bound<ui::DBEdit>(PnlContaCorrente, "DBContaCorrente", ds,
                                        "ID_CONTA_CORRENTE_AGENTE", 0, 14, 80);
    SbtContaCorrente = button(PnlContaCorrente, "SbtContaCorrente", "...", 82, 13);
    // one of the two accounts in the same place, as the category asks
    PnlContaCorrente->setVisible(false);
    // Has the same left and top as PnlContaCorrente. Whoever shows one of the two has to hide the
    // other, otherwise their edits and buttons lie on top of each other, although they write
    // different fields.
    Pnl_FechamentoComissaEntidade =
        place<ui::Panel>(contas, "Pnl_FechamentoComissaEntidade", 4, 0, 170, 38);
    Lb_ComissaoEntidade = labelAt(Pnl_FechamentoComissaEntidade, "Lb_ComissaoEntidade",
                                  "Fechamento Comissão Compra", 0, 0);
    DBE_ComissaoEntidade = bound<ui::DBEdit>(Pnl_FechamentoComissaEntidade, "DBE_ComissaoEntidade",
                                             ds, "ID_CONTA_CORRENTE_ENTIDADE", 0, 14, 80);
    b_comissaoentidade = button(Pnl_FechamentoComissaEntidade, "b_comissaoentidade", "...", 82, 13);
    Pnl_FechamentoComissaEntidade->setVisible(false);
    grbContratoDespesas = aligned<ui::GroupBox>(p, "grbContratoDespesas", ui::Align::Top, 96,
                                                QStringLiteral("Contrato Despesas"));
    // While hidden, a top-aligned group takes no height, so the order groups below move up;
    // showing it takes 96 pixels from them.
    grbContratoDespesas->setVisible(false);
    QWidget *g = grbContratoDespesas;
    // each caption before its edit
    labelAt(g, "Label43", "Contrato", 8, 23);
    edtContrato = bound<ui::DBEdit>(g, "edtContrato", ds, "ID_CONTRATO", 76, 20, 60);
    btnContrato = button(g, "btnContrato", "...", 138, 19);
    txtContrato = bound<ui::DBText>(g, "txtContrato", ds, "DESCRICAO_CONTRATO", 164, 23, 190);
    labelAt(g, "Label44", "Parcela", 8, 49);
    edtParcela = bound<ui::DBEdit>(g, "edtParcela", ds, "NUMERO_TITULO", 76, 46, 60);
    // The instalment number cannot be typed. The button beside it stays enabled, which leaves
    // choosing an instalment of the contract as the way to fill it from this group.
    edtParcela->setEnabled(false);
    btnParcela = button(g, "btnParcela", "...", 138, 45);
    labelAt(g, "Label45", "Valor", 164, 49);
    // The instalment's value is a text only; it is read from VALOR_TITULO on the document row and
    // offers no edit.
    txtValor = bound<ui::DBText>(g, "txtValor", ds, "VALOR_TITULO", 200, 49, 90);
    labelAt(g, "Label46", "Vencimento", 8, 73);
    edtDataVencimento =
        bound<ui::DBDateEdit>(g, "edtDataVencimento", ds, "VENCIMENTO_PARCELA", 76, 70, 100);
    groupOrdemCompraAnimais =
        aligned<ui::GroupBox>(p, "groupOrdemCompraAnimais", ui::Align::Right, 172,
                              QStringLiteral("Ordens de Compra de Gado"));
    // Aligned to the right with a width of its own, unlike the other order groups, which fill the
    // client area. If it is shown together with one of them, it takes 172 pixels from that group
    // instead of covering it.
    groupOrdemCompraAnimais->setVisible(false);
    btnAdicionaOc = button(groupOrdemCompraAnimais, "btnAdicionaOc", "+", 8, 20);
    btnExcluiOc = button(groupOrdemCompraAnimais, "btnExcluiOc", "-", 34, 20);
    GroupBox1 =
        aligned<ui::GroupBox>(p, "GroupBox1", ui::Align::Client, 0, QStringLiteral("Ordem Compra"));
    // These act on the purchase orders linked to the document. They have no caption beyond a sign
    // or letter, and wireOrdens() is where their actions are attached.
    b_add_ordem = button(GroupBox1, "b_add_ordem", "+", 8, 18);
    b_exclui_ordem = button(GroupBox1, "b_exclui_ordem", "-", 34, 18);
    historicoOrdem = button(GroupBox1, "historicoOrdem", "H", 60, 18);
    // A child of the purchase order group, so the requester disappears whenever GroupBox1 is
    // hidden, whatever the panel's own visible state is.
    panel_Solicitante = aligned<ui::Panel>(GroupBox1, "panel_Solicitante", ui::Align::Bottom, 38);
    labelAt(panel_Solicitante, "Label17", "Solicitante", 4, 0);
    DBEdit11 =
        bound<ui::DBEdit>(panel_Solicitante, "DBEdit11", ds, "CODIGO_FUNCIONARIO", 4, 14, 50);
    b_solicitante = button(panel_Solicitante, "b_solicitante", "...", 56, 13);
    DBText16 = bound<ui::DBText>(panel_Solicitante, "DBText16", ds, "NOME", 82, 17, 120);
    GroupBox6 = aligned<ui::GroupBox>(p, "GroupBox6", ui::Align::Client, 0,
                                      QStringLiteral("Boletim Ocorrência"));
    // GroupBox1, GroupBox6 and gbOrdemAbastecimento all fill the same client area. This one and
    // the fuel group start hidden, which leaves GroupBox1 alone in it; showing another means
    // hiding the current one first.
    GroupBox6->setVisible(false);
    SpeedButton8 = button(GroupBox6, "SpeedButton8", "Adiciona", 8, 18, 70);
    SpeedButton9 = button(GroupBox6, "SpeedButton9", "Exclui", 82, 18, 70);
    GRB_RegraFinanceira = place<ui::GroupBox>(GroupBox6, "GRB_RegraFinanceira", 6, 42, 150, 66,
                                              QStringLiteral("Regra Financeira"));
    // Needs two conditions to be seen: its own visible state, which follows the start of the new
    // financial return, and that of GroupBox6 around it. Showing only this box has no effect on
    // screen while the group is hidden.
    GRB_RegraFinanceira->setVisible(false);
    cxDB_RegraFinanceira = bound<ui::DBRadioGroup>(GRB_RegraFinanceira, "cxDB_RegraFinanceira", ds,
                                                   "REGRA_FINANCEIRA_DEVOLUCAO", 4, 14, 142, 48);
    gbOrdemAbastecimento = aligned<ui::GroupBox>(p, "gbOrdemAbastecimento", ui::Align::Client, 0,
                                                 QStringLiteral("Ordem Abastecimento"));
    gbOrdemAbastecimento->setVisible(false);
    btnAdicionaOrdemAbastecimento =
        button(gbOrdemAbastecimento, "btnAdicionaOrdemAbastecimento", "+", 8, 18);
    btnExcluiOrdemAbastecimento =
        button(gbOrdemAbastecimento, "btnExcluiOrdemAbastecimento", "-", 34, 18);
}

// Builds the strip under "&Dados" with its transport, accounting and energy tabs. buildDadosTab
// calls it right after creating the sheet. Apart from layout, it sets the pointers Label20 and
// Label21 that the category step uses, so a rename of those labels has consequences here.
void TF_Nota_Entrada_Detalhe::buildLowerPageControl()
{
    db::DataSource *ds = dsDocumento();
    pnlPageControl2 = aligned<ui::Panel>(TabSheetDados, "pnlPageControl2", ui::Align::Bottom, 112);
    // A second page control inside the first one's sheet. Its tabs are independent of
    // PageControl1, whose change handler does not follow them.
    PageControl2 = new ui::PageControl(pnlPageControl2, QStringLiteral("PageControl2"));
    PageControl2->setAlign(ui::Align::Client);
    tbsTransporte = sheet(PageControl2, "tbsTransporte", "Transporte");
    PnlTransporte = aligned<ui::Panel>(tbsTransporte, "PnlTransporte", ui::Align::Client);
    QWidget *t = PnlTransporte;
    // two rows: modality and carrier; the freight's cities, the volumes and the plate
    Pn_ModalidadeFrete = place<ui::Panel>(t, "Pn_ModalidadeFrete", 4, 0, 130, 40);
    labelAt(Pn_ModalidadeFrete, "Label19", "Modalidade Frete", 0, 0);
    // TIPO_FRETE receives a CODIGO_MODALIDADE from the freight modality list. It is not the
    // transport modality in the next panel, which has a field, an edit and a lookup of its own.
    DBLookupComboBox2 = listBox(Pn_ModalidadeFrete, "DBLookupComboBox2", ds, "TIPO_FRETE",
                                DS_ModalidadeFrete, "CODIGO_MODALIDADE", 0, 14, 126);
    Pn_ModalidadeTransporte = place<ui::Panel>(t, "Pn_ModalidadeTransporte", 138, 0, 196, 40);
    labelAt(Pn_ModalidadeTransporte, "Label20", "Modalidade Transporte", 0, 0);
    // The code is typed or looked up, and the text after the button shows the description read
    // from the document row. Both modality fields sit in their own panels so that they can be
    // blocked or freed separately.
    DBEdit17 = bound<ui::DBEdit>(Pn_ModalidadeTransporte, "DBEdit17", ds,
                                 "CODIGO_MODALIDADE_TRANSPORTE", 0, 14, 40);
    b_modalidade = button(Pn_ModalidadeTransporte, "b_modalidade", "...", 42, 13);
    DBText19 = bound<ui::DBText>(Pn_ModalidadeTransporte, "DBText19", ds,
                                 "DESCRICAO_MODALIDADE_TRANSP", 68, 17, 124);
    labelAt(t, "Label21", "Transportadora", 338, 0);
    // Stores the carrier's sequential number; the name shown after the button comes from
    // RAZAO_SOCIAL of the same document row.
    DBEdit13 = bound<ui::DBEdit>(t, "DBEdit13", ds, "SEQUENCIAL_TRANSPORTADORA", 338, 14, 60);
    b_transportadora = button(t, "b_transportadora", "...", 400, 13);
    // the carrier's name takes the rest of the row; the plate sits after the volumes
    DBText18 = bound<ui::DBText>(t, "DBText18", ds, "RAZAO_SOCIAL", 426, 17, 360);
    Label18 = labelAt(t, "Label18", "Placa Veículo / UF", 600, 40);
    // Plate and UF are two fields under one caption. They start at 600, after the volumes panel,
    // which ends at 448 + 146 = 594.
    DBEdit14 = bound<ui::DBEdit>(t, "DBEdit14", ds, "PLACA_VEICULO", 600, 54, 70);
    DBEdit15 = bound<ui::DBEdit>(t, "DBEdit15", ds, "UF_PLACA", 674, 54, 30);
    labelAt(t, "Label22", "Origem", 4, 40);
    // The freight edits hold the cities' codes, and the texts after their buttons show the names.
    // Origin and destination are separate controls, but share one lookup method, which is told
    // which edit it serves.
    DBEdit19 = bound<ui::DBEdit>(t, "DBEdit19", ds, "ORIGEM_FRETE", 4, 54, 50);
    btnCidadeOrigem = button(t, "btnCidadeOrigem", "...", 56, 53);
    DBText3 = bound<ui::DBText>(t, "DBText3", ds, "CID_ORIG_DESC", 82, 57, 140);
    labelAt(t, "Label23", "Destino", 226, 40);
    DBEdit22 = bound<ui::DBEdit>(t, "DBEdit22", ds, "DESTINO_FRETE", 226, 54, 50);
    btnCidadeDestino = button(t, "btnCidadeDestino", "...", 278, 53);
    DBText20 = bound<ui::DBText>(t, "DBText20", ds, "CID_DEST_DESC", 304, 57, 140);
    PnlQuantVol = place<ui::Panel>(t, "PnlQuantVol", 448, 40, 146, 40);
    labelAt(PnlQuantVol, "Label24", "Volumes / Espécie", 0, 0);
    DBEdit12 = bound<ui::DBEdit>(PnlQuantVol, "DBEdit12", ds, "QUANTIDADE_VOLUMES", 0, 14, 50);
    DBEdit18 = bound<ui::DBEdit>(PnlQuantVol, "DBEdit18", ds, "ESPECIE_VOLUMES", 54, 14, 90);
    // The captions the category step shows and hides with the transport fields.
    Label20 = Pn_ModalidadeTransporte->findChild<ui::Label *>(QStringLiteral("Label20"));
    // Found by object name, so the text must match the name given to labelAt exactly; after a
    // rename the search would return null without any error at build time. The search covers
    // nested children too, and Label20 is looked for in the panel that holds it.
    Label21 = t->findChild<ui::Label *>(QStringLiteral("Label21"));

    // The helper receives the form itself to reach its controls, and PageControl2 as the parent
    // for its tab, so the page control has to be ready before this call.
    header::layout::contabilTab(*this, PageControl2, ds);

    tbsEnergia = sheet(PageControl2, "tbsEnergia", "Energia");
    pnlNotaEnergiaEletrica =
        aligned<ui::Panel>(tbsEnergia, "pnlNotaEnergiaEletrica", ui::Align::Client);
    labelAt(pnlNotaEnergiaEletrica, "Label27", "Grupo de Tensão", 4, 0);
    // Both energy lists use a column named CODIGO as key, each from its own source and into its
    // own document field. Swapping the sources would still build, but offer codes of the wrong
    // kind.
    cmbGrupoTensao = listBox(pnlNotaEnergiaEletrica, "cmbGrupoTensao", ds, "CODIGO_GRUPO_TENSAO",
                             dsGrupoTensao, "CODIGO", 4, 14, 250);
    labelAt(pnlNotaEnergiaEletrica, "Label34", "Tipo de Ligação", 260, 0);
    cmbTipoLigacao = listBox(pnlNotaEnergiaEletrica, "cmbTipoLigacao", ds, "CODIGO_TIPO_LIGACAO",
                             dsTipoLigacao, "CODIGO", 260, 14, 250);
}

// Builds the items tab: buttons and search in a strip at the top, and the list of Q_Item_Entrada's
// rows below. The list only displays; adding and changing go through the buttons or a double
// click, which wire() attaches. Much of the code here depends on when the list's model is reset.
void TF_Nota_Entrada_Detalhe::buildItensTab()
{
    TabSheetItens = sheet(PageControl1, "TabSheetItens", "I&tens");
    Panel7 = aligned<ui::Panel>(TabSheetItens, "Panel7", ui::Align::Top, 34);
    b_add_item = button(Panel7, "b_add_item", "Adiciona", 4, 4, 76);
    b_add_item->setHint(QStringLiteral("Adiciona registro "));
    b_modifica_item = button(Panel7, "b_modifica_item", "Modifica", 84, 4, 76);
    b_modifica_item->setHint(QStringLiteral("Modifica registro "));
    b_exclui_item = button(Panel7, "b_exclui_item", "Exclui   ", 164, 4, 76);
    // two lines of caption ("Se&leciona" over "Tudo"), set by the showing
    B_SelecionarTodos = place<ui::SpeedButton>(Panel7, "B_SelecionarTodos", 244, 1, 76, 32,
                                               QStringLiteral("Se&leciona"));
    b_Historico_OC = button(Panel7, "b_Historico_OC", "Histórico OC", 324, 4, 90);
    GroupBox2 = place<ui::GroupBox>(Panel7, "GroupBox2", 418, 0, 340, 34);
    cbCampoPesq = place<ui::ComboBox>(GroupBox2, "cbCampoPesq", 4, 6, 110, 22);
    // The order matters to code that reads the choice by its index: 0 is the code and 1 the
    // description.
    cbCampoPesq->setItems({QStringLiteral("Código"), QStringLiteral("Descrição")});
    edtPesq = place<ui::Edit>(GroupBox2, "edtPesq", 118, 6, 216, 21);
    DBGrid3 = new ui::DBGrid(TabSheetItens, QStringLiteral("DBGrid3"));
    DBGrid3->setAlign(ui::Align::Client);
    // Typing in a cell is refused, so an item cannot be changed here without passing through the
    // editor opened by "Modifica" or a double click.
    DBGrid3->setReadOnly(true);
    const struct
    {
        // Some names carry a table prefix, such as "I.VALOR_TOTAL" or "UM.CODIGO_UNIDADE_MEDIDA".
        // They are passed on unchanged, so each must be exactly the name by which the items'
        // dataset knows the field.
        const char *field, *caption;
    } columns[] = {{"MATERIAL.CODIGO_MATERIAL", "Produto"},
                   {"CODIGO_MATERIAL_FORNECEDOR", "Cód Fabricante"},
                   {"NOME_MATERIAL", "Nome"},
                   {"NOTA_REMESSA", "Nota Remessa"},
                   {"A.CODIGO_ALMOXARIFADO", "Almox."},
                   {"QUANTIDADE_CONVERSAO", "Quantidade"},
                   {"UM.CODIGO_UNIDADE_MEDIDA", "Und"},
                   {"VALOR_UNITARIO_ITEM", "Unitário"},
                   {"I.VALOR_TOTAL", "Valor Total"}};
    // The columns are defined before the data source is attached, and appear in the order of the
    // table. Both texts are UTF-8 because captions such as "Cód Fabricante" have accents.
    for (const auto &c : columns)
        DBGrid3->addColumn(QString::fromUtf8(c.field), QString::fromUtf8(c.caption));
    // Attached before the connection below, which therefore sees later resets only. Each reset
    // queues one column fit for the next turn of the event loop. DBGrid3 is the context of both
    // the connection and the timer, so a fit still waiting when the grid is destroyed does not
    // run. The destructor cuts the connection itself before the datasets go.
    DBGrid3->setDataSource(DS_Item_Entrada);
    // every title and value whole, as the lists of the lookups
    connect(DBGrid3->model(), &QAbstractItemModel::modelReset, DBGrid3, [this] {
        // once the open has given the fields their display formats
        QTimer::singleShot(0, DBGrid3, [this] { framework::fitLookupColumns(DBGrid3); });
    });
}

// Builds the taxes tab in two groups: the ICMS, IPI, PIS, COFINS and ISS lines on top with a
// nature box, and the other taxes in the space below. Each group has its own grid, source and
// button column; the similar button names belong to different groups, so check the pointer before
// wiring one.
void TF_Nota_Entrada_Detalhe::buildImpostosTab()
{
    TabSheetImpostos = sheet(PageControl1, "TabSheetImpostos", "Imp&ostos");
    GrIcmsIpi = aligned<ui::GroupBox>(TabSheetImpostos, "GrIcmsIpi", ui::Align::Top, 150,
                                      QStringLiteral("ICMS/IPI/PIS/COFINS/ISS"));
    Panel8 = aligned<ui::Panel>(GrIcmsIpi, "Panel8", ui::Align::Top, 30);
    labelAt(Panel8, "Label33", "Natureza", 4, 8);
    // A combo box in spite of its name. The drop-down style accepts typed text as well as a choice
    // from the list, so its content may be a nature that is not in the list.
    Edit1 = place<ui::ComboBox>(Panel8, "Edit1", 60, 4, 90, 22, ui::ComboBox::Style::DropDown);
    SpeedButton1 = button(Panel8, "SpeedButton1", "...", 152, 4, 24);
    Label32 = labelAt(Panel8, "Label32", "", 182, 8);
    // The description is empty at first, so the label needs a given width. From 182 it ends at
    // 456, 4 pixels before the button.
    Label32->setWidth(274);
    // The tax lines' regeneration, offered by the tax grids' refresh for a nature typed.
    b_gera_tributacao = button(Panel8, "b_gera_tributacao", "Processar", 460, 4, 80);
    // The empty middle entry means these lines have no "Modifica" button, only adding and
    // deleting. Leaving the entry out instead would give the delete button the caption "Modifica".
    Panel13 = buttonColumn(GrIcmsIpi, "Panel13",
                           {{&b_adiciona_tributacao, "b_adiciona_tributacao"},
                            {nullptr, ""},
                            {&b_exclui_tributacao, "b_exclui_tributacao"}});
    grd_Tributacao = grid(GrIcmsIpi, "grd_Tributacao", ds_grid_tributacao);
    // The columns come from a shared helper, with "DBGrid4" as the text it receives for them; the
    // grid itself is named grd_Tributacao.
    header::layout::taxLineColumns(grd_Tributacao, "DBGrid4");
    GrOutrosImpostos =
        aligned<ui::GroupBox>(TabSheetImpostos, "GrOutrosImpostos", ui::Align::Client, 0,
                              QStringLiteral("Outros Impostos"));
    Panel12 = buttonColumn(GrOutrosImpostos, "Panel12",
                           {{&b_add_tributacao, "b_add_tributacao"},
                            {&b_modifica_tributacao, "b_modifica_tributacao"},
                            {&b_del_tributacao, "b_del_tributacao"}});
    // Overrides the caption that buttonColumn gave by position, so it has to stay after that call.
    b_del_tributacao->setCaption(QStringLiteral("Exclui   "));
    grd_OutrosImpostos = grid(GrOutrosImpostos, "grd_OutrosImpostos", DS_Outra_Tributacao);
    header::layout::otherTaxColumns(grd_OutrosImpostos, "DBGrid5");
}

// Builds the tabs of the document's child rows: freight apportionment, financial distribution with
// payables, equipment history, invoices, related documents and attachments. They share one
// pattern, buttons in a panel and a grid on a child data source, so those sources must exist
// already; the constructor creates them before any layout.
void TF_Nota_Entrada_Detalhe::buildChildTabs()
{
    TabSheetFrete = sheet(PageControl1, "TabSheetFrete", "Rateio de Frete");
    panelFrete = aligned<ui::Panel>(TabSheetFrete, "panelFrete", ui::Align::Top, 30);
    B_Adiciona_Nota = button(panelFrete, "B_Adiciona_Nota", "Adiciona", 4, 4, 80);
    B_Exclui_Nota = button(panelFrete, "B_Exclui_Nota", "Exclui", 88, 4, 80);
    header::layout::cartaFreteGroup(*this, TabSheetFrete, DS_CartaFrete);
    // The member and the control have different names: the object is called "DBGrid6". A search by
    // name must use that one, while code uses grd_FreteNota. The cost, payables and history grids
    // below are named in the same way.
    grd_FreteNota = grid(TabSheetFrete, "DBGrid6", DS_Frete_Nota);

    TabSheetCusto = sheet(PageControl1, "TabSheetCusto", "Fin&anceiro");
    // The cost group has a fixed height of 190, of which 30 go to the table's strip and 24 to the
    // totals. The payables group takes the rest of the tab.
    GrCusto = aligned<ui::GroupBox>(TabSheetCusto, "GrCusto", ui::Align::Top, 190,
                                    QStringLiteral("Distribuição Financeira"));
    // the apportionment table, offered only while the items tab is hidden
    Panel9 = aligned<ui::Panel>(GrCusto, "Panel9", ui::Align::Top, 30);
    L_Empenho = labelAt(Panel9, "L_Empenho", "Empenho", 4, 8);
    Label38 = labelAt(Panel9, "Label38", "Tabela", 120, 8);
    // A plain edit, not bound to the document: the table typed here is only an input for "Aplicar"
    // and is not stored on the row by this control.
    Edit2 = place<ui::Edit>(Panel9, "Edit2", 162, 4, 60, 22);
    SpeedButton2 = button(Panel9, "SpeedButton2", "...", 224, 4);
    Label39 = labelAt(Panel9, "Label39", "", 254, 8);
    // Given a width because the caption starts empty; 254 + 258 = 512 leaves 4 pixels before
    // "Aplicar".
    Label39->setWidth(258);
    SpeedButton3 = button(Panel9, "SpeedButton3", "Aplicar", 516, 4, 70);
    SpeedButton3->setHint(QStringLiteral("Incluir a Distribuição Financeira com base na Tabela"));
    Panel16 = buttonColumn(GrCusto, "Panel16",
                           {{&b_AdicionaCusto, "b_AdicionaCusto"},
                            {&b_ModificaCusto, "b_ModificaCusto"},
                            {&b_ExcluiCusto, "b_ExcluiCusto"}});
    // Added to PopupMenu2, a different menu from the one buildToolBar fills, so it appears with
    // the cost lines and not among the document's actions.
    ExcluiCusto1 =
        PopupMenu2->addItem(QStringLiteral("ExcluiCusto1"), QStringLiteral("Exclui Distribuição"));
    // the document's value beside what its lines distribute
    auto *totaisCusto = aligned<ui::Panel>(GrCusto, "PnlTotalCusto", ui::Align::Bottom, 24);
    labelAt(totaisCusto, "LabelValorNotaCusto", "Valor Nota", 4, 3);
    // Read from the document row, whereas the two totals after it come from DS_Total_Custo. The
    // amount left to distribute is not calculated here, so the three agree only while that dataset
    // is up to date with the row and its lines.
    DBText14 = bound<ui::DBText>(totaisCusto, "DBText14", dsDocumento(), "VALOR_TOTAL", 66, 3, 100);
    labelAt(totaisCusto, "LabelDistribuido", "Distribuído", 176, 3);
    bound<ui::DBText>(totaisCusto, "DBTextDistribuido", DS_Total_Custo, "VALOR_DISTRIBUIDO", 242, 3,
                      100);
    labelAt(totaisCusto, "LabelADistribuir", "A Distribuir", 352, 3);
    bound<ui::DBText>(totaisCusto, "DBTextADistribuir", DS_Total_Custo, "A_DISTRIBUIR", 422, 3,
                      100);
    grd_DistribuicaoCusto = grid(GrCusto, "DBGrid8", DS_DistribuicaoCusto);
    // Each entry has to be written as std::tuple so that all elements get one type: the texts
    // become const char pointers in spite of their different lengths. The loop could not deduce
    // its list from bare braces. Two columns are titled "Cód." beside a description and a third is
    // the account, so go by the field name.
    for (const auto &[campo, titulo, largura] :
         {std::tuple{"CODIGO_EMPENHO", "Cód.", 50}, std::tuple{"DESCRICAO_EMPENHO", "Empenho", 160},
          std::tuple{"CODIGO_OBJETO_CUSTO", "Cód.", 50},
          std::tuple{"DESCRICAO_OBJETO_CUSTO", "Objeto Custo", 130},
          std::tuple{"CONTA", "Cód.", 60},
          std::tuple{"DESCRICAO_CONTA_CONTABIL", "Conta Contábil", 150},
          std::tuple{"VALOR", "Valor", 90}})
        grd_DistribuicaoCusto->createColumn(QStringLiteral("DBGrid8") + QLatin1String(campo),
                                            QLatin1String(campo), QString::fromUtf8(titulo),
                                            largura);
    // the two ledger-account columns tinted
    grd_DistribuicaoCusto->onCustomDrawCell = [](ui::GridTableView *, int, ui::GridColumn *c,
                                                 ui::GridCellStyle &estilo) {
        // The grid may pass a null column; the name is then empty, matches neither account field
        // and the cell keeps its normal look.
        const QString campo = c ? c->fieldName() : QString();
        // A selected cell is left alone, so the tint does not hide the selection.
        if (!estilo.selected &&
            (campo == QLatin1String("CONTA") || campo == QLatin1String("DESCRICAO_CONTA_CONTABIL")))
            estilo.background = ui::colorFromVcl(ui::clInfoBk);
    };
    GrTitulo = aligned<ui::GroupBox>(TabSheetCusto, "GrTitulo", ui::Align::Client, 0,
                                     QStringLiteral("Títulos a Pagar"));
    // All three positions are used, so the captions match the names: add, modify and delete a
    // payable. wireTitulos() attaches their clicks.
    Panel6 = buttonColumn(GrTitulo, "Panel6",
                          {{&b_add_vencimento, "b_add_vencimento"},
                           {&b_modifica_vencimento, "b_modifica_vencimento"},
                           {&b_exclui_vencimento, "b_exclui_vencimento"}});
    // the total of the current title's part under the list; the list's pop-up is the room's
    auto *totalTitulos = aligned<ui::Panel>(GrTitulo, "PanelTotalTitulos", ui::Align::Bottom, 26);
    labelAt(totalTitulos, "LabelTotalTitulos", "Valor Total", 4, 4);
    bound<ui::DBText>(totalTitulos, "DBTextTotalTitulos", DS_Titulo_Pagar, "VALOR_TOTAL", 80, 2,
                      100);
    grd_Titulo_Pagar = grid(GrTitulo, "DBGrid2", DS_Titulo_Pagar);

    TabSheetEquipamento = sheet(PageControl1, "TabSheetEquipamento", "Histórico do Bem");
    // The returned panel is not stored, because only its buttons are used later; the sheet is its
    // parent and keeps it alive.
    buttonColumn(TabSheetEquipamento, "Panel10",
                 {{&b_AdicionaHistorico, "b_AdicionaHistorico"},
                  {&b_ModificaHist, "b_ModificaHist"},
                  {&b_ExcluiHistorico, "b_ExcluiHistorico"}});
    view_HistoricoEquip = grid(TabSheetEquipamento, "DBGrid9", DS_HistoricoEquip);
    TabInvoice = sheet(PageControl1, "TabInvoice", "Invoices");
    auto *invoices = aligned<ui::Panel>(TabInvoice, "Panel29", ui::Align::Top, 30);
    // Generic names, but both belong to the import invoices and are wired with them. SpeedButton5
    // and SpeedButton7, numbered between and after them, serve the product reception.
    SpeedButton4 = button(invoices, "SpeedButton4", "Adiciona", 4, 4, 80);
    SpeedButton6 = button(invoices, "SpeedButton6", "Exclui", 88, 4, 80);
    grd_NotaEntradaInvoice = grid(TabInvoice, "grd_NotaEntradaInvoice", DS_NotaEntradaInvoice);
    tsDocumentosRelacionados =
        sheet(PageControl1, "tsDocumentosRelacionados", "Documentos Relacionados");
    Panel22 = aligned<ui::Panel>(tsDocumentosRelacionados, "Panel22", ui::Align::Top, 30);
    // Bound to the document row, not to the related documents listed below: one type applies to
    // the whole list.
    dbcomboTipo = listBox(Panel22, "dbcomboTipo", dsDocumento(), "TIPO_DOCUMENTOS_RELACIONADOS",
                          DS_TipoDocRelacionados, "CODIGO", 4, 4, 200);
    checkRateioManual = bound<ui::DBCheckBox>(Panel22, "checkRateioManual", dsDocumento(),
                                              "RATEIO_MANUAL", 210, 6, 120);
    checkRateioManual->setCaption(QStringLiteral("Rateio Manual"));
    // RATEIO_MANUAL is compared with and written as the texts "1" and "0". Both values are given
    // explicitly, so the stored flag does not depend on the check box's defaults.
    checkRateioManual->setValueChecked(QStringLiteral("1"));
    checkRateioManual->setValueUnchecked(QStringLiteral("0"));
    view_DocRelacionados = grid(tsDocumentosRelacionados, "cxGridDocRelacionadosDBTableView1",
                                ds_DocumentosRelacionados);
    // Kept in a member so that this one column can be addressed directly after the grid is built,
    // without searching for it by name.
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

// Builds the conference tab: how the divergences were discharged on top, the list of divergences
// in the middle, and the physical reception with its resolution text at the bottom. FormCreate
// later sets styles on the views created here without testing for null, so this must have run
// first.
void TF_Nota_Entrada_Detalhe::buildConferenciaTab()
{
    TabSheetConferencia = sheet(PageControl1, "TabSheetConferencia", "Conferência");
    db::DataSource *ds = dsDocumento();
    // the discharge of the divergences over the list, the physical reception under it
    auto *baixa = aligned<ui::Panel>(TabSheetConferencia, "Panel27", ui::Align::Top, 74);
    // a discharge by justification shows its columns, the workflow its request
    Panel14 = aligned<ui::Panel>(baixa, "Panel14", ui::Align::Client);
    // Captions at 4, 110, 216 share their left edge with the value below, so a caption and its
    // field have to be moved together.
    labelAt(Panel14, "Label_DataBaixa", "Data da Baixa", 4, 4);
    labelAt(Panel14, "Label_UsuarioBaixa", "Usuário", 110, 4);
    labelAt(Panel14, "Label_JustificativaBaixa", "Justificativa", 216, 4);
    DBText8 = bound<ui::DBText>(Panel14, "DBText8", ds, "DATA_BAIXA_DIVERGENCIA", 4, 22, 100);
    DBText9 = bound<ui::DBText>(Panel14, "DBText9", ds, "USUARIO_BAIXA_DIVERGENCIA", 110, 22, 100);
    DBMemo2 =
        bound<ui::DBMemo>(Panel14, "DBMemo2", ds, "JUSTIFICATIVA_BAIXA_DIVERGEN", 216, 20, 300, 50);
    // The justification is a record of the discharge and can be read and scrolled here, but not
    // edited.
    DBMemo2->setReadOnly(true);
    pnlWorkflow = aligned<ui::Panel>(baixa, "pnlWorkflow", ui::Align::Client);
    // Fills the same area as Panel14 and starts hidden. The two are alternatives, so showing one
    // requires hiding the other.
    pnlWorkflow->setVisible(false);
    labelAt(pnlWorkflow, "Label_DataWorkflow", "Data", 4, 4);
    labelAt(pnlWorkflow, "Label_UsuarioWorkflow", "Usuário", 110, 4);
    labelAt(pnlWorkflow, "Label_SituacaoWorkflow", "Situação", 216, 4);
    labelAt(pnlWorkflow, "Label_JustificativaWorkflow", "Justificativa", 322, 4);
    // These values come from dsWorkflow, not from the document row that feeds Panel14. The
    // controls are not kept in members; they follow their data source without further code.
    bound<ui::DBText>(pnlWorkflow, "DBTextDataWorkflow", dsWorkflow, "DATA", 4, 22, 100);
    bound<ui::DBText>(pnlWorkflow, "DBTextUsuarioWorkflow", dsWorkflow, "USUARIO", 110, 22, 100);
    bound<ui::DBText>(pnlWorkflow, "DBTextSituacaoWorkflow", dsWorkflow, "SITUACAO", 216, 22, 100);
    bound<ui::DBMemo>(pnlWorkflow, "DBMemoJustificativaWorkflow", dsWorkflow, "JUSTIFICATIVA", 322,
                      20, 300, 50)
        ->setReadOnly(true);
    grpRecepcaoFisica =
        aligned<ui::GroupBox>(TabSheetConferencia, "grpRecepcaoFisica", ui::Align::Bottom, 200,
                              QStringLiteral("Detalhes da Recepção Física"));
    // how to resolve the reception row in focus, under its list
    gpResolucaoDivergencia =
        aligned<ui::GroupBox>(grpRecepcaoFisica, "gpResolucaoDivergencia", ui::Align::Bottom, 64,
                              QStringLiteral("Resolução da Divergência"));
    // Uses the same data source as the reception list above it, so moving to another row there
    // changes this text without any handler. Binding it to the detail source would break that
    // link.
    mmResolucaoDivergecia =
        bound<ui::DBMemo>(gpResolucaoDivergencia, "mmResolucaoDivergecia",
                          ds_DivergenciaRecepcaoFisica, "COMO_RESOLVER", 0, 0, 0, 0);
    mmResolucaoDivergecia->setAlign(ui::Align::Client);
    mmResolucaoDivergecia->setReadOnly(true);
    // The list's source is DS_Compra in spite of the view's name. The fields named below must
    // exist in that dataset.
    view_Conferencia = grid(TabSheetConferencia, "view_Conferencia", DS_Compra);
    // The column's object name joins the view's name and the field, as in "view_ConferenciaTIPO".
    // Widths are 40, 400, 120 and 120, with most of the room given to the description of the
    // occurrence.
    for (const auto &[campo, titulo, largura] :
         {std::tuple{"TIPO", "Tipo", 40}, std::tuple{"OCORRENCIA", "Ocorrência", 400},
          std::tuple{"VALOR_A", "Valor A", 120}, std::tuple{"VALOR_B", "Valor B", 120}})
        view_Conferencia->createColumn(QStringLiteral("view_Conferencia") + QLatin1String(campo),
                                       QLatin1String(campo), QString::fromUtf8(titulo), largura);
    // Takes two sources, the reception rows and their details, and the member for the detail view
    // as the last argument. The main view is the return value, so both pointers are tied to this
    // single call.
    view_RecepcaoFisica =
        header::layout::receptionGrid(grpRecepcaoFisica, ds_DivergenciaRecepcaoFisica,
                                      ds_DivergenciaRecepcaoFisicaDet, view_RecepcaoFisicaDet);
}
