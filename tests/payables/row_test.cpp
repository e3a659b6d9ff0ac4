// A stored title as the host's query presents it: every column with its display format, the
// derived ones from its payments, approvals, payment modalities and payee account; and what a
// row going into edit re-reads of the stored title.
#include "fixture.h"

#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/uidata/dbradiogroup.h>

#include <tests/support/golden.h>

#include <QAbstractButton>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using payablestest::PayablesTest;

// The query belongs to the host, so q() and f() work only after criaHost(), and they show a title
// only after abre(). Rows that the query should present are therefore inserted before abre(); the
// edit test updates its title after it on purpose, to have a shown row that is older than the
// stored one.
class Row : public PayablesTest
{
protected:
    db::Query &q() { return *host->tituloPagar(); }
    db::Field &f(const char *nome) { return q().fieldByName(QString::fromLatin1(nome)); }
};

TEST_F(Row, AStoredTitleWithItsDerivedColumns)
{
    // The rows are chosen so that each derived column has something to tell apart: two payments,
    // 400 and 100, drawn on different accounts; two 'A' approvals, with the earlier one inserted
    // last so that insertion order and date order disagree; and two modality rows alike in bank,
    // code and description.
    exec(QStringLiteral(R"(
INSERT INTO norva_fin.banco (codigo_banco, nome) VALUES (1, 'BANCO DO BRASIL'), (237, 'BRADESCO');
INSERT INTO norva_fin.agencia (id_agencia, codigo_banco, codigo_agencia) VALUES (1, 237, '0102');
INSERT INTO norva_fin.conta_corrente (sequencial_conta_corrente, id_agencia, numero_conta)
VALUES (1, 1, '1111'), (2, 1, '2222');
INSERT INTO norva_fin.movimento_bancario (sequencial_movimento_bancario, sequencial_conta_corrente,
                                          codigo_especie_movimento, documento, data, valor)
VALUES (1, 1, 'CH', '550', '2026-01-20', 400), (2, 2, 'CH', '551', '2026-01-21', 100);
INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
                                        sequencial_movimento_bancario, data, valor_bruto, valor_liquido)
VALUES (1, 9010, 1, '2026-01-20', 400, 400), (2, 9010, 2, '2026-01-21', 100, 100);
INSERT INTO norva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, usuario, data)
VALUES (9010, 'V', 'VISTADOR', '2026-01-05 10:00:00'), (9010, 'A', 'APROVADOR', '2026-01-06 11:30:15'),
       (9010, 'A', 'PRIMEIRO', '2026-01-06 08:00:00');
INSERT INTO norva_fin.titulo_pagar_modalidade (id_titulo_pagar_modalidade, sequencial_titulo_pagar,
                                               codigo_banco_modalidade, modalidade_pagamento,
                                               descricao_modalidade)
VALUES (1, 9010, 237, '01', 'CREDITO EM CONTA'), (2, 9010, 237, '01', 'CREDITO EM CONTA');
INSERT INTO norva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, sequencial_titulo_pagar)
VALUES (1, 9010);
INSERT INTO norva_fin.titulo_pagar
       (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
        codigo_favorecido, id_conta_corrente_entidade, sequencial_especie_titulo, codigo_indice,
        numero_titulo, numero_titulo_banco, origem, data_emissao, data_vencimento_original,
        data_vencimento, valor, multa, mora_diaria, desconto, tipo_desconto, data_desconto,
        abatimento, despesas, usuario_criacao, situacao_aprovacao, modalidade_pagamento,
        observacao, data_redirecionamento, data_criacao)
