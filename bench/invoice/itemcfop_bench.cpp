// The unified item editor on a stored item of a document of 300 items: its show sequence, the
// CFOP field left with a changed code (the entry check, the credit base and type, the state
// rules, the average cost), the discount value left with a changed value (the other items'
// discounts summed into the document's, the item's values, the release boxes, the situations),
// and the PIS/COFINS situation left with a changed code (the situation's check, its name, the
// company regime's default rates, the credit boxes, the release boxes, the situations);
// each against the same statements with the same values replayed by a bare libpq loop, prepared
// once as the layer keeps them, in the same run. Run with the libpq environment of a private
// server (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped at the end.

#include "itembench.h"

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/itemeditor.h>

#include <platform/uidata/dbedit.h>

#include <bench/support/replay.h>

#include <stdexcept>

namespace {

constexpr double kDoc = 300;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 300 with 300 items of CFOP 1102; 1102 and 1403 are entry CFOPs inside the state with
// their allowed credit base and type; "50" and "51" taxed entry PIS/COFINS situations with
// default rates of their own, "50" reaching the average cost.
const char *kFill = R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria, ativa_nota_entrada_unificada, compra_grade, codigo_pais_empresa)
VALUES (1, 1, 0, 55);
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais) VALUES (1, 'Frigorífico Um', 'MS', 1);
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (1, '55', 'NF-e');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario, frete)
VALUES (1, 'Compra', 0, 0);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf) VALUES (10, 'FORNECEDOR', '12345678000195', 'MS');
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'Central');
INSERT INTO norva_mat.material (codigo_material, nome) SELECT 1000 + m, 'Material ' || m FROM generate_series(1, 300) m;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao)
VALUES (1102, 'Compra', 'Compra', 'DE', 'E'), (1403, 'Compra com ST', 'Compra com ST', 'DE', 'E');
INSERT INTO norva_fis.base_credito_pis_cofins (codigo_credito, descricao) VALUES (1, 'Revenda'), (2, 'Insumos');
INSERT INTO norva_fis.tipo_credito_pis_cofins (codigo_credito, descricao) VALUES (101, 'Básica'), (102, 'Diferenciada');
INSERT INTO norva_fis.base_credito_cfop VALUES (1102, 1), (1403, 2);
INSERT INTO norva_fis.tipo_credito_cfop VALUES (1102, 101), (1403, 102);
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero, incide_custo_medio, permite_pessoa_fisica,
       aliq_pis_nao_cumulativo, aliq_pis_cumulativo, aliq_cofins_nao_cumulativo, aliq_cofins_cumulativo)
VALUES ('50', 'Com crédito, receita tributada', 'E', 1, 0, 1, 1, 1.65, 0.65, 7.6, 3),
       ('51', 'Com crédito, receita não tributada', 'E', 1, 0, 0, 1, 2.1, 0.65, 9.65, 3);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       descontos, id_modelo_documento_efd)
VALUES (300, 1, 300, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 45450, 45000, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       valor_frete, desconto_nota, despesas_acessorias, codigo_natureza_operacao, codigo_base_credito, codigo_tipo_credito)
SELECT 300000 + i, 300, 1000 + i, 1, 10, 10, 10, 15, 15, 150, 150, 1.5, 0, 0, 1102, 1, 101 FROM generate_series(1, 300) i;
ANALYZE;
)SQL";

