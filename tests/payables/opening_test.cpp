// Which titles the host's title query finds: the state flags against the server's date, the key
// that overrides them, the species and the creator the user is restricted to, the company.
#include "fixture.h"

#include <payables/U_Titulo_Pagar.h>

#include <platform/db/query.h>
#include <platform/ui/checkbox.h>
#include <platform/uidata/dblookupcombobox.h>

#include <gtest/gtest.h>

namespace {

using payablestest::PayablesTest;
using Chaves = QList<int>;

class Opening : public PayablesTest
{
};

TEST_F(Opening, StateFlagsOfTheSearchAgainstTheServersDate)
{
    struct Case
    {
        bool abertos, liquidados, vencidos;
        Chaves chaves;
    };
    // 9001 open due today, 9002 open due yesterday, 9003 settled due yesterday, 9004 settled due
    // today, 9006 and 9007 open due today; 9005 is of a species the user may not use
    const Case cases[] = {
        {true, false, false, {9001, 9006, 9007}},
        {true, true, false, {9001, 9003, 9004, 9006, 9007}},
        {true, false, true, {9001, 9002, 9006, 9007}},
        {false, true, false, {9003, 9004}},
        {false, true, true, {9002, 9003}},
        {false, false, true, {9002}},
        {true, true, true, {9001, 9002, 9003, 9004, 9006, 9007}},
        {false, false, false, {9001, 9002, 9003, 9004, 9006, 9007}},
    };
    criaHost();
    host->Combo_Empresa->setKeyValue(0);
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.abertos << c.liquidados << c.vencidos);
        host->CheckBox1->setChecked(c.abertos);
        host->CheckBox2->setChecked(c.liquidados);
        host->CheckBox3->setChecked(c.vencidos);
        host->B_PesquisaClick();
        EXPECT_EQ(chaves(), c.chaves);
    }
}

TEST_F(Opening, TheKeyIgnoresTheFlagsButNotTheUsersSpecies)
{
    struct Case
    {
        double chave;
        const char *aberto, *liquidado, *vencido;
        Chaves chaves;
    };
    const Case cases[] = {
        {9003, "S", "N", "N", {9003}}, // settled and overdue: found by its key all the same
        {9002, "N", "S", "N", {9002}},
        {9005, "S", "S", "S", {}}, // a species the user may not use is never found
        {1, "S", "S", "S", {}},    // the headers' opening before a new title
    };
    criaHost();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chave);
        abre(c.chave, c.aberto, c.liquidado, c.vencido);
        EXPECT_EQ(chaves(), c.chaves);
    }
    host->Combo_Empresa->setKeyValue(0);
    host->CheckBox1->setChecked(true);
    host->CheckBox3->setChecked(true);
    host->B_PesquisaClick();
    EXPECT_FALSE(chaves().contains(9005));
}

TEST_F(Opening, AUserRestrictedToHisOwnTitlesSeesNoOneElses)
{
    struct Case
    {
        const char *what;
        const char *sql;
        bool outro; // 9006, created by another user
    };
    const Case cases[] = {
        {"may see every title", "UPDATE norva_rh.funcionario SET visualizar_titulo_pagar = 1",
         true},
        {"may see his own only", "UPDATE norva_rh.funcionario SET visualizar_titulo_pagar = 0",
         false},
        {"no employee row", "DELETE FROM norva_rh.funcionario", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(QString::fromLatin1(c.sql));
        criaHost();
        abre(0);
        EXPECT_EQ(chaves().contains(9006), c.outro);
        EXPECT_TRUE(chaves().contains(9001));
        abre(9006);
        EXPECT_EQ(chaves().isEmpty(), !c.outro);
    }
}

TEST_F(Opening, TheSearchKeepsToTheChosenCompany)
{
    criaHost();
    host->Combo_Empresa->setKeyValue(2);
    host->B_PesquisaClick();
    EXPECT_EQ(chaves(), Chaves({9007}));
    host->Combo_Empresa->setKeyValue(1);
    host->B_PesquisaClick();
    EXPECT_EQ(chaves(), Chaves({9001, 9006}));
}

TEST_F(Opening, PagForKeepsTheOpenTitlesWaitingForTheBanksReturn)
{
    exec(QStringLiteral(
        "INSERT INTO norva_fin.item_pagamento_eletronico (id_item_pagamento_eletronico, "
        "sequencial_titulo_pagar, retorno) VALUES (1, 9001, NULL), (2, 9002, 'O'), (3, 9004, "
        "NULL)"));
    criaHost();
    host->Combo_Empresa->setKeyValue(0);
    for (ui::CheckBox *c : {host->CheckBox1, host->CheckBox2, host->CheckBox3, host->CheckBox4})
        c->setChecked(true);
    host->B_PesquisaClick();
    EXPECT_EQ(chaves(), Chaves({9001})); // 9002 answered, 9004 settled
    host->CheckBox4->setChecked(false);
    host->B_PesquisaClick();
    EXPECT_EQ(chaves().size(), 6);
}

} // namespace
