// The master save validation of a stored document that reaches every check it can (the classic
// header, which also reads the emission check and its NF-e's situation), inside a transaction as
// the save runs it, against the statements it sent (traced), each prepared once on a bare session
// and replayed in the same order and round trips, in the same run. The gate's statements are
// counted from the libpq trace of one run (one per statement run). Run with the libpq environment
// of a private server (. $NORVA_PG_DIR/env); works in a clone of the template of its own, dropped
// at the end.

#include <bench/support/benchsupport.h>

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/close/mastersave.h>
#include <invoice/header/close/mastersavesql.h>
#include <invoice/header/headereditors.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/transaction.h>
#include <shell/Rotinas.h>

#include <bench/support/replay.h>
#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>

#include <QApplication>
#include <QLocale>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>

namespace {

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 1 passes every check: a producer's NF-e of series 920 with its key, supplier, customer,
// carrier and requester active, a rural property, a complement of document 2, a category that
// moves stock, asks for a reception (linked) and a cattle order (linked), the unified chart with a
// commitment and its cost object, Paraguay's stamped paper, a contract instalment and a physical
// reception on the entry date.
const char *kFill = R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria, ativa_nota_entrada_unificada, codigo_pais_empresa, plano_contas_unificado)
VALUES (1, 0, 5860, 1);
INSERT INTO norva_fis.pais (id_pais, codigo_pais, nome) VALUES (1, 1058, 'Brasil');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, uf, id_pais, cgc) VALUES (1, 'Frigorífico Um', 'MS', 1, '98.765.432/0001-98');
INSERT INTO norva_fis.modelo_documento_efd (id_modelo_documento_efd, codigo, descricao, eletronico) VALUES (1, '55', 'NF-e', 1);
INSERT INTO norva_mat.estado (uf, nome, codigo_orgao_sefaz) VALUES ('MS', 'MATO GROSSO DO SUL', 50)
ON CONFLICT (uf) DO UPDATE SET codigo_orgao_sefaz = 50;
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, utiliza_permissao_usuario, ativa,
       devolucao, nota_complemento, atualiza_estoque_entrada, solicita_numero_recepcao, exige_ordem_compra_animais,
       validar_emissao_ordem_compra, possui_recepcao_fisica, contrato_despesa)
VALUES (1, 'Compra', 0, 1, 0, 1, 'S', 1, 1, 1, 1, 1);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj) VALUES
  (110, 1110, 'FORNECEDOR', '1', '12345678000195'), (120, 1120, 'CLIENTE', '1', '34567890000117'),
  (130, 1130, 'TRANSPORTADORA', '1', NULL), (140, 1140, 'SOLICITANTE', '1', NULL);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, situacao, id_entidade)
VALUES (10, 'FORNECEDOR', '12345678000195', 'MS', 'A', 1110);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, uf, id_entidade)
VALUES (20, 'CLIENTE', '34567890000117', 'MS', 1120);
INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, id_entidade) VALUES (5, 'TRANSPORTADORA', 1130);
INSERT INTO norva_rh.funcionario (codigo_funcionario, nome, id_entidade) VALUES (7, 'SOLICITANTE', 1140);
INSERT INTO norva_pec.pecuarista (id_pecuarista, possui_cnpj, cnpj, id_entidade) VALUES (1, 1, '12345678000195', 1110);
INSERT INTO norva_pec.propriedade_rural (id_propriedade_rural, id_pecuarista, id_entidade, descricao) VALUES (1, 1, 1110, 'FAZENDA');
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro) VALUES (500, 'DESPESAS', 1, 1);
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, possui_centro_custo) VALUES (1, 1, 500, 1);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo) VALUES (61, 'ABATE', 1);
INSERT INTO norva_fis.conta_contabil_objeto_custo VALUES (1, 61);
INSERT INTO norva_fis.controle_timbrado (id_controle_timbrado, numero_timbrado, data_validade, codigo_fornecedor)
VALUES (8, '12345', current_date + 30, 10);
INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, sequencial_nota, emitente, situacao) VALUES (1, 1, 0, 'A');
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie,
       sequencial_categoria_entrada, situacao, origem, codigo_indice, codigo_fornecedor, codigo_cliente,
       sequencial_transportadora, codigo_funcionario, id_propriedade_rural, data_emissao, data_entrada, valor_total,
       importada, id_modelo_documento_efd, nota_complemento, serie_complemento, id_recepcao_produto, codigo_empenho,
       codigo_objeto_custo, id_controle_timbrado, id_contrato, vencimento_parcela, id_nota_fiscal)