VALUES (9010, 1, 2, 100, 103, 500, 11, 1, 'NF 9010', '.', 'D', '2026-01-02', '2026-01-30',
        '2026-02-10', 1234.5, 0, 0, 1.5, 'V', '2026-01-25', 0, 12, {USER}, 'A', '01',
        'PAGAR NA DATA', '2026-01-07 09:15:00', '2026-01-02 08:00:00');
)"));
    criaHost();
    abre(9010);
    // The title has several payments, approvals and modalities, so a join that is not reduced to
    // one value per title would show up here as extra rows. The assertion stops the test before
    // the text of a wrong row is compared.
    ASSERT_EQ(q().recordCount(), 1);
    // the server's date and the echoed parameters aside, the row as the query presents it
    static const QSet<QString> doDia = {QStringLiteral("cotacao_dia"), QStringLiteral("p_hoje"),
                                        QStringLiteral("usuario")};
    QString text;
    // The golden text has one NAME=value line per field in the query's own order, so moving a
    // column changes it as well as reformatting one. Names are lowered for the lookup because the
    // set of skipped fields is written in lower case.
    for (db::Field *campo : q().fields())
        if (!doDia.contains(campo->fieldName().toLower()))
            text += campo->fieldName().toUpper() + QLatin1Char('=') + campo->displayText() +
                    QLatin1Char('\n');
    EXPECT_TRUE(
        tests::matchesGolden(QStringLiteral("payables"), QStringLiteral("titulo_9010"), text));
}

