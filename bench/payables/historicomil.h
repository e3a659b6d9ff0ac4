#pragma once

// The payables benchmarks' title with 1,000 payment events over the five sets of its payment
// history (500 bank payments, 100 of them reversed, each shown as reversed and with its reversal;
// 200 by compensation, a tenth abating a return note; 200 waiting in the workflow), among 2,000
// other titles with payments of their own; and the host form opened on it as the change command
// leaves it.

#include <bench/support/benchsupport.h>
#include <invoice/header/context/services/titulopagarhost.h>
#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>
#include <payables/titulopagardetalhesql.h>

#include <platform/db/query.h>
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace benchpayables {

constexpr double kChave = 1;

inline const char *const kHistoricoMilEventos = R"SQL(
INSERT INTO norva.config_norva (moeda_nacional, moeda_estrangeira1, aprovacao_pagamento) VALUES (1, 2, 0);
INSERT INTO norva_fin.indice (codigo_indice, descricao, cifra) VALUES (2, 'DÓLAR', 'US$');
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, codigo_indice) VALUES (1, 'EMPRESA 1', 1);
INSERT INTO norva_fin.especie_titulo (sequencial_especie_titulo, codigo_especie, descricao) VALUES (1, 'DUP', 'DUPLICATA');
INSERT INTO norva_fin.agencia (id_agencia, codigo_banco, codigo_agencia) VALUES (1, 237, '1520');
INSERT INTO norva_fin.conta_corrente (sequencial_conta_corrente, id_agencia, numero_conta, codigo_empresa)
VALUES (1, 1, '88012', 1);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, tipo_pessoa) VALUES (1, 'FORNECEDOR 1', 'J');
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local,
       codigo_fornecedor, sequencial_especie_titulo, numero_titulo, origem, data_emissao,
       data_vencimento_original, data_vencimento, valor, codigo_indice, usuario_criacao, situacao_aprovacao)
SELECT g, 1, 1, 1, 1, 'T' || g, 'D', current_date - 300, current_date + 30, current_date + 30,
       1000000, 1, 'BENCH', 'N'
  FROM generate_series(1, 2001) g;
INSERT INTO norva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente,
       codigo_especie_movimento, documento, data, valor, situacao, usuario, data_criacao)
SELECT g, 1, 'TED', CAST(g AS text), current_date - 300 + g % 290, 10, CASE WHEN g % 2 = 0 THEN 'C' END,
       'BENCH', current_date - 300 + g % 290
  FROM generate_series(1, 24500) g;
-- the title's 500 payments (movements 1-500), the others' 19,900 (movements 501-20400)
INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
       sequencial_movimento_bancario, id_titulo_pagar_modalidade, data, codigo_tipo_baixa, valor_bruto,
       juros, multa, desconto, abatimento, valor_liquido, moeda_pagamento, usuario, data_criacao)
SELECT g, CASE WHEN g <= 500 THEN 1 ELSE 2 + g % 2000 END, g, NULL,
       current_date - 300 + g % 290, 'LIQ', 10, 1, 0, 0.5, 0, 10.5, 1, 'BENCH', current_date - 300 + g % 290
  FROM generate_series(1, 20400) g;
-- 100 of the title's payments reversed, each on a movement of its own (20401-20500)
INSERT INTO norva_fin.estorno_pagamento (id_estorno_pagamento, sequencial_movimento_bancario, data, usuario, data_criacao)
SELECT g, 20400 + g, current_date - 5, 'BENCH', current_date - 5 FROM generate_series(1, 100) g;
INSERT INTO norva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_pagamento_titulo)
SELECT g, g * 4 FROM generate_series(1, 100) g;
INSERT INTO norva_mat.nota_devolucao (id_nota_devolucao, numero_nota_saida) SELECT g, 5000 + g FROM generate_series(1, 20) g;
INSERT INTO norva_mat.nota_devolucao_abatimento (id_nota_devolucao_abatimento, id_nota_devolucao, valor)
SELECT g, g, 10 FROM generate_series(1, 20) g;
INSERT INTO norva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data, codigo_tipo_baixa,
       valor_bruto, juros, multa, desconto, abatimento, valor_liquido, id_nota_devolucao_abatimento, usuario, data_criacao)
SELECT g, CASE WHEN g <= 200 THEN 1 ELSE 2 + g % 2000 END, current_date - 200 + g % 190, 'COM', 10, 0, 0, 0, 0, 10,
       CASE WHEN g <= 200 AND g % 10 = 0 THEN g / 10 END, 'BENCH', current_date - 200 + g % 190
  FROM generate_series(1, 4200) g;
INSERT INTO norva_ger.pagamento_fatura_wf (id_pagamento_fatura_wf, sequencial_titulo_pagar, situacao, data,
       codigo_tipo_baixa, valor_bruto, juros, multa, desconto, abatimento, valor_liquido, usuario, data_criacao)
