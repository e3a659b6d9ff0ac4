// The mapping engine of the unified form on an NF-e 4.00 of 30, 300 and 990 items over 20 distinct
// materials, every mapping learned: from the category's confirmation (the category exit) to the
// rows ready; and a purchase order added to the 300 rows built; against the bare work side by side
// in the same process: a pugixml walk of the same elements with their decimals read, and the
// statements the exit sent (traced), each prepared once on a bare session and replayed in the same
// order and round trips. Run with the libpq environment of a private server (. $NORVA_PG_DIR/env);
// works in a clone of the template of its own.

#include <bench/support/answeringdialogs.h>
#include <bench/support/benchsupport.h>
#include <bench/support/replay.h>
#include <bench/xmlimport/nfebench.h>

#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/deparanovosql.h>
#include <xmlimport/mapeamentosql.h>
#include <xmlimport/regrasmapeamento.h>
#include <xmlimport/resolucaomaterialsql.h>

#include <platform/db/database.h>
#include <platform/db/memorytable.h>
#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/xml/document.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using bench::kEmitente;
using bench::SemRegras;
constexpr int kMateriais = 20;
constexpr int kCategoria = 41;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

QString nfe(int items)
{
    QString det;
    for (int i = 1; i <= items; ++i)
        det += QStringLiteral(
                   "<det nItem=\"%1\"><prod><cProd>EP9%2</cProd><cEAN>SEM GTIN</cEAN><xProd>Farelo "
                   "de soja lote %1</xProd><NCM>23040010</NCM><CFOP>5101</CFOP><uCom>KG</uCom>"
                   "<qCom>12.5000</qCom><vUnCom>31.9000000000</vUnCom><vProd>398.75</vProd>"
                   "<vDesc>1.00</vDesc><indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0"
                   "</orig><CST>00</CST><modBC>3</modBC><vBC>398.75</vBC><pICMS>12.00</pICMS>"
                   "<vICMS>47.85</vICMS></ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST>"
                   "<vBC>398.75</vBC><pIPI>5.00</pIPI><vIPI>19.94</vIPI></IPITrib></IPI><PIS>"
                   "<PISAliq><CST>01</CST><vBC>398.75</vBC><pPIS>1.65</pPIS><vPIS>6.58</vPIS>"
                   "</PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>398.75</vBC><pCOFINS>7.60"
                   "</pCOFINS><vCOFINS>30.31</vCOFINS></COFINSAliq></COFINS></imposto></det>\n")
                   .arg(i)
                   .arg(i % kMateriais, 2, 10, QLatin1Char('0'));
    return bench::nfeCerealista(det);
}

/// The mapping form on the document xml, its date typed, ready for the category's exit.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *mappingForm(SemRegras &regras, const QString &xml)
{
    auto *form = ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>();
    form->regrasImposto = &regras;
    form->CodigoEmpresa = 71;
    form->UfEmpresa = QStringLiteral("SP");
    form->nEspecie = QStringLiteral("NFE");
    form->XMLDocument1 = xml;
    form->ExecutaWS(QStringLiteral("NFE"));
    form->CarregaDadosNotaFiscal();
    form->edt_Data->setDate(QDate(2026, 3, 10));
    return form;
}

/// The mapping form on a document of items items.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *mappingForm(SemRegras &regras, int items)
{
    return mappingForm(regras, nfe(items));
}

/// The rows emptied and the category typed again (not timed).
void again(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *form)
{
    static_cast<db::MemoryTable *>(form->RxMemoryData)->emptyTable();
    form->old_Categoria = 0;
    form->edt_CategoriaEntrada->setText(QString::number(kCategoria));
}

