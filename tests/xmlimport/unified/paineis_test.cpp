// The category panels of the unified form: the group each category asks for, the order memo
// following the order table (also when another category empties it), the pickers through the
// real lookup dialogs, and the contract of another supplier refused.
#include "unifiedscreen.h"

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/field.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/memo.h>
#include <platform/ui/radiogroup.h>

#include <tests/support/ui_driver.h>
#include <tests/support/ui_layoutcheck.h>

#include <gtest/gtest.h>

#include <QApplication>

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

// Supplier 910 (CNPJ 44555666000199), its branch 912 and a stranger 913.
// Orders of company 1: 2023/145 (document "OC-145") of 910 pending; 2023/146 of 910 received;
// 2023/147 of the branch pending; 2023/148 of the stranger; 2023/149 of 910 of company 2.
// Customers: 9301 the supplier's entity, 9302 a branch of it, 9303 a stranger. Reports of
// company 1: 9401 of 9301 with items and its sales order invoiced (note 5501), 9402 of the
// branch without items, 9403 already tied, 9404 an "R" operation, 9405 of company 2, 9406 of
// the stranger. Contract 9211 of 910 (type 92) with the open titles T-1 and T-2, 9213 of 910
// without anything pending. Cattle orders 9601 (value 0) and 9602 of farmer 9701.
const char *const kPickers = R"SQL(
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor IN (912, 913);
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, cgc_matriz, uf) VALUES
       (912, 'CURTUME BOM FILIAL', '44555666000270', '44555666000199', 'SP'),
       (913, 'OUTRO', '99888777000166', NULL, 'SP');
DELETE FROM norva_mat.item_compra WHERE ano_ordem_compra = 2023 AND numero_ordem_compra BETWEEN 145 AND 149;
DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2023 AND numero_ordem_compra BETWEEN 145 AND 149;
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem, data_emissao,
       codigo_fornecedor, codigo_empenho, valor_total, enviada, aprovado, codigo_empresa, previsao_entrega)
VALUES (2023, 145, 'OC-145', '2026-03-01', 910, 3101, 500, 1, 'S', 1, '2026-03-05'),
       (2023, 146, 'OC-146', '2026-03-01', 910, 3101, 500, 1, 'S', 1, '2026-03-05'),
       (2023, 147, 'OC-147', '2026-03-02', 912, 3102, 700, 1, 'S', 1, '2026-03-05'),
       (2023, 148, 'OC-148', '2026-03-02', 913, 3102, 700, 1, 'S', 1, '2026-03-05'),
       (2023, 149, 'OC-149', '2026-03-02', 910, 3102, 700, 1, 'S', 2, '2026-03-05');
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material, quantidade,
       quantidade_recebida, valor_unitario, aprovado)
VALUES (2023, 145, 1, 10, 4, 50, 1), (2023, 146, 1, 10, 10, 50, 1), (2023, 147, 1, 7, 0, 100, 1),
       (2023, 148, 1, 7, 0, 100, 1), (2023, 149, 1, 7, 0, 100, 1);
DELETE FROM norva_ven.boletim_ocorrencia_dev_item WHERE id_boletim_ocorrencia_dev BETWEEN 9401 AND 9406;
DELETE FROM norva_ven.boletim_ocorrencia_dev WHERE id_boletim_ocorrencia_dev BETWEEN 9401 AND 9406;
DELETE FROM norva_fin.cliente WHERE codigo_cliente IN (9301, 9302, 9303);
INSERT INTO norva_fin.cliente (codigo_cliente, razao_social, cgc, id_entidade, cgc_matriz) VALUES
       (9301, 'CURTUME BOM', '44555666000199', 9910, NULL),
       (9302, 'CURTUME BOM FILIAL', '44555666000270', NULL, '44555666000199'),
       (9303, 'OUTRO', '99888777000166', NULL, NULL);
INSERT INTO norva_ven.boletim_ocorrencia_dev (id_boletim_ocorrencia_dev, sequencial_pedido, operacao,
       data, codigo_cliente, codigo_empresa, gera_recepcao_fisica, nota_entrada)
VALUES (9401, 7001, 'P', '2026-03-01', 9301, 1, 1, 0), (9402, 7002, 'I', '2026-03-02', 9302, 1, 0, NULL),
       (9403, 7003, 'I', '2026-03-03', 9301, 1, 0, 1), (9404, 7004, 'R', '2026-03-04', 9301, 1, 0, 0),
       (9405, 7005, 'I', '2026-03-05', 9301, 2, 0, 0), (9406, 7006, 'I', '2026-03-06', 9303, 1, 0, 0);
