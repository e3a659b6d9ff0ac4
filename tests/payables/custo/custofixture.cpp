/*
 * Lays a small chart, an invoice and a title over the payables fixture's data and drives the
 * distribution editor on them as a user would. A test prepares its rows, then hands edita a list
 * of steps; these run while the editor is modal and reach it through accessors that read global
 * form pointers at each call, so the form has to exist. Committed results are read back through
 * another session, where pending changes of the editor do not show.
 */
#include "custofixture.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>
#include <payables/U_Titulo_Pagar_Detalhe_Custo.h>

#include <platform/db/query.h>
#include <platform/ui/form.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>

#include <tests/support/ui_driver.h>

#include <QTabBar>
#include <QTest>

namespace custotest {

void CustoTest::SetUp()
{
    PayablesTest::SetUp();
    // The fixture owns a lookup form just when it had to create one; if the global is already set,
    // m_lookup2 stays null and the reset in TearDown does nothing.
    if (!F_PesquisaGlobal2) {
        m_lookup2.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
        F_PesquisaGlobal2 = m_lookup2.get();
    }
    if (!F_PesquisaGlobal5) {
        m_lookup5.reset(ui::createForm<TF_PesquisaGlobal5>(nullptr));
        F_PesquisaGlobal5 = m_lookup5.get();
    }
    // The base SetUp has to come first, since these updates need its rows to exist. Plan 0 starts
    // the tests in classic mode. The invoice lines of 300 and 100 weigh 75% and 25%, which on the
    // title's 100 would be 75 and 25, while table 1 would give 60 and 40, so the two sources can
    // be told apart.
    exec(QStringLiteral(R"(
UPDATE norva.config_norva SET plano_contas_unificado = 0, aprovacao_pagamento = 0,
       calculo_faturamento = 'METODO_A', data_sistema_custo_ne = TRUNC(sysdate()) - 30;
UPDATE norva_rh.funcionario SET alterar_distribuicao = 1 WHERE codigo_funcionario = 1;
UPDATE norva_fin.parametros SET id_parametro = codigo_empresa;
INSERT INTO norva_ger.grupo_empenho (codigo_grupo_empenho, descricao, tipo)
VALUES (1, 'DESPESAS', 'D'), (2, 'RECEITAS', 'R');
INSERT INTO norva_ger.empenho (codigo_empenho, descricao, ativo, tipo_empenho_financeiro, codigo_grupo_empenho)
VALUES (3101, 'COMPRA DE GADO', 1, 1, 1), (3102, 'FRETE SOBRE COMPRAS', 1, 1, 1),
       (3105, 'TAXAS BANCARIAS', 1, 1, 1), (3107, 'MATERIAL DE ESCRITORIO', 1, 1, 1),
       (3108, 'MANUTENCAO', 1, 1, 1), (3109, 'SERVICOS DA FILIAL', 1, 1, 1);
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
VALUES (10, 'ABATE', 1), (20, 'DESOSSA', 1), (30, 'EXPEDICAO', 1), (40, 'ANTIGO', 0);
INSERT INTO norva_ger.objeto_custo_funcionario (codigo_objeto_custo, codigo_funcionario)
VALUES (10, 1), (20, 1), (40, 1);
INSERT INTO norva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo, codigo_conta_contabil)
VALUES (3101, 1, 10, 501), (3101, 1, 20, 501), (3102, 1, 0, 502), (3102, 1, 10, 502),
       (3107, 1, 0, 507), (3109, 2, 10, 509);
INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta, descricao, possui_centro_custo)
VALUES (501, 1, 3101, 'COMPRA DE GADO', 1), (502, 1, 3102, 'FRETE SOBRE COMPRAS', 1),
       (505, 1, 3105, 'TAXAS BANCARIAS', 0), (507, 1, 3107, 'MATERIAL DE ESCRITORIO', 1),
       (508, 1, 3108, 'MANUTENCAO', 1);
INSERT INTO norva_fis.conta_contabil_objeto_custo (codigo_conta_contabil, codigo_objeto_custo)
VALUES (501, 10), (501, 20), (502, 10), (508, 30), (508, 40);
INSERT INTO norva_fis.historico (id_historico, codigo_historico, descricao)
VALUES (1, 100, 'PAGAMENTO FORNECEDOR'), (2, 200, 'FRETE PAGO');
INSERT INTO norva_fis.parametro_contabil (nome, valor_n) VALUES ('p$_visualiza_historico_titulo_pagar', 1);
INSERT INTO norva_ger.tabela_rateio (id_tabela_rateio, descricao) VALUES (1, 'ABATE E DESOSSA');
INSERT INTO norva_ger.tabela_rateio_item (id_tabela_rateio_item, id_tabela_rateio, codigo_empenho,
                                          codigo_objeto_custo, percentual)
VALUES (1, 1, 3101, 10, 60), (2, 1, 3101, 20, 40);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, origem, data_entrada)
VALUES (700, 1, 700, 'M', TRUNC(sysdate()) - 20);
INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada,
                                          codigo_objeto_custo, codigo_empenho, valor)
