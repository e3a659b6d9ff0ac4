// The orders of a document on the unified header, driven through its "Ordens de Compra" group and
// the order-link editor: the order a typed number finds in the supplier's family, the emission
// check, one order per document when the company allows only one, the items generated from a
// saved link, the supply orders of the supplier and the order-item history button. Links are
// read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Ordem_Novo.h>
#include <platform/db/query.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <QDate>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 (company 1, supplier 10 of tax id 12345678000195) without items or orders; the
// suppliers around it: 903 shares its tax id, 901 is its branch, 904 the head office 10 may
// name, 905 is unrelated. Each orders 2026/<supplier>, its own number <supplier>, today.
const char *const kOrdens = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (501, 'Sal mineral'), (502, 'Ração')
    ON CONFLICT (codigo_material) DO NOTHING;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7, 1, 'Central') ON CONFLICT (codigo_almoxarifado) DO NOTHING;
DELETE FROM norva_mat.ordem_compra_entregue;
DELETE FROM norva_mat.item_compra WHERE ano_ordem_compra = 2026 AND numero_ordem_compra BETWEEN 900 AND 909;
DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2026 AND numero_ordem_compra BETWEEN 900 AND 909;
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor BETWEEN 901 AND 909;
UPDATE norva_mat.fornecedor SET cgc_matriz = NULL WHERE codigo_fornecedor = 10;
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, cgc_matriz) VALUES
  (901, 'FILIAL', '12345678000276', '12345678000195'),
  (903, 'MESMO CNPJ', '12345678000195', NULL),
  (904, 'MATRIZ', '99888777000100', NULL),
  (905, 'OUTRA FIRMA', '11111111000111', NULL);
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem,
       codigo_fornecedor, codigo_empenho, data_emissao)
SELECT 2026, f, CAST(f AS varchar), f, 40, current_date FROM generate_series(901, 905) f;
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material,
       codigo_almoxarifado, codigo_unidade_medida, quantidade, quantidade_recebida, valor_unitario)
VALUES (2026, 901, 501, 7, 'UN', 10, 4, 2.5);
UPDATE norva_mat.nota_entrada SET codigo_fornecedor = 10, data_emissao = current_date
 WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.categoria_nota_entrada SET validar_emissao_ordem_compra = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.nota_entrada_parametros (codigo_empresa, permite_varias_ordens_compra)
VALUES (1, 1) ON CONFLICT (codigo_empresa) DO UPDATE SET permite_varias_ordens_compra = 1;
UPDATE norva.config_norva SET gerar_item_entrada = 0;
TRUNCATE norva.chamada_pacote, norva.falha_pacote;
)SQL";

class Ordens : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kOrdens));
    }
    /// The orders linked to document 1 as "year/number" in order.
    QString ligadas()
    {
        return value(QStringLiteral("SELECT coalesce(string_agg(ano_ordem_compra || '/' || "
                                    "numero_ordem_compra, ' ' ORDER BY numero_ordem_compra), '') "
                                    "FROM norva_mat.ordem_compra_entregue WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    }
    /// "+" of "Ordens de Compra", the number typed into the order-link editor and its "Grava";
    /// then the refusal expected (answered, and the editor left without saving) or none.
    void ligaOrdem(const QString &digitado, const QString &recusa = {})
    {
        duringModal([&] { click(e->b_add_ordem); }, {[&] {
                        auto *editor = F_Nota_Entrada_Detalhe_Ordem_Novo;
                        ASSERT_TRUE(editor);
                        QWidget *numero = fieldByCaption(editor, QStringLiteral("Ordem de Compra"));
                        ASSERT_TRUE(numero);
                        typeInto(numero, digitado);
                        if (!recusa.isEmpty()) {
                            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, recusa);
                            dialogs().expectMessage(
                                MessageKind::Confirmation, ModalResult::No,
                                QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                        }
                        click(editor->B_Grava);
                        if (!recusa.isEmpty())
                            click(editor->B_Sair);
                    }});
        dialogs().verifyAllShown();
    }
};

const QString kOutroFornecedor =
    QStringLiteral("Ordem compra inexistente ou não pertence ao mesmo fornecedor da nota !");

// The order a typed number finds: of a supplier of the document supplier's family only, the
// number matched with the blanks around it trimmed.
TEST_F(Ordens, TheTypedOrderBelongsToTheSupplierFamily)
{
    const struct
    {
        const char *name;
        const char *matriz; // the head office document supplier 10 names, or none
        const char *digitado;
        const char *ligada; // the link stored, empty when refused
    } cases[] = {
        {"same tax id", nullptr, "903", "2026/903"},
        {"a branch of the supplier", nullptr, "901", "2026/901"},
        {"the head office the supplier names", "99888777000100", "904", "2026/904"},
        {"an unrelated supplier", nullptr, "905", ""},
        {"typed with blanks around it", nullptr, "  903 ", "2026/903"},
        {"no such order", nullptr, "999", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kOrdens));
        if (c.matriz)
            tests::adminExec(QStringLiteral("UPDATE norva_mat.fornecedor SET cgc_matriz = '%1' "
                                            "WHERE codigo_fornecedor = 10")
                                 .arg(QString::fromLatin1(c.matriz)));
        listCompany(1);
        alter(1, {[&] {
                  ligaOrdem(QString::fromLatin1(c.digitado),
                            *c.ligada ? QString() : kOutroFornecedor);
              }});
        EXPECT_EQ(ligadas(), QString::fromLatin1(c.ligada));
    }
}

// With the category checking the emission, an order emitted the same day as the document is
// linked and one emitted a day later is refused with both dates.
TEST_F(Ordens, AnOrderEmittedAfterTheDocumentIsRefused)
{
    const QDate hoje = QDate::currentDate();
    const struct
    {
        const char *name;
        int diasDepois;
        const char *ligada;
    } cases[] = {{"same day", 0, "2026/903"}, {"a day later", 1, ""}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kOrdens) +
                         QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "validar_emissao_ordem_compra = 1 WHERE "
                                        "sequencial_categoria_entrada = 1;"
                                        "UPDATE norva_mat.ordem_compra SET data_emissao = "
                                        "current_date + %1 WHERE numero_ordem_compra = 903")
                             .arg(c.diasDepois));
        const QString formato = QStringLiteral("dd/MM/yyyy");
        listCompany(1);
        alter(1, {[&] {
                  ligaOrdem(QStringLiteral("903"),
                            *c.ligada ? QString()
                                      : QStringLiteral("A emissão da ordem compra (") +
                                            hoje.addDays(c.diasDepois).toString(formato) +
                                            QStringLiteral(") não pode ser maior que a emissão "
                                                           "da nota (") +
                                            hoje.toString(formato) + QStringLiteral(") !"));
              }});
        EXPECT_EQ(ligadas(), QString::fromLatin1(c.ligada));
    }
}

