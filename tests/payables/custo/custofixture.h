#pragma once

// The distribution's fixture over the payables one: a small chart usable in both modes.
// Groups 1 "D" and 2 "R". Commitments (group 1, active, financial): 3101 COMPRA DE GADO, 3102
// FRETE SOBRE COMPRAS, 3105 TAXAS BANCARIAS, 3107 MATERIAL DE ESCRITORIO, 3108 MANUTENCAO, 3109
// SERVICOS DA FILIAL. Cost objects 10 ABATE, 20 DESOSSA, 30 EXPEDICAO and 40 ANTIGO (inactive);
// the user's list: 10, 20, 40.
// Classic (EMPENHO_CONTA): 3101 with 10 and 20 and 3102 with 0 and 10 for company 1, 3107 with 0
// only, 3109 for company 2 only.
// Unified (accounts of company 1, CONTA = the commitment): 501 (3101) takes 10 and 20, 502 (3102)
// only 10, 505 (3105) no cost object (POSSUI_CENTRO_CUSTO 0), 507 (3107) none listed, 508 (3108)
// 30 and 40 (neither usable by the user).
// Histories 100 PAGAMENTO FORNECEDOR and 200 FRETE PAGO (shown); distribution table 1 (3101: 60%
// on 10, 40% on 20). Invoice 700 (origin "M") with cost lines 3101/10 300 and 3101/20 100; title
// 9101 is its (company 1, value 100, issued 20 days ago, origin "M").

#include "../fixture.h"

#include <tests/support/ui_driver.h>

#include <memory>
#include <vector>

class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar_Detalhe_Custo;
namespace ui {
class TabSheet;
}

namespace custotest {

class CustoTest : public payablestest::PayablesTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    TF_Titulo_Pagar_Detalhe *editor();
    TF_Titulo_Pagar_Detalhe_Custo *linha();
    db::Query &titulo();
    db::Query &custo();

    /// 0 classic, 1 unified.
    void modo(int plano);
    /// A fresh host on the title; its change command shows the editor and the steps run inside
    /// it; afterwards the editor is left without saving.
    void edita(double chave, std::vector<ui::test::Step> passos);
    /// Clicks the tab as the user does.
    void clicaAba(ui::TabSheet *aba);
    /// The committed rows of a title as "commitment/object/value/origin" by key, " " between.
    QString linhas(double chave);
    /// Calls of a stand-in routine committed so far.
    int chamadas(const char *rotina);
    /// Types text over an edit and leaves it for next (its exit runs).
    void digita(QWidget *edit, const QString &text, QWidget *next);

    std::unique_ptr<TF_PesquisaGlobal2> m_lookup2;
    std::unique_ptr<TF_PesquisaGlobal5> m_lookup5;
};

} // namespace custotest