void BM_Engine(benchmark::State &state)
{
    SemRegras regras;
    auto *form = mappingForm(regras, int(state.range(0)));
    auto *linhas = static_cast<db::MemoryTable *>(form->RxMemoryData);
    for (auto _ : state) {
        state.PauseTiming();
        again(form);
        state.ResumeTiming();
        form->edt_CategoriaEntradaExit(form);
        benchmark::DoNotOptimize(linhas->rowCount());
    }
    if (linhas->rowCount() != state.range(0) || !form->conclusaoMotor.concluido)
        state.SkipWithError("the rows are missing");
    // the engine's reads of the last run, and the exit's own three (description, category row,
    // ICMS situation of the current row)
    state.counters["statements"] = double(form->leiturasMotor.leituras() + 3);
    state.counters["items"] = double(state.range(0));
    delete form;
}
BENCHMARK(BM_Engine)->Arg(30)->Arg(300)->Arg(990)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double numero(const pugi::xml_node &n, const char *nome)
{
    return std::strtod(n.child(nome).text().get(), nullptr);
}

/// The first sub-element of a tax group whose CST is written, with its texts read.
void grupo(const pugi::xml_node &tributo)
{
    for (pugi::xml_node g = tributo.first_child(); g; g = g.next_sibling()) {
        if (!*g.child("CST").text().get())
            continue;
        benchmark::DoNotOptimize(g.child("orig").text().get());
        benchmark::DoNotOptimize(g.child("CST").text().get());
        for (pugi::xml_node v = g.first_child(); v; v = v.next_sibling())
            if (v.name()[0] == 'v' || v.name()[0] == 'p')
                benchmark::DoNotOptimize(std::strtod(v.text().get(), nullptr));
        return;
    }
}

/// The bare side of the exit on the document xml.
void bare(benchmark::State &state, const QString &xml)
{
    const QByteArray bytes = xml.toUtf8();
    // What one exit sent (traced after a first exit, so that its statements are kept prepared).
    std::optional<bench::Replay> replay;
    {
        SemRegras regras;
        std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> form(mappingForm(regras, xml));
        again(form.get());
        form->edt_CategoriaEntradaExit(form.get());
        again(form.get());
        replay.emplace(
            bench::replayOf(*g_db, g_bare, [&] { form->edt_CategoriaEntradaExit(form.get()); }));
    }
    pugi::xml_document document;
    document.load_buffer(bytes.constData(), size_t(bytes.size()));
    const pugi::xml_node inf = document.child("nfeProc").child("NFe").child("infNFe");
    for (auto _ : state) {
        for (pugi::xml_node det = inf.child("det"); det; det = det.next_sibling("det")) {
            benchmark::DoNotOptimize(det.attribute("nItem").as_int());
            const pugi::xml_node prod = det.child("prod");
            for (const char *t : {"cProd", "xProd", "uCom", "CFOP", "xPed"})
                benchmark::DoNotOptimize(prod.child(t).text().get());
            for (const char *d : {"qCom", "vUnCom", "vProd", "vFrete", "vDesc", "vOutro"})
                benchmark::DoNotOptimize(numero(prod, d));
            const pugi::xml_node imposto = det.child("imposto");
            grupo(imposto.child("ICMS"));
            grupo(imposto.child("IPI"));
            grupo(imposto.child("COFINS"));
            grupo(imposto.child("PIS"));
        }
        replay->run();
    }
    state.counters["statements"] = double(replay->statements());
    state.counters["items"] = double(state.range(0));
}

void BM_Bare(benchmark::State &state)
{
    bare(state, nfe(int(state.range(0))));
}
BENCHMARK(BM_Bare)->Arg(30)->Arg(300)->Arg(990)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The document of items items whose CFOPs take cfops distinct codes in turn (5101, 5102, ...),
/// each learned as its own entry CFOP (1101, 1102, ...), which the grid's rules check.
QString nfeCfops(int items, int cfops)
{
    const QString cfop = QStringLiteral("<CFOP>5101</CFOP>");
    const QStringList partes = nfe(items).split(cfop);
    QString texto = partes.first();
    for (int i = 1; i < partes.size(); ++i)
        texto += QStringLiteral("<CFOP>%1</CFOP>").arg(5101 + i % cfops) + partes[i];
    return texto;
}