VALUES (1, 700, 10, 3101, 300), (2, 700, 20, 3101, 100);
INSERT INTO norva_fin.titulo_pagar
       (sequencial_titulo_pagar, codigo_empresa, codigo_empresa_local, codigo_fornecedor,
        sequencial_especie_titulo, codigo_indice, numero_titulo, origem, data_emissao,
        data_vencimento, valor, usuario_criacao, situacao_aprovacao, sequencial_nota_entrada)
VALUES (9101, 1, 1, 100, 10, 1, '700', 'M', TRUNC(sysdate()) - 20, TRUNC(sysdate()), 100, {USER}, 'N', 700);
)"));
}

void CustoTest::TearDown()
{
    // The base goes down while the lookup globals still point at live forms; resetting the forms
    // first would run its teardown with them destroyed.
    PayablesTest::TearDown();
    m_lookup2.reset();
    m_lookup5.reset();
}

TF_Titulo_Pagar_Detalhe *CustoTest::editor()
{
    return F_Titulo_Pagar_Detalhe;
}

TF_Titulo_Pagar_Detalhe_Custo *CustoTest::linha()
{
    return F_Titulo_Pagar_Detalhe_Custo;
}

db::Query &CustoTest::titulo()
{
    return *host->Q_TituloPagar;
}

db::Query &CustoTest::custo()
{
    return *editor()->Q_Custo_Titulo_Pagar;
}

void CustoTest::modo(int plano)
{
    exec(QStringLiteral("UPDATE norva.config_norva SET plano_contas_unificado = %1").arg(plano));
}

void CustoTest::edita(double chave, std::vector<ui::test::Step> passos)
{
    criaHost();
    abre(chave);
    // The leaving step is appended last, so it runs after the caller's own. Cancelling the title
    // first drops its pending edit, and closing the editor ends the modal loop, without which the
    // click on the change button would not return.
    passos.push_back([this] {
        titulo().cancel();
        editor()->Cancela();
        editor()->close();
    });
    ui::test::duringModal([this] { ui::test::click(host->botaoAltera()); }, std::move(passos));
}

void CustoTest::clicaAba(ui::TabSheet *aba)
{
    QTabBar *tabs = editor()->PageControl1->tabBar();
    // The click goes to the tab whose index equals the page's index, so the two numberings have to
    // agree. The assertion below checks that the page really changed; being an ASSERT it ends just
    // this helper, not the step that called it.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(aba->pageIndex()).center());
    ASSERT_EQ(editor()->PageControl1->activePage(), aba);
}

QString CustoTest::linhas(double chave)
{
    // A null object or origin prints as "-", and a title without rows gives an empty string
    // instead of null. Objects sort ascending with nulls last, as PostgreSQL does by default, and
    // rows on the same object follow their key.
    return emOutraSessaoValor(
               QStringLiteral("SELECT COALESCE(string_agg(c.codigo_empenho || '/' || "
                              "COALESCE(CAST(c.codigo_objeto_custo AS varchar), '-') || '/' || "
                              "c.valor || '/' || COALESCE(c.origem, '-'), ' ' ORDER BY "
                              "c.codigo_objeto_custo, c.id_custo_titulo_pagar), '') FROM "
                              "norva_fin.custo_titulo_pagar c WHERE c.sequencial_titulo_pagar = %1")
                   .arg(chave))
        .toString();
}

int CustoTest::chamadas(const char *rotina)
{
    return emOutraSessaoValor(
               QStringLiteral("SELECT count(*) FROM norva.chamada_pacote WHERE rotina = '%1'")
                   .arg(QString::fromLatin1(rotina)))
        .toInt();
}

void CustoTest::digita(QWidget *edit, const QString &text, QWidget *next)
{
    ui::test::retype(edit, text);
    ui::test::focus(next);
}

} // namespace custotest
