// The unified form's order consolidation when the category of an NF-e of 300 items (150 of them
// of direct application, 20 materials; and 900, 450) is confirmed with five orders listed: the memo
// merged with the order grid (`ConsolidaOrdensCompra`), the rows' material refresh it runs again
// and the per-material distribution of the direct rows from the orders' items; against the
// statements it sent (traced), each prepared once on a bare session and replayed in the same order
// and round trips, side by side in the same process. Run with the libpq environment of a private
// server
// (. $NORVA_PG_DIR/env); works in a clone of the template of its own.

#include <bench/support/answeringdialogs.h>
#include <bench/support/benchsupport.h>
#include <bench/support/replay.h>
#include <bench/xmlimport/nfebench.h>

#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/regrasmapeamento.h>

#include <platform/db/database.h>
#include <platform/db/memorytable.h>
#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <memory>
#include <optional>

namespace {

using bench::kEmitente;
using bench::SemRegras;
constexpr int kMateriais = 20;
constexpr int kOrdens = 5;
constexpr int kCategoria = 41;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

QString nfe(int items)
{
    QString det;
    for (int i = 1; i <= items; ++i)
        det +=
            QStringLiteral(
                "<det nItem=\"%1\"><prod><cProd>EP9%2</cProd><cEAN>SEM GTIN</cEAN><xProd>Servico "
                "lote %1</xProd><NCM>23040010</NCM><CFOP>5101</CFOP><uCom>KG</uCom>"
                "<qCom>12.5000</qCom><vUnCom>31.9000000000</vUnCom><vProd>398.75</vProd>"
                "<vDesc>1.00</vDesc><vFrete>3.33</vFrete><indTot>1</indTot></prod><imposto>"
                "<ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>398.75</vBC>"
                "<pICMS>12.00</pICMS><vICMS>47.85</vICMS></ICMS00></ICMS></imposto></det>\n")
                .arg(i)
                .arg(i % kMateriais, 2, 10, QLatin1Char('0'));
    return bench::nfeCerealista(det);
}

/// The unified form on the document, its rows built by the category's exit, the five orders in
/// its order grid (and so in the memo).
std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> formWithOrders(SemRegras &regras,
                                                                         int itens)
{
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> form(
        ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>());
    form->regrasImposto = &regras;
    form->CodigoEmpresa = 71;
    form->UfEmpresa = QStringLiteral("SP");
    form->nEspecie = QStringLiteral("NFE");
    form->XMLDocument1 = nfe(itens);
    form->ExecutaWS(QStringLiteral("NFE"));
    form->CarregaDadosNotaFiscal();
    form->edt_Data->setDate(QDate(2026, 3, 10));
    form->edt_CategoriaEntrada->setText(QString::number(kCategoria));
    form->edt_CategoriaEntradaExit(form.get());
    for (int o = 1; o <= kOrdens; ++o)
        form->adicionaOrdemEscolhida(QStringLiteral("2024/%1").arg(o));
    return form;
}

/// The shares of the previous run given up (not timed): every direct material is distributed
/// again.
void semParcelas(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *form)
{
    form->RxMDistribuicaoCusto->setFiltered(false);
    static_cast<db::MemoryTable *>(form->RxMDistribuicaoCusto)->emptyTable();
}

int direta(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *form)
{
    int linhas = 0;
    db::Query &d = *form->RxMemoryData;
    for (int r = 0; r < d.rowCount(); ++r)
        linhas += d.valueAt(r, d.fieldByName(QStringLiteral("AplicacaoDireta")).index()).toInt();
    return linhas;
}

void BM_Consolidacao(benchmark::State &state)
{
    SemRegras regras;
    const int itens = int(state.range(0));
    const std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> form =
        formWithOrders(regras, itens);
    for (auto _ : state) {
        state.PauseTiming();
        semParcelas(form.get());
        state.ResumeTiming();
        form->ConsolidaOrdensCompra();
    }
    form->RxMDistribuicaoCusto->setFiltered(false);
    if (form->RxMemoryData->recordCount() != itens || direta(form.get()) != itens / 2 ||
        form->RxMDistribuicaoCusto->recordCount() != kMateriais)
        state.SkipWithError("the rows or the shares are missing");
    state.counters["items"] = double(itens);
    state.counters["shares"] = double(form->RxMDistribuicaoCusto->recordCount());
}
BENCHMARK(BM_Consolidacao)->Arg(300)->Arg(900)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Its bare side: the statements one consolidation sent (traced after a first one), each prepared
/// once on a bare session and replayed in the same order and round trips.
void BM_BareConsolidacao(benchmark::State &state)
{
    std::optional<bench::Replay> replay;
    {
        SemRegras regras;
        const std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> form =
            formWithOrders(regras, int(state.range(0)));
        semParcelas(form.get());
        form->ConsolidaOrdensCompra();
        semParcelas(form.get());
        replay.emplace(bench::replayOf(*g_db, g_bare, [&] { form->ConsolidaOrdensCompra(); }));
    }
    for (auto _ : state)
        replay->run();
    state.counters["statements"] = double(replay->statements());
    state.counters["items"] = double(state.range(0));
}
BENCHMARK(BM_BareConsolidacao)->Arg(300)->Arg(900)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The supplier's 20 learned materials; orders 2024/1 to 2024/5 hold an item of each, the
    // first ten materials requested for direct application, charged to two commitments by turns;
    // other orders of the supplier around them.
    bench::Environment environment(QStringLiteral(R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf)
VALUES (71, 'Agropecuária Norva S/A', '11222333000181', 'SP');
INSERT INTO norva_mat.parametro_materiais (codigo_empresa) VALUES (71);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (6501, 6501, 'Cerealista Ltda', '1', '%1', 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, id_entidade, uf)
VALUES (501, 'Cerealista Ltda', '%1', 6501, 'SP');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, devolucao)
VALUES (41, 'Compra de serviços', 0);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7101, 71, 'Central');
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, id_classificacao_fiscal,
       situacao, aplicacao_direta, codigo_almoxarifado)
