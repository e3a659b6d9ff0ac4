// The title editor's payment history over every kind of payment event: bank payments (one tied
// to a payment modality, one reversed), payments by compensation (one abating a return note),
// pending and approved workflow payments, and the reversal; with the open and settled amounts of
// a national and a foreign-currency title, and the total paid outside payment modalities.
#include "fixture.h"

#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>

#include <platform/db/field.h>
#include <platform/db/query.h>

#include <tests/support/golden.h>

#include <gtest/gtest.h>

namespace {

using payablestest::PayablesTest;

class HistoricoPagamento : public PayablesTest
{
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        exec(QStringLiteral(R"(
UPDATE norva.config_norva SET moeda_estrangeira1 = 2;
INSERT INTO norva_fin.indice (codigo_indice, descricao, cifra) VALUES (2, 'DOLAR', 'US$');
INSERT INTO norva_fin.cotacao (codigo_indice, data, valor) VALUES (2, '2020-01-01', 5);
INSERT INTO norva_fin.agencia (id_agencia, codigo_banco, codigo_agencia) VALUES (1, 237, '0102');
INSERT INTO norva_fin.conta_corrente (sequencial_conta_corrente, id_agencia, numero_conta)
VALUES (1, 1, '1111');
INSERT INTO norva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente,
       codigo_especie_movimento, documento, data, situacao, usuario, data_criacao)
VALUES (11, 1, 'CH', '550', '2026-01-10', 'C', 'CAIXA', '2026-01-10 09:00:00'),
       (12, 1, 'TED', '551', '2026-01-11', NULL, 'CAIXA', '2026-01-11 09:00:00'),
       (13, 1, 'CH', '552', '2026-01-12', NULL, 'CAIXA', '2026-01-12 09:00:00'),
       (14, 1, 'EST', '553', '2026-01-15', NULL, 'CAIXA', '2026-01-15 09:00:00'),
       (21, NULL, NULL, NULL, '2026-01-10', NULL, 'CAIXA', '2026-01-10 10:00:00');
INSERT INTO norva_fin.titulo_pagar
       (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
        sequencial_especie_titulo, codigo_indice, numero_titulo, origem, data_emissao,
        data_vencimento, valor, desconto_diario, usuario_criacao, situacao_aprovacao)
VALUES (9020, 1, 1, 100, 10, 1, 'NF-9020', 'D', '2026-01-01', TRUNC(sysdate()) + 10, 1000, 1.5, {USER}, 'N'),
       (9021, 1, 1, 100, 11, 2, 'US-9021', 'D', '2026-01-01', TRUNC(sysdate()) + 10, 100, NULL, {USER}, 'N');
INSERT INTO norva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar)
VALUES (1, 9020);
INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
       sequencial_movimento_bancario, id_titulo_pagar_modalidade, data, codigo_tipo_baixa,
       valor_bruto, juros, multa, desconto, abatimento, valor_liquido, moeda_pagamento,
       valor_cotacao, observacao, usuario, data_criacao)
VALUES (1, 9020, 11, NULL, '2026-01-10', 'N', 100, 5, 2, 3, 1, 103, 1, NULL, 'PRIMEIRA', 'PAGADOR', '2026-01-10 08:00:00'),
       (2, 9020, 12, 1, '2026-01-11', 'N', 200, 0, 0, 0, 0, 200, NULL, NULL, 'PAGFOR', 'PAGADOR', '2026-01-11 08:00:00'),
       (3, 9020, 13, NULL, '2026-01-12', 'N', 50, 0, 0, 0, 0, 50, 1, NULL, 'ESTORNADA', 'PAGADOR', '2026-01-12 08:00:00'),
       (4, 9021, 21, NULL, '2026-01-10', 'N', 40, 0, 0, 0, 0, 40, 2, 5, NULL, 'PAGADOR', '2026-01-10 08:00:00');
INSERT INTO norva_fin.estorno_pagamento (id_estorno_pagamento, sequencial_movimento_bancario, data,
       usuario, data_criacao)
VALUES (1, 14, '2026-01-15', 'ESTORNADOR', '2026-01-15 10:00:00');
INSERT INTO norva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_pagamento_titulo)
VALUES (1, 3);
INSERT INTO norva_mat.nota_devolucao (id_nota_devolucao, numero_nota_saida) VALUES (1, 777);
INSERT INTO norva_mat.nota_devolucao_abatimento (id_nota_devolucao_abatimento, id_nota_devolucao, valor)
VALUES (5, 1, 20);
INSERT INTO norva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data,
       codigo_tipo_baixa, valor_bruto, juros, multa, desconto, abatimento, valor_liquido,
       id_nota_devolucao_abatimento, usuario, data_criacao)
