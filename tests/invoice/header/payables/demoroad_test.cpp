// The road of a document on the demo database as its user (the demo login) walks it on the unified
// header: the titles she adds, and the demo companies' validation rules, which keep a document
// without items, or whose products total differs from its items, open with its divergence.
#include "novotitulo.h"
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/U_Consulta_Divergencia_Detalhe_Novo.h>
#include <payables/titulopagarfactory.h>
#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;

class DemoRoad : public tests::OnDemoDatabase<HeaderScreen>
{
protected:
    void SetUp() override
    {
        setUpOnDemo(demoName(), QStringLiteral("maria"));
        payables::registerTituloPagar();
    }

    /// The key of the demo document of company and number.
    double documento(int company, int number)
    {
        return value(QStringLiteral("SELECT sequencial_nota_entrada FROM norva_mat.nota_entrada "
                                    "WHERE codigo_empresa = %1 AND nota_entrada = %2")
                         .arg(company)
                         .arg(number))
            .toDouble();
    }
    QString divergencias(double key)
    {
        return value(
                   QStringLiteral("SELECT concat_ws('|', n.situacao, (SELECT string_agg(concat_ws("
                                  "'/', d.tipo, d.descricao, d.valor_a, d.valor_b), ';' ORDER BY "
                                  "d.id_nota_entrada_divergencia) FROM "
                                  "norva_mat.nota_entrada_divergencia d WHERE "
                                  "d.sequencial_nota_entrada = n.sequencial_nota_entrada)) FROM "
                                  "norva_mat.nota_entrada n WHERE n.sequencial_nota_entrada = %1")
                       .arg(key))
            .toString();
    }
};

// The demo user adds the remaining title of document 1001 through the title editor: the
// category's species is hers.
TEST_F(DemoRoad, TheDemoUserAddsATitle)
{
    tests::adminExec(QStringLiteral("DELETE FROM norva_fin.titulo_pagar WHERE numero_titulo = "
                                    "'1001/2'"),
                     demoName());
    const double key = documento(1, 1001);
    listCompany(1);
    // the titles wait for the distribution of the balance: one line, as proposed
    alter(key, {[&] { clickTab(e->TabSheetCusto); }},
          {[&] { click(e->b_AdicionaCusto); },
           [&] { click(e->subForms()->custo()->editor()->B_Grava); },
           [&] {
               EXPECT_TRUE(gravaNovoTitulo(*e));
               dialogs().verifyAllShown();
           }});
    // the print demo's first title, and hers
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(t.numero_titulo || '/' || e.codigo_especie "
                                   "|| '/' || t.usuario_criacao, ' ' ORDER BY "
                                   "t.sequencial_titulo_pagar) FROM norva_fin.titulo_pagar t JOIN "
                                   "norva_fin.especie_titulo e ON e.sequencial_especie_titulo = "
                                   "t.sequencial_especie_titulo WHERE t.sequencial_nota_entrada = "
                                   "%1")
                        .arg(key))
                  .toString(),
              QStringLiteral("1001/1/TIT/MARIA 1001/DUP/MARIA"));
}

// A close of a document the rules refuse keeps it divergent, with the rule's row in its list; one
// that meets them closes.
TEST_F(DemoRoad, TheCompaniesRulesRefuseADocumentWithoutItemsOrWithAnotherTotal)
{
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET total_produtos = 27000 "
                                    "WHERE codigo_empresa = 2 AND nota_entrada = 3001"),
                     demoName());
    const struct
    {
        const char *name;
        int number;
        const char *stored;
    } cases[] = {
        {"without items", 902, "D|O/Nota sem itens."},
        {"total unlike the items", 3001,
         "D|O/Total dos produtos difere da soma dos itens./27000.00/27800.00"},
    };
    listCompany(2);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const double key = documento(2, c.number);
        alter(key, {[&] { click(e->b_conferir_nota); },
                    [] {
                        ASSERT_TRUE(F_Consulta_Divergencia_Detalhe_Novo->isShowingModal());
                        click(F_Consulta_Divergencia_Detalhe_Novo->B_Sair);
                    },
                    [&] { expectLeavingQuestionOfDivergent(key); }});
        dialogs().verifyAllShown();
        EXPECT_EQ(divergencias(key), QString::fromUtf8(c.stored));
    }
}

} // namespace
} // namespace headertest