/// The category's exit as BM_Engine times it, on a document of range(0) items over range(1)
/// distinct CFOPs: every row's codes pass the grid's rules (the supplier, the CFOP list of the
/// row's direction, the ICMS, IPI and PIS/COFINS situations), read through the run's cache.
void BM_EngineRegras(benchmark::State &state)
{
    SemRegras regras;
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> form(
        mappingForm(regras, nfeCfops(int(state.range(0)), int(state.range(1)))));
    auto *linhas = static_cast<db::MemoryTable *>(form->RxMemoryData);
    for (auto _ : state) {
        state.PauseTiming();
        again(form.get());
        state.ResumeTiming();
        form->edt_CategoriaEntradaExit(form.get());
        benchmark::DoNotOptimize(linhas->rowCount());
    }
    if (linhas->rowCount() != state.range(0) || !form->conclusaoMotor.concluido)
        state.SkipWithError("the rows are missing");
    state.counters["statements"] = double(form->leiturasMotor.leituras() + 3);
    state.counters["items"] = double(state.range(0));
}
BENCHMARK(BM_EngineRegras)
    ->Args({300, 1})
    ->Args({300, 10})
    ->Args({990, 10})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

/// Its bare side: the same pugixml walk and the statements the exit sent (traced), each distinct
/// key's once, replayed on a bare session.
void BM_BareRegras(benchmark::State &state)
{
    bare(state, nfeCfops(int(state.range(0)), int(state.range(1))));
}
BENCHMARK(BM_BareRegras)
    ->Args({300, 1})
    ->Args({300, 10})
    ->Args({990, 10})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

/// The mapping form of a document of items items, its rows built by the engine, its category's
/// order panel ready.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *formWithRows(SemRegras &regras, int items)
{
    auto *form = mappingForm(regras, items);
    again(form);
    form->edt_CategoriaEntradaExit(form);
    return form;
}

/// The order listed by the previous add taken out again (not timed): its delete rebuilds the memo.
void withoutOrder(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *form)
{
    while (!form->RxMemoryOrdemCompra->isEmpty())
        form->RxMemoryOrdemCompra->deleteRecord();
}

/// Adding a purchase order to a document of range(0) rows, once the lookup answered: the order
/// read, its row posted (the memo rebuilt), then the rows' material refresh by the listed orders
/// inside one run of the engine's reads (each distinct read once).
void BM_AdicionaOrdem(benchmark::State &state)
{
    SemRegras regras;
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> form(
        formWithRows(regras, int(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        withoutOrder(form.get());
        state.ResumeTiming();
        form->adicionaOrdemEscolhida(QStringLiteral("2024/1"));
    }
    if (form->RxMemoryOrdemCompra->recordCount() != 1 ||
        form->RxMemoryData->recordCount() != state.range(0))
        state.SkipWithError("the order or the rows are missing");
    state.counters["statements"] = double(form->leiturasMotor.leituras() + 1);
    state.counters["items"] = double(state.range(0));
}
BENCHMARK(BM_AdicionaOrdem)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// Its bare side: the statements one add sent (traced after a first add), each prepared once on a
/// bare session and replayed in the same order and round trips.
void BM_BareAdicionaOrdem(benchmark::State &state)
{
    std::optional<bench::Replay> replay;
    {
        SemRegras regras;
        std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> form(
            formWithRows(regras, int(state.range(0))));
        form->adicionaOrdemEscolhida(QStringLiteral("2024/1"));
        withoutOrder(form.get());
        replay.emplace(bench::replayOf(
            *g_db, g_bare, [&] { form->adicionaOrdemEscolhida(QStringLiteral("2024/1")); }));
    }
    for (auto _ : state)
        replay->run();
    state.counters["statements"] = double(replay->statements());
    state.counters["items"] = double(state.range(0));
}
BENCHMARK(BM_BareAdicionaOrdem)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The supplier's 20 learned materials among some thousands of other suppliers' codes, and the
    // category's mappings among other categories', so that every lookup has rows to pass over.
    bench::Environment environment(QStringLiteral(R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf)
VALUES (71, 'Agropecuária Norva S/A', '11222333000181', 'SP');
INSERT INTO norva_mat.parametro_materiais (codigo_empresa) VALUES (71);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (6501, 6501, 'Cerealista Ltda', '1', '%1', 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, id_entidade, uf)
VALUES (501, 'Cerealista Ltda', '%1', 6501, 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf)
SELECT 1000 + g, 'Outro ' || g, lpad(g::text, 14, '0'), 'SP' FROM generate_series(1, 200) g;
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, devolucao)
VALUES (41, 'Compra de insumos', 0);
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, id_classificacao_fiscal,
       situacao, aplicacao_direta)
SELECT 4100 + g, 'MATERIAL ' || g, 'KG', 77, 'D', 0 FROM generate_series(0, 19) g;
-- each material converts from its own unit, as the register keeps it
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('KG', 'Quilograma') ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao,
       unidade_default)
