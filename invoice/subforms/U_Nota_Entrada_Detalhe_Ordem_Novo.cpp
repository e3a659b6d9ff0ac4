/*
 * Edits the purchase-order lines of a document. An order number, typed or picked in the lookup, is
 * checked against the document's supplier and issue date, and the matching order's year and number
 * go into the line while its date, process and value go to the labels. When items are to be
 * generated, the save runs with a commit hook that calls a database block for the order, finding
 * its editor through the shared pointer gerandoItens. The orders' values are then summed into the
 * document, and the header's own field exits run on the result.
 */
#include "U_Nota_Entrada_Detalhe_Ordem_Novo.h"

#include <invoice/header/context/controls/headerexit.h>
#include <invoice/header/context/headerfields.h>
#include <invoice/header/orders/ordenssql.h>
#include <invoice/items/formcontrols.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

#include <QDateTime>
#include <QHBoxLayout>

namespace osql = header::ordenssql;

TF_Nota_Entrada_Detalhe_Ordem_Novo *F_Nota_Entrada_Detalhe_Ordem_Novo = nullptr;

namespace {

/// The editor whose save is writing its order's items (the commit hook is a plain function).
TF_Nota_Entrada_Detalhe_Ordem_Novo *gerandoItens = nullptr;

ui::Label *rotuloValor(QWidget *body, const char *name, const char *caption)
{
    auto *label = new ui::Label(body, QString::fromLatin1(name));
    label->setFixedWidth(120);
    items::addRow(body, QString::fromUtf8(caption), label);
    return label;
}

// A null amount counts as zero, so one missing column doesn't disturb the sums in atualizaDados().
double numero(const QVariant &v)
{
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

TF_Nota_Entrada_Detalhe_Ordem_Novo::TF_Nota_Entrada_Detalhe_Ordem_Novo(
    header::HeaderContext &context, QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Ordem_Novo")), m_header(context)
{
    setCaption(QStringLiteral("Detalhes Ordem Compra"));
    DS_Ordem_Compra_Entregue = context.dataSource(QStringLiteral("DS_Ordem_Compra_Entregue"));
    QWidget *body = items::addClientPanel(this);
    auto *linha = new QWidget(body);
    auto *layout = new QHBoxLayout(linha);
    layout->setContentsMargins(0, 0, 0, 0);
    DBEdit1 = new ui::DBEdit(linha, QStringLiteral("DBEdit1"));
    DBEdit1->setDataSource(DS_Ordem_Compra_Entregue);
    DBEdit1->setDataField(QStringLiteral("NUMERO_ORDEM"));
    b_pesquisa = new ui::SpeedButton(linha, QStringLiteral("b_pesquisa"), QStringLiteral("..."));
    layout->addWidget(DBEdit1);
    layout->addWidget(b_pesquisa);
    layout->addStretch(1);
    items::addRow(body, QStringLiteral("Ordem Compra"), linha);
    Edit1 = rotuloValor(body, "Edit1", "Data");
    Edit2 = rotuloValor(body, "Edit2", "Processo Compra");
    Edit4 = rotuloValor(body, "Edit4", "Valor");
    Edit4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FirstTabField = DBEdit1;
    resize(420, 170);

    PopupMenu3 = new ui::PopupMenu(this, QStringLiteral("PopupMenu3"));
    Enter1 = PopupMenu3->addItem(QStringLiteral("Enter1"), QStringLiteral("Enter"),
                                 QKeySequence(Qt::Key_Return));
    // The item stays hidden because it exists only for its shortcut and its click handler, which
    // DBEdit1KeyDown() also triggers.
    Enter1->setVisible(false);
    Enter1->onClick = [this] { Enter1Click(); };
    ui::setPopupMenu(DBEdit1, PopupMenu3);

    header::aoSair(DBEdit1, [this] { DBEdit1Exit(); });
    DBEdit1->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        DBEdit1KeyDown(key);
    };
    b_pesquisa->onClick = [this] { b_pesquisaClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    onShow = [this] { FormShow(); };
}

TF_Nota_Entrada_Detalhe_Ordem_Novo::~TF_Nota_Entrada_Detalhe_Ordem_Novo()
{
    // A plain function reads this pointer during a save, so it must not be left pointing at a
    // destroyed editor.
    if (gerandoItens == this)
        gerandoItens = nullptr;
    if (F_Nota_Entrada_Detalhe_Ordem_Novo == this)
        F_Nota_Entrada_Detalhe_Ordem_Novo = nullptr;
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::limpaRotulos()
{
    for (ui::Label *rotulo : {Edit1, Edit2, Edit4})
        rotulo->clear();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::FormShow()
{
    // Set again before the base FormShow(), so that the base sees the order number as the first
    // field at every show.
    FirstTabField = DBEdit1;
    TF_DetailGrid2::FormShow();
    limpaRotulos();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::DBEdit1KeyDown(int &key)
{
    if (key == Qt::Key_F3) {
        b_pesquisaClick();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // the shortcut of the hidden item takes the key: the focus stays in the field
        key = 0;
        // The typed text goes into the field first, because the focus stays in the edit and no
        // exit has written it yet.
        DBEdit1->updateRecord();
        Enter1->click();
    }
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::Enter1Click()
{
    DBEdit1Exit();
}

// Checks the order number and completes the line from the order found. It runs on leaving the
// field, on Enter and after a lookup, so all three ways fill the same columns and labels.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::DBEdit1Exit()
{
    db::Field &numeroOrdem = MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM"));
    // An empty edit doesn't overwrite the field; the check then runs with whatever value the field
    // already holds.
    if (!DBEdit1->text().isEmpty())
        numeroOrdem.setValue(DBEdit1->text());
    db::Query &documento = *m_header.documento();
    // The order has to match the number, the supplier value from fornecedorDaFamilia() and the
    // document's issue date together; no row means it is refused.
    const std::optional<QVariantMap> ordem = documento.database().optionalRow(
        QString::fromUtf8(osql::ConfereOrdemCompra),
        {{QStringLiteral("numero_ordem"), numeroOrdem.value()},
         {QStringLiteral("fornecedor"), osql::fornecedorDaFamilia(documento)},
         {QStringLiteral("data_emissao"),
          documento.fieldByName(QStringLiteral("DATA_EMISSAO")).value()}});
    if (!ordem) {
        ui::dialogs().message(ui::MessageKind::Warning,
                              QStringLiteral("Ordem de Compra não cadastrada ou já baixada!"),
                              ui::Buttons::Ok);
        // Emptying the number keeps a refused order out of the line, and B_GravaClick() stops on a
        // null number.
        numeroOrdem.clear();
        return;
    }
    const QVariant data = ordem->value(QStringLiteral("Data"));
    // A null date gives an empty label; 5 March 2024 shows as 05/03/2024.
    Edit1->setText(data.isNull() ? QString()
                                 : data.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy")));
    Edit2->setText(ordem->value(QStringLiteral("Processo Compra")).toString());
    Edit4->setText(ordem->value(QStringLiteral("Valor")).toString().trimmed());
    // These two columns are the key that geraItensDaOrdem() and atualizaDados() use to find the
    // order. The result row names them in lower case, so ANO_ORDEM_COMPRA is read as
    // ano_ordem_compra.
    for (const char *c : {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA"})
        MainTable->fieldByName(QString::fromLatin1(c))
            .setValue(ordem->value(QString::fromLatin1(c).toLower()));
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::b_pesquisaClick()
{
    setActiveControl(DBEdit1);
    db::Query &documento = *m_header.documento();
    // The lookup form is shared, so its query, result column and search mode are set at every use
    // rather than relied on from an earlier caller.
    F_PesquisaGlobal->Query->setSql(QString::fromUtf8(osql::PesquisaOrdemCompra));
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    // the columns need the width; the shared lookup gets its own back
    const int largura = F_PesquisaGlobal->width();
    F_PesquisaGlobal->resize(750, F_PesquisaGlobal->height());
    QVariant escolhida;
    try {
        escolhida = F_PesquisaGlobal->Open(
            {{QStringLiteral("fornecedor"), osql::fornecedorDaFamilia(documento)},
             {QStringLiteral("data_emissao"),
              documento.fieldByName(QStringLiteral("DATA_EMISSAO")).value()},
             {QStringLiteral("codigo_empresa"),
              documento.fieldByName(QStringLiteral("CODIGO_EMPRESA")).value()}});
    } catch (...) {
        // The width is restored on failure too, before the exception goes on, or the next user of
        // the lookup would get it 750 wide.
        F_PesquisaGlobal->resize(largura, F_PesquisaGlobal->height());
        throw;
    }
    F_PesquisaGlobal->resize(largura, F_PesquisaGlobal->height());
    // A null result means nothing was chosen, and the line stays as it was.
    if (escolhida.isNull())
        return;
    MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM")).setValue(escolhida.toString());
    DBEdit1Exit();
}

// Both conditions are needed: the header's GERAR_ITEM_ENTRADA must be 1 and its items tab must be
// visible. B_NovoClick() and GeraItemEntrada() ask here, so they decide alike.
bool TF_Nota_Entrada_Detalhe_Ordem_Novo::geraItens()
{
    return m_header.fields().GERAR_ITEM_ENTRADA == 1 && m_header.itemsTabVisible();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::B_GravaClick()
{
    // what is typed counts; the order check runs in the save
    DBEdit1->updateRecord();
    limpaRotulos();
    // Tested after updateRecord(), so a number just typed is seen. With no number the editor stays
    // open and nothing is saved.
    if (MainTable->fieldByName(QStringLiteral("NUMERO_ORDEM")).isNull()) {
        ui::dialogs().message(ui::MessageKind::Information,
                              QStringLiteral("Ordem de Compra inválida!"), ui::Buttons::Ok);
        return;
    }
    GeraItemEntrada();
    close();
}

// Runs the base Grava() with geraItensDaOrdem() as its commit hook. The previous hook and the
// previous editor pointer are put back on both the normal and the exception path, so a later plain
// save doesn't generate items and an outer save finds its own editor again.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::gravaComItens()
{
    TF_Nota_Entrada_Detalhe_Ordem_Novo *antes = gerandoItens;
    const framework::CommitHook hook = OnCommit;
    gerandoItens = this;
    OnCommit = geraItensDaOrdem;
    try {
        Grava();
    } catch (...) {
        OnCommit = hook;
        gerandoItens = antes;
        throw;
    }
    OnCommit = hook;
    gerandoItens = antes;
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::geraItensDaOrdem(bool deleting)
{
    TF_Nota_Entrada_Detalhe_Ordem_Novo *self = gerandoItens;
    // Deleting a line generates nothing, and without a current editor there is no line to read the
    // order from.
    if (deleting || !self)
        return;
    db::Query &linha = *self->MainTable;
    // The block runs on the line's own database and takes the document's sequence number and the
    // order's year and number from the line being saved.
    linha.database().runBlock(
        QString::fromUtf8(osql::GeraItemEntradaOrdem),
        db::Binds{
            {QStringLiteral("sequencial_nota"),
             linha.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value()},
            {QStringLiteral("ano"), linha.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value()},
            {QStringLiteral("ordem"),
             linha.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value()}});
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::GeraItemEntrada()
{
    if (!geraItens())
        return;
    // A refused or failed save has shown why and left the row in edit: nothing follows it.
    gravaComItens();
    // The items are reopened after the save so that the header shows the rows the block has
    // written.
    m_header.reabreItens();
    atualizaDados();
}

void TF_Nota_Entrada_Detalhe_Ordem_Novo::B_NovoClick()
{
    limpaRotulos();
    if (geraItens())
        gravaComItens();
    else
        Grava();
    // Reopening reads the saved lines back, so the sums below include the one just saved.
    MainTable->close();
    MainTable->open();
    atualizaDados();
    // The new line starts only after the totals, because atualizaDados() moves through MainTable
    // to its end and would leave a line being inserted.
    Novo();
    onShow(B_Novo);
}

// Recomputes the document's totals from the orders of all its lines, with one query per line. The
// sums replace the previous values rather than adding to them, so repeated calls give the same
// result. Two orders with totals of 100 and 50 and IPI of null and 5 give TOTAL_PRODUTOS 150 and
// VALOR_IPI 5.
void TF_Nota_Entrada_Detalhe_Ordem_Novo::atualizaDados()
{
    db::Query &documento = *m_header.documento();
    db::Query &ordens = *MainTable;
    double desconto = 0, valorIpi = 0, acrescimo = 0, valorTotal = 0, valorServico = 0;
    for (ordens.first(); !ordens.eof(); ordens.next()) {
        const std::optional<QVariantMap> valores = documento.database().optionalRow(
            QString::fromUtf8(osql::ValoresOrdemCompra),
            {{QStringLiteral("ordem"),
              ordens.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value()},
             {QStringLiteral("ano"),
              ordens.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value()}});
        // A line whose order isn't found adds nothing, and the remaining lines still count.
        if (!valores)
            continue;
        desconto += numero(valores->value(QStringLiteral("desconto")));
        valorIpi += numero(valores->value(QStringLiteral("valor_ipi")));
        acrescimo += numero(valores->value(QStringLiteral("acrescimo")));
        valorTotal += numero(valores->value(QStringLiteral("valor_total")));
        valorServico += numero(valores->value(QStringLiteral("valor_servico")));
    }
    // Only a document in browse state needs edit(); one already being edited or inserted keeps its
    // state and pending values.
    if (documento.state() == db::DataSetState::Browse)
        documento.edit();
    documento.fieldByName(QStringLiteral("TOTAL_PRODUTOS")).setValue(valorTotal);
    documento.fieldByName(QStringLiteral("VALOR_SERVICO")).setValue(valorServico);
    documento.fieldByName(QStringLiteral("VALOR_IPI")).setValue(valorIpi);
    // the exits below weigh the discount and expenses against the products total they know
    m_header.DBEdit7Exit();
    // The discount is written when there are products to discount or when any service value
    // exists. A discount of 10 with products and services both 0 leaves DESCONTOS alone, while a
    // discount of 0 with services of 50 writes 0 over the old value.
    if ((desconto > 0 && valorTotal > 0) || valorServico > 0) {
        documento.fieldByName(QStringLiteral("DESCONTOS")).setValue(desconto);
        m_header.DBEdit8Exit();
    }
    // The surcharge follows the same rule, and its exit runs last, after the discount has been
    // settled.
    if ((acrescimo > 0 && valorTotal > 0) || valorServico > 0) {
        documento.fieldByName(QStringLiteral("DESPESAS_ACESSORIAS")).setValue(acrescimo);
        m_header.DBEdit9Exit();
    }
}