INSERT INTO norva_ven.boletim_ocorrencia_dev_item (id_boletim_ocorrencia_dev_item, id_boletim_ocorrencia_dev)
VALUES (94011, 9401), (94012, 9401);
DELETE FROM norva_mat.nota_saida WHERE sequencial_nota_saida = 9501;
INSERT INTO norva_mat.nota_saida (sequencial_nota_saida, codigo_empresa, nota_saida, sequencial_pedido)
VALUES (9501, 1, 5501, 7001);
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_titulo_pagar BETWEEN 9511 AND 9513;
DELETE FROM norva_fin.contrato WHERE id_contrato = 9213;
DELETE FROM norva_fin.tipo_contrato WHERE id_tipo_contrato = 92;
INSERT INTO norva_fin.tipo_contrato (id_tipo_contrato, descricao) VALUES (92, 'Serviços');
UPDATE norva_fin.contrato SET id_tipo_contrato = 92 WHERE id_contrato IN (9211, 9212);
INSERT INTO norva_fin.contrato (id_contrato, descricao, codigo_fornecedor, id_tipo_contrato)
VALUES (9213, 'Encerrado', 910, 92);
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, id_contrato, numero_titulo,
       data_vencimento, valor, data_baixa)
VALUES (9511, 910, 9211, 'T-1', '2026-03-20', 150, NULL), (9512, 910, 9211, 'T-2', '2026-04-20', 250.5, NULL),
       (9513, 910, 9213, 'T-9', '2026-02-20', 90, '2026-02-20');
DELETE FROM norva_pec.ordem_compra_gado WHERE id_ordem_compra_gado IN (9601, 9602);
DELETE FROM norva_pec.propriedade_rural WHERE id_propriedade_rural = 9801;
DELETE FROM norva_pec.pecuarista WHERE id_pecuarista = 9701;
DELETE FROM norva_ven.entidade WHERE id_entidade = 9971;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa) VALUES (9971, 9971, 'JOÃO BOIADEIRO', '1');
INSERT INTO norva_pec.pecuarista (id_pecuarista, id_entidade) VALUES (9701, 9971);
INSERT INTO norva_pec.propriedade_rural (id_propriedade_rural, id_pecuarista, id_entidade, descricao)
VALUES (9801, 9701, 9971, 'Fazenda Boa Vista');
INSERT INTO norva_pec.ordem_compra_gado (id_ordem_compra_gado, id_pecuarista, id_propriedade_rural,
       data_emissao, valor_total)
VALUES (9601, 9701, 9801, '2026-03-02', 0), (9602, 9701, 9801, '2026-03-01', 12500.5);
)SQL";

