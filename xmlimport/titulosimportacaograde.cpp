// The payables grid of the mapping form, both generations: the titles a CT-e gets when its
// category is confirmed, the titles added and deleted by hand, the supplier of a title, and how
// the rows are shown (advances locked and blue, the observation, the footer's sum).
#include "cargadocumento.h"
#include "deparaform.h"
#include "titulosimportacao.h"
#include "titulosimportacaosql.h"

#include <shell/rounding.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridtableview.h>
#include <platform/xml/document.h>
#include <platform/xml/layouts.h>

#include <QTableView>

namespace xmlimport {

// Takes the defaults of the struct, so the three differences are all off.
const PoliticaTitulos &PoliticaTitulos::classica()
{
    static const PoliticaTitulos p{};
    return p;
}

// The values are positional: fornecedorLevantado, painelNaNFe, adiantamentos. Reordering the
// fields of the struct would silently change what each true means.
const PoliticaTitulos &PoliticaTitulos::unificada()
{
    static const PoliticaTitulos p{true, true, true};
    return p;
}

// Works through the instalments once, carrying the sum already given out. On a total of 100 with
// instalments 1 and 2 at 33.33 percent and ultima 3, the titles are 33.33, 33.33 and 33.34, the
// first one approved.
std::vector<TituloDaRegra> titulosDaRegra(const std::vector<ParcelaTransportadora> &parcelas,
                                          double ultima, double total)
{
    std::vector<TituloDaRegra> titulos;
    double soma = 0;
    for (const ParcelaTransportadora &p : parcelas) {
        double valor = 0;
        // The percentage of the last instalment is ignored. It must come after the others in the
        // list, since its value is what soma has left over at that point.
        if (p.numero == ultima) {
            valor = shell::round2(total - soma);
        } else {
            // soma adds the rounded value, not the exact one, so the cents lost or gained by
            // rounding end up in the last instalment.
            valor = shell::round2(p.percentual * total / 100);
            soma += valor;
        }
        // A rest of 0 or below, as when the earlier percentages already reach 100, gives no title.
        // The days lose any fraction, and a rule with a single instalment is not approved, because
        // ultima is then 1.
        if (valor > 0)
            titulos.push_back({valor, int(p.diasVencimento), p.numero == 1 && ultima > 1});
    }
    return titulos;
}

namespace {

QString campoTitulo(const char *campo)
{
    return QString::fromLatin1(campo);
}

} // namespace

// A negative m_colunaAdiantamento means there are no advances to look for, and the test stops
// before it reads a column. ligaEventosTitulos looks the index up where the policy keeps advances.
bool DeParaForm::tituloDeAdiantamento(int linha) const
{
    return m_colunaAdiantamento >= 0 &&
           RxMTitulos->displayTextAt(linha, m_colunaAdiantamento) == QLatin1String("1");
}

// A generation other than Unified gets the classic policy.
const PoliticaTitulos &DeParaForm::politicaTitulos() const
{
    return m_geracao == Geracao::Unified ? PoliticaTitulos::unificada()
                                         : PoliticaTitulos::classica();
}

// Has to run before ligaGradeTitulos and editaTitulos, which use the popup menu and the menu items
// created here.
void DeParaForm::ligaEventosTitulos()
{
    db::Query &t = *RxMTitulos;
    t.onNewRecord = [this](db::Query &) { RxMTitulosNewRecord(); };
    if (politicaTitulos().adiantamentos) {
        // read at every painted cell: looked up once
        m_colunaAdiantamento = t.fieldByName(campoTitulo("Adiantamento")).index();
        t.onCalcFields = [this](db::Query &) { RxMTitulosCalcFields(); };
        // the grid asks before it opens a cell's editor, and so does a lookup's choice
        t.beforeEdit = [this](db::Query &) { cxGrid2DBTableView1InitEdit(); };
    }
    t.fieldByName(campoTitulo("Fornecedor")).onValidate = [this](db::Field &, const QVariant &v) {
        RxMTitulosfornecedorChange(v);
    };
    sbInserirTitulo->setHint(QStringLiteral("Inclui Titulo"));
    sbExcluirTitulo->setHint(QStringLiteral("Exclui Titulo"));
    sbInserirTitulo->onClick = [this] { sbInserirTituloClick(); };
    sbExcluirTitulo->onClick = [this] { sbExcluirTituloClick(); };
    PopupMenuTitulos = new ui::PopupMenu(this, QStringLiteral("PopupMenuTitulos"));
    Adiciona1 = PopupMenuTitulos->addItem(campoTitulo("Adiciona1"), QStringLiteral("&Adiciona"));
    Exclui1 = PopupMenuTitulos->addItem(campoTitulo("Exclui1"), QStringLiteral("&Exclui"));
    // The menu items click the buttons instead of calling the handlers, so both ways in share one
    // path.
    Adiciona1->onClick = [this] { sbInserirTitulo->click(); };
    Exclui1->onClick = [this] { sbExcluirTitulo->click(); };

    // A supplier typed that is no number is no supplier: the same refusal as an unknown one
    // (the button editor serves every lookup column; the others keep their check).
    auto anterior = botaoPesquisa->onValidate.handler();
    // The handler found on the shared editor is kept in the lambda and called for the other
    // columns; replacing it outright would drop their check.
    botaoPesquisa->onValidate = [this, anterior](ui::GridColumn *coluna, int linha, QVariant &valor,
                                                 QString &erro, bool &recusa) {
        if (coluna->objectName() == QLatin1String("cxGrid2Fornecedor")) {
            const QString texto = valor.toString().trimmed();
            bool numero = texto.isEmpty();
            if (!numero)
                texto.toDouble(&numero);
            if (!numero)
                recusaFornecedor();
            return;
        }
        if (anterior)
            anterior(coluna, linha, valor, erro, recusa);
    };
}

void DeParaForm::ligaGradeTitulos(ui::GridTableView *g)
{
    if (ui::GridColumn *valor = g->columnByField(campoTitulo("Valor")))
        valor->setFooter(ui::FooterKind::Sum, QStringLiteral("###,###,###,##0.00"));
    g->setFooterVisible(true);
    g->onCustomDrawCell = [this](ui::GridTableView *v, int linha, ui::GridColumn *c,
                                 ui::GridCellStyle &estilo) {
        cxGrid2DBTableView1CustomDrawCell(v, linha, c, estilo);
    };
    ui::setPopupMenu(g, PopupMenuTitulos);
    // editaTitulos may have run before this grid was built, so the state it stored is applied
    // here.
    g->setReadOnly(!m_titulosEditaveis);
}

// Keeps the state in m_titulosEditaveis besides applying it, and touches the grid only if it is
// already built; otherwise ligaGradeTitulos picks the state up later.
void DeParaForm::editaTitulos(bool editaveis)
{
    m_titulosEditaveis = editaveis;
    sbInserirTitulo->setEnabled(editaveis);
    sbExcluirTitulo->setEnabled(editaveis);
    Adiciona1->setEnabled(editaveis);
    Exclui1->setEnabled(editaveis);
    if (m_cxGrid2->construida())
        m_cxGrid2->grade()->setReadOnly(!editaveis);
}

// Gives an appended row its starting values. Adiantamento is looked up with findField and tested
// because the table may lack it, while Sequencial is required.
void DeParaForm::RxMTitulosNewRecord()
{
    db::Query &t = *RxMTitulos;
    if (db::Field *f = t.findField(campoTitulo("Adiantamento")))
        f->setValue(0);
    t.fieldByName(campoTitulo("Sequencial")).setValue(0);
}

void DeParaForm::RxMTitulosCalcFields()
{
    db::Query &t = *RxMTitulos;
    if (t.fieldByName(campoTitulo("Adiantamento")).asInteger() == 1)
        t.fieldByName(campoTitulo("AdiantamentoDescricao"))
            .setAsString(QStringLiteral("Adiantamento"));
}

// Ends the edit of an advance by throwing from beforeEdit. With no current row there is nothing to
// test and the edit goes on.
void DeParaForm::cxGrid2DBTableView1InitEdit()
{
    db::Query &t = *RxMTitulos;
    // an advance is the existing title: the save links it as it is
    if (t.currentRow() >= 0 && tituloDeAdiantamento(t.currentRow()))
        throw db::Abort();
}

// The order of the assignments decides: the advance colour is set last, so a selected advance is
// still blue, on the window background, and not black.
void DeParaForm::cxGrid2DBTableView1CustomDrawCell(ui::GridTableView *, int linha, ui::GridColumn *,
                                                   ui::GridCellStyle &estilo)
{
    estilo.textColor = ui::colorFromVcl(ui::clWindowText);
    if (estilo.selected) {
        estilo.textColor = ui::colorFromVcl(ui::clBlack);
        estilo.background = ui::colorFromVcl(ui::clWindow);
    }
    if (tituloDeAdiantamento(linha))
        estilo.textColor = ui::colorFromVcl(ui::clBlue);
}

void DeParaForm::recusaFornecedor() const
{
    const QString texto = QStringLiteral("Fornecedor não existe!");
    if (politicaTitulos().fornecedorLevantado)
        sink().levanta(texto);
    sink().recusa(texto, ui::MessageKind::Information, QStringLiteral("Títulos"));
}

// Looks up the name of the supplier just typed and writes it into the same row, so that code and
// name stay in step. Rows being appended leave at the state test, which also spares them a query
// each.
void DeParaForm::RxMTitulosfornecedorChange(const QVariant &fornecedor)
{
    db::Query &t = *RxMTitulos;
    // a row being appended (the loader's, an advance, a title by hand) carries its supplier's
    // name already: the supplier typed or chosen is a title's changed
    if (t.state() != db::DataSetState::Edit || fornecedor.isNull() ||
        fornecedor.toString().isEmpty())
        return;
    // refused before it is written: the row keeps its supplier and name
    db::Query leitura(Q_VerificaTransportadora->database());
    // A query of its own, because Q_VerificaTransportadora holds the carrier's rule; only its
    // database is borrowed.
    leitura.setSql(QString::fromUtf8(titulosimportacaosql::RazaoSocialFornecedor));
    leitura.paramByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(fornecedor);
    leitura.open();
    if (leitura.isEmpty())
        recusaFornecedor();
    t.fieldByName(campoTitulo("RazaoSocial")).setValue(leitura.field(0).value());
}

// Appends a title of value 0 for the document's supplier and puts the cursor on its supplier cell,
// ready to be changed. Does nothing for documents other than a CT-e.
void DeParaForm::sbInserirTituloClick()
{
    if (tipoDocumento() != QLatin1String("CTe"))
        return;
    db::Query &t = *RxMTitulos;
    {
        // The inner block ends before the grid is used below, so the controls are enabled again
        // and show the new row by the time the focus moves to it.
        const db::ControlsDisabled semControles(t);
        t.append();
        t.fieldByName(campoTitulo("Valor")).setValue(0.0);
        t.fieldByName(campoTitulo("NumeroDuplicata")).setValue(QStringLiteral("0"));
        // Without a valid emission date the due date is left unset.
        const QDate emissao = carga::dataDaEmissao(DataEmissao);
        if (emissao.isValid())
            t.fieldByName(campoTitulo("DataVencimento")).setValue(QDateTime(emissao, QTime(0, 0)));
        t.fieldByName(campoTitulo("Fornecedor")).setValue(codFornec);
        t.fieldByName(campoTitulo("RazaoSocial")).setValue(L_Remetente->caption());
        t.post();
    }
    ui::GridTableView *g = cxGrid2();
    QTableView *tabela = g->tableView();
    tabela->setFocus();
    if (const ui::GridColumn *fornecedor = g->columnByField(campoTitulo("Fornecedor")))
        tabela->setCurrentIndex(
            tabela->model()->index(tabela->currentIndex().row(), fornecedor->index()));
}

// Deletes the current row, for a CT-e only; an empty table is left alone.
void DeParaForm::sbExcluirTituloClick()
{
    if (tipoDocumento() != QLatin1String("CTe"))
        return;
    if (RxMTitulos->rowCount() > 0)
        RxMTitulos->deleteRecord();
}

// Rebuilds the titles in three stages: collects them in memory from the carrier's rule or the
// charge data, clears the rows that are not kept, then takes the advances off and appends what was
// collected. The new list is complete before the first row is deleted, so an exception while
// reading the rule or the XML leaves the old rows in place.
void DeParaForm::propoeTitulosDaCategoria()
{
    if (tipoDocumento() != QLatin1String("CTe"))
        return;
    db::Query &regra = *Q_VerificaTransportadora;
    regra.close();
    regra.paramByName(campoTitulo("codigo_fornecedor")).setAsFloat(codFornec);
    regra.paramByName(campoTitulo("sequencial_categoria_entrada")).setAsFloat(categoriaDigitada());
    regra.open();
    editaTitulos(true);

    // The query gives a row per instalment; the flag and the carrier's name are read from the
    // first. With no row the name stays empty and the charge data is used.
    const bool automatico =
        !regra.isEmpty() &&
        regra.fieldByName(campoTitulo("GERA_TITULO_FRETE_AUTO")).asInteger() == 1;
    const QString transportadora =
        regra.isEmpty() ? QString() : regra.fieldByName(campoTitulo("RAZAO_SOCIAL")).asString();
    const QDate emissao = carga::dataDaEmissao(DataEmissao);

    // The document's own titles: by the carrier's rule, else from the charge data.
    std::vector<Duplicata> duplicatas;
    // These two lists run parallel to duplicatas: index i is the same title in all three, so a
    // title added or dropped in one must be in the others too.
    std::vector<QString> numeros;
    std::vector<bool> aprovados;
    if (automatico) {
        std::vector<ParcelaTransportadora> parcelas;
        for (regra.first(); !regra.eof(); regra.next())
            parcelas.push_back({regra.fieldByName(campoTitulo("NUMERO")).asFloat(),
                                regra.fieldByName(campoTitulo("PERCENTUAL")).asFloat(),
                                regra.fieldByName(campoTitulo("DIAS_VENCIMENTO")).asFloat()});
        // The loop has left the query at its end, and ULTIMA_PARCELA is read from the current row
        // just below.
        regra.first();
        // A blank total counts as 0, for which titulosDaRegra returns no title.
        const double total =
            ValorTotal.trimmed().isEmpty() ? 0 : xml::decimal(ValorTotal, "vTPrest");
        for (const TituloDaRegra &t : titulosDaRegra(
                 parcelas, regra.fieldByName(campoTitulo("ULTIMA_PARCELA")).asFloat(), total)) {
            // The due date counts from the emission: 30 days after 10 March is 9 April. Without a
            // valid emission it stays a null date, which the append loop below skips.
            duplicatas.push_back({t.valor, emissao.isValid() ? emissao.addDays(t.dias) : QDate()});
            numeros.push_back(NumeroNota);
            aprovados.push_back(t.aprovado);
        }
    } else if (DocXML.root() || !XMLDocument1.isEmpty()) {
        // Uses the document already parsed if there is one, and parses the stored text only
        // otherwise.
        const xml::Document doc = DocXML.root() ? DocXML : xml::loadText(XMLDocument1);
        for (TituloCobranca &t :
             titulosDaCobrancaCTe(xml::CTe(doc).inf().at("infCTeNorm/cobr"), NumeroNota, emissao)) {
            duplicatas.push_back(t.duplicata);
            numeros.push_back(t.numero);
            aprovados.push_back(false);
        }
    }

    db::Query &titulos = *RxMTitulos;
    const db::ControlsDisabled semControles(titulos);
    // The advances the user accepted stay (their keys are staged, so they are not offered
    // again) and are taken off the others as the loader does; any other row is rebuilt.
    const bool adiantamentos = politicaTitulos().adiantamentos;
    if (adiantamentos) {
        // Runs from the last row to the first, so that a deletion does not shift the rows still to
        // be visited.
        for (int linha = titulos.rowCount() - 1; linha >= 0; --linha)
            if (!tituloDeAdiantamento(linha)) {
                // deleteRecord works on the current row, so the row has to be made current first.
                titulos.setCurrentRow(linha);
                titulos.deleteRecord();
            }
    } else {
        esvazia(&titulos);
    }
    // Titles of the carrier's rule are not changed by hand.
    editaTitulos(!automatico);
    const double adiantado = adiantamentos ? TotalAdiantamentos() : 0;
    // Advances that cover the invoice leave nothing to bill: with a total of 500 and advances of
    // 500 only the advance rows remain. A total of 0 skips this stop.
    if (adiantamentos && nValotTotalNF != 0 && adiantado >= nValotTotalNF)
        return;
    if (adiantado > 0)
        abateAdiantamentos(duplicatas, adiantado);

    carga::Campos campos(titulos);
    // Each row is filled while in the appending state, so the supplier's handler leaves the name
    // alone. Sequencial replaces the 0 set by RxMTitulosNewRecord and counts from 0 over the new
    // titles, without the advances kept above them.
    for (std::size_t i = 0; i < duplicatas.size(); ++i) {
        titulos.append();
        // A charge without a value leaves the field unset instead of writing 0.
        if (duplicatas[i].valor)
            campos.poe("Valor", *duplicatas[i].valor);
        campos.poe("NumeroDuplicata", numeros[i]);
        if (duplicatas[i].vencimento.isValid())
            campos.poe("DataVencimento", QDateTime(duplicatas[i].vencimento, QTime(0, 0)));
        campos.poe("Fornecedor", codFornec);
        campos.poe("RazaoSocial", transportadora);
        campos.poe("Sequencial", int(i));
        campos.poe("Aprovado", aprovados[i] ? 1 : 0);
        titulos.post();
    }
}

} // namespace xmlimport