SELECT g, CASE WHEN g <= 200 THEN 1 ELSE 2 + g % 2000 END, CASE WHEN g <= 200 THEN 'P' ELSE 'A' END,
       current_date - 100 + g % 90, 'WF', 10, 0, 0, 0, 0, 10, 'BENCH', current_date - 100 + g % 90
  FROM generate_series(1, 4200) g;
ANALYZE norva_fin.titulo_pagar, norva_fin.movimento_bancario, norva_fin.pagamento_titulo,
        norva_fin.estorno_pagamento, norva_fin.estorno_pagamento_titulo, norva_fin.pagamento_fatura,
        norva_ger.pagamento_fatura_wf, norva_mat.nota_devolucao, norva_mat.nota_devolucao_abatimento;
)SQL";

// A host form as the headers create it, opened on the title and put into edit as the change
// command leaves it; its editor not shown (the show runs its sequence directly).
struct Host
{
    std::unique_ptr<TF_Titulo_Pagar> form{
        dynamic_cast<TF_Titulo_Pagar *>(header::createTituloPagar(nullptr))};
    explicit Host(const QString &usuario)
    {
        form->Q_Empresa->open();
        db::Query &q = *form->Q_TituloPagar;
        q.paramByName(QStringLiteral("chave")).setValue(kChave);
        q.paramByName(QStringLiteral("empresa")).setValue(0);
        q.paramByName(QStringLiteral("Usuario")).setValue(usuario);
        for (const char *estado : {"aberto", "liquidado", "vencido"})
            q.paramByName(QString::fromLatin1(estado)).setValue(QStringLiteral("S"));
        q.open();
        q.edit();
        F_Titulo_Pagar_Detalhe->AtivaOuDesativa = true;
    }
    ~Host() { form->Q_TituloPagar->cancel(); }
};

/// The bench login may use the title's species and sees every title.
inline void permiteTitulos(const QString &usuario)
{
    tests::adminExec(QStringLiteral("INSERT INTO norva_fin.especie_titulo_usuario "
                                    "(id_especie_titulo, usuario) VALUES (1, '%1');"
                                    "INSERT INTO norva_rh.funcionario (codigo_funcionario, "
                                    "username, visualizar_titulo_pagar) VALUES (1, '%1', 1)")
                         .arg(usuario));
}

/// What the modality rows' after-open step sends besides the rows, as the layer sent it: the
/// server's date and the history filtered to the payments outside modalities, the date and the
/// whole history again (as the editor's Q_Baixa holds it after the step).
inline std::vector<bench::Statement> passoModalidades(TF_Titulo_Pagar_Detalhe &editor)
{
    namespace dsql = payables::detalhesql;
    db::Query filtrada;
    QString sql = QString::fromUtf8(dsql::Q_Baixa);
    sql.replace(QString::fromLatin1(dsql::marcadorFiltro),
                QString::fromLatin1(dsql::filtroForaModalidade));
    filtrada.setSql(sql);
    filtrada.paramByName(QStringLiteral("sequencial")).setValue(kChave);
    filtrada.paramByName(QStringLiteral("HOJE"))
        .setAsDateTime(QDateTime(DataHoraServidor().date(), QTime(0, 0)));
    db::Query data;
    data.setSql(QStringLiteral("SELECT SYSDATE() \"Data\" FROM DUAL"));
    return {bench::statementOf(data), bench::statementOf(filtrada), bench::statementOf(data),
            bench::statementOf(*editor.Q_Baixa)};
}

/// Each iteration sends the statements with PQexecParams and reads every cell.
inline void mideBare(benchmark::State &state, PGconn *bare,
                     const std::vector<bench::Statement> &statements)
{
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const bench::Statement &s : statements)
            rows += bench::readEveryCell(bare, s);
    }
    state.counters["comandos"] = double(statements.size());
    state.counters["linhas"] = double(rows);
}

/// The same with each statement prepared once (named prefix + its position), as the layer keeps
/// a statement it runs again.
inline void mideBarePreparado(benchmark::State &state, PGconn *bare,
                              const std::vector<bench::Statement> &statements,
                              const QByteArray &prefix)
{
    std::vector<QByteArray> names;
    for (size_t i = 0; i < statements.size(); ++i) {
        names.push_back(prefix + QByteArray::number(qulonglong(i)));
        bench::prepare(bare, names.back().constData(), statements[i]);
    }
    size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (size_t i = 0; i < statements.size(); ++i)
            rows += bench::readEveryCellPrepared(bare, names[i].constData(), statements[i]);
    }
    bench::exec(bare, "DEALLOCATE ALL");
    state.counters["linhas"] = double(rows);
}

} // namespace benchpayables
