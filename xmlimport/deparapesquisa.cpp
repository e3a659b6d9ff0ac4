// The column lookups of the mapping form: the statement of each column, its runner and the grid
// buttons that write a choice into their cell.
#include "deparaform.h"
#include "deparasql.h"
#include "leiturasmotor.h"
#include "regrasgrade.h"

#include <framework/lookups/C_PesquisaGlobal5.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/uidata/gridcolumn.h>

namespace xmlimport {

namespace {

// Wraps a fixed statement as a lookup. fromUtf8 matters because the column headings contain
// accents. The default campoPadrao of 2 goes with the two-column lists; the three-column material
// list passes 3.
Pesquisa texto(const char *sql, db::Binds valores = {}, int campoPadrao = 2)
{
    return {QString::fromUtf8(sql), std::move(valores), campoPadrao};
}

// Listed purchase orders win over the form's generation: a unified form with orders gets the order
// list, which has no import code column.
Pesquisa pesquisaMaterial(const ContextoPesquisa &c)
{
    if (!c.ordens.isEmpty()) {
        Pesquisa p;
        // comOrdens writes the binds into p.valores while it makes the text, so the markers and
        // the values have the same count. campoPadrao keeps the default of Pesquisa.
        p.sql = deparasql::comOrdens(c.ordens, p.valores);
        return p;
    }
    if (c.geracao == Geracao::Unified)
        return texto(deparasql::MateriaisCodigoImportacao, {}, 3);
    return texto(deparasql::Materiais);
}

// Reads the issuer's state by CNPJ and leaves the choice to listaCfop. A supplier that is not
// found gives an empty state, which listaCfop treats as outside the company's state.
Pesquisa pesquisaCfop(const ContextoPesquisa &c, db::Database &database)
{
    auto le = [&database](const QString &sql, const db::Binds &valores) {
        return database.optionalRow(sql, valores);
    };
    // the lookup finds the supplier through its entity
    const std::optional<QVariantMap> fornecedor =
        le(QString::fromUtf8(deparasql::FornecedorEmitente),
           {{QStringLiteral("cgc"), c.cnpjEmitente}});
    return listaCfop(c, fornecedor ? fornecedor->value(QStringLiteral("uf")).toString() : QString(),
                     le);
}

} // namespace

// Chooses the CFOP list in a fixed order: a configured rule first, then every entry CFOP for a
// unified form with a supplier in RO, then the list by state. The reader comes in as a function,
// and only the last case calls it, to get the company's state.
Pesquisa
listaCfop(const ContextoPesquisa &c, const QString &ufFornecedor,
          const std::function<std::optional<QVariantMap>(const QString &, const db::Binds &)> &le)
{
    const bool unificada = c.geracao == Geracao::Unified;
    // The unified form follows the NFE rule whatever the document type. The other generations use
    // the CTE rule for exactly "CTe", and the NFE rule for any other text, an empty one included.
    const bool nfe = unificada || c.tipoDocumento != QLatin1String("CTe");
    if (nfe ? c.existeRegraNFE : c.existeRegraCTE)
        return {nfe ? c.sqlRegraCFOPNFE : c.sqlRegraCFOPCTE, c.valoresRegraCFOP, 2};
    // texts converted once: the CFOP check asks for the list at every row
    if (unificada && ufFornecedor == QLatin1String("RO"))
        return {textoSql<deparasql::NaturezasEntradaTodas>(), {}, 2};
    const std::optional<QVariantMap> empresa =
        le(textoSql<deparasql::UfEmpresa>(), {{QStringLiteral("codigo_empresa"), c.empresa}});
    const QString ufEmpresa = empresa ? empresa->value(QStringLiteral("uf")).toString() : QString();
    // The empty check keeps two unknown states from counting as equal. "SP" and "SP" give DE, "SP"
    // and "RO" give FE, and two empty states give FE.
    const bool dentro = !ufFornecedor.isEmpty() && ufFornecedor == ufEmpresa;
    return {
        textoSql<deparasql::NaturezasEntrada>(),
        {{QStringLiteral("tipo_natureza"), dentro ? QStringLiteral("DE") : QStringLiteral("FE")}},
        2};
}

// Turns a column number into its statement and binds without running the lookup; only the CFOP
// column reads the database here. A number without a lookup gives nullopt, which PesquisaColuna
// turns into an empty choice.
std::optional<Pesquisa> pesquisaDaColuna(int numero, const ContextoPesquisa &c,
                                         db::Database &database)
{
    const QString material = QStringLiteral("codigo_material");
    switch (numero) {
    case PesquisaMaterial:
        return pesquisaMaterial(c);
    case PesquisaCfop:
        return pesquisaCfop(c, database);
    case PesquisaIcms:
        return texto(deparasql::SituacoesIcms);
    case PesquisaIpi:
        return texto(deparasql::SituacoesIpi);
    case PesquisaPisCofins:
        return texto(deparasql::SituacoesPisCofins);
    case PesquisaAlmoxarifado:
        return texto(deparasql::Almoxarifados,
                     {{QStringLiteral("codigo_empresa"), c.empresa}, {material, c.material}});
    case PesquisaFornecedorTitulo:
        return texto(deparasql::Fornecedores);
    case PesquisaUnidade:
        return texto(deparasql::UnidadesMaterial, {{material, c.material}});
    case PesquisaContaContabil:
        return texto(deparasql::ContasContabeis, {{material, c.material}});
    case PesquisaObjetoCusto:
        return texto(deparasql::ObjetosCusto,
                     {{QStringLiteral("codigo_conta_contabil"), c.contaContabil}});
    case PesquisaNotaRemessa:
        return texto(deparasql::NotasRemessa,
                     {{QStringLiteral("codigo_fornecedor"), c.fornecedor}, {material, c.material}});
    default:
        return std::nullopt;
    }
}

// A null result becomes an empty string, which pesquisaNaCelula takes as no choice and leaves the
// cell alone.
QString DeParaForm::PesquisaCodigo(const QString &sql, const db::Binds &valores, int campoPadrao)
{
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(sql, 1, campoPadrao, 3, pgStyle::pgWordSearch, QString(), valores);
    // Codes of NUMBER columns come back as doubles, written shortest ("501").
    return escolhido.isNull() ? QString() : escolhido.toString();
}

QString DeParaForm::PesquisaColuna(int numero)
{
    // Must run before contextoPesquisa, which copies the rule's flags, texts and digit; a rule set
    // after the copy would not reach this lookup.
    if (numero == PesquisaCfop && defineRegraCFOP)
        defineRegraCFOP();
    const std::optional<Pesquisa> p =
        pesquisaDaColuna(numero, contextoPesquisa(), Q_FormatoST->database());
    if (!p)
        return {};
    return PesquisaCodigo(p->sql, p->valores, p->campoPadrao);
}

// Copies form-level values only and reads no row, so the CFOP list can be built without a current
// item. contextoPesquisa adds the supplier, the row values and the orders.
ContextoPesquisa DeParaForm::contextoCfop() const
{
    ContextoPesquisa c;
    c.geracao = m_geracao;
    c.tipoDocumento = tipoDocumento();
    c.empresa = codEmpresa;
    c.existeRegraNFE = ExisteRegraNFE;
    c.existeRegraCTE = ExisteRegraCTE;
    c.sqlRegraCFOPNFE = SQLRegraCFOPNFE;
    c.sqlRegraCFOPCTE = SQLRegraCFOPCTE;
    // This is the value that the :digito_cfop marker of deparasql::RegraCFOP needs; with an empty
    // digit no bind is made.
    if (!DigitoRegraCFOP.isEmpty())
        c.valoresRegraCFOP = {{QStringLiteral("digito_cfop"), DigitoRegraCFOP}};
    return c;
}

ContextoPesquisa DeParaForm::contextoPesquisa() const
{
    ContextoPesquisa c = contextoCfop();
    c.fornecedor = codigo_fornecedor;
    c.cnpjEmitente = CNPJEmitente;
    // A missing, closed or empty dataset, or an unknown field, gives a null value instead of an
    // error, so the lookup can still open without a current row.
    auto valor = [](db::Query *q, const char *campo) {
        if (!q || !q->isActive() || q->isEmpty())
            return QVariant();
        db::Field *f = q->findField(QString::fromLatin1(campo));
        return f ? f->value() : QVariant();
    };
    c.material = valor(RxMemoryData, "ProdutoPara");
    c.contaContabil = valor(RxMDistribuicaoCusto, "CodigoContaContabil");
    c.ordens = ordensListadas();
    return c;
}

// Runs the column's lookup and writes the choice into the current row. The tax refusal comes
// before the lookup opens, and the row is checked after it, so without a row the choice is
// dropped.
void DeParaForm::pesquisaNaCelula(ui::GridColumn *coluna, int numero)
{
    const bool imposto = numero == PesquisaCfop || numero == PesquisaIcms ||
                         numero == PesquisaIpi || numero == PesquisaPisCofins;
    // codes the automatic rules give are not chosen by hand
    if (imposto && impostoAutomatico())
        throw db::Abort();
    const QString escolhido = PesquisaColuna(numero);
    if (escolhido.isEmpty())
        return;
    // Title suppliers go to the titles, accounts and cost objects to the cost distribution, and
    // every other column to the item rows.
    db::Query *q = numero == PesquisaFornecedorTitulo ? RxMTitulos
                   : numero == PesquisaContaContabil || numero == PesquisaObjetoCusto
                       ? RxMDistribuicaoCusto
                       : RxMemoryData;
    if (!q || !q->isActive() || q->isEmpty())
        return;
    // The material and the purchase unit complete the row (resolucaomaterial.cpp).
    if (numero == PesquisaMaterial)
        return materialEscolhido(escolhido);
    if (numero == PesquisaUnidade)
        return unidadeEscolhida(escolhido);
    // Remembers whether the edit starts here. A row that was already being edited or inserted is
    // not cancelled on a refusal, so its other changes stay.
    const bool editou = q->state() == db::DataSetState::Browse;
    if (editou)
        q->edit();
    // the field's checks run on the write: a refused code leaves the row as it was
    try {
        q->fieldByName(coluna->fieldName()).setAsString(escolhido);
    } catch (...) {
        // The state is checked again because the failed write may already have ended the edit. The
        // error goes on to the caller after the clean-up.
        if (editou && q->state() == db::DataSetState::Edit)
            q->cancel();
        throw;
    }
    // the warehouse stays in edit
    if (imposto || numero == PesquisaNotaRemessa)
        q->post();
}

} // namespace xmlimport