// The header on document 300 with the item editor on its first item.
struct Header : bench::UnifiedHeader
{
    items::ItemEditor *item = nullptr;
    Header() : bench::UnifiedHeader(*g_db, kDoc)
    {
        if (form->subForms() && form->subForms()->item())
            item = dynamic_cast<items::ItemEditor *>(form->subForms()->item()->editor());
        if (!item)
            throw std::runtime_error("the header has no item editor");
        item->MainTable = &items;
    }
    ~Header()
    {
        if (items.state() != db::DataSetState::Browse)
            items.cancel();
    }
    void mostra()
    {
        item->FormShow();
        item->chamadas.clear();
    }
    /// The discount value entered, changed to valor and left (the situations applied, as after
    /// the show).
    void desconto(double valor)
    {
        if (items.state() == db::DataSetState::Browse)
            items.edit();
        item->executaVerificaSituacao = true;
        item->DBEdit17Enter(item->DBEdit17);
        items.fieldByName(QStringLiteral("VALOR_DESCONTO_ITEM")).setAsFloat(valor);
        item->DBEdit17Exit(item->DBEdit17);
        item->chamadas.clear();
    }
    /// The CFOP entered, changed to cfop and left.
    void cfop(double cfop)
    {
        if (items.state() == db::DataSetState::Browse)
            items.edit();
        item->DBEdit18Enter(item->DBEdit18);
        items.fieldByName(QStringLiteral("CODIGO_NATUREZA_OPERACAO")).setAsFloat(cfop);
        item->DBEdit18Exit(item->DBEdit18);
        item->chamadas.clear();
    }
    /// The PIS/COFINS situation entered, changed to codigo and left (the situations applied, as
    /// after the show).
    void situacaoPisCofins(const char *codigo)
    {
        if (items.state() == db::DataSetState::Browse)
            items.edit();
        item->executaVerificaSituacao = true;
        item->DBEdit51Enter(nullptr);
        items.fieldByName(QStringLiteral("SITUACAO_TRIBUTARIA_PIS"))
            .setAsString(QString::fromLatin1(codigo));
        item->DBEdit51Exit(nullptr);
        item->chamadas.clear();
    }
};

void BM_ShowStoredItem(benchmark::State &state)
{
    Header h;
    for (auto _ : state)
        h.mostra();
    state.counters["items"] = double(h.items.rowCount());
}
BENCHMARK(BM_ShowStoredItem)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void BM_ReplayShowStoredItem(benchmark::State &state)
{
    Header h;
    h.mostra();
    h.mostra();
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.mostra(); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayShowStoredItem)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void BM_CfopExitChanged(benchmark::State &state)
{
    Header h;
    bool outro = false;
    for (auto _ : state)
        h.cfop((outro = !outro) ? 1403 : 1102);
    state.counters["base"] = h.items.fieldByName(QStringLiteral("CODIGO_BASE_CREDITO")).asFloat();
}
BENCHMARK(BM_CfopExitChanged)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void BM_ReplayCfopExitChanged(benchmark::State &state)
{
    Header h;
    h.cfop(1403);
    h.cfop(1102);
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.cfop(1403); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayCfopExitChanged)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

/// The other 299 items with a discount of 1.00 each while the benchmark runs.
struct OutrosDescontos
{
    OutrosDescontos() { marca(1); }
    ~OutrosDescontos() { marca(0); }
    static void marca(double valor)
    {
        g_db->exec(QStringLiteral("UPDATE norva_mat.item_entrada SET valor_desconto_item = "
                                  ":valor WHERE sequencial_item_entrada > 300001"),
                   {{QStringLiteral("valor"), valor}});
    }
};

void BM_DiscountValueExitChanged(benchmark::State &state)
{
    OutrosDescontos outros;
    Header h;
    bool outro = false;
    for (auto _ : state)
        h.desconto((outro = !outro) ? 2 : 1);
    state.counters["descontos"] =
        h.data.notaEntrada().fieldByName(QStringLiteral("DESCONTOS")).asFloat();
}
BENCHMARK(BM_DiscountValueExitChanged)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

void BM_ReplayDiscountValueExitChanged(benchmark::State &state)
{
    OutrosDescontos outros;
    Header h;
    h.desconto(2);
    h.desconto(1);
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.desconto(2); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayDiscountValueExitChanged)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseRealTime();

void BM_PisCofinsSituationExitChanged(benchmark::State &state)
{
    Header h;
    bool outro = false;
    for (auto _ : state)
        h.situacaoPisCofins((outro = !outro) ? "51" : "50");
    state.counters["cofins"] =
        h.items.fieldByName(QStringLiteral("ALIQUOTA_PERCENTUAL_COFINS")).asFloat();
}
BENCHMARK(BM_PisCofinsSituationExitChanged)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseRealTime();

void BM_ReplayPisCofinsSituationExitChanged(benchmark::State &state)
{
    Header h;
    h.situacaoPisCofins("51");
    h.situacaoPisCofins("50");
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.situacaoPisCofins("51"); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayPisCofinsSituationExitChanged)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, kFill, g_db, g_bare);
}
