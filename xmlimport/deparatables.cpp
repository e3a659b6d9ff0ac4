// The mapping form's memory tables: each declared field with its type, size and display format.
#include "deparaform.h"

#include <platform/db/datasource.h>
#include <platform/db/memorytable.h>
#include <platform/db/query.h>

#include <algorithm>

namespace xmlimport {

namespace {

// Builds the in-memory datasets behind the mapping form from constant field lists.
// buildMemoryTables walks each list, skips the fields that the generation or the table leaves out,
// opens the table and then puts data sources over the ones that need them. The field events are
// connected last, because they need the finished tables. Code elsewhere reaches the fields by the
// names in these lists, so renaming one here means renaming it there too. The remaining methods
// empty a table and sort the item rows.
enum class Tipo { Texto, Real, Inteiro, Data };
/// Which generations declare a field.
enum class Onde { Ambas, Unificada };

// The lists fill this by position, so the member order is part of their format: a row that needs a
// late member must spell out those before it, as AdiantamentoDescricao does with 40, "",
// Unificada, true.
struct Campo
{
    // Read as Latin-1, unlike formato, which is read as UTF-8. It is also the key that fieldByName
    // and the filter and sort texts use.
    const char *nome;
    Tipo tipo;
    // Given for the text fields only; the other kinds stay at 0.
    int tamanho = 0;
    // Reaches stored fields only; a calculated field is added without it.
    const char *formato = "";
    Onde onde = Onde::Ambas;
    /// Computed for each row (onCalcFields), not stored.
    bool calculado = false;
};

// Shared by the money columns of the items and of the payables, so a change here shows in both
// grids.
constexpr const char *kValor = "###,###,###,##0.00";

// The mapping rows; strings have 20 characters unless stated.
const Campo kMapeamento[] = {
    {"ProdutoDe", Tipo::Texto, 20},
    {"ProdutoDescricao", Tipo::Texto, 40},
    {"ProdutoQtde", Tipo::Real, 0, "#,###,##0.00"},
    {"UnidadeMedida", Tipo::Texto, 20},
    {"ProdutoUnitario", Tipo::Real, 0, kValor},
    {"ProdutoValor", Tipo::Real, 0, kValor},
    {"ProdutoValorLiquido", Tipo::Real, 0, kValor},
    {"ProdutoPara", Tipo::Texto, 20},
    {"DescricaoProdutoPara", Tipo::Texto, 60},
    {"NotaRemessa", Tipo::Inteiro},
    {"SequencialNotaSaida", Tipo::Inteiro},
    {"UnidadeMaterial", Tipo::Texto, 20},
    {"QtdeCxPc", Tipo::Inteiro},
    {"QuantidadeCompra", Tipo::Real, 0, "#,0.000"},
    {"FatorConversao", Tipo::Real},
    {"UnidadeEstoque", Tipo::Texto, 20},
    {"QuantidadeConvertida", Tipo::Real, 0, "#,0.000"},
    {"AplicacaoDireta", Tipo::Inteiro},
    {"CodigoAlmoxarifado", Tipo::Real},
    {"AgruparMaterial", Tipo::Texto, 20},
    {"CfopDe", Tipo::Texto, 20},
    {"CfopPara", Tipo::Texto, 20},
    {"IcmsDe", Tipo::Texto, 20},
    {"IcmsPara", Tipo::Texto, 20},
    {"AliquotaIcms", Tipo::Real},
    {"ReducaoIcms", Tipo::Real},
    {"IpiDe", Tipo::Texto, 20},
    {"IpiPara", Tipo::Texto, 20},
    {"AliquotaIPI", Tipo::Real},
    {"CofinsDe", Tipo::Texto, 20},
    {"CofinsPara", Tipo::Texto, 20},
    {"AliquotaPis", Tipo::Real},
    {"AliquotaCofins", Tipo::Real},
    {"FORMATO_ICMS_ST_RETIDO", Tipo::Real},
    {"BASE_CALCULO_ICMS_ST_RETIDO", Tipo::Real},
    {"ALIQUOTA_ICMS_ST_RETIDO", Tipo::Real},
    {"VALOR_ICMS_ST_RETIDO", Tipo::Real},
    {"ALIQUOTA_RED_ICMS_ST_RETIDO", Tipo::Real},
    {"BaseCalculoIcms", Tipo::Real},
    {"ValorIcms", Tipo::Real},
    {"BaseCalculoIcmsST", Tipo::Real},
    {"AliquotaIcmsST", Tipo::Real},
    {"ValorIcmsST", Tipo::Real},
    {"BaseCalculoIPI", Tipo::Real},
    {"ValorIPI", Tipo::Real},
    {"BaseCalculoPIS", Tipo::Real},
    {"ValorPIS", Tipo::Real},
    {"BaseCalculoCofins", Tipo::Real},
    {"ValorCofins", Tipo::Real},
    {"DescontoItem", Tipo::Real},
    {"ValorFrete", Tipo::Real},
    {"DespesasAcessorias", Tipo::Real},
    {"id_item", Tipo::Inteiro},
    {"PctReducaoAliq", Tipo::Inteiro},
    {"id_parametro_imp_ent_ICMS", Tipo::Real, 0, "", Onde::Unificada},
    {"id_parametro_imp_ent_IPI", Tipo::Real, 0, "", Onde::Unificada},
    {"id_parametro_imp_ent_PISCOFINS", Tipo::Real, 0, "", Onde::Unificada},
};

// The classic generation gets the first seven fields only. Code that touches the advance fields or
// SequencialTitulo must therefore run for the unified form alone.
const Campo kTitulos[] = {
    {"Fornecedor", Tipo::Real},
    {"RazaoSocial", Tipo::Texto, 100},
    {"NumeroDuplicata", Tipo::Texto, 7},
    {"DataVencimento", Tipo::Data},
    {"Valor", Tipo::Real, 0, kValor},
    {"Sequencial", Tipo::Inteiro},
    {"Aprovado", Tipo::Inteiro},
    {"Adiantamento", Tipo::Inteiro, 0, "", Onde::Unificada},
    {"SequencialTitulo", Tipo::Real, 0, "", Onde::Unificada},
    {"AdiantamentoDescricao", Tipo::Texto, 40, "", Onde::Unificada, true},
};

// DataEmissao and valor are held as text, so code that compares or adds them has to convert them
// first.
const Campo kDocumentos[] = {
    {"Nota", Tipo::Real},       {"DataEmissao", Tipo::Texto, 100}, {"especie", Tipo::Texto, 7},
    {"serie", Tipo::Texto, 19}, {"chaveacesso", Tipo::Texto, 44},  {"Mod", Tipo::Texto, 20},
    {"valor", Tipo::Texto, 20},
};

// Serves both the distribution table and its auxiliary one. ProdutoPara, CodigoAlmoxarifado and
// id_item tie a share to its item row and keep the types and size they have in kMapeamento,
// because the values are copied over as they stand.
const Campo kDistribuicao[] = {
    {"CodigoContaContabil", Tipo::Real},
    {"ContaContabil", Tipo::Texto, 100},
    {"CodigoObjetoCusto", Tipo::Texto, 7},
    {"ObjetoCusto", Tipo::Texto, 19},
    {"Valor", Tipo::Real},
    {"ProdutoPara", Tipo::Texto, 20},
    {"CodigoAlmoxarifado", Tipo::Real},
    {"id_item", Tipo::Inteiro},
};

// In the classic generation this table has the order number as its single column.
const Campo kOrdens[] = {
    {"NUMERO_ORDEM_COMPRA", Tipo::Texto, 15},
    {"ANO_ORDEM_COMPRA", Tipo::Real, 0, "", Onde::Unificada},
    {"CODIGO_EMPENHO", Tipo::Real, 0, "", Onde::Unificada},
    {"PRAZO_PAGAMENTO", Tipo::Texto, 40, "", Onde::Unificada},
};

// No field is marked Unificada, here or in kOrdensGado, because buildMemoryTables creates these
// two tables for the unified form only.
const Campo kBoletins[] = {
    {"ID_BOLETIM_OCORRENCIA_DEV", Tipo::Real},
    {"DATA", Tipo::Data},
    {"SEQUENCIAL_PEDIDO", Tipo::Real},
    {"DESC_RECEPCAO_FISICA", Tipo::Texto, 3},
    {"NF", Tipo::Real},
    {"TIPO_DEVOLUCAO", Tipo::Texto, 8},
};

const Campo kOrdensGado[] = {
    {"ID_NOTA_ENTRADA_ORD_COMP_GADO", Tipo::Real},
    {"SEQUENCIAL_NOTA_ENTRADA", Tipo::Real},
    {"ID_ORDEM_COMPRA_GADO", Tipo::Real},
    {"PECUARISTA", Tipo::Texto, 100},
    {"PROPRIEDADE", Tipo::Texto, 40},
    {"VALOR_TOTAL", Tipo::Real},
};

db::FieldKind kindOf(Tipo t)
{
    // Without a default branch the compiler can warn when a new Tipo has no case; the return after
    // the switch covers values outside the enumeration.
    switch (t) {
    case Tipo::Texto:
        return db::FieldKind::String;
    case Tipo::Real:
        return db::FieldKind::Float;
    case Tipo::Inteiro:
        return db::FieldKind::Integer;
    case Tipo::Data:
        return db::FieldKind::DateTime;
    }
    return db::FieldKind::String;
}

} // namespace

// m_geracao must be set before this runs, since it decides both fields and tables. Each call
// creates new objects owned by the form, so it is meant to run once.
void DeParaForm::buildMemoryTables()
{
    const bool unificada = m_geracao == Geracao::Unified;
    auto tabela = [this, unificada](const char *nome, const Campo *inicio, const Campo *fim,
                                    std::initializer_list<const char *> fora = {}) {
        auto *t = new db::MemoryTable(this);
        t->setObjectName(QString::fromLatin1(nome));
        for (const Campo *c = inicio; c != fim; ++c) {
            if (c->onde == Onde::Unificada && !unificada)
                continue;
            // The string_view compares the characters; comparing the two pointers would only
            // compare addresses.
            if (std::any_of(fora.begin(), fora.end(),
                            [c](const char *f) { return std::string_view(f) == c->nome; }))
                continue;
            // A local copy, so the shared list keeps its 60 characters. The shorter size applies
            // to any table that passes an exclusion list, which at present is RxMemoryDataAux
            // alone.
            int tamanho = c->tamanho;
            // The regrouping table keeps the shorter description.
            if (fora.size() > 0 && std::string_view(c->nome) == "DescricaoProdutoPara")
                tamanho = 40;
            if (c->calculado)
                t->addCalculatedField(QString::fromLatin1(c->nome), kindOf(c->tipo), tamanho);
            else
                t->addField(QString::fromLatin1(c->nome), kindOf(c->tipo), tamanho,
                            QString::fromUtf8(c->formato));
        }
        // Opened only once the field list is complete, so callers receive a table ready for rows.
        t->open();
        return t;
    };
    auto fonte = [this](const char *nome, db::Query *q) {
        auto *ds = new db::DataSource(this);
        ds->setObjectName(QString::fromLatin1(nome));
        ds->setDataSet(q);
        return ds;
    };
    RxMemoryData = tabela("RxMemoryData", std::begin(kMapeamento), std::end(kMapeamento));
    RxMemoryDataAux = tabela("RxMemoryDataAux", std::begin(kMapeamento), std::end(kMapeamento),
                             {"AgruparMaterial", "NotaRemessa"});
    RxMTitulos = tabela("RxMTitulos", std::begin(kTitulos), std::end(kTitulos));
    RxMemoryDocRelacionados =
        tabela("RxMemoryDocRelacionados", std::begin(kDocumentos), std::end(kDocumentos));
    RxMDistribuicaoCusto =
        tabela("RxMDistribuicaoCusto", std::begin(kDistribuicao), std::end(kDistribuicao));
    RxMDistribuicaoCustoAux =
        tabela("RxMDistribuicaoCustoAux", std::begin(kDistribuicao), std::end(kDistribuicao));
    RxMemoryOrdemCompra = tabela("RxMemoryOrdemCompra", std::begin(kOrdens), std::end(kOrdens));
    // The classic form gets neither table and the two pointers are not assigned here, so code
    // using them must check the generation first.
    if (unificada) {
        RxMemoryBO = tabela("RxMemoryBO", std::begin(kBoletins), std::end(kBoletins));
        RxMemoryOcAnimais =
            tabela("RxMemoryOcAnimais", std::begin(kOrdensGado), std::end(kOrdensGado));
    }
    DataSource = fonte("DataSource", RxMemoryData);
    Ds_Titulos = fonte("Ds_Titulos", RxMTitulos);
    DS_DocRelacionados = fonte("DS_DocRelacionados", RxMemoryDocRelacionados);
    DS_DistribuicaoCusto = fonte("DS_DistribuicaoCusto", RxMDistribuicaoCusto);
    DS_OrdemCompra = fonte("DS_OrdemCompra", RxMemoryOrdemCompra);
    // The material completion's field events (resolucaomaterial.cpp).
    ligaEventosMaterial();
}

void DeParaForm::esvazia(db::Query *tabela)
{
    // A null pointer or a query that is not a memory table fails the cast and is left untouched.
    if (auto *t = qobject_cast<db::MemoryTable *>(tabela))
        t->emptyTable();
}

void DeParaForm::ordenaItens()
{
    // The cast is unchecked: it relies on buildMemoryTables having created RxMemoryData as a
    // MemoryTable, so this must not be called earlier.
    static_cast<db::MemoryTable *>(RxMemoryData)->setSortFields(QStringLiteral("ProdutoPara"));
}

} // namespace xmlimport