const QString kUmaOrdem = QStringLiteral(
    "Operação não permitida! Está configurado nos Parâmetros Nota Entrada que não permite Várias "
    "Ordens de Compra para a mesma nota fiscal. Por favor verifique.");

// A company that allows one order per document: a second is refused at the button when the
// header lists the first, and at the post when another session linked it after the header read
// its orders.
TEST_F(Ordens, OneOrderPerDocumentWhenTheCompanyAllowsOne)
{
    const char *const umaSo = "UPDATE norva_mat.nota_entrada_parametros SET "
                              "permite_varias_ordens_compra = 0 WHERE codigo_empresa = 1;";
    const char *const primeira = "INSERT INTO norva_mat.ordem_compra_entregue "
                                 "(sequencial_nota_entrada, ano_ordem_compra, numero_ordem_compra) "
                                 "VALUES (1, 2026, 901)";
    // at the button
    tests::adminExec(QString::fromUtf8(kOrdens) + QString::fromLatin1(umaSo) +
                     QString::fromLatin1(primeira));
    listCompany(1);
    alter(1, {[&] {
              dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, kUmaOrdem);
              click(e->b_add_ordem);
              dialogs().verifyAllShown();
              EXPECT_FALSE(activeDialog<TF_Nota_Entrada_Detalhe_Ordem_Novo>());
          }});
    EXPECT_EQ(ligadas(), QStringLiteral("2026/901"));
    // at the post
    tests::adminExec(QString::fromUtf8(kOrdens) + QString::fromLatin1(umaSo));
    listCompany(1);
    alter(1, {[&] {
              tests::adminExec(QString::fromLatin1(primeira));
              ligaOrdem(QStringLiteral("903"), kUmaOrdem);
          }});
    EXPECT_EQ(ligadas(), QStringLiteral("2026/901"));
}

// A configuration that generates the items from the orders, with the items tab shown: a saved
// link generates the linked order's items once, in the link's save; a refused link none.
TEST_F(Ordens, ItemsAreGeneratedFromASavedLinkOnly)
{
    const struct
    {
        const char *name;
        const char *digitado;
        bool recusada;
        const char *chamadas;
        int itens;
    } cases[] = {
        {"saved link", "901", false, "pkg_item_entrada.gera_item_entrada(1, 2026, 901)", 1},
        {"refused link", "905", true, "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kOrdens) +
                         QStringLiteral("UPDATE norva.config_norva SET gerar_item_entrada = 1"));
        listCompany(1);
        alter(1, {[&] {
                  ASSERT_TRUE(e->itemsTabVisible());
                  tests::adminExec(QStringLiteral("TRUNCATE norva.chamada_pacote"));
                  ligaOrdem(QString::fromLatin1(c.digitado),
                            c.recusada ? kOutroFornecedor : QString());
                  // the header lists the generated item at once
                  EXPECT_EQ(e->Q_Item_Entrada->rowCount(), c.itens);
              }});
        QStringList tresArgumentos;
        for (const QString &l :
             calls(QStringLiteral("pkg_item_entrada.gera_item_entrada")).split(QLatin1Char('\n')))
            if (l.count(QLatin1Char(',')) == 2)
                tresArgumentos << l;
        EXPECT_EQ(tresArgumentos.join(QLatin1Char('\n')), QString::fromLatin1(c.chamadas));
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada WHERE "
                                       "sequencial_nota_entrada = 1"))
                      .toInt(),
                  c.itens);
    }
}

