/*
 * Edits one line of an item's financial distribution: its value, account, asset, cost object, fuel
 * figures and service order. The constructor borrows the item editor's data sources, builds the
 * controls and ties each edit to an exit handler; the show then decides which groups appear and
 * which edits are open. A search button writes the chosen key into the line and runs the same exit
 * handler as typing, so both ways pass the same checks. Q_ContaContabil is shared state:
 * verifica_conta_contabil has to open it before the cost object rules or the account bind can be
 * read from it. Code after a refusal counts on ui::refuse not returning.
 */
#include "U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h"

#include "U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_sql.h"
#include "itemeditor.h"

#include <invoice/header/context/controls/headerexit.h>
#include <invoice/header/context/controls/headerlayout.h>
#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/planocontas.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <platform/db/column.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/params.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>

using header::layout::bound;
using header::layout::place;
namespace lsql = items::linhasql;

TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo
    *F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo = nullptr;

namespace {

constexpr int kLinha = 30;       // one row of a group
constexpr int kAlturaForm = 276; // without the fuel group
// The 276 of the plain form plus the fuel group's 76.
constexpr int kAlturaFrotas = 352;

QVariant valorDe(db::Query *q, const char *coluna)
{
    if (!q || !q->isActive() || q->isEmpty())
        return {};
    const db::Field *f = q->findField(QLatin1String(coluna));
    return f ? f->value() : QVariant();
}

// Null counts as 0, so one comparison with 0 covers both an empty and a zero code.
double numero(const db::Field &f)
{
    return f.isNull() ? 0.0 : f.asFloat();
}

// The top passed in is the edit's own; the label sits 3 lower to line up with the edit's text. The
// edit has to exist already to become the label's buddy.
ui::Label *rotulo(QWidget *parent, const char *name, const char *text, int left, int top,
                  QWidget *campo)
{
    auto *l = place<ui::Label>(parent, name, left, top + 3, 80, 14, QString::fromUtf8(text));
    if (campo)
        l->setBuddy(campo);
    return l;
}

} // namespace

// The unified sizes: groups 535 wide leave 535 - 228 = 307 for each description.
TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(items::ItemEditor &item,
                                                           header::HeaderContext &context,
                                                           QWidget *owner)
    : TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(
          item, context, owner,
          QStringLiteral("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo"), 551, 535)
{}

