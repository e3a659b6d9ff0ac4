// The origin rate of a stored item left changed in the unified item editor: the rate difference
// computed by the database, "DIF (+)" by the company's mark, then the item's DIFAL (the form of
// calculation over 30,000 entry-tax rules of 300 categories, the classification's exception and
// the supplier; the base and the value of the item-entry package); against the same statements
// with the same values read by a bare libpq loop (bench::Replay), prepared once as the layer keeps
// them, in the same run. --list prints the statements of one exit. Run with the libpq environment
// of a private server (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped
// at the end.

#include "itembench.h"

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/itemeditor.h>

#include <bench/support/replay.h>
#include <tests/support/db_statementtrace.h>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <stdexcept>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 100 of company 1 (MS) from supplier 10 (SP), category 150 of 300 with 100 rules each
// from SP to MS (qualifiers and forms varied); its 100 items of 1000.00, ICMS "000" under the
// interstate CFOP 2102, material 1001 and on of classification 7050 (no exception), internal rate
// 18 and origin 12.
const char *kFill = R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria, ativa_nota_entrada_unificada, compra_grade,
       inicio_imposto_entrada_auto)
VALUES (1, 1, 0, DATE '2026-01-01');
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais) VALUES (1, 'Frigorífico Um', 'MS', 1);
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (1, '55', 'NF-e');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       devolucao)
SELECT c, 'Compra ' || c, 0, 0 FROM generate_series(1, 300) c;
INSERT INTO norva_fis.parametro_imp_ent_icms (sequencial_categoria_entrada, uf_origem, uf_destino,
       natureza_estabelecimento, enquadramento_estabelecimento, id_classificacao_fiscal, codigo_natureza_operacao,
       codigo_situacao_tributaria, data_inicial, data_final, difal_forma_calculo)
SELECT c, 'SP', 'MS', r % 3, r % 2, CASE WHEN r % 5 = 0 THEN 7050 END, CASE WHEN r % 7 = 0 THEN 2102 END,
       CASE WHEN r % 11 = 0 THEN '000' END, DATE '2026-01-01' + (r % 30), NULL,
       CASE WHEN r % 2 = 0 THEN 'D' ELSE 'U' END
  FROM generate_series(1, 300) c, generate_series(1, 100) r;
INSERT INTO norva_fis.classificacao_fiscal (id_classificacao_fiscal, descricao, possui_excecao_regra_difal)
VALUES (7050, 'Carnes', 0);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, forma_calculo_difal)
VALUES (10, 'FORNECEDOR', '12345678000195', 'SP', 'U');
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'Central');
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao) VALUES ('KG', 'Quilo')
    ON CONFLICT (codigo_unidade_medida) DO NOTHING;
DELETE FROM norva_fis.situacao_tributaria;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada', 1);
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao = 2102;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza, operacao)
VALUES (2102, 'Compra de outro estado', 'FE', 'E');
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, id_classificacao_fiscal)
SELECT 1000 + m, 'Material ' || m, 'KG', 7050 FROM generate_series(1, 100) m;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) SELECT 1000 + m, 1, 1 FROM generate_series(1, 100) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
       sequencial_categoria_entrada, situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada,
       valor_total, total_produtos, valor_servico, descontos, despesas_acessorias, frete, importada,
       id_modelo_documento_efd)
VALUES (100, 1, 100, '1', 'NFE', 150, 'A', 'M', 1, 10, current_date, current_date, 100000, 100000, 0, 0, 0, 0, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       codigo_unidade_medida, quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item,
       valor_mercadoria, valor_total, codigo_natureza_operacao, codigo_situacao_tributaria, icms,
       base_calculo_icms, valor_icms_nfe, aliquota_icms_interno, aliquota_estado_origem, diferencial_aliquota)
SELECT 100 + i, 100, 1000 + i, 1, 'KG', 10, 10, 10, 100, 100, 1000, 1000, 2102, '000', 12, 1000, 120, 18, 12, 6
  FROM generate_series(1, 100) i;
ANALYZE norva_fis.parametro_imp_ent_icms, norva_mat.item_entrada, norva_mat.material, norva_mat.fornecedor;
)SQL";

// The unified header on document 100 as "&Altera" leaves it, the item editor's row the first item
// in edit.
struct Header
{
    bench::UnifiedHeader header{*g_db, 100};
    items::ItemEditor *item = nullptr;
    QWidget *origem = nullptr;

    Header()
    {
        item = dynamic_cast<items::ItemEditor *>(header.form->subForms()->item()->editor());
        if (!item)
            throw std::runtime_error("the header has no item editor");
        item->MainTable = &header.items;
        header.items.edit();
    }
    ~Header() { header.items.cancel(); }
    /// The origin rate entered, typed and left.
    void saiOrigem(double aliquota)
    {
        item->Edt_AliquotaEstadoOrigemEnter(nullptr);
        header.items.fieldByName(QStringLiteral("ALIQUOTA_ESTADO_ORIGEM")).setAsFloat(aliquota);
        item->Edt_AliquotaEstadoOrigemExit(nullptr);
        item->chamadas.clear();
    }
};

void BM_AliquotaOrigemDifal(benchmark::State &state)
{
    Header h;
    bool up = false;
    h.saiOrigem(7);
    for (auto _ : state)
        h.saiOrigem((up = !up) ? 12 : 7);
    state.counters["DIFAL"] =
        h.header.items.fieldByName(QStringLiteral("VALOR_DIFERENCIAL_ALIQUOTA")).asFloat();
}
BENCHMARK(BM_AliquotaOrigemDifal)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// What one exit sent (traced after two, so that its statements are kept prepared), replayed bare.
void BM_ReplayAliquotaOrigemDifal(benchmark::State &state)
{
    Header h;
    h.saiOrigem(7);
    h.saiOrigem(12);
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { h.saiOrigem(7); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayAliquotaOrigemDifal)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, kFill, g_db, g_bare, [] {
        Header h;
        h.saiOrigem(7);
        tests::StatementTrace trace(*g_db);
        h.saiOrigem(12);
        const QList<QByteArray> texts = trace.statements();
        std::printf("%lld statements\n", static_cast<long long>(texts.size()));
        for (const QByteArray &t : texts)
            std::printf("%s\n", t.constData());
    });
}