// The unified form cut down to what the panels need. It loads no document, works for company 1, to
// which the fixtures' eligible orders and reports belong, and replaces the mapping search with a
// note of the category that asked for it.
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
    // The base prepares the database first, then the categories and contracts are added. The order
    // lookup is reached through a global pointer, so it is created and published before the form
    // under test exists.
    void SetUp() override
    {
        UnifiedScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kPaineis));
        m_global.reset(ui::createForm<TF_PesquisaGlobal>(nullptr));
        F_PesquisaGlobal = m_global.get();
        f = ui::createForm<PaineisForm>();
    }
    // Runs in the reverse order of SetUp: the form goes before the lookup it may refer to, and the
    // global is cleared before its object is freed. Deleting is harmless if the form is already
    // gone, as the QPointer then yields null.
    void TearDown() override
    {
        delete f.data();
        F_PesquisaGlobal = nullptr;
        m_global.reset();
        UnifiedScreen::TearDown();
    }
    /// The form of supplier 910 on screen, the entry date typed and the category confirmed.
    void naCategoria(const QString &categoria)
    {
        // The picker rows are loaded here and not in SetUp, so tests without a lookup do without
        // them. They build on the contracts that SetUp inserted: this script gives 9211 and 9212
        // their type by an update. Call it from inside a modal step, since it types into the form.
        tests::adminExec(QString::fromUtf8(kPickers));
        f->codFornec = 910;
        // 9910 is the entity of customer 9301, through which the report lookup finds its customer.
        // With 910 and the CNPJ it describes one and the same supplier.
        f->IdEntidade = 9910;
        f->CNPJEmitente = QStringLiteral("44555666000199");
        umaLinha();
        // The date goes in before the category, the order in which all tests here fill the form.
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        confirma(categoria);
    }
    /// The values of a column of a lookup's list, in its order.
    static QString oferecidos(db::Query *q, const char *coluna)
    {
        // Moves the query's own cursor and leaves it at the end, so a caller that wants a certain
        // row must locate it afterwards. Values are trimmed and joined by one space, as in
        // "2023/145 2023/147", which lets a single comparison check content, order and count.
        QStringList valores;
        for (q->first(); !q->eof(); q->next())
            valores << q->fieldByName(QString::fromUtf8(coluna)).asString().trimmed();
        return valores.join(QLatin1Char(' '));
    }
    /// Every field of the current row of t as "field=value".
    static QString linha(db::Query &t)
    {
        // Reads the current row without moving the cursor. Since every field is listed, a column
        // that is added, renamed or filled unexpectedly breaks the comparison; an empty value
        // shows as a name followed by a bare equals sign.
        QStringList campos;
        for (db::Field *c : t.fields())
            campos << c->fieldName() + u'=' + c->asString();
        return campos.join(QLatin1Char(' '));
    }
    // Owns the lookup dialog; F_PesquisaGlobal merely points at it between SetUp and TearDown.
    std::unique_ptr<TF_PesquisaGlobal> m_global;
    /// One mapping row, as a load leaves it.
    void umaLinha()
    {
        // The guard lives until the function returns, so it covers the row from append to post.
        const formtest::SemEventosDeCampo semEventos(f->RxMemoryData);
        f->RxMemoryData->append();
        f->RxMemoryData->fieldByName(QStringLiteral("ProdutoDe")).setValue(QStringLiteral("A1"));
        f->RxMemoryData->post();
    }
    void confirma(const QString &categoria)
    {
        // Retyping alone does not confirm a category; the Tab that leaves the field does. Both are
        // needed even when the same form goes from one category to another.
        retype(f->edt_CategoriaEntrada, categoria);
        pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
    }
    void ordem(int ano, const char *numero)
    {
        // Filled without the guard that umaLinha() uses, because the memo is expected to follow
        // from the table's own events on post.
        db::Query &t = *f->RxMemoryOrdemCompra;
        t.append();
        t.fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).setValue(ano);
        t.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(QString::fromLatin1(numero));
        t.post();
    }
    // Tracks the form without owning it, so a form that has been destroyed reads as null. Tests
    // that need several forms delete this one and assign a new one.
    QPointer<PaineisForm> f;
};