VALUES (1, 9020, '2026-01-13', 'C', 30, 0, 0, 0, 0, 30, NULL, 'COMPENSADOR', '2026-01-13 08:00:00'),
       (2, 9020, '2026-01-14', 'C', 20, 0, 0, 0, 0, 20, 5, 'COMPENSADOR', '2026-01-14 08:00:00');
INSERT INTO norva_ger.pagamento_fatura_wf (id_pagamento_fatura_wf, sequencial_titulo_pagar, situacao,
       data, codigo_tipo_baixa, valor_bruto, juros, multa, desconto, abatimento, valor_liquido,
       usuario, data_criacao)
VALUES (1, 9020, 'P', '2026-01-16', 'C', 40, 0, 0, 0, 0, 40, 'WORKFLOW', '2026-01-16 08:00:00'),
       (2, 9020, 'A', '2026-01-17', 'C', 60, 0, 0, 0, 0, 60, 'WORKFLOW', '2026-01-17 08:00:00');
)"));
        criaHost();
    }

    TF_Titulo_Pagar_Detalhe &editor() { return *F_Titulo_Pagar_Detalhe; }

    /// Every row of the history as its columns show it.
    QString historico(double chave)
    {
        abre(chave);
        editor().abreBaixa();
        db::Query &q = *editor().Q_Baixa;
        QString out = QStringLiteral("título %1\n").arg(chave);
        for (q.first(); !q.eof(); q.next()) {
            QStringList celulas;
            for (db::Field *f : q.fields())
                celulas << f->fieldName() + QLatin1Char('=') + f->displayText();
            out += celulas.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
        return out;
    }
};

TEST_F(HistoricoPagamento, FiveSetsWithAReversalAndTheTotalsOverTheSet)
{
    // 9020: the reversed payment shows once as paid and once as its reversal, so that the
    // settled total (103 + 200 + 30 + 20) counts it neither way; the approved workflow payment
    // is not in the history; open 1000 - 350 settled.
    // 9021: 100 dollars less 40 paid, at the day's 5.
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("payables"),
                                     QStringLiteral("historico_pagamento"),
                                     historico(9020) + historico(9021)));
}

TEST_F(HistoricoPagamento, TotalPaidOutsidePaymentModalities)
{
    struct Caso
    {
        double chave;
        double total;
    };
    // 9020: 100 of the first payment, 30 and 20 by compensation, 40 waiting in the workflow,
    // the reversed 50 less its reversal; the 200 paid through a modality left out.
    for (const Caso &c : {Caso{9020, 190}, Caso{9021, 40}, Caso{9001, 0}}) {
        SCOPED_TRACE(c.chave);
        abre(c.chave);
        EXPECT_DOUBLE_EQ(editor().TotalPagoForaModalidade(), c.total);
    }
    // The filter stays until the next re-open, which takes the designed text again.
    abre(9020);
    editor().TotalPagoForaModalidade();
    EXPECT_EQ(editor().Q_Baixa->recordCount(), 6);
    editor().abreBaixa();
    EXPECT_EQ(editor().Q_Baixa->recordCount(), 7);
}

} // namespace