TEST_F(Row, AForeignTitleInNationalCurrencyAtTheRateOfTodayOrOfItsExchangeContract)
{
    // Three quotes surround today: 4.8 ten days ago, 5 today and 6 tomorrow. For a value of 10
    // only today's gives 50,00, so picking an older or a future quote is visible. Title 9012
    // differs by its origin and by an exchange contract at 4.5.
    exec(QStringLiteral(R"(
INSERT INTO norva_fin.indice (codigo_indice, descricao, cifra) VALUES (2, 'DOLAR', 'US$');
INSERT INTO norva_fin.cotacao (codigo_indice, data, valor)
VALUES (2, TRUNC(sysdate()) - 10, 4.8), (2, TRUNC(sysdate()), 5), (2, TRUNC(sysdate()) + 1, 6);
INSERT INTO norva_fin.titulo_pagar
       (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
        sequencial_especie_titulo, codigo_indice, origem, data_emissao, data_vencimento, valor,
        multa, mora_diaria, usuario_criacao)
VALUES (9011, 1, 1, 100, 10, 2, 'D', TRUNC(sysdate()), TRUNC(sysdate()) + 5, 10, 0, 0, {USER}),
       (9012, 1, 1, 100, 10, 2, 'T', TRUNC(sysdate()), TRUNC(sysdate()) + 5, 10, 0, 0, {USER});
INSERT INTO norva_fin.contrato_cambio (id_contrato_cambio, sequencial_titulo_pagar, valor_cambio)
VALUES (1, 9012, 4.5);
)"));
    criaHost();
    struct Case
    {
        double chave;
        const char *linha;
    };
    // Each text lists the fields in the order of the name list in the loop below, joined by a bar
    // because the values contain commas. For 9011, 10 x 5 = 50,00. For 9012 the title value is 10
    // x 4,5 = 45,00 at the contract's rate, while the updated value stays at today's 10 x 5 =
    // 50,00.
    const Case cases[] = {
        {9011, "50,00|5,0000|5,0000|0|50,00|10,00"},
        {9012, "45,00|4,5000|5,0000|1|50,00|10,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chave);
        abre(c.chave);
        QStringList valores;
        for (const char *nome : {"VALOR_TITULO", "VALOR_CAMBIO", "COTACAO_HOJE", "CONTRATO_CAMBIO",
                                 "VALOR_ATUALIZADO", "VALOR_ATUALIZADO_DOLAR"})
            valores << f(nome).displayText();
        EXPECT_EQ(valores.join(QLatin1Char('|')).toStdString(), c.linha);
    }
}

TEST_F(Row, AnEditStartsFromTheStoredApprovalAndDueDateAndLocksOrigins)
{
    criaHost();
    // The title is opened before the update, so the query holds the old approval and due date
    // until edit() reads them again.
    abre(9001);
    exec(QStringLiteral(
        "UPDATE norva_fin.titulo_pagar SET situacao_aprovacao = 'V', "
        "data_vencimento = TRUNC(sysdate()) + 9 WHERE sequencial_titulo_pagar = 9001"));
    // Still the old text: a change in the table does not reach an open row by itself.
    EXPECT_EQ(f("SITUACAO").asString(), QStringLiteral("Pendente"));
    q().edit();
    EXPECT_EQ(f("SITUACAO_APROVACAO").asString(), QStringLiteral("V"));
    EXPECT_EQ(f("SITUACAO").asString(), QStringLiteral("Vistado"));
    EXPECT_EQ(f("DATA_VENCIMENTO").asDateTime().date(), hoje().addDays(9));
    EXPECT_EQ(f("VALOR_LIQUIDO").displayFormat(), QStringLiteral("##,###,##0.00"));

    QStringList desabilitados;
    for (QAbstractButton *b : F_Titulo_Pagar_Detalhe->RG_Origem->findChildren<QAbstractButton *>())
        if (!b->isEnabled())
            desabilitados << b->text();
    // Sorted so that the comparison does not depend on the order in which the buttons were
    // created; the expected list must stay in sorted order too.
    desabilitados.sort();
    EXPECT_EQ(desabilitados,
              QStringList({QStringLiteral("Adiantamento"), QStringLiteral("Conversão"),
                           QStringLiteral("Folha Pagamento")}));
    // For this title only single choices are locked, so the group itself has to stay enabled.
    EXPECT_TRUE(F_Titulo_Pagar_Detalhe->RG_Origem->isEnabled());
    // Leaves edit state before the query is opened on another title.
    q().cancel();

    // a conversion title keeps its origin: the whole box is locked
    exec(QStringLiteral("UPDATE norva_fin.titulo_pagar SET origem = 'O' WHERE "
                        "sequencial_titulo_pagar = 9002"));
    abre(9002);
    q().edit();
    EXPECT_FALSE(F_Titulo_Pagar_Detalhe->RG_Origem->isEnabled());
    q().cancel();
}

TEST_F(Row, TheAbatementIsTheSumOfTheTitlesAbatementOccurrences)
{
    // Only type 1 has atualiza_titulo set. For 9001 that leaves 10,50 + 4 = 14,50: the 100 belongs
    // to type 2 and the 7 to another title. The amounts are text, one of them with a decimal
    // comma, so the sum also depends on reading that comma correctly.
    exec(QStringLiteral(R"(
INSERT INTO norva_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao, tipo_complemento,
                                        campo_modificacao, tipo_modificacao, atualiza_titulo)
VALUES (1, 'ABATIMENTO', 'N', 'A', 'A', 1), (2, 'OUTRA', 'N', 'A', 'A', 0);
INSERT INTO norva_fin.historico_ocorrencia (id_historico_ocorrencia, id_ocorrencia_pagar,
                                            sequencial_titulo_pagar, complemento)
VALUES (1, 1, 9001, '10,50'), (2, 1, 9001, '4'), (3, 2, 9001, '100'), (4, 1, 9002, '7');
)"));
    criaHost();
    struct Case
    {
        double chave;
        const char *abatimento;
    };
    // Title 9006 has no occurrences, and its sum must be 0.00 rather than the typed 99 left
    // standing.
    for (const Case c : {Case{9001, "14.50"}, Case{9006, "0.00"}}) {
        SCOPED_TRACE(c.chave);
        abre(c.chave);
        q().edit();
        f("ABATIMENTO").setValue(99); // typed: replaced by the occurrences
        F_Titulo_Pagar_Detalhe->Grava();
        EXPECT_EQ(stored(QStringLiteral("SELECT CAST(abatimento AS varchar) FROM "
                                        "norva_fin.titulo_pagar WHERE sequencial_titulo_pagar = %1")
                             .arg(c.chave))
                      .toString()
                      .toStdString(),
                  c.abatimento);
    }
}

} // namespace