TEST_F(Paineis, EachCategoryShowsItsGroupAndSetsItsFlags)
{
    // The four booleans are the visibility of the order, report, contract and cattle groups; the
    // three integers are the flags the form keeps for the category.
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
    // The cattle flag decides the panel. Category 14 also has the report flag in the database, yet
    // the form's report flag is expected as 0; category 15 keeps its contract flag at 1 while the
    // cattle group is the one shown.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.especie) + " " + c.categoria);
        // Set before the form is displayed, as the document kind has a say in which group appears:
        // category 11 shows the orders for an NF-e and no group for a CT-e.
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
            // Ends the modal loop from inside; without it runModal would not come back to the
            // test.
            f->setModalResult(ui::ModalResult::Cancel);
        }});
        // Visibility and flags are left over from the confirmed category, so the next case starts
        // on a new form.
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
        // The two orders differ in both year and number, so the expected lines prove that the memo
        // writes the year first, then the number, in the table's order.
        ordem(2023, "145");
        ordem(2024, "7");
        EXPECT_EQ(f->Memo_OrdemCompra->lines(), (QStringList{"2023/145", "2024/7"}));
        // The answer is registered before the click, because the question comes up while the click
        // is still being handled. Yes is what lets the deletion go on.
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                                QStringLiteral("Confirma exclusão do registro selecionado?"));
        // Puts the cursor on 2023/145; the posts left it on the order added last. The button
        // deletes the current row, so 2024/7 has to remain.
        f->RxMemoryOrdemCompra->first();
        click(f->b_exclui_ordem);
        EXPECT_EQ(f->Memo_OrdemCompra->lines(), (QStringList{"2024/7"}));
        // Category 13 asks for a contract and not for orders, so the remaining order must go from
        // both the table and the memo.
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
        // Set before the contract is typed, since the check compares the contract's supplier with
        // this one. 9212 belongs to supplier 911.
        f->codFornec = 910;
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        confirma(QStringLiteral("13"));
        // Announced before the Tab below: leaving the field is what checks the contract and raises
        // the warning.
        dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                QStringLiteral("Contrato não pertence ao fornecedor da nota!"));
        retype(f->edtContrato, QStringLiteral("9212"));
        pressKey(f->edtContrato, Qt::Key_Tab);
        EXPECT_EQ(f->edtContrato->text(), QString());
        EXPECT_EQ(f->txtContrato->text(), QString());
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// The order lookup lists the open, sent, approved orders of the company from the supplier's
// family; the chosen order is listed by its year and number, whatever its document says.
TEST_F(Paineis, TheOrderPickerAddsTheChosenOpenOrderOfTheSuppliersFamily)
{
    runModal(*f, {[&] {
        naCategoria(QStringLiteral("11"));
        // The first argument opens the lookup and does not return until it closes; the steps in
        // the second run while it is open.
        duringModal(
            [&] { click(f->b_add_ordem); }, {[&] {
                ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
                db::Query *q = F_PesquisaGlobal->Query;
                // Of the five orders, 146 is fully received, 148 is a stranger's and 149 belongs
                // to company 2. 147 stays because its supplier, 912, names 910's CNPJ as its head
                // office.
                EXPECT_EQ(oferecidos(q, "Ordem Compra"), QStringLiteral("2023/145 2023/147"));
                EXPECT_EQ(oferecidos(q, "Documento"), QStringLiteral("OC-145 OC-147"));
                // What is pending is the quantity still to come times the unit price: (10 - 4) x
                // 50 = 300 for order 145 and (7 - 0) x 100 = 700 for order 147. The order's own
                // total of 500 is not what is shown.
                EXPECT_EQ(oferecidos(q, "Vr.Pendente"), QStringLiteral("300.00 700.00"));
                // The three listings above left the cursor at the end, so the wanted row is chosen
                // anew before OK.
                ASSERT_TRUE(q->locate(QStringLiteral("Documento"), QStringLiteral("OC-145")));
                click(F_PesquisaGlobal->B_OK);
            }});
        // The number stored is 145, from the order's key, and not the document text OC-145 used to
        // find it. The payment term stays empty as the fixture gives none.
        EXPECT_EQ(
            linha(*f->RxMemoryOrdemCompra),
            QStringLiteral("NUMERO_ORDEM_COMPRA=145 ANO_ORDEM_COMPRA=2023 CODIGO_EMPENHO=3101 "
                           "PRAZO_PAGAMENTO="));
        EXPECT_EQ(f->Memo_OrdemCompra->lines(), QStringList{QStringLiteral("2023/145")});
        // Cancel adds nothing
        duringModal([&] { click(f->b_add_ordem); }, {[&] { click(F_PesquisaGlobal->B_Cancela); }});
        // Still the one order from the first visit: cancelling neither adds a row nor removes one.
        EXPECT_EQ(f->RxMemoryOrdemCompra->recordCount(), 1);
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// The report lookup: only after the supplier's entity is a customer; it lists the customer's and
// its branches' free reports of the company; a report without items is refused.
TEST_F(Paineis, TheReportPicker)
{
    runModal(*f, {[&] {
        naCategoria(QStringLiteral("12"));
        // No customer in the fixture has entity 9999, so the lookup must stop at the warning,
        // before any dialog opens.
        f->IdEntidade = 9999;
        dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                QStringLiteral("Cliente não encontrado! "));
        click(f->btnAdicionaBO);
        // Checked at once, so that the warning is known to come from this click and not from the
        // later one.
        dialogs().verifyAllShown();
        EXPECT_EQ(f->ClienteBOCodigo, 0);
        EXPECT_EQ(f->ClienteBOCnpj, QString());
        EXPECT_TRUE(f->RxMemoryBO->isEmpty());

        f->IdEntidade = 9910;
        // Registered before the dialog opens, because the refusal comes once report 9402, which
        // has no items, has been accepted with OK.
        dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                QStringLiteral("Não foram encontrados itens para este B.O. "
                                               "selecionado ! Favor verificar este B.O. "));
        duringModal([&] { click(f->btnAdicionaBO); }, {[&] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                        db::Query *q = F_PesquisaGlobal5->Query;
                        // Left out are 9403, already tied to an entry note, 9404 for its operation
                        // R, 9405 of company 2 and 9406 of a stranger. 9401 has 0 in the note
                        // column and 9402 has NULL; both count as free.
                        EXPECT_EQ(oferecidos(q, "Número"), QStringLiteral("9401 9402"));
                        // The column words the flag for physical reception: 1 on report 9401 gives
                        // Sim, 0 on 9402 gives Não.
                        EXPECT_EQ(oferecidos(q, "Efetuar Devolução Física"),
                                  QStringLiteral("Sim Não"));
                        // The number is a numeric column, so the key is passed as a double and not
                        // as text.
                        ASSERT_TRUE(q->locate(QStringLiteral("Número"), 9402.0));
                        click(F_PesquisaGlobal5->B_OK);
                    }});
        dialogs().verifyAllShown();
        // The customer is 9301 although the chosen report belongs to branch 9302: it is found from
        // the supplier's entity, not from the report. It stays set even though the report was
        // refused.
        EXPECT_EQ(f->ClienteBOCodigo, 9301);
        EXPECT_EQ(f->ClienteBOCnpj, QStringLiteral("44555666000199"));
        EXPECT_TRUE(f->RxMemoryBO->isEmpty());

        // The same button again after a refusal, this time with report 9401, which has two items
        // and is therefore taken.
        duringModal([&] { click(f->btnAdicionaBO); }, {[&] {
                        ASSERT_TRUE(
                            F_PesquisaGlobal5->Query->locate(QStringLiteral("Número"), 9401.0));
                        click(F_PesquisaGlobal5->B_OK);
                    }});
        // The invoice number is not in the report itself: report 9401 names sales order 7001, and
        // the outgoing note of that order carries 5501.
        EXPECT_EQ(linha(*f->RxMemoryBO),
                  QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV=9401 DATA=01/03/2026 "
                                 "SEQUENCIAL_PEDIDO=7001 DESC_RECEPCAO_FISICA=Sim NF=5501 "
                                 "TIPO_DEVOLUCAO=Parcial"));
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// The cattle lookup lists the orders with a value, the newest first; the choice adds its row.
TEST_F(Paineis, TheCattlePicker)
{
    runModal(*f, {[&] {
        // Category 14 has both the report and the cattle flag; the cattle group is the one it
        // shows, and this button belongs to it.
        naCategoria(QStringLiteral("14"));
        duringModal([&] { click(f->btnAdicionaOcAnimais); }, {[&] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                        db::Query *q = F_PesquisaGlobal5->Query;
                        EXPECT_TRUE(q->locate(QStringLiteral("Número"), 9602.0));
                        // Order 9601 has a total of 0 and must not be on offer. The search for it
                        // may disturb the current row, so 9602 is located again before OK.
                        EXPECT_FALSE(q->locate(QStringLiteral("Número"), 9601.0));
                        ASSERT_TRUE(q->locate(QStringLiteral("Número"), 9602.0));
                        click(F_PesquisaGlobal5->B_OK);
                    }});
        // The first two columns stay empty because the row is just a choice so far, with no entry
        // note saved. The value comes out with a decimal comma and no thousands separator.
        EXPECT_EQ(linha(*f->RxMemoryOcAnimais),
                  QStringLiteral("ID_NOTA_ENTRADA_ORD_COMP_GADO= SEQUENCIAL_NOTA_ENTRADA= "
                                 "ID_ORDEM_COMPRA_GADO=9602 PECUARISTA=JOÃO BOIADEIRO "
                                 "PROPRIEDADE=Fazenda Boa Vista VALOR_TOTAL=12500,5"));
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// The contract and its instalment through their lookups: nothing without a supplier or a
// contract; the chosen instalment's number, value and due date; an instalment the contract lacks
// leaves the previous one's; a due date before the entry is refused.
TEST_F(Paineis, TheContractAndItsInstalment)
{
    runModal(*f, {[&] {
        naCategoria(QStringLiteral("13"));
        // Zero stands for no supplier. It is set after naCategoria(), which puts 910 there.
        f->codFornec = 0;
        dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                QStringLiteral("É necessário informar o fornecedor!"));
        click(f->btnContrato);
        // The same warning is registered a second time, because there are two ways in: the button
        // above and a number typed by hand. Each has to refuse by itself.
        dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                QStringLiteral("É necessário informar o fornecedor!"));
        retype(f->edtContrato, QStringLiteral("9211"));
        pressKey(f->edtContrato, Qt::Key_Tab);
        dialogs().verifyAllShown();
        // Contract 9211 does exist, but without a supplier it cannot be accepted, so the field is
        // cleared. That leaves the form without a contract for the instalment check that follows.
        EXPECT_EQ(f->edtContrato->text(), QString());
        dialogs().expectMessage(
            ui::MessageKind::Warning, ui::ModalResult::Ok,
            QStringLiteral("É necessário informar o contrato antes de pesquisar a parcela!"));
        click(f->btnParcela);
        dialogs().verifyAllShown();

        // With the supplier back, the same steps can succeed. The lookup is opened by F3 this
        // time, which acts on the focused field.
        f->codFornec = 910;
        focus(f->edtContrato);
        duringModal([&] { pressKey(f->edtContrato, Qt::Key_F3); }, {[&] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                        // 9213 is the same supplier's, but its one title is already settled, and
                        // 9212 belongs to supplier 911, so a single contract is left.
                        EXPECT_EQ(oferecidos(F_PesquisaGlobal5->Query, "Contrato"),
                                  QStringLiteral("9211"));
                        // The sum of the contract's open titles: 150 for T-1 and 250.5 for T-2
                        // make 400.50.
                        EXPECT_EQ(oferecidos(F_PesquisaGlobal5->Query, "Valor Pendente"),
                                  QStringLiteral("400.50"));
                        click(F_PesquisaGlobal5->B_OK);
                    }});
        EXPECT_EQ(f->edtContrato->text(), QStringLiteral("9211"));
        EXPECT_EQ(f->txtContrato->text(), QStringLiteral("Manutenção"));
        // After a contract is chosen the focus moves on to the instalment, the next thing to fill
        // in.
        EXPECT_EQ(f->activeControl(), f->edtParcela);

        duringModal([&] { click(f->btnParcela); }, {[&] {
                        ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                        // T-2, due on 20 April, is listed before T-1, due on 20 March. The test
                        // wants T-1, so it has to locate it and cannot rely on the first row.
                        EXPECT_EQ(oferecidos(F_PesquisaGlobal5->Query, "Número Título"),
                                  QStringLiteral("T-2 T-1"));
                        ASSERT_TRUE(F_PesquisaGlobal5->Query->locate(
                            QStringLiteral("Número Título"), QStringLiteral("T-1")));
                        click(F_PesquisaGlobal5->B_OK);
                    }});
        // The title's own key is kept beside its visible number; 9511 is the row of T-1 in the
        // fixture.
        EXPECT_EQ(f->SeqTituloPagar, 9511);
        EXPECT_EQ(f->NumeroTitulo, QStringLiteral("T-1"));
        EXPECT_EQ(f->edtParcela->text(), QStringLiteral("T-1"));
        EXPECT_EQ(f->txtValor->text(), QStringLiteral("150,00"));
        EXPECT_EQ(f->edtDataVencimento->date(), QDate(2026, 3, 20));

        // kept as specified: an instalment the contract lacks changes nothing
        retype(f->edtParcela, QStringLiteral("T-7"));
        pressKey(f->edtParcela, Qt::Key_Tab);
        EXPECT_EQ(f->NumeroTitulo, QStringLiteral("T-1"));
        EXPECT_EQ(f->txtValor->text(), QStringLiteral("150,00"));
        EXPECT_EQ(f->edtDataVencimento->date(), QDate(2026, 3, 20));

        // The two dates lie on either side of the limit: the entry date is 10 March 2026, so a due
        // date of the 9th is refused and one on the same day is accepted.
        const struct
        {
            QDate vencimento;
            bool recusa;
        } datas[] = {{QDate(2026, 3, 9), true}, {QDate(2026, 3, 10), false}};
        for (const auto &d : datas) {
            SCOPED_TRACE(d.vencimento.toString(Qt::ISODate).toStdString());
            // A warning is announced for the refused date alone; the accepted one is tried with
            // none registered.
            if (d.recusa)
                dialogs().expectMessage(
                    ui::MessageKind::Warning, ui::ModalResult::Ok,
                    QStringLiteral("Atenção! A data de entrada da nota não pode ser maior que a "
                                   "data de vencimento da parcela do título do contrato!"));
            typeDate(f->edtDataVencimento, d.vencimento);
            pressKey(f->edtDataVencimento, Qt::Key_Tab);
            // Checked inside the loop so that the warning is tied to the date just typed.
            dialogs().verifyAllShown();
        }
        f->setModalResult(ui::ModalResult::Cancel);
    }});
}

// "Regra Financeira" shows with the report group only from the configured start on, by the entry
// date.
TEST_F(Paineis, TheFinancialRuleShowsFromTheConfiguredStartByTheEntryDate)
{
    // The start is written as an SQL literal, quotes included, so that NULL can go into the same
    // statement as the dates.
    const struct
    {
        const char *inicio;
        QDate entrada;
        bool mostra;
    } cases[] = {
        {"NULL", QDate(2026, 3, 10), false},
        {"'2026-03-10'", QDate(2026, 3, 10), true},
        {"'2026-03-10'", QDate(2026, 3, 9), false},
        {"'2026-03-01'", QDate(2026, 3, 10), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.inicio) + " " + c.entrada.toString(Qt::ISODate).toStdString());
        // Old rows are deleted first, so the table holds exactly one configuration row, and this
        // is done before the form is displayed.
        tests::adminExec(
            QStringLiteral("DELETE FROM norva.config_norva; INSERT INTO norva.config_norva "
                           "(inicio_nova_dev_financeira) VALUES (CAST(%1 AS TIMESTAMP))")
                .arg(QLatin1String(c.inicio)));
        runModal(*f, {[&] {
            umaLinha();
            typeDate(f->edt_Data, c.entrada);
            confirma(QStringLiteral("12"));
            // The report group is visible in each case; the rule inside this category is what
            // varies. The start day itself counts: start and entry both on the 10th show it, entry
            // on the 9th does not.
            EXPECT_TRUE(f->gbBoletimOcorrencia->isVisible());
            EXPECT_EQ(f->gbRegraFinanceira->isVisible(), c.mostra);
            // The choices are the same whether the rule is visible or not, so they do not depend
            // on the date.
            const QStringList itens = f->cxDB_RegraFinanceira->items();
            EXPECT_EQ(itens, (QStringList{"Reembolso", "Compensação"}));
            f->setModalResult(ui::ModalResult::Cancel);
        }});
        delete f.data();
        f = ui::createForm<PaineisForm>();
    }
    // Takes the start away again, as EachCategoryShowsItsGroupAndSetsItsFlags expects the
    // financial rule to stay hidden for its report category on 10 March 2026.
    tests::adminExec(QStringLiteral("DELETE FROM norva.config_norva"));
}

// Each group as its category shows it, the report group also with "Regra Financeira": nothing cut,
// outside its panel or over another control, at the form's size and on a 1024x768 screen.
TEST_F(Paineis, EachGroupIsLaidOut)
{
    // The start lies before the entry date typed below, so category 12 is measured with the
    // financial rule on screen, its fullest state.
    tests::adminExec(
        QStringLiteral("DELETE FROM norva.config_norva; INSERT INTO norva.config_norva "
                       "(inicio_nova_dev_financeira) VALUES ('2026-03-01')"));
    // Category 15 is not in the list because it shows the same cattle group as 14.
    for (const char *categoria : {"11", "12", "13", "14"}) {
        SCOPED_TRACE(categoria);
        runModal(*f, {[&] {
            umaLinha();
            typeDate(f->edt_Data, QDate(2026, 3, 10));
            confirma(QString::fromLatin1(categoria));
            // Measured while the form is on screen and after the category is confirmed, since that
            // is when the group becomes visible. The text passed along tells the categories apart
            // in a failure.
            expectLaidOut(f, QStringLiteral("mapping, category ") + QLatin1String(categoria));
            f->setModalResult(ui::ModalResult::Cancel);
        }});
        // A new form for each category, so a group shown for the previous one cannot affect the
        // layout being measured.
        delete f.data();
        f = ui::createForm<PaineisForm>();
    }
    // Leaves no configured start behind for the tests that count on the rule being hidden.
    tests::adminExec(QStringLiteral("DELETE FROM norva.config_norva"));
}

} // namespace
} // namespace unifiedtest
