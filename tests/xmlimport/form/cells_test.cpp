// The lookups that read the current rows (warehouse, unit, account, cost object, remittance), and
// the grid cells a user fills through them: the button, F3 where the column has it, Cancel leaving
// the cell as it was.
#include "formscreen.h"
#include "lookupsfixture.h"

#include <tests/support/ui_driver.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace ui::test;

namespace formtest {
namespace {

class Cells : public LookupsFixture
{
protected:
    /// One mapping row of material (as a completed load left it), one distribution row of
    /// account.
    void rows(const QString &material, double account)
    {
        db::Query *d = form->RxMemoryData;
        const SemEventosDeCampo semEventos(d);
        d->append();
        d->fieldByName(QStringLiteral("ProdutoDe")).setValue(QStringLiteral("PRF"));
        d->fieldByName(QStringLiteral("ProdutoPara")).setValue(material);
        d->fieldByName(QStringLiteral("CfopPara")).setValue(QStringLiteral("1949"));
        d->post();
        db::Query *c = form->RxMDistribuicaoCusto;
        c->append();
        c->fieldByName(QStringLiteral("CodigoContaContabil")).setValue(account);
        // a share on an account carries a value
        c->fieldByName(QStringLiteral("Valor")).setValue(10.0);
        c->post();
    }
};

TEST_F(Cells, LookupsOfTheCurrentRows)
{
    struct Case
    {
        const char *name;
        const char *material;
        double account;
        int numero;
        const char *listed;
    } cases[] = {
        {"the company's warehouses that stock the material", "501", 100, 5,
         "Código | Descrição\n7 | Central"},
        {"a material stocked nowhere", "502", 100, 5, "Código | Descrição"},
        {"units the material converts from", "501", 100, 7,
         "Unidade | Descrição\nCX | Caixa\nKG | Quilograma"},
        {"the group's own account", "501", 100, 8,
         "Conta Contábil | Descrição\n100 | Material de consumo"},
        {"a group without account: its list, expense and investment only", "502", 100, 8,
         "Conta Contábil | Descrição\n200 | Máquinas"},
        {"a group that allows every account", "503", 100, 8,
         "Conta Contábil | Descrição\n100 | Material de consumo\n200 | Máquinas"},
        {"an account naming two cost objects: only those", "501", 100, 9,
         "Código | Objeto Custo\n11 | Abate\n12 | Desossa"},
        {"an account naming one: every object of the user", "501", 200, 9,
         "Código | Objeto Custo\n11 | Abate\n12 | Desossa\n13 | Expedição"},
        {"storage remittances to the supplier carrying the material", "501", 100, 10,
         "Nota Saída | Data Saída\n1501 | 05/03/2024"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newForm();
        rows(QString::fromLatin1(c.material), c.account);
        QString listed;
        run(*form, c.numero, listed, {}, false);
        EXPECT_EQ(listed, QString::fromUtf8(c.listed));
    }
}

// In the grid: the button of a lookup column writes the choice; Cancel leaves the cell; F3 opens
// the lookup of an F3 column only.
TEST_F(Cells, GridCellsTakeTheChosenCode)
{
    // The show empties the tables: the rows come as the loader's.
    form->carregaDocumento = [this] { rows(QStringLiteral("501"), 100); };
    ui::GridBandedTableView *view = form->cxGrid1DBBandedTableView1;
    QTableView *t = view->tableView();
    auto cell = [&](const char *field) {
        return t->model()->index(
            0, int(view->columns().indexOf(view->columnByField(QString::fromLatin1(field)))));
    };
    auto buttonOf = [&](const char *field) {
        t->scrollTo(cell(field));
        const QRect r = t->visualRect(cell(field));
        return QPoint(r.right() - 5, r.center().y());
    };
    auto value = [&](const char *field) {
        return form->RxMemoryData->fieldByName(QString::fromLatin1(field)).asString();
    };
    bool nested = false;
    runModal(*form, {[&] {
                         // The button of CFOP: the supplier is in the company's state.
                         QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, buttonOf("CfopPara"));
                     },
                     [&] {
                         ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                         click(F_PesquisaGlobal5->B_Cancela);
                     },
                     [&] {
                         EXPECT_EQ(value("CfopPara"), QStringLiteral("1949"))
                             << "Cancel leaves the cell";
                         t->setCurrentIndex(cell("IcmsPara"));
                         t->setFocus();
                         QTest::keyClick(t, Qt::Key_F3);
                     },
                     [&] {
                         ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                         typeInto(F_PesquisaGlobal5->Word_Search, QStringLiteral("Isen"));
                         pressKey(F_PesquisaGlobal5->Word_Search, Qt::Key_Return);
                     },
                     [&] {
                         EXPECT_EQ(value("IcmsPara"), QStringLiteral("040"));
                         // F3 on a column whose lookup is only its button opens nothing.
                         t->setCurrentIndex(cell("CodigoAlmoxarifado"));
                         QTest::keyClick(t, Qt::Key_F3);
                         nested = activeDialog<TF_PesquisaGlobal5>() != nullptr;
                         if (nested)
                             click(F_PesquisaGlobal5->B_Cancela);
                     },
                     [&] {
                         QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                                           buttonOf("CodigoAlmoxarifado"));
                     },
                     [&] {
                         ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                         click(F_PesquisaGlobal5->B_OK);
                     },
                     [&] {
                         EXPECT_EQ(value("CodigoAlmoxarifado"), QStringLiteral("7"));
                         form->setModalResult(ui::ModalResult::Cancel);
                     }});
    EXPECT_FALSE(nested);
}

} // namespace
} // namespace formtest
