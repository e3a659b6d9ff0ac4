// The category panels of the unified form: the group each category asks for, the order memo
// following the order table (also when another category empties it), and the contract of
// another supplier refused.
#include "unifiedscreen.h"

#include <platform/db/field.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/memo.h>

#include <tests/support/ui_driver.h>

#include <gtest/gtest.h>

namespace unifiedtest {
namespace {

using namespace ui::test;

// Categories 11 to 15: orders (none set), occurrence report, contract, report with cattle,
// contract with cattle. Supplier 910 has contract 9211, supplier 911 contract 9212.
const char *const kPaineis = R"SQL(
DELETE FROM norva_mat.categoria_nota_entrada WHERE sequencial_categoria_entrada BETWEEN 11 AND 15;
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao,
       solicitar_boletim_ocorrencia, contrato_despesa, exige_ordem_compra_animais)
VALUES (11, 'Compra', 0, 0, 0), (12, 'Devolução', 1, 0, 0), (13, 'Despesa', 0, 1, 0),
       (14, 'Devolução de gado', 1, 0, 1), (15, 'Despesa de gado', 0, 1, 1);
DELETE FROM norva_fin.contrato WHERE id_contrato IN (9211, 9212);
INSERT INTO norva_fin.contrato (id_contrato, descricao, codigo_fornecedor) VALUES
       (9211, 'Manutenção', 910), (9212, 'Frete de outro', 911);
)SQL";

class PaineisForm : public formtest::UnifiedForm
{
public:
    PaineisForm()
    {
        CodigoEmpresa = 1;
        carregaDocumento = nullptr;
    }
    // the engine's rows come from the test
    void buscaDeParaCategoria() override { old_Categoria = SeqCategoriaEntrada().toDouble(); }
};

class Paineis : public UnifiedScreen
{
protected:
    void SetUp() override
    {
        UnifiedScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kPaineis));
        f = ui::createForm<PaineisForm>();
    }
    void TearDown() override
    {
        delete f.data();
        UnifiedScreen::TearDown();
    }
    /// One mapping row, as a load leaves it.
    void umaLinha()
    {
        const formtest::SemEventosDeCampo semEventos(f->RxMemoryData);
        f->RxMemoryData->append();
        f->RxMemoryData->fieldByName(QStringLiteral("ProdutoDe")).setValue(QStringLiteral("A1"));
        f->RxMemoryData->post();
    }
    void confirma(const QString &categoria)
    {
        retype(f->edt_CategoriaEntrada, categoria);
        pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
    }
    void ordem(int ano, const char *numero)
    {
        db::Query &t = *f->RxMemoryOrdemCompra;
        t.append();
        t.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(ano);
        t.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(QString::fromLatin1(numero));
        t.post();
    }
    QPointer<PaineisForm> f;
};

TEST_F(Paineis, EachCategoryShowsItsGroupAndSetsItsFlags)
{
    struct Case
    {
        const char *especie, *categoria;
        bool ordens, boletim, contrato, gado;
        int solicita, contratoDespesa, animais;
    } cases[] = {
        {"NFE", "11", true, false, false, false, 0, 0, 0},
        {"NFE", "12", false, true, false, false, 1, 0, 0},
        {"NFE", "13", false, false, true, false, 0, 1, 0},
        {"NFE", "14", false, false, false, true, 0, 0, 1},
        {"NFE", "15", false, false, false, true, 0, 1, 1},
        // a CT-e never shows the orders
        {"CTE", "11", false, false, false, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.especie) + " " + c.categoria);
        f->nEspecie = QString::fromLatin1(c.especie);
        runModal(*f, {[&] {
            umaLinha();
            typeDate(f->edt_Data, QDate(2026, 3, 10));
            confirma(QString::fromLatin1(c.categoria));
            EXPECT_EQ(f->gbOrdemCompra->isVisible(), c.ordens);
            EXPECT_EQ(f->gbBoletimOcorrencia->isVisible(), c.boletim);
            EXPECT_EQ(f->gbContratoDespesas->isVisible(), c.contrato);
            EXPECT_EQ(f->gbOrdemCompraAnimais->isVisible(), c.gado);
            EXPECT_FALSE(f->gbRegraFinanceira->isVisible());
            EXPECT_EQ(f->solicita_boletim_ocorrencia, c.solicita);
            EXPECT_EQ(f->contrato_despesa, c.contratoDespesa);
            EXPECT_EQ(f->ordem_compra_animais, c.animais);
            f->setModalResult(ui::ModalResult::Cancel);
        }});
        delete f.data();
        f = ui::createForm<PaineisForm>();
    }
}

// The memo lists the table's orders after each post and delete; another category empties the
// table and the memo with it, so the save links no order the grid does not show.
TEST_F(Paineis, TheMemoFollowsTheOrderTable)
{
    runModal(*f, {[&] {
        umaLinha();
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        confirma(QStringLiteral("11"));
        ordem(2023, "145");
        ordem(2024, "7");
        EXPECT_EQ(f->Memo_OrdemCompra->lines(), (QStringList{"2023/145", "2024/7"}));
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                                QStringLiteral("Confirma exclusão do registro selecionado?"));
        f->RxMemoryOrdemCompra->first();
        click(f->b_exclui_ordem);
        EXPECT_EQ(f->Memo_OrdemCompra->lines(), (QStringList{"2024/7"}));
        confirma(QStringLiteral("13"));
        EXPECT_TRUE(f->RxMemoryOrdemCompra->isEmpty());
        EXPECT_EQ(f->Memo_OrdemCompra->lines(), QStringList());
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// A contract typed by hand must be the supplier's: another's is refused and the fields cleared.
TEST_F(Paineis, AnotherSuppliersContractIsRefused)
{
    runModal(*f, {[&] {
        umaLinha();
        f->codFornec = 910;
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        confirma(QStringLiteral("13"));
        dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                QStringLiteral("Contrato não pertence ao fornecedor da nota!"));
        retype(f->edtContrato, QStringLiteral("9212"));
        pressKey(f->edtContrato, Qt::Key_Tab);
        EXPECT_EQ(f->edtContrato->text(), QString());
        EXPECT_EQ(f->txtContrato->text(), QString());
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

} // namespace
} // namespace unifiedtest
