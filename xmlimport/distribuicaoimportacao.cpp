// The cost distribution of the direct-application items, both mapping generations: the shares
// made from the listed purchase orders (one material while mapping, every direct row at the
// save), and the distribution grid a user fills by hand.
#include "distribuicaoimportacao.h"

#include "deparaform.h"
#include "resolucaomaterial.h"
#include "rotinasv3novosql.h"

#include <invoice/header/context/controls/headerlayout.h>
#include <shell/rounding.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QTableView>

namespace xmlimport {

namespace distribuicao {

// Splits the value of direct-application items over ledger accounts and cost objects. A ratio
// query, prepared once for the listed orders, is reopened for each material; every row it returns
// becomes a Parcela, valued from the current item row and appended to the distribution table. One
// form method does this for a single material while mapping, another for all direct rows, and both
// leave existing shares alone. The remaining handlers serve rows entered by hand, and
// ligaDistribuicao must have run before any of this, as it creates the query and connects the
// checks.
QString filtroDoMaterial(const QString &material)
{
    const std::optional<double> codigo = codigoMaterial(material);
    // ProdutoPara is a text field, hence the quotes. The cast to a whole number keeps decimals and
    // exponents out of the text: 1234.0 gives ProdutoPara = '1234'. A code without a number
    // filters on '0'.
    return QStringLiteral("ProdutoPara = '%1'").arg(codigo ? qint64(*codigo) : 0);
}

// Keeps hold of the fields, not of their values, so one object follows the table's current record.
// distribuiCustoAutomatico relies on this: it builds one before its walk and reads every row
// through it.
LinhaMapeamento::LinhaMapeamento(const db::Query &d)
    : idItem(d.fieldByName(QStringLiteral("id_item"))),
      produtoPara(d.fieldByName(QStringLiteral("ProdutoPara"))),
      almoxarifado(d.fieldByName(QStringLiteral("CodigoAlmoxarifado"))),
      aplicacaoDireta(d.fieldByName(QStringLiteral("AplicacaoDireta"))),
      produtoValor(d.fieldByName(QStringLiteral("ProdutoValor"))),
      produtoValorLiquido(d.fieldByName(QStringLiteral("ProdutoValorLiquido"))),
      desconto(d.fieldByName(QStringLiteral("DescontoItem"))),
      despesas(d.fieldByName(QStringLiteral("DespesasAcessorias"))),
      frete(d.fieldByName(QStringLiteral("ValorFrete"))),
      ipi(d.fieldByName(QStringLiteral("ValorIPI"))),
      stRetido(d.fieldByName(QStringLiteral("VALOR_ICMS_ST_RETIDO")))
{}

Distribuicao::Distribuicao(db::Query &t)
    : m_t(t), m_conta(t.fieldByName(QStringLiteral("CodigoContaContabil"))),
      m_descricaoConta(t.fieldByName(QStringLiteral("ContaContabil"))),
      m_objeto(t.fieldByName(QStringLiteral("CodigoObjetoCusto"))),
      m_descricaoObjeto(t.fieldByName(QStringLiteral("ObjetoCusto"))),
      m_valor(t.fieldByName(QStringLiteral("Valor"))),
      m_produto(t.fieldByName(QStringLiteral("ProdutoPara"))),
      m_almoxarifado(t.fieldByName(QStringLiteral("CodigoAlmoxarifado"))),
      m_idItem(t.fieldByName(QStringLiteral("id_item")))
{}

// Each code is set before its description, so the query's text is what stays even if a change
// handler has filled in its own. The item keys come from the current mapping row, which must be
// the one the share was valued from.
void Distribuicao::adiciona(const LinhaMapeamento &m, const Parcela &p)
{
    m_t.append();
    m_valor.setValue(0.0);
    m_idItem.setValue(m.idItem.value());
    m_produto.setValue(m.produtoPara.value());
    m_almoxarifado.setValue(m.almoxarifado.value());
    m_conta.setValue(p.conta);
    m_descricaoConta.setValue(p.descricaoConta);
    m_objeto.setValue(p.objeto);
    m_descricaoObjeto.setValue(p.descricaoObjeto);
    // The final value has to be in place before the post, because RxMDistribuicaoCustoBeforePost
    // refuses an account with a value of 0.
    m_valor.setValue(p.valor);
    m_t.post();
}

// Each component is rounded to cents before the sum, so the result can differ from rounding the
// total once. With a ratio of 1/3, a value of 100.00, a discount of 10.00 and freight of 5.00, the
// parts are 33.33, 3.33 and 1.67, and the share is 33.33 - 3.33 + 1.67 = 31.67.
double valorDoRateio(double rateio, const LinhaMapeamento &m)
{
    auto parte = [rateio](const db::Field &f) { return shell::round2Par(rateio * f.asFloat()); };
    const double soma = parte(m.produtoValor) - parte(m.desconto) + parte(m.despesas) +
                        parte(m.frete) + parte(m.ipi) + parte(m.stRetido);
    // a sum of hundredths, without the binary remainder of the additions
    return shell::round2(soma);
}

// Expects q to carry the text and order values from preparaRateio; only the material is bound
// here. A material the query finds nothing for adds no share, and the item row in m must stay
// current throughout.
void rateiaMaterial(db::Query &q, double material, const LinhaMapeamento &m,
                    Distribuicao &distribuicao)
{
    // The same query serves one material after another, so the previous result is closed before
    // the parameter changes.
    q.close();
    q.paramByName(QStringLiteral("codigo_material")).setValue(material);
    q.open();
    const db::Field &conta = q.fieldByName(QStringLiteral("codigo_empenho"));
    const db::Field &descricaoConta = q.fieldByName(QStringLiteral("desc_empenho"));
    const db::Field &objeto = q.fieldByName(QStringLiteral("codigo_objeto_custo"));
    const db::Field &descricaoObjeto = q.fieldByName(QStringLiteral("desc_objeto_custo"));
    const db::Field &rateio = q.fieldByName(QStringLiteral("rateio"));
    for (q.first(); !q.eof(); q.next()) {
        // A fresh Parcela for each row, so that a cost object from the row before cannot carry
        // over.
        Parcela p;
        // an item without request (or a request without commitment) is account 0, looked up
        // like any other
        p.conta = conta.asFloat();
        p.descricaoConta = descricaoConta.value();
        // Without a code above 0 the cost object stays unset, and its change handler returns on an
        // empty code instead of refusing it.
        if (objeto.asFloat() > 0)
            p.objeto = objeto.value();
        p.descricaoObjeto = descricaoObjeto.value();
        // no ratio when the orders' total is 0: shares of 0, which the check before the post
        // refuses on an account
        p.valor = valorDoRateio(rateio.asFloat(), m);
        distribuicao.adiciona(m, p);
    }
    q.close();
}

} // namespace distribuicao

using distribuicao::Distribuicao;
using distribuicao::LinhaMapeamento;
using rotinasv3novosql::Rateio;

namespace {

db::Field &campo(db::Query *q, const char *nome)
{
    return q->fieldByName(QString::fromLatin1(nome));
}

/// The ratio query of the variant over the orders, bound (the caller binds the material).
void preparaRateio(db::Query &q, Rateio variante, const QStringList &ordens)
{
    // Collects the order values while the text is built, as the number of placeholders depends on
    // the number of orders. The text and the values must always be set together.
    db::Binds valores;
    const QString sql = rotinasv3novosql::rateio(variante, ordens, valores);
    q.close();
    q.sql().setText(sql);
    q.setParamValues(valores);
}

/// An unknown account or cost object: raised by the unified form, the box of the classic one.
[[noreturn]] void recusa(const DeParaForm &form, const QString &texto)
{
    // Neither call may return: the callers read the looked-up row straight after this, without
    // testing it again.
    if (form.geracao() == Geracao::Unified)
        form.sink().levanta(texto);
    form.sink().recusa(texto, ui::MessageKind::Information,
                       QStringLiteral("Distribuição de Custo"));
}

} // namespace

// Fills the shares of one material from the orders and leaves the table filtered on that material,
// so the grid shows its rows alone. RxMemoryData must stand on the item being mapped: the query
// uses the argument, but the stored ProdutoPara, id_item and amounts come from that row.
void DeParaForm::distribuiMaterialPelasOrdens(const QString &material)
{
    db::Query &t = *RxMDistribuicaoCusto;
    // A code that is no number returns before the filter is touched, so the grid keeps showing
    // what it did.
    const std::optional<double> codigo = codigoMaterial(material);
    if (!codigo)
        return;
    // the rows of a material follow one another in a walk: its filter is set once
    const QString filtro = distribuicao::filtroDoMaterial(material);
    if (!t.filtered() || t.filter() != filtro) {
        t.setFiltered(false);
        t.setFilter(filtro);
        t.setFiltered(true);
    }
    // a material distributed already, by hand or before, is left as it is
    const QStringList ordens = ordensListadas();
    // Emptiness is judged under the filter, so shares of other materials do not stop this one. A
    // second item with the same material does find the first one's shares and adds none.
    if (!t.isEmpty() || ordens.isEmpty())
        return;
    db::Query &q = *Q_RateioCusto;
    preparaRateio(q, Rateio::ItensOrdem, ordens);
    Distribuicao distribuicao(t);
    distribuicao::rateiaMaterial(q, *codigo, LinhaMapeamento(*RxMemoryData), distribuicao);
}

// All or nothing: a single existing share, of whatever material, skips the whole run. Otherwise
// every direct row gets its own shares, told apart by id_item even where two rows have the same
// material. The item table is left at its end, not at the row it was on.
void DeParaForm::distribuiCustoAutomatico()
{
    // The filter left by distribuiMaterialPelasOrdens must go first, or the emptiness test would
    // see one material only.
    RxMDistribuicaoCusto->setFiltered(false);
    // shares typed or built while mapping stay as they are
    const QStringList ordens = ordensListadas();
    if (!RxMDistribuicaoCusto->isEmpty() || ordens.isEmpty())
        return;
    // the orders do not change during the walk: text and their values once
    db::Query &q = *Q_RateioCusto;
    preparaRateio(q, ordemCompraDireta != 0 ? Rateio::OrdensDiretas : Rateio::ItensOrdem, ordens);
    db::Query &d = *RxMemoryData;
    const LinhaMapeamento m(d);
    Distribuicao distribuicao(*RxMDistribuicaoCusto);
    // Lives until the method ends, so the bound controls do not follow every step of the walk and
    // are released even if a refused share raises.
    const db::ControlsDisabled semControles(d);
    for (d.first(); !d.eof(); d.next()) {
        if (m.aplicacaoDireta.asInteger() != 1)
            continue;
        // A direct row whose material is not a number gets no share and does not stop the walk.
        if (const std::optional<double> material = codigoMaterial(m.produtoPara.asString()))
            distribuicao::rateiaMaterial(q, *material, m, distribuicao);
    }
}

// Posts the new row at once, before anything is typed. The value of 0 passes the check before the
// post because no account is set yet.
void DeParaForm::BIncluirDistribuicaoClick()
{
    db::Query *t = RxMDistribuicaoCusto;
    db::Query *d = RxMemoryData;
    t->append();
    campo(t, "Valor").setValue(0.0);
    // Copying the current item's keys ties the share to it and keeps the row visible under a
    // filter on that material. With no items the keys stay unset.
    if (!d->isEmpty()) {
        campo(t, "id_item").setValue(campo(d, "id_item").value());
        campo(t, "ProdutoPara").setValue(campo(d, "ProdutoPara").value());
        campo(t, "CodigoAlmoxarifado").setValue(campo(d, "CodigoAlmoxarifado").value());
    }
    t->post();
    QTableView *tabela = cxGrid5->tableView();
    if (tabela->isVisible()) {
        tabela->setFocus();
        // The position is -1 when the grid has no such column, which the test below catches before
        // the cursor is moved to the account cell.
        const int coluna = int(cxGrid5->columns().indexOf(
            cxGrid5->columnByField(QStringLiteral("CodigoContaContabil"))));
        const int linha = t->currentRow();
        if (linha >= 0 && coluna >= 0)
            tabela->setCurrentIndex(tabela->model()->index(linha, coluna));
    }
}

void DeParaForm::BExcluirDistribuicaoClick()
{
    // Deletes the current record without asking; under a filter that is a row of the filtered
    // material.
    if (!RxMDistribuicaoCusto->isEmpty())
        RxMDistribuicaoCusto->deleteRecord();
}

void DeParaForm::RxMDistribuicaoCustoCodigoContaContabilChange()
{
    db::Query *t = RxMDistribuicaoCusto;
    const db::Field &conta = campo(t, "CodigoContaContabil");
    // Only a null account is ignored. Account 0 is not null, so it goes through the lookup and is
    // refused if the company has no such account.
    if (conta.isNull())
        return;
    // The account is looked up together with the import's company, so the same number may be
    // accepted for one company and refused for another.
    const std::optional<QVariantMap> linha = q_CategoriaEntrada->database().optionalRow(
        QString::fromUtf8(rotinasv3novosql::DescricaoContaContabil),
        {{QStringLiteral("conta"), conta.asFloat()},
         {QStringLiteral("codigo_empresa"), empresaImportacao()}});
    if (!linha)
        recusa(*this, QStringLiteral("Conta Contábil não existe!"));
    campo(t, "ContaContabil").setValue(linha->value(QStringLiteral("descricao")));
}

void DeParaForm::RxMDistribuicaoCustoCodigoObjetoCustoChange()
{
    db::Query *t = RxMDistribuicaoCusto;
    const QString texto = campo(t, "CodigoObjetoCusto").asString().trimmed();
    if (texto.isEmpty())
        return;
    // a code that is no number is no cost object
    bool numero = false;
    // A text such as 12A leaves numero false, so no query runs and the code is refused just like
    // an unknown one.
    const double codigo = texto.toDouble(&numero);
    const std::optional<QVariantMap> linha =
        numero ? q_CategoriaEntrada->database().optionalRow(
                     QString::fromUtf8(rotinasv3novosql::DescricaoObjetoCusto),
                     {{QStringLiteral("codigo_objeto_custo"), codigo}})
               : std::nullopt;
    if (!linha)
        recusa(*this, QStringLiteral("Objeto de Custo não existe!"));
    campo(t, "ObjetoCusto").setValue(linha->value(QStringLiteral("descricao")));
}

// Guards generated shares as well as typed ones, since both are posted to this table. A ratio of
// 0.001 on an item worth 1.00 rounds to 0.00 and is refused on an account above 0, while the same
// value on account 0 passes. Unlike recusa, it raises in both generations.
void DeParaForm::RxMDistribuicaoCustoBeforePost()
{
    db::Query *t = RxMDistribuicaoCusto;
    if (campo(t, "Valor").asFloat() == 0 && campo(t, "CodigoContaContabil").asFloat() > 0)
        sink().levanta(QStringLiteral("É necessário informar o Valor! "));
}

// Needs the memory tables, GBDistribuicao and cxGrid5 to exist already, since it attaches to their
// fields, panel and columns.
void DeParaForm::ligaDistribuicao()
{
    Q_RateioCusto = new db::Query(this);
    Q_RateioCusto->setObjectName(QStringLiteral("Q_RateioCusto"));

    db::Query *t = RxMDistribuicaoCusto;
    campo(t, "CodigoContaContabil").onChange = [this](db::Field &) {
        RxMDistribuicaoCustoCodigoContaContabilChange();
    };
    campo(t, "CodigoObjetoCusto").onChange = [this](db::Field &) {
        RxMDistribuicaoCustoCodigoObjetoCustoChange();
    };
    t->beforePost = [this](db::Query &) { RxMDistribuicaoCustoBeforePost(); };
    // kDistribuicao declares no format for Valor, so it is set here on the main table; the
    // auxiliary one stays without.
    campo(t, "Valor").setDisplayFormat(QStringLiteral(",0.00"));

    GBDistribuicao->setCaption(QStringLiteral("Distribuição Financeira"));
    auto *barra = header::layout::aligned<ui::Panel>(GBDistribuicao, "pBotoesDistribuicao",
                                                     ui::Align::Left, 30);
    BIncluirDistribuicao = header::layout::place<ui::SpeedButton>(barra, "BIncluirDistribuicao", 4,
                                                                  4, 23, 22, QStringLiteral("+"));
    BIncluirDistribuicao->setHint(QStringLiteral("Inclui Distribuição Financeira"));
    BExcluirDistribuicao = header::layout::place<ui::SpeedButton>(barra, "BExcluirDistribuicao", 4,
                                                                  30, 23, 22, QStringLiteral("-"));
    BExcluirDistribuicao->setHint(QStringLiteral("Exclui Distribuição Financeira"));
    BIncluirDistribuicao->onClick = [this] { BIncluirDistribuicaoClick(); };
    BExcluirDistribuicao->onClick = [this] { BExcluirDistribuicaoClick(); };

    PopupMenu4 = new ui::PopupMenu(this, QStringLiteral("PopupMenu4"));
    Adiciona4 = PopupMenu4->addItem(QStringLiteral("Adiciona4"), QStringLiteral("&Adiciona"),
                                    QKeySequence(Qt::Key_Insert));
    Modifica4 = PopupMenu4->addItem(QStringLiteral("Modifica4"), QStringLiteral("&Modifica"));
    Modifica4->setVisible(false);
    Exclui4 = PopupMenu4->addItem(QStringLiteral("Exclui4"), QStringLiteral("&Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The menu entries click the buttons instead of calling the handlers, so menu, shortcut and
    // button share one path.
    Adiciona4->onClick = [this] { BIncluirDistribuicao->click(); };
    Exclui4->onClick = [this] { BExcluirDistribuicao->click(); };
    ui::setPopupMenu(cxGrid5, PopupMenu4);

    // The column may be absent from the grid; then there is simply no total to show in the footer.
    if (ui::GridColumn *valor = cxGrid5->columnByField(QStringLiteral("Valor")))
        valor->setFooter(ui::FooterKind::Sum, QStringLiteral("###,###,###,##0.00"));
    cxGrid5->setFooterVisible(true);
}

} // namespace xmlimport