SELECT 4100 + g, 'MATERIAL ' || g, 'KG', 77, 'D', 0, 7101 FROM generate_series(0, 19) g;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado)
SELECT 4100 + g, 7101 FROM generate_series(0, 19) g;
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('KG', 'Quilograma') ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao,
       unidade_default)
SELECT 4100 + g, 'KG', 1, 1 FROM generate_series(0, 19) g;
INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor,
       codigo_material, codigo_material_fornecedor)
SELECT g + 1, 501, 4100 + g, '9' || lpad(g::text, 2, '0') FROM generate_series(0, 19) g;
INSERT INTO norva_mat.depara_natureza_operacao VALUES (1000, 41, '5101', 1101);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao)
VALUES (1101, 'Compra', 'Compra', 'DE', 'E')
ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET tipo_natureza = 'DE', operacao = 'E';
INSERT INTO norva_mat.depara_situacao_tributaria VALUES (1000, 41, '000', '090');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('090', 'Outras', 3) ON CONFLICT DO NOTHING;
INSERT INTO norva_ger.empenho (codigo_empenho, descricao) VALUES (3101, 'Serviços de terceiros'),
       (3102, 'Manutenção');
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao)
VALUES (3101, 71, 3101, 'Serviços de terceiros'), (3102, 71, 3102, 'Manutenção');
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao) VALUES (71, 'Fábrica')
    ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem, data_emissao,
       codigo_fornecedor, codigo_empenho, valor_total, enviada, aprovado, codigo_empresa, direta)
SELECT 2024, g, '2024/' || g, '2024-01-02', 501, 3101, 1000, 1, 'S', 71, 0 FROM generate_series(1, 200) g;
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade,
       quantidade_recebida, valor_unitario, valor_total, aprovado, id_item_compra)
SELECT 2024, o, 4100 + m, 100, 0, 31.9, 100 * o, 1, o * 100 + m
  FROM generate_series(1, 200) o, generate_series(0, 19) m;
INSERT INTO norva_mat.solicitacao_compra (id_solicitacao_compra, id_item_compra, codigo_material, tipo,
       codigo_almoxarifado, codigo_empenho, codigo_objeto_custo)
SELECT o * 100 + m, o * 100 + m, 4100 + m, 2, 7101, 3101 + o % 2, CASE WHEN o % 2 = 0 THEN 71 END
  FROM generate_series(1, 200) o, generate_series(0, 9) m;
ANALYZE;
)SQL")
                                       .arg(QString::fromLatin1(kEmitente)));
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::No));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}
