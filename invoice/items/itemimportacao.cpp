// The item's import page: the lookups and exits of the clearance state, the exporter and the
// intermediary, the intermediary type and the transport route as the user chooses them, and the
// declaration's additions, listed read-only and edited one by one in the additions editor.
#include "U_NotaEntradaDetalheItemAdicao.h"
#include "itemeditor.h"
#include "itemimportacaosql.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/controls/headerexit.h>
#include <shell/U_NORVA.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/control.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QBoxLayout>
#include <QButtonGroup>

#include <initializer_list>

namespace items {

namespace {

/// The route whose renewal value the item declares.
constexpr int kViaMaritima = 0;

/// Runs choose after the user chose an item of group and the group wrote it into its field (a
/// change the row brings runs the group's OnClick only).
void aoEscolher(ui::DBRadioGroup *group, std::function<void()> choose)
{
    // Relies on idClicked, which Qt emits for a user's click and not when code checks a button, so
    // loading a row never runs choose. The button group has to exist among the group's children at
    // this point; without one nothing is connected.
    auto *buttons = group->findChild<QButtonGroup *>();
    if (!buttons)
        return;
    QObject::connect(buttons, &QButtonGroup::idClicked, group, [group, choose] {
        if (!group->isReadOnly())
            ui::guard(group, choose);
    });
}

// Null and blank text both count as empty: "  " is empty, while "0" is a value.
bool vazio(const db::Field &f)
{
    return f.isNull() || f.asString().trimmed().isEmpty();
}

} // namespace

/// A lookup of the page: its button, the edit it serves, the list (the result in its first
/// column), the column searched first, the item column it fills and the exit it runs.
struct ItemEditor::PesquisaImportacao
{
    // The names of the button and the edit are resolved through controle when the page is wired.
    const char *botao;
    const char *edit;
    const char *sql;
    int padrao;
    const char *coluna;
    void (ItemEditor::*saida)();
};

// The click handlers keep references to these elements, so the table has to outlive every editor;
// as a static member it does.
const ItemEditor::PesquisaImportacao ItemEditor::pesquisasImportacao[] = {
    {"B_UF_Desembaracao", "DBEdit66", importacaosql::PesquisaEstado, 2, "UF_DESEMBARACO",
     &ItemEditor::DBEdit66Exit},
    {"B_exportador", "DBEdtExportador", importacaosql::PesquisaFornecedorAtivo, 1,
     "CODIGO_FORNECEDOR_EXPORTADOR", &ItemEditor::DBEdtExportadorExit},
    {"b_Intermediador", "DBIntermediador", importacaosql::PesquisaEntidade, 1,
     "IMPORT_ID_ENTIDADE_INTER", &ItemEditor::DBIntermediadorExit},
};

// Has to run before Q_Adicao is opened and once per editor: the display format is set by the
// afterOpen handler installed here, and the grid, its buttons and its menu are created anew by
// each call.
void ItemEditor::wireImportacao()
{
    // The lookups, F3 and the exits of the declaration and the intermediary.
    for (const PesquisaImportacao &p : pesquisasImportacao) {
        auto *botao = controle<ui::SpeedButton>(p.botao);
        auto *edit = controle<ui::DBEdit>(p.edit);
        botao->onClick = [this, &p] { pesquisaImportacao(p); };
        header::teclaF3(edit, botao, [botao] { botao->click(); });
        // The exit is copied into the handler as a member pointer and called on this editor, the
        // same one pesquisaImportacao runs after a choice.
        header::aoSair(edit, [this, saida = p.saida] { (this->*saida)(); });
    }
    // A typed "sp" becomes "SP" before DBEdit66Exit looks for its name.
    DBEdit66->setCharCase(ui::Edit::CharCase::Upper);

    // The group shows what the row holds; only the user's choice clears what it rules out.
    rgTipoIntermediador->onClick = [this] {
        mostraIntermediador(rgTipoIntermediador->value().toInt());
    };
    aoEscolher(static_cast<ui::DBRadioGroup *>(rgTipoIntermediador),
               [this] { rgTipoIntermediadorClick(); });
    rgViaTransporteIntermediador = controle<ui::DBRadioGroup>("rgViaTransporteIntermediador");
    // This also runs when another row is shown, so it may adjust the display but must not write to
    // the item. The clearing is left to the handler for the user's choice below.
    rgViaTransporteIntermediador->onClick = [this] { exibicaoValorAdicionalRenovacao(); };
    aoEscolher(rgViaTransporteIntermediador, [this] { rgViaTransporteIntermediadorClick(); });

    // The additions: their writes by key, the new row's keys, the post's checks.
    auto *upd =
        findChild<db::UpdateSql *>(QStringLiteral("Upd_Adiciao"), Qt::FindDirectChildrenOnly);
    upd->setInsertSql(QString::fromUtf8(importacaosql::InsereAdicao));
    upd->setModifySql(QString::fromUtf8(importacaosql::ModificaAdicao));
    upd->setDeleteSql(QString::fromUtf8(importacaosql::ExcluiAdicao));
    // With cached updates a posted row stays in the dataset until the updates are applied, and
    // then goes to the table through the three statements of upd.
    Q_Adicao->setCachedUpdates(true);
    Q_Adicao->setUpdateObject(upd);
    Q_Adicao->afterOpen = [this](db::Query &q) { Q_AdicaoAfterOpen(q); };
    Q_Adicao->afterInsert = [this](db::Query &q) { Q_AdicaoAfterInsert(q); };
    Q_Adicao->beforePost = [this](db::Query &q) { Q_AdicaoBeforePost(q); };

    // The grid of the sub-page "Adição" with its buttons beside it.
    auto *tsAdicao = controle<ui::TabSheet>("tsAdicao");
    cxGrid2DBTableView1 = new ui::GridTableView(tsAdicao, QStringLiteral("cxGrid2DBTableView1"));
    cxGrid2DBTableView1->setDataSource(
        findChild<db::DataSource *>(QStringLiteral("DS_Adicao"), Qt::FindDirectChildrenOnly));
    const struct
    {
        const char *nome, *coluna, *titulo;
        int largura;
    } colunas[] = {
        {"cxGrid2DBTableView1NUMERO_ADICAO", "NUMERO_ADICAO", "Número Adição", 100},
        {"cxGrid2DBTableView1CODIGO_FABRICANTE", "CODIGO_FABRICANTE", "Código Fabricante", 120},
        {"cxGrid2DBTableView1DESCONTO", "DESCONTO", "Desconto", 100},
    };
    for (const auto &c : colunas)
        cxGrid2DBTableView1
            ->createColumn(QString::fromLatin1(c.nome), QString::fromLatin1(c.coluna),
                           QString::fromUtf8(c.titulo), c.largura)
            ->setReadOnly(true);
    // The rows are changed in the additions editor, so the grid takes no typing and a double click
    // opens the current row there.
    cxGrid2DBTableView1->setReadOnly(true);
    cxGrid2DBTableView1->onDblClick = [this] { SpeedButton13->click(); };
    SpeedButton12 =
        new ui::SpeedButton(tsAdicao, QStringLiteral("SpeedButton12"), QStringLiteral("Adiciona"));
    SpeedButton13 =
        new ui::SpeedButton(tsAdicao, QStringLiteral("SpeedButton13"), QStringLiteral("Modifica"));
    SpeedButton14 =
        new ui::SpeedButton(tsAdicao, QStringLiteral("SpeedButton14"), QStringLiteral("Exclui"));
    auto *botoes = new QVBoxLayout;
    for (ui::SpeedButton *b : {SpeedButton12, SpeedButton13, SpeedButton14})
        botoes->addWidget(b);
    botoes->addStretch(1);
    SpeedButton12->onClick = [this] { SpeedButton12Click(); };
    SpeedButton13->onClick = [this] { SpeedButton13Click(); };
    SpeedButton14->onClick = [this] { SpeedButton14Click(); };
    PopupMenu4 = new ui::PopupMenu(this, QStringLiteral("PopupMenu4"));
    Adiciona4 = PopupMenu4->addItem(QStringLiteral("Adiciona4"), QStringLiteral("Adiciona"),
                                    QKeySequence(Qt::Key_Insert));
    Modifica4 = PopupMenu4->addItem(QStringLiteral("Modifica4"), QStringLiteral("Modifica"),
                                    QKeySequence(Qt::Key_Return));
    Exclui4 = PopupMenu4->addItem(QStringLiteral("Exclui4"), QStringLiteral("Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The menu and its keys click the buttons instead of calling the handlers, so each action has
    // one path with one set of conditions.
    Adiciona4->onClick = [this] { SpeedButton12->click(); };
    Modifica4->onClick = [this] { SpeedButton13->click(); };
    Exclui4->onClick = [this] { SpeedButton14->click(); };
    ui::setPopupMenu(cxGrid2DBTableView1, PopupMenu4);
    auto *grade = new QHBoxLayout;
    grade->setSpacing(4);
    grade->addWidget(cxGrid2DBTableView1, 1);
    grade->addLayout(botoes);
    auto *pagina = qobject_cast<QBoxLayout *>(tsAdicao->layout());
    // Reuses the box layout the page already has, or creates one with small margins.
    if (!pagina) {
        pagina = new QVBoxLayout(tsAdicao);
        pagina->setContentsMargins(3, 2, 3, 2);
    }
    // Removes the page's spacers so that the grid gets the free height. The loop runs backwards
    // because takeAt shifts the later items down, and it deletes what takeAt returns because the
    // layout no longer owns it.
    for (int i = pagina->count() - 1; i >= 0; --i)
        if (pagina->itemAt(i)->spacerItem())
            delete pagina->takeAt(i);
    pagina->addLayout(grade, 1);
}

// Opens the list of p, writes the chosen key into the item column and runs the exit of the edit,
// so a chosen code and a typed one get their dependent columns from the same code.
void ItemEditor::pesquisaImportacao(const PesquisaImportacao &p)
{
    setActiveControl(controle<QWidget>(p.edit));
    const QVariant escolhido =
        F_PesquisaGlobal2->Open(QString::fromUtf8(p.sql), 1, p.padrao, 1, pgWordSearch);
    // Null means nothing was chosen; the item stays as it was.
    if (escolhido.isNull())
        return;
    // The order matters: the item returns to editing before the write, and the column is filled
    // before the exit, which reads the column and not the text of the edit.
    voltaParaEdicao();
    item(p.coluna).setValue(escolhido);
    (this->*(p.saida))();
}

// Offers the same list as the exporter's lookup but writes nothing: the caller stores the result
// and has to expect null.
QVariant ItemEditor::pesquisaFornecedorAtivo()
{
    return F_PesquisaGlobal2->Open(QString::fromUtf8(importacaosql::PesquisaFornecedorAtivo), 1, 1,
                                   1, pgWordSearch);
}

// Finds a supplier by a typed code. The result is empty for a null, blank or non-numeric code and
// for a supplier that is missing or not active: " 123 " is looked up as 123, "12a" never reaches
// the database.
std::optional<QVariantMap> ItemEditor::fornecedorAtivo(const QVariant &codigo)
{
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return std::nullopt;
    bool numero = false;
    const double valor = codigo.toString().trimmed().toDouble(&numero);
    if (!numero)
        return std::nullopt;
    return m_header.documento()->database().optionalRow(
        QString::fromUtf8(importacaosql::FornecedorAtivo),
        {{QStringLiteral("codigo_fornecedor"), valor}});
}

void ItemEditor::DBEdit66Exit()
{
    if (!itemAlterado())
        return;
    // An unregistered code stays as typed, without a name.
    const db::Field &uf = item("UF_DESEMBARACO");
    // A blank code clears the name. The condition on 'EX' matches the one of the lookup list, so
    // that code gets no name when it is typed either.
    item("UF_DESEMBARACO_DESCRICAO")
        .setValue(vazio(uf) ? QVariant()
                            : BuscaValor(QStringLiteral("NORVA_MAT.ESTADO"), QStringLiteral("NOME"),
                                         QStringLiteral("UF"), uf.asString(),
                                         QStringLiteral("UF <> 'EX'")));
}

// Refreshes the exporter's name and entity from the code. For an unknown or inactive supplier both
// become null while the code itself stays as typed, unlike the intermediary's exit, which clears
// its key too.
void ItemEditor::DBEdtExportadorExit()
{
    if (!itemAlterado())
        return;
    const std::optional<QVariantMap> fornecedor =
        fornecedorAtivo(item("CODIGO_FORNECEDOR_EXPORTADOR").value());
    item("RAZAO_FORNECEDOR_EXPORTADOR")
        .setValue(fornecedor ? fornecedor->value(QStringLiteral("razao_social")) : QVariant());
    item("ID_ENTIDADE_EXPORTADOR")
        .setValue(fornecedor ? fornecedor->value(QStringLiteral("id_entidade")) : QVariant());
}

// Refreshes the intermediary from its key. An unknown key is cleared together with the name, so
// the item does not keep a key that has no entity.
void ItemEditor::DBIntermediadorExit()
{
    if (!itemAlterado())
        return;
    const db::Field &chave = item("IMPORT_ID_ENTIDADE_INTER");
    std::optional<QVariantMap> entidade;
    if (!vazio(chave))
        entidade = m_header.documento()->database().optionalRow(
            QString::fromUtf8(importacaosql::Entidade),
            {{QStringLiteral("id_entidade"), chave.asFloat()}});
    item("NOME_INTERMEDIADOR")
        .setValue(entidade ? entidade->value(QStringLiteral("nome")) : QVariant());
    // Written last, because chave refers to this same field and is read for the query above.
    item("IMPORT_ID_ENTIDADE_INTER")
        .setValue(entidade ? entidade->value(QStringLiteral("id_entidade")) : QVariant());
}

void ItemEditor::mostraIntermediador(int tipo)
{
    // Types 2 and 3 have an intermediary; for any other type the label, edit, button and name are
    // hidden. Only visibility changes here, so it can also run when a row is loaded.
    const bool intermediador = tipo == 2 || tipo == 3;
    for (QWidget *w : std::initializer_list<QWidget *>{lbIntermediador, DBIntermediador,
                                                       b_Intermediador, DBTxtIntermediador})
        w->setVisible(intermediador);
}

// Runs on the user's choice. Going from 2 to 3 keeps the intermediary, going from 2 to 1 clears
// its name and key, so no hidden value stays in the item.
void ItemEditor::rgTipoIntermediadorClick()
{
    const int tipo = rgTipoIntermediador->value().toInt();
    mostraIntermediador(tipo);
    if (tipo == 2 || tipo == 3 || !itemAlterado())
        return;
    item("NOME_INTERMEDIADOR").setValue(QVariant());
    item("IMPORT_ID_ENTIDADE_INTER").setValue(QVariant());
}

void ItemEditor::rgViaTransporteIntermediadorClick()
{
    exibicaoValorAdicionalRenovacao();
    // Index 0 keeps the typed renewal value; any other route sets it to 0, not to null.
    if (rgViaTransporteIntermediador->itemIndex() == kViaMaritima || !itemAlterado())
        return;
    item("IMPORT_VALOR_ADICIONAL_RENOV").setAsFloat(0);
}

void ItemEditor::SpeedButton12Click()
{
    // A new item gets its key first, which the addition carries.
    if (itemAlterado()) {
        Grava();
        voltaParaEdicao();
    }
    // Tested after the save above. The additions editor is a separate form, and without it nothing
    // is opened.
    if (!ui::ownEnabled(SpeedButton12) || !F_NotaEntradaDetalheItemAdicao)
        return;
    F_NotaEntradaDetalheItemAdicao->NovoRegistro(Q_Adicao);
}

void ItemEditor::SpeedButton13Click()
{
    // A double click or the Return key can arrive with an empty grid, so there has to be a current
    // row to edit.
    if (!ui::ownEnabled(SpeedButton13) || !Q_Adicao->isActive() || Q_Adicao->isEmpty() ||
        !F_NotaEntradaDetalheItemAdicao)
        return;
    F_NotaEntradaDetalheItemAdicao->AlteraRegistro(Q_Adicao);
}

void ItemEditor::SpeedButton14Click()
{
    // Deleting needs a current row for the same reason, as Ctrl+Delete works from the menu.
    if (!ui::ownEnabled(SpeedButton14) || !Q_Adicao->isActive() || Q_Adicao->isEmpty() ||
        !F_NotaEntradaDetalheItemAdicao)
        return;
    F_NotaEntradaDetalheItemAdicao->ExcluiRegistro(Q_Adicao, true, 0);
}

void ItemEditor::Q_AdicaoAfterOpen(db::Query &q)
{
    // Set at each open. It affects the display only: 5 is shown with two decimals, the stored
    // value is unchanged.
    db::column(q, "DESCONTO").setDisplayFormat(QStringLiteral("###,###,##0.00"));
}

// Gives the new row its two keys, so the additions editor does not have to ask for them. A number
// drawn from the sequence is not returned when the insert is cancelled, so gaps in the keys are
// normal.
void ItemEditor::Q_AdicaoAfterInsert(db::Query &q)
{
    db::column(q, "ID_ITEM_ENTRADA_ADICAO")
        .setAsFloat(ProximoSequencial(QStringLiteral("norva_mat.sq_item_entrada_adicao")));
    // Ties the addition to the item. SpeedButton12Click saves a changed item first so that this
    // key is already there.
    db::column(q, "SEQUENCIAL_ITEM_ENTRADA").setValue(item("SEQUENCIAL_ITEM_ENTRADA").value());
}

void ItemEditor::Q_AdicaoBeforePost(db::Query &q)
{
    // Handed to refuse along with the message, to bring the additions editor to the front if it is
    // showing.
    auto focaEditor = [this] {
        if (F_NotaEntradaDetalheItemAdicao && F_NotaEntradaDetalheItemAdicao->isVisible())
            F_NotaEntradaDetalheItemAdicao->activateWindow();
    };
    if (vazio(db::column(q, "NUMERO_ADICAO")))
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("O campo número adição deve ser informado!"), focaEditor);
    if (vazio(db::column(q, "CODIGO_FABRICANTE")))
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Código do Fabricante inválido ou não informado!"), focaEditor);
}

} // namespace items
