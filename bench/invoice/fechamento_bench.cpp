// The close and the reopen of a stored document of 300 items on the classic header, every guard
// reached and let through (the reception difference of a weight-loss return, the accounting API,
// the origin, the linked return, the return lots, the inventories, the server's validation with
// the payables' notes and the counts, the apurações, the payables' approval, the reception reset)
// and both saves committed, against the statements one close and reopen sent (traced), each
// prepared once on a bare session and replayed in the same order and round trips, in the same run.
// Run with the libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of
// the template of its own, dropped at the end.

#include "itembench.h"

#include <bench/support/replay.h>

#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>

#include <platform/ui/groupbox.h>
#include <platform/ui/speedbutton.h>

namespace {

constexpr double kDoc = 6200;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 6200 of 300 items, each a product counted in a finished inventory that ended before
// its entry; a weight-loss return report counted in full with one return lot; a linked return
// whose NF-e is valid; an ICMS/IPI and a PIS/COFINS apuração closed for the month before; a
// payable awaiting approval; the document's reception.
const char *kFill = R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria, ativa_nota_entrada_unificada, compra_grade, aprovacao_pagamento)
VALUES (1, 0, 0, 1);
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais) VALUES (1, 'Frigorífico Um', 'MS', 1);
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao) VALUES (1, '55', 'NF-e');
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario,
       atualiza_estoque_entrada)
VALUES (1, 'Compra', 0, 'N');
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa) VALUES (110, 1110, 'FORNECEDOR', '1');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade)
VALUES (10, 'FORNECEDOR', '12345678000195', 'MS', 1110);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'Central');
INSERT INTO norva_mat.material (codigo_material, nome) SELECT 1000 + m, 'Material ' || m FROM generate_series(1, 300) m;
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material) SELECT 2000 + m, 1000 + m FROM generate_series(1, 300) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total,
       total_produtos, descontos, id_modelo_documento_efd, importada)
VALUES (6200, 1, 6200, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 45000, 45000, 0, 1, 0);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_conferida, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item,
       valor_mercadoria, valor_total)
SELECT 620000 + i, 6200, 1000 + i, 1, 10, 10, 10, 10, 15, 15, 150, 150 FROM generate_series(1, 300) i;
INSERT INTO norva_pcp.parametros (codigo_empresa, utiliza_data_base_inventario) VALUES (1, 0);
INSERT INTO norva_pcp.inventario (id_inventario, codigo_almoxarifado, situacao, data_base_estoque, data_fim_contagem)
VALUES (6201, 1, 2, current_date - 40, current_date - 30);
INSERT INTO norva_pcp.inventario_produto (id_inventario, sequencial_produto) SELECT 6201, 2000 + m FROM generate_series(1, 300) m;
INSERT INTO norva_ven.motivo_devolucao_venda (codigo_motivo_devolucao_venda, descricao, quebra_peso) VALUES (6201, 'Quebra de peso', 1);
INSERT INTO norva_ven.parametros (codigo_empresa, limite_quebra_peso) VALUES (1, 1);
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, sequencial_nota_entrada,
       gera_recepcao_fisica, codigo_motivo_devolucao_venda)
VALUES (6201, 6290, 6200, 0, 6201);
INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, emitente, situacao) VALUES (6201, 6201, 1, 'C');
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, serie, id_nota_fiscal, sequencial_pedido)
VALUES (6241, 1, 6241, '1', 6201, 6290);
INSERT INTO norva_mat.nota_devolucao (id_nota_devolucao, sequencial_nota_saida) VALUES (6201, 6241);
INSERT INTO norva_mat.entrada_nota_devolucao (id_entrada_nota_devolucao, id_nota_devolucao, sequencial_nota_entrada) VALUES (6201, 6201, 6200);
INSERT INTO norva_ven.lote_devolucao (id_lote_devolucao, id_boletim_ocorrencia_dev) VALUES (6201, 6201);
INSERT INTO norva_fis.apuracao_icms (codigo_empresa, data_inicial, data_final, data_fechamento)
VALUES (1, current_date - 60, current_date - 31, current_date - 30);
INSERT INTO norva_fis.apuracao_pis_cofins (codigo_empresa, data_inicial, data_final, data_fechamento)
VALUES (1, current_date - 60, current_date - 31, current_date - 30);
INSERT INTO norva_fin.parametros (codigo_empresa, aprova_titulo_fechamento_nota, permite_aprovacao_criador) VALUES (1, 0, 0);
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada, origem, situacao_aprovacao, observacao)
VALUES (6201, 6200, 'M', 'P', 'Pagar no banco');
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, numero_nota_entrada, serie)
VALUES (6201, 1, 1110, 6200, '1');
ANALYZE;
)SQL";

// The classic header on document 6200 in edit, as "&Altera" leaves it, with the return report's
// group shown as its category would show it.
struct ClassicClose
{
    browse::NotaEntradaDataSet data{browse::Generation::Classic, nullptr};
    QString fluxo = QStringLiteral("EN");
    int utilizaNfe = 1;
    int tipoAmbiente = 1;
    browse::NotaEntradaBrowseContext context{
        nullptr, data, {nullptr, &fluxo, &utilizaNfe, nullptr, &tipoAmbiente}};
    std::unique_ptr<browse::HeaderEditor> editor{
        browse::createHeaderEditor(browse::Generation::Classic, nullptr, context)};
    TF_Nota_Entrada_Detalhe *form = F_Nota_Entrada_Detalhe;
    db::Query &row = data.notaEntrada();

    ClassicClose()
    {
        bench::listDocument(*g_db, data, kDoc);
        data.configNorva().open();
        form->MainTable = &row;
        form->GroupBox6->setVisible(true);
        row.edit();
    }
    ~ClassicClose()
    {
        row.cancel();
        delete form;
    }
    /// One close ("&Fechar Nota") and one reopen ("&Reabrir Nota"): the document ends open again.
    void closeAndReopen()
    {
        form->b_conferir_notaClick(form->b_conferir_nota);
        if (row.fieldByName(QStringLiteral("SITUACAO")).asString() != QLatin1String("F"))
            throw std::runtime_error("the close did not close the document");
        form->b_conferir_notaClick(form->b_conferir_nota);
        if (row.fieldByName(QStringLiteral("SITUACAO")).asString() != QLatin1String("A"))
            throw std::runtime_error("the reopen did not open the document");
    }
};

void BM_ClassicCloseAndReopen(benchmark::State &state)
{
    ClassicClose c;
    c.closeAndReopen();
    for (auto _ : state)
        c.closeAndReopen();
}
BENCHMARK(BM_ClassicCloseAndReopen)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// What one close and reopen sent (traced after a first one, so that its statements are kept
// prepared), replayed bare.
void BM_ReplayCloseAndReopen(benchmark::State &state)
{
    ClassicClose c;
    c.closeAndReopen();
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { c.closeAndReopen(); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayCloseAndReopen)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, kFill, g_db, g_bare);
}