// The name and both widths are parameters so that a derived editor can reuse the whole layout. The
// order inside matters: data sources first, then the controls bound to them, then the handlers
// that point at the controls.
TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::
    TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(items::ItemEditor &item,
                                                           header::HeaderContext &context,
                                                           QWidget *owner, const QString &name,
                                                           int largura, int larguraGrupos)
    : TF_DetailGrid2(owner, name), m_item(item), m_context(context)
{
    setCaption(QStringLiteral("Detalhes da Distribuição Financeira"));
    resize(largura, kAlturaForm);
    // Both sources belong to the item editor and are found by object name among its direct
    // children. Renaming them there, or creating them after this dialog, would leave these
    // pointers null.
    DS_Objeto_Custo_Empenho = item.findChild<db::DataSource *>(
        QStringLiteral("DS_Objeto_Custo_Empenho"), Qt::FindDirectChildrenOnly);
    DS_Total_Custo = item.findChild<db::DataSource *>(QStringLiteral("DS_Total_Custo"),
                                                      Qt::FindDirectChildrenOnly);
    db::DataSource *ds = DS_Objeto_Custo_Empenho;
    const int g = larguraGrupos;
    // A description starts at 220, so with g = 535 it ends at 220 + 307 = 527, 8 short of the
    // group's edge.
    const int descricao = g - 228; // the description beside an edit and its button

    // The rows stack from the top; a hidden group takes no room.
    PNtopo = header::layout::aligned<ui::Panel>(this, "PNtopo", ui::Align::Top, 48);
    DBEdit3 = bound<ui::DBEdit>(PNtopo, "DBEdit3", ds, "VALOR", 100, 14, 100);
    rotulo(PNtopo, "Label3", "Valor", 8, 14, DBEdit3);
    place<ui::Label>(PNtopo, "Label6", 215, 17, 90, 14, QStringLiteral("Distribuído R$ "));
    // The two totals are bound to the total query, not to the line, so they follow
    // Atualiza_Valores and not what is being typed.
    DBText3 =
        bound<ui::DBText>(PNtopo, "DBText3", DS_Total_Custo, "VALOR_DISTRIBUIDO", 305, 17, 80, 17);
    DBText3->setFontBold(true);
    place<ui::Label>(PNtopo, "Label7", 390, 17, 90, 14, QStringLiteral("A Distribuir R$ "));
    DBText4 = bound<ui::DBText>(PNtopo, "DBText4", DS_Total_Custo, "A_DISTRIBUIR", 480, 17, 60, 17);
    DBText4->setFontColor(ui::clRed);
    DBText4->setFontBold(true);

    // 110 holds three rows, the last starting at 18 + 2 * 30 = 78; FormShow cuts it to 80 when the
    // asset row is hidden.
    GroupBox1 = header::layout::aligned<ui::GroupBox>(this, "GroupBox1", ui::Align::Top, 110,
                                                      QStringLiteral("Destino"));
    // Builds one row of label, edit, search button and description, and hands the controls back
    // through the pointers, which fill the members. The edit is made first because the label needs
    // it as its buddy.
    auto linhaCodigo = [&](int topo, const char *rotuloNome, const char *texto, const char *edit,
                           const char *campo, const char *botao, const char *texto2,
                           const char *campo2, ui::Label **r, ui::DBEdit **e, ui::SpeedButton **b,
                           ui::DBText **t) {
        *e = bound<ui::DBEdit>(GroupBox1, edit, ds, campo, 100, topo, 90);
        *r = rotulo(GroupBox1, rotuloNome, texto, 8, topo, *e);
        *b = header::layout::button(GroupBox1, botao, "...", 192, topo - 1);
        *t = bound<ui::DBText>(GroupBox1, texto2, ds, campo2, 220, topo + 3, descricao, 17);
    };
    // A local is enough for this label because its row stays put; Label5 and Label1 are members
    // since FormShow hides the one and moves the other.
    ui::Label *Label2 = nullptr;
    linhaCodigo(18, "Label2", "Conta Contábil", "DBEdit2", "CODIGO_EMPENHO", "b_empenho", "DBText2",
                "DESCRICAO_EMPENHO", &Label2, &DBEdit2, &b_empenho, &DBText2);
    linhaCodigo(18 + kLinha, "Label5", "Bem", "DBEdit4", "CODIGO_BEM", "b_equipamento", "DBText5",
                "DESCRICAO_BEM", &Label5, &DBEdit4, &b_equipamento, &DBText5);
    linhaCodigo(18 + 2 * kLinha, "Label1", "Objeto Custo", "DBEdit1", "CODIGO_OBJETO_CUSTO",
                "b_objeto_custo", "DBText1", "DESCRICAO_OBJETO_CUSTO", &Label1, &DBEdit1,
                &b_objeto_custo, &DBText1);

    gpbFrotas = header::layout::aligned<ui::GroupBox>(this, "gpbFrotas", ui::Align::Top, 76,
                                                      QStringLiteral("Frotas"));
    edtQuantidadeComb = bound<ui::DBEdit>(gpbFrotas, "edtQuantidadeComb", ds,
                                          "QUANTIDADE_COMBUSTIVEL", 100, 18, 100);
    rotulo(gpbFrotas, "Label8", "Quantidade", 8, 18, edtQuantidadeComb);
    edtKMAtual = bound<ui::DBEdit>(gpbFrotas, "edtKMAtual", ds, "KM_ATUAL", 100, 18 + kLinha, 100);
    rotulo(gpbFrotas, "Label9", "KM Atual", 8, 18 + kLinha, edtKMAtual);

    // The two order groups share the quantity and description columns and differ in the order
    // number's column, so a line holds one description whichever group is in use. Label names are
    // built from the group's name to keep them distinct.
    auto grupoOrdem = [&](const char *nome, const char *titulo, const char *quantidade,
                          const char *ordem, const char *campoOrdem, const char *botao,
                          const char *descricaoOrdem, ui::DBEdit **q, ui::DBEdit **o,
                          ui::SpeedButton **b, ui::DBText **t) {
        auto *grupo = header::layout::aligned<ui::GroupBox>(this, nome, ui::Align::Top, 80,
                                                            QString::fromUtf8(titulo));
        *q = bound<ui::DBEdit>(grupo, quantidade, ds, "QUANTIDADE_OS_MANUTENCAO", 100, 18, 100);
        rotulo(grupo, (QByteArray(nome) + "Quantidade").constData(), "Quantidade", 8, 18, *q);
        *o = bound<ui::DBEdit>(grupo, ordem, ds, campoOrdem, 100, 18 + kLinha, 90);
        rotulo(grupo, (QByteArray(nome) + "Ordem").constData(), "Ordem Serviço", 8, 18 + kLinha,
               *o);
        *b = header::layout::button(grupo, botao, "...", 192, 17 + kLinha);
        *t = bound<ui::DBText>(grupo, descricaoOrdem, ds, "DESC_ORDEM_SERVICO", 220, 21 + kLinha,
                               descricao, 17);
        return grupo;
    };
    // Mind the names: b_pesquisaOrdemServicoFrotas sits in this industrial group and searches
    // industrial orders, while b_OrdemServicoFrotas below searches the fleet ones.
    grpManutencaoIndustrial =
        grupoOrdem("grpManutencaoIndustrial", "Manutenção Industrial", "DBEditQTOS", "DBEditNROS",
                   "NUM_OS_MANUTENCAO_INDUSTRIAL", "b_pesquisaOrdemServicoFrotas", "DBTextDescOS",
                   &DBEditQTOS, &DBEditNROS, &b_pesquisaOrdemServicoFrotas, &DBTextDescOS);
    gpOrdemServicoFrotas = grupoOrdem("gpOrdemServicoFrotas", "Ordem de Serviço Frotas", "DBEdit5",
                                      "DBEdit6", "NUM_OS_FROTAS", "b_OrdemServicoFrotas", "DBText6",
                                      &DBEdit5, &DBEdit6, &b_OrdemServicoFrotas, &DBText6);
    for (ui::GroupBox *grupo :
         {GroupBox1, gpbFrotas, grpManutencaoIndustrial, gpOrdemServicoFrotas})
        grupo->setWidth(g);

    // The dialog owns these queries, but they get no database here; each use sets the document's
    // database before opening.
    auto consulta = [this](const char *nome, const QString &sql) {
        auto *q = new db::Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->setSql(sql);
        return q;
    };
    Q_INFORMAR_EQUIPAMENTO =
        consulta("Q_INFORMAR_EQUIPAMENTO", QString::fromUtf8(lsql::Q_INFORMAR_EQUIPAMENTO));
    Q_ObjCusto = consulta("Q_ObjCusto", QString::fromUtf8(lsql::Q_ObjCusto));
    Q_ContaContabil = consulta("Q_ContaContabil", lsql::Q_ContaContabil());

    FirstTabField = DBEdit3;
    onShow = [this] { FormShow(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    b_empenho->onClick = [this] { b_empenhoClick(); };
    b_objeto_custo->onClick = [this] { b_objeto_custoClick(); };
    b_equipamento->onClick = [this] { b_equipamentoClick(); };
    b_pesquisaOrdemServicoFrotas->onClick = [this] { b_pesquisaOrdemServicoFrotasClick(); };
    b_OrdemServicoFrotas->onClick = [this] { b_OrdemServicoFrotasClick(); };
    // Pairs each edit with its exit handler and its search button. A null button means the edit
    // has no F3 search; those five edits hold amounts and only refresh the totals.
    const struct
    {
        ui::DBEdit *edit;
        void (TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::*saida)();
        ui::SpeedButton *botao;
    } saidas[] = {
        {DBEdit3, &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit3Exit, nullptr},
        {edtQuantidadeComb, &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit3Exit,
         nullptr},
        {edtKMAtual, &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit3Exit, nullptr},
        {DBEditQTOS, &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit3Exit, nullptr},
        {DBEdit5, &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit3Exit, nullptr},
        {DBEdit2, &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit2Exit, b_empenho},
        {DBEdit4, &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit4Exit,
         b_equipamento},
        {DBEdit1, &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit1Exit,
         b_objeto_custo},
        {DBEditNROS, &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEditNROSExit,
         b_pesquisaOrdemServicoFrotas},
        {DBEdit6, &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit6Exit,
         b_OrdemServicoFrotas},
    };
    for (const auto &s : saidas) {
        // Focus also moves while the form is being shown, when the line and the groups are not
        // settled yet, so exits are ignored until FormShow ends. Direct calls to a handler, as
        // FormShow makes, do not pass through this test.
        header::aoSair(s.edit, [this, saida = s.saida] {
            if (!m_exibindo)
                (this->*saida)();
        });
        // F3 clicks the button, so the key and the mouse take the same path.
        if (ui::SpeedButton *botao = s.botao)
            header::teclaF3(s.edit, botao, [botao] { botao->click(); });
    }
}

TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::
    ~TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo()
{
    // Cleared only while it names this instance, so destroying one dialog does not drop the
    // pointer to another.
    if (F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo == this)
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo = nullptr;
}

// --- what the editor reads ---------------------------------------------------------------------

db::Query &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::linha() const
{
    // The dialog's own table wins when it is set; otherwise the line is read from the item
    // editor's source, which must then have a data set.
    return MainTable ? *MainTable : *DS_Objeto_Custo_Empenho->dataSet();
}

db::Query &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::documento() const
{
    return *m_context.documento();
}

db::Query &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::itemRow() const
{
    // The item's row, not the distribution line: quantities, material and warehouse come from
    // here. The item editor's MainTable must be set before this is called.
    return *m_item.MainTable;
}

// One set of values serves the searches and the checks, read from the current rows at each call,
// so writes to the line must come before it. The account goes in under two names, empenho and
// codigo_empenho. The codigo_conta_contabil bind is invalid until verifica_conta_contabil has
// found a row.
db::Binds TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::binds() const
{
    db::Query &q = linha();
    return {
        {QStringLiteral("codigo_empresa"), db::column(documento(), "CODIGO_EMPRESA").value()},
        {QStringLiteral("sequencial_nota_entrada"),
         db::column(documento(), "SEQUENCIAL_NOTA_ENTRADA").value()},
        {QStringLiteral("referenciada"),
         valorDe(m_context.query(QStringLiteral("Q_VerificaNotasReferenciadas")), "referenciada")},
        {QStringLiteral("codigo_material"), db::column(itemRow(), "CODIGO_MATERIAL").value()},
        {QStringLiteral("empenho"), db::column(q, "CODIGO_EMPENHO").value()},
        {QStringLiteral("codigo_empenho"), db::column(q, "CODIGO_EMPENHO").value()},
        {QStringLiteral("codigo_objeto_custo"), db::column(q, "CODIGO_OBJETO_CUSTO").value()},
        {QStringLiteral("codigo_conta_contabil"),
         valorDe(Q_ContaContabil, "codigo_conta_contabil")},
        {QStringLiteral("codigo_bem"), db::column(q, "CODIGO_BEM").value()},
    };
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::editaLinha()
{
    db::Query &q = linha();
    // A row already being edited or inserted is left alone, so this can be called before any write
    // without disturbing a new line.
    if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
        q.edit();
}

bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::aplicacaoDireta() const
{
    // Reads the tick as it stands on the item editor, saved or not. Without that check box the
    // answer is no.
    auto *caixa = m_item.findChild<ui::DBCheckBox *>(QStringLiteral("cbTipoAplicacao"));
    return caixa && caixa->isChecked();
}

bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::linhaDeDespesa() const
{
    // Rows in the item's Q_Viagem_Despesa are the sign of a line made from an expense; a missing
    // or closed query counts as none. FormShow locks the destination on this answer.
    auto *despesas = m_item.findChild<db::Query *>(QStringLiteral("Q_Viagem_Despesa"),
                                                   Qt::FindDirectChildrenOnly);
    return despesas && despesas->isActive() && !despesas->isEmpty();
}

bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::mostraBem() const
{
    // isHidden() reports the control's own flag. isVisible() would also be false while the parent
    // form is not on screen yet, which is the case during the show.
    return !DBEdit4->isHidden();
}

bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::mostraFrotas() const
{
    // Same test as in mostraBem, since ajustaAltura asks it while the form is still being shown.
    return !gpbFrotas->isHidden();
}

bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::mostraManutencaoIndustrial() const
{
    return !grpManutencaoIndustrial->isHidden();
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::recusa(ui::MessageKind tipo,
                                                                    const QString &texto,
                                                                    ui::DBEdit *edit)
{
    // The focus move is handed over as a callback for the refusal to run, not done beforehand. A
    // null edit gives a message without a focus change, and an edit that cannot take the focus is
    // passed over.
    ui::refuse(tipo, texto, [this, edit] {
        if (edit && ui::control(edit)->canFocus())
            setActiveControl(edit);
    });
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::pesquisa(
    const QString &sql, int resultado, ui::DBEdit *edit, const char *coluna,
    void (TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::*saida)())
{
    // The search form is a shared global, so its statement, result column and word search are set
    // anew each time; settings left by another caller would otherwise apply.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(sql);
    F_PesquisaGlobal->ResultField = resultado;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido = F_PesquisaGlobal->Open(binds());
    // A null choice means nothing was picked, and the line stays untouched, not even put into
    // edit.
    if (escolhido.isNull())
        return;
    // The key is written before the handler runs because the handler validates what the line
    // holds, not a value passed to it.
    editaLinha();
    db::column(linha(), coluna).setValue(escolhido);
    (this->*saida)();
    (void)edit;
}

// --- show ----------------------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::ajustaAltura()
{
    // Worked heights: 276 plain, 352 with fuel, 276 + 80 = 356 with one order group, and 352 + 80
    // = 432 with both fuel and an order group.
    int altura = mostraFrotas() ? kAlturaFrotas : kAlturaForm;
    for (ui::GroupBox *grupo : {grpManutencaoIndustrial, gpOrdemServicoFrotas})
        if (!grupo->isHidden())
            altura += grupo->height();
    resize(width(), altura);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::liberaDestino(bool livre)
{
    // Covers the destination, value and fuel controls; the service order edits and their buttons
    // keep their state.
    for (ui::SpeedButton *b : {b_empenho, b_equipamento, b_objeto_custo})
        b->setEnabled(livre);
    for (ui::DBEdit *e : {DBEdit2, DBEdit4, DBEdit1, DBEdit3, edtQuantidadeComb, edtKMAtual}) {
        e->setEnabled(livre);
        // Freeing also lifts the read-only mark verifica_conta_contabil may have put on DBEdit1.
        // Locking leaves the mark as it is, since the edit is disabled anyway.
        if (livre)
            e->setReadOnly(false);
        e->setColor(livre ? ui::clWindow : ui::clMenu);
        e->setFontColor(livre ? ui::clBlack : ui::clNavy);
        e->setFontBold(!livre);
    }
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::FormShow()
{
    m_exibindo = true;
    // Resets the flag however FormShow is left, also by an exception. Without it a failed show
    // would leave the exit handlers muted for good.
    struct Fim
    {
        bool &f;
        ~Fim() { f = false; }
    } fim{m_exibindo};
    db::Query &q = linha();
    // Read at each show and before the checks below, because it decides which searches, messages
    // and account rules apply.
    plano_contas_unificado = header::PlanoContas::configurado().valor();
    FirstTabField = DBEdit3;
    TF_DetailGrid2::FormShow();
    Atualiza_Valores();

    // Closed first so that the open below runs with this line's document number and not the one of
    // an earlier show.
    Q_INFORMAR_EQUIPAMENTO->close();
    Q_INFORMAR_EQUIPAMENTO->setDatabase(&documento().database());
    Q_INFORMAR_EQUIPAMENTO->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .setValue(db::column(q, "SEQUENCIAL_NOTA_ENTRADA").value());
    Q_INFORMAR_EQUIPAMENTO->open();
    // Anything but 1, a missing row included, hides the asset.
    const bool informarEquipamento =
        valorDe(Q_INFORMAR_EQUIPAMENTO, "INFORMAR_EQUIPAMENTO").toInt() == 1;
    // The asset row, when shown, stands between the commitment and the cost object.
    for (QWidget *w : std::initializer_list<QWidget *>{Label5, DBEdit4, b_equipamento, DBText5})
        w->setVisible(informarEquipamento);
    // 18 + 2 * 30 = 78 below a visible asset row, 18 + 30 = 48 when the cost object takes its
    // place.
    const int topoObjeto = 18 + (informarEquipamento ? 2 : 1) * kLinha;
    DBEdit1->setTop(topoObjeto);
    Label1->setTop(topoObjeto + 3);
    b_objeto_custo->setTop(topoObjeto - 1);
    DBText1->setTop(topoObjeto + 3);
    // The tab order follows the rows: account, asset, cost object, with the asset left out when
    // hidden.
    setTabOrder(DBEdit2, informarEquipamento ? static_cast<QWidget *>(DBEdit4) : DBEdit1);
    if (informarEquipamento)
        setTabOrder(DBEdit4, DBEdit1);
    GroupBox1->setHeight(informarEquipamento ? 110 : 80);

    // Only a line being edited has its account looked up at this point; a new line waits for the
    // account to be entered.
    if (q.state() == db::DataSetState::Edit && plano_contas_unificado == 1)
        verifica_conta_contabil(numero(db::column(q, "CODIGO_EMPENHO")));

    // Fuel figures need both an asset to charge and an item whose material is of the fuel family.
    gpbFrotas->setVisible(informarEquipamento && m_item.MaterialFamiliaCombustivel());
    liberaDestino(true);

    // Both are hidden first because the dialog can be shown again for another line; after that at
    // most one comes back, "M" the industrial group and "F" the fleet group. Any other type shows
    // neither.
    grpManutencaoIndustrial->hide();
    gpOrdemServicoFrotas->hide();
    if (valorDe(Q_INFORMAR_EQUIPAMENTO, "EXIGE_OS_MNT_APLICACAO_DIRETA").toInt() == 1) {
        const QString tipo = valorDe(Q_INFORMAR_EQUIPAMENTO, "TIPO_OS_APLICACAO_DIRETA").toString();
        if (tipo == QLatin1String("M")) {
            grpManutencaoIndustrial->show();
            // A new line is offered the order found for the item's document, along with the item's
            // converted quantity. An existing line keeps what it has.
            if (q.state() == db::DataSetState::Insert) {
                const std::optional<QVariantMap> ordem = documento().database().optionalRow(
                    QString::fromUtf8(lsql::Q_VerificaOrdemServicoIndustrial),
                    {{QStringLiteral("sequencial_nota_entrada"),
                      db::column(itemRow(), "SEQUENCIAL_NOTA_ENTRADA").value()},
                     {QStringLiteral("sequencial_ordem_servico"), 0}});
                if (ordem) {
                    db::column(q, "QUANTIDADE_OS_MANUTENCAO")
                        .setValue(db::column(itemRow(), "QUANTIDADE_CONVERSAO").value());
                    db::column(q, "NUM_OS_MANUTENCAO_INDUSTRIAL")
                        .setValue(ordem->value(QStringLiteral("sequencial_ordem_servico")));
                    // Looks the number just written up again to fill in the description; if that
                    // lookup finds nothing, the number is cleared.
                    DBEditNROSExit();
                }
            }
        } else if (tipo == QLatin1String("F")) {
            gpOrdemServicoFrotas->show();
        }
    }
    // Has to follow the group visibility settled above, since the height is summed from it.
    ajustaAltura();
    Q_INFORMAR_EQUIPAMENTO->close();

    // Must come after liberaDestino(true), which would otherwise reopen the fields of a line made
    // from an expense.
    if (linhaDeDespesa())
        liberaDestino(false);
    // Runs last because liberaDestino(true) has undone any lock on the cost object; under plan 1
    // this reads the account again and restores it. A blank account, or an edit that cannot take
    // the focus, ends it at once.
    DBEdit2Exit();
}

// --- the account facts -------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::verifica_conta_contabil(
    double codigo_empenho)
{
    // Leaves the query open on purpose: binds and the cost object handlers read the account's
    // facts from it later. The line is put into edit as well, so even a mere check changes its
    // state.
    Q_ContaContabil->close();
    Q_ContaContabil->setDatabase(&documento().database());
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empenho")).setValue(codigo_empenho);
    Q_ContaContabil->paramByName(QStringLiteral("codigo_empresa"))
        .setValue(db::column(documento(), "CODIGO_EMPRESA").value());
    Q_ContaContabil->open();
    editaLinha();
    db::Query &q = linha();
    // The two counts pick one of three cases. With 1 and 1 the only cost object is filled in and
    // locked. With 1 and 3, or 2 and 1, the user chooses. With 0 cost centres, or no account row,
    // the cost object is cleared and locked.
    const int centro = valorDe(Q_ContaContabil, "possui_centro_custo").toInt();
    const int objetos = valorDe(Q_ContaContabil, "possui_objeto_custo").toInt();
    // The edit is made read-only, not disabled; DBEdit4Exit and DBEdit1Exit read that mark to tell
    // a fixed cost object from a free one.
    auto libera = [this](bool livre) {
        b_objeto_custo->setEnabled(livre);
        DBEdit1->setReadOnly(!livre);
    };
    if (centro == 1 && objetos == 1) {
        db::column(q, "CODIGO_OBJETO_CUSTO")
            .setValue(valorDe(Q_ContaContabil, "codigo_objeto_custo"));
        db::column(q, "DESCRICAO_OBJETO_CUSTO").setValue(valorDe(Q_ContaContabil, "descricao"));
        libera(false);
    } else if (centro != 0) {
        // The cost object already on the line is kept; only the lock is lifted.
        libera(true);
    } else {
        db::column(q, "CODIGO_OBJETO_CUSTO").clear();
        db::column(q, "DESCRICAO_OBJETO_CUSTO").clear();
        libera(false);
    }
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::Atualiza_Valores()
{
    // Without a total source there is nothing to refresh, and the callers carry on.
    db::Query *total = DS_Total_Custo ? DS_Total_Custo->dataSet() : nullptr;
    if (!total)
        return;
    db::Query &item = itemRow();
    const struct
    {
        const char *param, *coluna;
    } valores[] = {{"valor_desconto", "VALOR_DESCONTO_ITEM"},
                   {"material", "CODIGO_MATERIAL"},
                   {"nota_entrada", "SEQUENCIAL_NOTA_ENTRADA"},
                   {"almoxarifado", "CODIGO_ALMOXARIFADO"},
                   {"sequencial_item_entrada", "SEQUENCIAL_ITEM_ENTRADA"}};
    // The values are given between close and open, so the totals are computed again for the item
    // as it stands now.
    total->close();
    // A parameter the statement does not have is skipped, so total queries with fewer parameters
    // work too.
    for (const auto &v : valores)
        if (db::Param *p = total->params().find(QString::fromLatin1(v.param)))
            p->setValue(db::column(item, v.coluna).value());
    total->open();
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit3Exit()
{
    // DBEdit3 stands for the whole form here, whichever of the five edits was left: if it cannot
    // take the focus, the totals are not read again.
    if (ui::control(DBEdit3)->canFocus())
        Atualiza_Valores();
}

// --- the commitment ----------------------------------------------------------------------------

namespace {

// Direct application wins over the plan: (true, 1) gives AplicacaoDireta, (false, 1)
// PlanoUnificado and (false, 0) DoUsuario. The search and the exit check both choose through here,
// so they cannot disagree.
lsql::Empenhos variante(bool aplicacaoDireta, int plano)
{
    if (aplicacaoDireta)
        return lsql::Empenhos::AplicacaoDireta;
    return plano != 0 ? lsql::Empenhos::PlanoUnificado : lsql::Empenhos::DoUsuario;
}

} // namespace

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::b_empenhoClick()
{
    setActiveControl(DBEdit2);
    // The last argument of empenhos is false for the search list and true in DBEdit2Exit, where a
    // single code is checked.
    pesquisa(lsql::empenhos(variante(aplicacaoDireta(), plano_contas_unificado), false), 2, DBEdit2,
             "CODIGO_EMPENHO",
             &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit2Exit);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit2Exit()
{
    // A blank account is accepted without a check, and an edit that cannot take the focus could
    // not be corrected after a refusal.
    if (!ui::control(DBEdit2)->canFocus() || DBEdit2->text().trimmed().isEmpty())
        return;
    db::Query &q = linha();
    // Has to run before binds() below, which takes codigo_conta_contabil from the query opened
    // here.
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(numero(db::column(q, "CODIGO_EMPENHO")));
    const lsql::Empenhos quais = variante(aplicacaoDireta(), plano_contas_unificado);
    if (!documento().database().optionalRow(lsql::empenhos(quais, true), binds())) {
        // The reasons an account can fail differ by variant, so the message follows the same
        // choice as the statement.
        const char *texto =
            quais == lsql::Empenhos::AplicacaoDireta
                ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não "
                  "estar no grupo famila deste material! Verifique o cadastro de Conta Contábil!"
            : quais == lsql::Empenhos::PlanoUnificado
                ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não "
                  "estar marcada como visível para o módulo financeiro! Verifique o cadastro de "
                  "Conta Contábil!"
                : "Este empenho pode não estar cadastrado ou então não permitido para o usuário, "
                  "pode não estar ativo ou não ser um empenho financeiro! Verifique no cadastro "
                  "de empenho!";
        recusa(ui::MessageKind::Warning, QString::fromUtf8(texto), DBEdit2);
    }
    // Needed on its own because the account facts, which also start the edit, are read only under
    // plan 1.
    editaLinha();
    db::column(q, "DESCRICAO_EMPENHO")
        .setValue(BuscaValor(QStringLiteral("NORVA_GER.EMPENHO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_EMPENHO"),
                             db::column(q, "CODIGO_EMPENHO").value()));
}

// --- the cost object ---------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::b_objeto_custoClick()
{
    // The search depends on how many cost objects the account has, so the facts are read for the
    // line's present account first.
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(numero(db::column(linha(), "CODIGO_EMPENHO")));
    setActiveControl(DBEdit1);
    // The first flag stands for plan 0, the second for an account with several cost objects under
    // plan 1. An account with 3 gives (false, true), one with 1 gives (false, false), and plan 0
    // gives (true, false).
    pesquisa(lsql::objetos(plano_contas_unificado == 0,
                           plano_contas_unificado == 1 &&
                               valorDe(Q_ContaContabil, "possui_objeto_custo").toInt() > 1,
                           false),
             2, DBEdit1, "CODIGO_OBJETO_CUSTO",
             &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit1Exit);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit1Exit()
{
    if (!ui::control(DBEdit1)->canFocus() || DBEdit1->text().trimmed().isEmpty())
        return;
    db::Query &q = linha();
    // With a single cost object this puts the account's own code back on the line, so the check
    // below sees that code and not the typed one.
    if (plano_contas_unificado == 1)
        verifica_conta_contabil(numero(db::column(q, "CODIGO_EMPENHO")));
    const bool daConta =
        plano_contas_unificado == 1 && valorDe(Q_ContaContabil, "possui_objeto_custo").toInt() > 1;
    // Uses the same two flags as the search. On refusal the focus goes to the asset when the cost
    // object is read-only, because the user could not correct it there.
    if (!documento().database().optionalRow(
            lsql::objetos(plano_contas_unificado == 0, daConta, true), binds()))
        recusa(ui::MessageKind::Warning,
               QStringLiteral("Objeto Custo não cadastrado ou não permitido para o usuário ou não "
                              "está Ativo!"),
               DBEdit1->isReadOnly() ? DBEdit4 : DBEdit1);
    editaLinha();
    db::column(q, "DESCRICAO_OBJETO_CUSTO")
        .setValue(BuscaValor(QStringLiteral("NORVA_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                             QStringLiteral("CODIGO_OBJETO_CUSTO"),
                             db::column(q, "CODIGO_OBJETO_CUSTO").value()));
}

// --- the asset ---------------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::b_equipamentoClick()
{
    setActiveControl(DBEdit4);
    pesquisa(QString::fromUtf8(lsql::PesquisaBem), 2, DBEdit4, "CODIGO_BEM",
             &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit4Exit);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit4Exit()
{
    if (!ui::control(DBEdit4)->canFocus() || DBEdit4->text().trimmed().isEmpty())
        return;
    db::Query &q = linha();
    QVariant idBem = 0;
    // A code of 0 skips the lookup and its refusals, and the cost object query below then runs
    // with an ID_BEM of 0.
    if (numero(db::column(q, "CODIGO_BEM")) != 0) {
        const std::optional<QVariantMap> bem =
            documento().database().optionalRow(QString::fromUtf8(lsql::BemDoCodigo), binds());
        // The lines below read bem without another test, so they depend on this refusal not
        // returning.
        if (!bem)
            recusa(ui::MessageKind::Error, QStringLiteral("ATENÇÃO: O Bem não foi localizado !"),
                   DBEdit4);
        if (bem->value(QStringLiteral("ativo")).toString() != QLatin1String("A"))
            recusa(ui::MessageKind::Error,
                   QStringLiteral("ATENÇÃO: O Bem encontra-se Inativo no sistema. Verifique!"),
                   DBEdit4);
        editaLinha();
        db::column(q, "DESCRICAO_BEM").setValue(bem->value(QStringLiteral("descricao")));
        idBem = bem->value(QStringLiteral("id_bem"));
    }
    // Finds the cost object tied to the asset; the query is reopened for each asset accepted.
    Q_ObjCusto->close();
    Q_ObjCusto->setDatabase(&documento().database());
    Q_ObjCusto->paramByName(QStringLiteral("ID_BEM")).setValue(idBem);
    Q_ObjCusto->open();
    // A read-only cost object was fixed by the account, and the asset must not replace it.
    if (DBEdit1->isReadOnly())
        return;
    editaLinha();
    // Without a row the line gets 0, not null. DBEdit1Exit then checks the code and fills in its
    // description as if it had been typed.
    db::column(q, "CODIGO_OBJETO_CUSTO")
        .setValue(valorDe(Q_ObjCusto, "CODIGO_OBJETO_CUSTO").toDouble());
    DBEdit1Exit();
}

// --- the service orders ------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::b_pesquisaOrdemServicoFrotasClick()
{
    // Passes 1 as the result column where the account, cost object and asset searches pass 2.
    pesquisa(QString::fromUtf8(lsql::PesquisaOrdemIndustrial), 1, DBEditNROS,
             "NUM_OS_MANUTENCAO_INDUSTRIAL",
             &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEditNROSExit);
    setActiveControl(DBEditNROS);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEditNROSExit()
{
    db::Query &q = linha();
    // There is no focus test here, unlike the account and asset handlers, so FormShow can call it
    // while the form is still being shown.
    const std::optional<QVariantMap> ordem = documento().database().optionalRow(
        QString::fromUtf8(lsql::OrdemIndustrial),
        {{QStringLiteral("numero"), db::column(q, "NUM_OS_MANUTENCAO_INDUSTRIAL").value()}});
    editaLinha();
    if (ordem) {
        db::column(q, "DESC_ORDEM_SERVICO")
            .setValue(ordem->value(QStringLiteral("descricao_ordem_servico")));
        return;
    }
    // An unknown order is dropped without a message, number and description together, so the line
    // does not keep a number that was not found.
    db::column(q, "DESC_ORDEM_SERVICO").clear();
    db::column(q, "NUM_OS_MANUTENCAO_INDUSTRIAL").clear();
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::b_OrdemServicoFrotasClick()
{
    // The asset comes first because binds() hands its code to the search.
    if (db::column(linha(), "CODIGO_BEM").isNull())
        recusa(ui::MessageKind::Warning, QStringLiteral("É Necessário Infromar o Bem!"), nullptr);
    pesquisa(QString::fromUtf8(lsql::PesquisaOrdemFrotas), 1, DBEdit6, "NUM_OS_FROTAS",
             &TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit6Exit);
    setActiveControl(DBEdit6);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit6Exit()
{
    db::Query &q = linha();
    // Null and 0 both mean no fleet order, which needs no asset and no lookup.
    if (numero(db::column(q, "NUM_OS_FROTAS")) == 0)
        return;
    if (db::column(q, "CODIGO_BEM").isNull())
        recusa(ui::MessageKind::Warning, QStringLiteral("É Necessário Infromar o Bem!"), nullptr);
    // binds() does not carry the order number, so it is added under the name the statement
    // expects.
    db::Binds valores = binds();
    valores.insert(QStringLiteral("numero"), db::column(q, "NUM_OS_FROTAS").value());
    const std::optional<QVariantMap> ordem =
        documento().database().optionalRow(QString::fromUtf8(lsql::OrdemFrotas), valores);
    editaLinha();
    if (!ordem) {
        // Cleared before the refusal, as nothing after it is meant to run.
        db::column(q, "NUM_OS_FROTAS").clear();
        recusa(ui::MessageKind::Warning,
               QStringLiteral("ATENÇÃO! Ordem de Serviço não localizado. Por favor verifique."),
               DBEdit6);
    }
    // For a fleet order the description shown is its opening date.
    db::column(q, "DESC_ORDEM_SERVICO").setValue(ordem->value(QStringLiteral("data_abertura")));
}

// --- "&Novo" -----------------------------------------------------------------------------------

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::B_NovoClick()
{
    db::Query *total = DS_Total_Custo ? DS_Total_Custo->dataSet() : nullptr;
    // Refused only when everything is distributed: 100 distributed and 0 left stops here, while 60
    // distributed and 40 left goes on. With 0 and 0, or no total row, a first line is still
    // allowed.
    if (valorDe(total, "A_DISTRIBUIR").toDouble() == 0 &&
        valorDe(total, "VALOR_DISTRIBUIDO").toDouble() > 0)
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Não há mais Saldo a ser Distribuído!!!"));
    TF_DetailGrid2::B_NovoClick();
}