VALUES (1, 1, 4242, '920', 'NFE', 1, 'A', 'M', 1, 10, 20, 5, 7, 1, DATE '2026-12-01', DATE '2026-12-02', 45000,
        0, 1, 4000, '920', 70, 500, 61, 8, 1, DATE '2026-12-30', 1),
       (2, 1, 4000, '920', 'NFE', 1, 'F', 'M', 1, 10, NULL, NULL, NULL, NULL, DATE '2026-11-01', DATE '2026-11-02', 100,
        0, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, numero_nota_entrada, serie, id_entidade,
       tipo_documento, data_recepcao)
VALUES (70, 1, 4242, '920', 1110, 'N', DATE '2026-12-02'), (71, 1, 4000, '920', 1110, 'N', DATE '2026-11-02');
INSERT INTO norva_mat.nota_entrada_ordem_compra_gado (id_nota_entrada_ord_comp_gado, sequencial_nota_entrada, id_ordem_compra_gado)
VALUES (1, 1, 1);
ANALYZE;
)SQL";

QString chaveDocumento()
{
    const QString base = QStringLiteral("5026121234567800019555920000004242100000001");
    return base + DigitoModulo11(base, 9, false);
}

// The classic header on the classic browse's dataset, document 1 in edit as "&Altera" leaves it.
struct Gate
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

    Gate()
    {
        data.empresa().open();
        data.empresa().locate(QStringLiteral("CODIGO_EMPRESA"), 1.0);
        data.setListParameters(1, browse::SituationFlags::all(), QDate(2026, 1, 1),
                               QDate(2027, 1, 1));
        data.configNorva().open();
        row.open();
        row.locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0);
        form->MainTable = &row;
        editor->HabilitaFornecedorOuCliente(0);
        row.edit();
        form->vNFE_Produtor_Rural = 1;
        form->plano_contas_unificado = 1;
        form->contrato_despesa = 1;
        form->valida_ordem_compra_animais = true;
        form->ErroChaveAcessoSefaz = QStringLiteral("N");
        form->qryOrdCompAnimais->paramByName(QStringLiteral("sequencial_nota_entrada"))
            .setValue(1.0);
        form->qryOrdCompAnimais->open();
    }
    ~Gate()
    {
        row.cancel();
        delete form;
    }
    /// The gate once, inside a transaction rolled back after it (as a refused save ends).
    void run()
    {
        db::Transaction t(*g_db);
        header::Q_Nota_EntradaBeforePost(*form, row);
    }
};

/// Statements the layer ran while fn ran, from libpq's trace (one per Bind, kept prepared or
/// not; savepoints and transaction control left out).
int statementsOf(const std::function<void()> &fn)
{
    tests::StatementTrace trace(*g_db);
    fn();
    int n = 0;
    for (const QByteArray &text : trace.statements()) {
        const QByteArray sql = text.trimmed().toUpper();
        n += sql.startsWith("SAVEPOINT") || sql.startsWith("RELEASE") ||
                     sql.startsWith("ROLLBACK") || sql.startsWith("BEGIN") ||
                     sql.startsWith("COMMIT")
                 ? 0
                 : 1;
    }
    return n;
}

void BM_GateOnStoredDocument(benchmark::State &state)
{
    Gate g;
    g.run();
    for (auto _ : state)
        g.run();
    state.counters["statements"] = statementsOf([&] { g.run(); });
}
BENCHMARK(BM_GateOnStoredDocument)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// What one gate sent (traced after a first gate, so that its statements are kept prepared),
// replayed bare.
void BM_ReplayGate(benchmark::State &state)
{
    Gate g;
    g.run();
    const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { g.run(); });
    bench::timeReplay(state, replay);
}
BENCHMARK(BM_ReplayGate)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment(QString::fromUtf8(kFill));
    header::registerHeaderEditors();
    g_db = tests::openDatabase();
    g_db->exec(QStringLiteral("UPDATE norva_mat.nota_entrada SET chave_acesso_nfe = :chave WHERE "
                              "sequencial_nota_entrada = 1"),
               {{QStringLiteral("chave"), chaveDocumento()}});
    g_bare = bench::bareSession();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}