// A supply order is offered only for the document's supplier: without one the lookup is not
// opened and the user is told to inform it; with one, the chosen order is linked.
TEST_F(Ordens, SupplyOrdersOfTheSupplier)
{
    std::unique_ptr<TF_PesquisaGlobal5> lookup;
    if (!F_PesquisaGlobal5) {
        lookup.reset(ui::createForm<TF_PesquisaGlobal5>(nullptr));
        F_PesquisaGlobal5 = lookup.get();
    }
    const struct
    {
        const char *name;
        const char *fornecedor;
        const char *ligada;
    } cases[] = {{"no supplier", "NULL", ""}, {"supplier 10", "10", "77"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QString::fromUtf8(kOrdens) +
            QStringLiteral(
                "DELETE FROM norva_fis.cte_viagem_abastecimento WHERE id_cte_viagem_abastecimento "
                "IN (71, 72); DELETE FROM norva_fis.cte_viagem WHERE id_cte_viagem = 70;"
                "INSERT INTO norva_fis.cte_viagem (id_cte_viagem, data_emissao) VALUES (70, "
                "current_date);"
                "INSERT INTO norva_fis.cte_viagem_abastecimento (id_cte_viagem_abastecimento, "
                "id_cte_viagem, codigo_ordem_abastecimento, codigo_fornecedor) VALUES "
                "(71, 70, 77, 10), (72, 70, 78, 11);"
                "UPDATE norva_mat.categoria_nota_entrada SET exige_ordem_abastecimento = 1 WHERE "
                "sequencial_categoria_entrada = 1;"
                "UPDATE norva_mat.nota_entrada SET codigo_fornecedor = %1 WHERE "
                "sequencial_nota_entrada = 1")
                .arg(QString::fromLatin1(c.fornecedor)));
        listCompany(1);
        alter(1, {[&] {
                  ASSERT_TRUE(e->gbOrdemAbastecimento->isVisible());
                  EXPECT_FALSE(e->GroupBox1->isVisible());
                  if (*c.ligada) {
                      duringModal([&] { click(e->btnAdicionaOrdemAbastecimento); }, {[&] {
                                      ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                                      EXPECT_EQ(F_PesquisaGlobal5->Query->rowCount(), 1);
                                      click(F_PesquisaGlobal5->B_OK);
                                  }});
                  } else {
                      dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                              QStringLiteral("Informe o Fornecedor!"));
                      click(e->btnAdicionaOrdemAbastecimento);
                      dialogs().verifyAllShown();
                      EXPECT_FALSE(activeDialog<TF_PesquisaGlobal5>());
                  }
              }});
        EXPECT_EQ(value(QStringLiteral("SELECT coalesce(string_agg(CAST(codigo_ordem_abastecimento "
                                       "AS varchar), ' '), '') FROM "
                                       "norva_fis.cte_viagem_abastecimento WHERE "
                                       "sequencial_nota_entrada = 1"))
                      .toString(),
                  QString::fromLatin1(c.ligada));
    }
    F_PesquisaGlobal5 = nullptr;
}

// "Histórico OC" shows for an item whose material one of the document's orders holds; hidden
// without orders and for another material.
TEST_F(Ordens, HistoryButtonFollowsTheOrdersMaterials)
{
    const struct
    {
        const char *name;
        bool ligada;
        int material;
        bool visivel;
    } cases[] = {{"no order", false, 501, false},
                 {"the order's material", true, 501, true},
                 {"another material", true, 502, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QString::fromUtf8(kOrdens) +
            QStringLiteral(
                "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, "
                "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, quantidade) "
                "VALUES (nextval('norva_mat.sq_item_entrada'), 1, %1, 7, 1);")
                .arg(c.material) +
            (c.ligada ? QStringLiteral("INSERT INTO norva_mat.ordem_compra_entregue "
                                       "(sequencial_nota_entrada, ano_ordem_compra, "
                                       "numero_ordem_compra) VALUES (1, 2026, 901)")
                      : QString()));
        listCompany(1);
        alter(1, {[&] { EXPECT_EQ(!e->b_Historico_OC->isHidden(), c.visivel); }});
    }
}

} // namespace
} // namespace headertest