SELECT 4100 + g, 'KG', 1, 1 FROM generate_series(0, 19) g;
INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor,
       codigo_material, codigo_material_fornecedor)
SELECT g + 1, 501, 4100 + g, '9' || lpad(g::text, 2, '0') FROM generate_series(0, 19) g;
INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor,
       codigo_material, codigo_material_fornecedor)
SELECT 100 + g, 1001 + g % 200, 5000 + g, (g % 997)::text FROM generate_series(1, 5000) g;
INSERT INTO norva_mat.depara_natureza_operacao
SELECT g, 1000 + g, '5101', 1101 FROM generate_series(1, 300) g;
INSERT INTO norva_mat.depara_natureza_operacao VALUES (1000, 41, '5101', 1101);
INSERT INTO norva_mat.depara_situacao_tributaria
SELECT g, 1000 + g, '000', '090' FROM generate_series(1, 300) g;
INSERT INTO norva_mat.depara_situacao_tributaria VALUES (1000, 41, '000', '090');
INSERT INTO norva_mat.depara_situacao_tributaria_ipi
SELECT g, 1000 + g, '050', '049' FROM generate_series(1, 300) g;
INSERT INTO norva_mat.depara_situacao_tributaria_ipi VALUES (1000, 41, '050', '049');
INSERT INTO norva_mat.depara_st_pis_cofins
SELECT g, 1000 + g, '01', '50' FROM generate_series(1, 300) g;
INSERT INTO norva_mat.depara_st_pis_cofins VALUES (1000, 41, '01', '50');
-- the learned codes as the firm registered them: the grid's rules refuse any other; ten CFOPs of
-- the supplier learned for the category, each with its own entry CFOP
INSERT INTO norva_mat.depara_natureza_operacao
SELECT 1000 + g, 41, (5101 + g)::text, 1101 + g FROM generate_series(1, 9) g;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao)
SELECT 1101 + g, 'Compra ' || g, 'Compra ' || g, 'DE', 'E' FROM generate_series(0, 9) g
ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET tipo_natureza = 'DE', operacao = 'E';
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('090', 'Outras', 3) ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('049', 'Outras entradas', 'E', 3) ON CONFLICT (codigo_situacao_ipi) DO UPDATE SET operacao = 'E';
-- the document's IPI as the engine keys it ("50"), learned too, so that its check reads the situation
INSERT INTO norva_mat.depara_situacao_tributaria_ipi VALUES (1001, 41, '50', '049');
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       aliq_pis_nao_cumulativo, aliq_pis_cumulativo, aliq_cofins_nao_cumulativo, aliq_cofins_cumulativo)
VALUES ('50', 'Crédito vinculado a receita tributada', 'E', 1.65, 0.65, 7.6, 3);
-- the order the document delivers, for its 20 materials, among the supplier's older ones
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem, data_emissao,
       codigo_fornecedor, codigo_empenho, valor_total, enviada, aprovado, codigo_empresa, direta)
SELECT 2024, g, '2024/' || g, '2024-01-02', 501, 3101, 1000, 1, 'S', 71, 0 FROM generate_series(1, 200) g;
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade,
       quantidade_recebida, valor_unitario, aprovado, tipo_aplicacao, id_item_compra)
SELECT 2024, o, 4100 + m, 100, 0, 31.9, 1, 'E', o * 100 + m
  FROM generate_series(1, 200) o, generate_series(0, 19) m;
ANALYZE;
)SQL")
                                       .arg(QString::fromLatin1(kEmitente)));
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::No));
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}
