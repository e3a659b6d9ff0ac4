// The column lookups of the mapping form: the statement of each column, its runner and the grid
// buttons that write a choice into their cell.
#include "deparaform.h"
#include "deparasql.h"

#include <framework/lookups/C_PesquisaGlobal5.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/uidata/gridcolumn.h>

namespace xmlimport {

namespace {

Pesquisa texto(const char *sql, db::Binds valores = {}, int campoPadrao = 2)
{
    return {QString::fromUtf8(sql), std::move(valores), campoPadrao};
}

Pesquisa pesquisaMaterial(const ContextoPesquisa &c)
{
    if (!c.ordens.isEmpty()) {
        Pesquisa p;
        p.sql = deparasql::comOrdens(c.ordens, p.valores);
        return p;
    }
    if (c.geracao == Geracao::Unified)
        return texto(deparasql::MateriaisCodigoImportacao, {}, 3);
    return texto(deparasql::Materiais);
}

Pesquisa pesquisaCfop(const ContextoPesquisa &c, db::Database &database)
{
    const bool restrita = c.geracao == Geracao::Unified || c.tipoDocumento != QLatin1String("CTe")
                              ? c.existeRegraNFE
                              : c.existeRegraCTE;
    if (restrita) {
        const bool nfe = c.geracao == Geracao::Unified || c.tipoDocumento != QLatin1String("CTe");
        return {nfe ? c.sqlRegraCFOPNFE : c.sqlRegraCFOPCTE, {}, 2};
    }
    const std::optional<QVariantMap> fornecedor =
        database.optionalRow(QString::fromUtf8(deparasql::FornecedorEmitente),
                             {{QStringLiteral("cgc"), c.cnpjEmitente}});
    const QString ufFornecedor =
        fornecedor ? fornecedor->value(QStringLiteral("uf")).toString() : QString();
    if (c.geracao == Geracao::Unified && ufFornecedor == QLatin1String("RO"))
        return texto(deparasql::NaturezasEntradaTodas);
    const std::optional<QVariantMap> empresa = database.optionalRow(
        QString::fromUtf8(deparasql::UfEmpresa), {{QStringLiteral("codigo_empresa"), c.empresa}});
    const QString ufEmpresa = empresa ? empresa->value(QStringLiteral("uf")).toString() : QString();
    const bool dentro = !ufFornecedor.isEmpty() && ufFornecedor == ufEmpresa;
    return texto(
        deparasql::NaturezasEntrada,
        {{QStringLiteral("tipo_natureza"), dentro ? QStringLiteral("DE") : QStringLiteral("FE")}});
}

} // namespace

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

QString DeParaForm::PesquisaCodigo(const QString &sql, const db::Binds &valores, int campoPadrao)
{
    const QVariant escolhido =
        F_PesquisaGlobal5->Open(sql, 1, campoPadrao, 3, pgStyle::pgWordSearch, QString(), valores);
    // Codes of NUMBER columns come back as doubles, written shortest ("501").
    return escolhido.isNull() ? QString() : escolhido.toString();
}

QString DeParaForm::PesquisaColuna(int numero)
{
    if (numero == PesquisaCfop && defineRegraCFOP)
        defineRegraCFOP();
    const std::optional<Pesquisa> p =
        pesquisaDaColuna(numero, contextoPesquisa(), Q_FormatoST->database());
    if (!p)
        return {};
    return PesquisaCodigo(p->sql, p->valores, p->campoPadrao);
}

ContextoPesquisa DeParaForm::contextoPesquisa() const
{
    ContextoPesquisa c;
    c.geracao = m_geracao;
    c.tipoDocumento = tipoDocumento();
    c.empresa = codEmpresa;
    c.fornecedor = codigo_fornecedor;
    c.cnpjEmitente = CNPJEmitente;
    auto valor = [](db::Query *q, const char *campo) {
        if (!q || !q->isActive() || q->isEmpty())
            return QVariant();
        db::Field *f = q->findField(QString::fromLatin1(campo));
        return f ? f->value() : QVariant();
    };
    c.material = valor(RxMemoryData, "ProdutoPara");
    c.contaContabil = valor(RxMDistribuicaoCusto, "CodigoContaContabil");
    c.ordens = ordensListadas();
    c.existeRegraNFE = ExisteRegraNFE;
    c.existeRegraCTE = ExisteRegraCTE;
    c.sqlRegraCFOPNFE = SQLRegraCFOPNFE;
    c.sqlRegraCFOPCTE = SQLRegraCFOPCTE;
    return c;
}

void DeParaForm::pesquisaNaCelula(ui::GridColumn *coluna, int numero)
{
    const QString escolhido = PesquisaColuna(numero);
    if (escolhido.isEmpty())
        return;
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
    if (q->state() == db::DataSetState::Browse)
        q->edit();
    q->fieldByName(coluna->fieldName()).setAsString(escolhido);
}

} // namespace xmlimport
