// The orders of a document on the unified header, driven through its "Ordens de Compra" group and
// the order-link editor: the order a typed number finds in the supplier's family, the emission
// check, one order per document when the company allows only one, the items generated from a
// saved link, the supply orders of the supplier and the order-item history button. Links are
// read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_OC_Novo.h>
#include <invoice/subforms/U_Nota_Entrada_Detalhe_Ordem_Novo.h>
#include <platform/db/query.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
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
INSERT INTO norva_mat.grupo (codigo_grupo, descricao, codigo_familia) VALUES (6440, 'Insumos', 6440)
    ON CONFLICT (codigo_grupo) DO UPDATE SET codigo_familia = 6440;
UPDATE norva_mat.material SET codigo_grupo = 6440, codigo_familia = 6440, tipo_material = NULL
 WHERE codigo_material IN (501, 502);
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem,
       codigo_fornecedor, codigo_empenho, data_emissao, codigo_indice, enviada, aprovado,
       codigo_empresa, valor_total)
SELECT 2026, f, CAST(f AS varchar), f, 40, current_date, 1, 1, 'S', 1, 25 FROM generate_series(901, 905) f;
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material,
       codigo_almoxarifado, codigo_unidade_medida, quantidade, quantidade_recebida, valor_unitario)
SELECT 2026, f, 501, 7, 'UN', 10, 4, 2.5 FROM generate_series(901, 905) f;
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
    /// "+" of "Ordens de Compra", the number typed into the order-link editor, Enter (the order
    /// check) and its "Grava", the save asked for as the editor closes; then the refusal
    /// expected (answered, and the editor left without saving) or none. The check's own refusal
    /// is kNaoEncontrada. Generating items, "&Grava" saves the link itself.
    void ligaOrdem(const QString &digitado, const QString &recusa = {}, bool geraItens = false)
    {
        duringModal([&] { click(rooms().b_add_ordem); }, {[&] {
                        auto *editor = activeDialog<TF_Nota_Entrada_Detalhe_Ordem_Novo>();
                        ASSERT_TRUE(editor);
                        QWidget *numero = fieldByCaption(editor, QStringLiteral("Ordem Compra"));
                        ASSERT_TRUE(numero);
                        typeInto(numero, digitado);
                        respondeLigacao(editor, numero, recusa, !geraItens);
                    }});
        dialogs().verifyAllShown();
    }
    /// Enter in the order field and "&Grava" of the open editor, as ligaOrdem answers them.
    void respondeLigacao(TF_Nota_Entrada_Detalhe_Ordem_Novo *editor, QWidget *numero,
                         const QString &recusa, bool perguntaAoFechar = true)
    {
        if (recusa == kNaoEncontrada) {
            dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok, kNaoEncontrada);
            dialogs().expectMessage(MessageKind::Information, ModalResult::Ok,
                                    QStringLiteral("Ordem de Compra inválida!"));
        } else if (perguntaAoFechar) {
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes, kDadosAlterados);
        }
        if (!recusa.isEmpty() && recusa != kNaoEncontrada)
            dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, recusa);
        if (!recusa.isEmpty())
            dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No, kDadosAlterados);
        pressKey(numero, Qt::Key_Return);
        click(editor->B_Grava);
        if (!recusa.isEmpty())
            click(editor->B_Sair);
    }
    static inline const QString kNaoEncontrada =
        QStringLiteral("Ordem de Compra não cadastrada ou já baixada!");
    static inline const QString kDadosAlterados =
        QStringLiteral("Dados alterados. Deseja gravar o registro?");
};

/// The cases both headers share, the header of each with its own editor.
class OrdensDe : public Ordens, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void lista() { listCompany(1, GetParam()); }
};

/// The shared generation-5 lookup, made for the test when the library has none.
class Lookup5
{
public:
    Lookup5()
    {
        if (!F_PesquisaGlobal5) {
            m_own.reset(ui::createForm<TF_PesquisaGlobal5>(nullptr));
            F_PesquisaGlobal5 = m_own.get();
        }
    }
    ~Lookup5()
    {
        if (m_own)
            F_PesquisaGlobal5 = nullptr;
    }
    Lookup5(const Lookup5 &) = delete;
    Lookup5 &operator=(const Lookup5 &) = delete;

private:
    std::unique_ptr<TF_PesquisaGlobal5> m_own;
};

/// The item of the grid's pop-up menu with caption.
ui::MenuItem *menuItem(QWidget *grid, const char *caption)
{
    ui::PopupMenu *menu = ui::popupMenuOf(grid);
    if (!menu)
        return nullptr;
    for (ui::MenuItem *item : menu->items())
        if (item->caption() == QString::fromUtf8(caption))
            return item;
    return nullptr;
}

// The order a typed number finds: an open order (sent, approved, not settled by hand, with an
// approved line not fully received) of a supplier of the document supplier's family, the number
// matched with the blanks around it trimmed; any other gets the check's warning and no link.
TEST_P(OrdensDe, TheTypedOrderIsAnOpenOrderOfTheSupplierFamily)
{
    const struct
    {
        const char *name;
        const char *ajuste;
        const char *digitado;
        const char *ligada; // the link stored, empty when refused
    } cases[] = {
        {"same tax id", "", "903", "2026/903"},
        {"a branch of the supplier", "", "901", "2026/901"},
        {"the head office the supplier names",
         "UPDATE norva_mat.fornecedor SET cgc_matriz = '99888777000100' WHERE codigo_fornecedor = "
         "10",
         "904", "2026/904"},
        {"an unrelated supplier", "", "905", ""},
        {"typed with blanks around it", "", "  903 ", "2026/903"},
        {"no such order", "", "999", ""},
        {"fully received",
         "UPDATE norva_mat.item_compra SET quantidade_recebida = 10 WHERE numero_ordem_compra = "
         "903",
         "903", ""},
        {"its only open line not approved",
         "UPDATE norva_mat.item_compra SET aprovado = 0 WHERE numero_ordem_compra = 903", "903",
         ""},
        {"not sent",
         "UPDATE norva_mat.ordem_compra SET enviada = 0 WHERE numero_ordem_compra = 903", "903",
         ""},
        {"not approved",
         "UPDATE norva_mat.ordem_compra SET aprovado = 'N' WHERE numero_ordem_compra = 903", "903",
         ""},
        {"settled by hand",
         "UPDATE norva_mat.ordem_compra SET data_baixa = current_date WHERE numero_ordem_compra = "
         "903",
         "903", ""},
        {"of another company of the firm",
         "UPDATE norva_mat.ordem_compra SET codigo_empresa = 2 WHERE numero_ordem_compra = 903",
         "903", "2026/903"},
        {"linked to another open document",
         "INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, ano_ordem_compra, "
         "numero_ordem_compra) VALUES (2, 2026, 903)",
         "903", "2026/903"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kOrdens) + QString::fromUtf8(c.ajuste));
        lista();
        alter(1, {[&] {
                  ligaOrdem(QString::fromLatin1(c.digitado),
                            *c.ligada ? QString() : kNaoEncontrada);
              }});
        EXPECT_EQ(ligadas(), QString::fromLatin1(c.ligada));
    }
}

// With the category checking the emission, an order emitted the same day as the document is
// linked and one emitted a day later is refused with both dates.
TEST_P(OrdensDe, AnOrderEmittedAfterTheDocumentIsRefused)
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
        lista();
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
TEST_P(OrdensDe, OneOrderPerDocumentWhenTheCompanyAllowsOne)
{
    const char *const umaSo = "UPDATE norva_mat.nota_entrada_parametros SET "
                              "permite_varias_ordens_compra = 0 WHERE codigo_empresa = 1;";
    const char *const primeira = "INSERT INTO norva_mat.ordem_compra_entregue "
                                 "(sequencial_nota_entrada, ano_ordem_compra, numero_ordem_compra) "
                                 "VALUES (1, 2026, 901)";
    // at the button
    tests::adminExec(QString::fromUtf8(kOrdens) + QString::fromLatin1(umaSo) +
                     QString::fromLatin1(primeira));
    lista();
    alter(1, {[&] {
              dialogs().expectMessage(MessageKind::Error, ModalResult::Ok, kUmaOrdem);
              click(rooms().b_add_ordem);
              dialogs().verifyAllShown();
              EXPECT_FALSE(activeDialog<TF_Nota_Entrada_Detalhe_Ordem_Novo>());
          }});
    EXPECT_EQ(ligadas(), QStringLiteral("2026/901"));
    // at the post
    tests::adminExec(QString::fromUtf8(kOrdens) + QString::fromLatin1(umaSo));
    lista();
    alter(1, {[&] {
              tests::adminExec(QString::fromLatin1(primeira));
              ligaOrdem(QStringLiteral("903"), kUmaOrdem);
          }});
    EXPECT_EQ(ligadas(), QStringLiteral("2026/901"));
}

// A configuration that generates the items from the orders, with the items tab shown: a saved
// link generates the linked order's items once, in the link's save; a refused link none.
TEST_P(OrdensDe, ItemsAreGeneratedFromASavedLinkOnly)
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
        lista();
        alter(1, {[&] {
                  ASSERT_TRUE(rooms().itemsTabVisible());
                  tests::adminExec(QStringLiteral("TRUNCATE norva.chamada_pacote"));
                  ligaOrdem(QString::fromLatin1(c.digitado),
                            c.recusada ? kNaoEncontrada : QString(), true);
                  // the header lists the generated item at once
                  EXPECT_EQ(rooms().Q_Item_Entrada->rowCount(), c.itens);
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

// A supply order is offered only for the document's supplier, not cancelled and not linked to
// any document: without a supplier the unified lookup is not opened and the user is told to
// inform it (the classic header's save before the lookup refuses the document); with one, the
// chosen order is linked.
TEST_P(OrdensDe, SupplyOrdersOfTheSupplier)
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
                "IN (71, 72, 6441, 6442); DELETE FROM norva_fis.cte_viagem WHERE id_cte_viagem = "
                "70;"
                "INSERT INTO norva_fis.cte_viagem (id_cte_viagem, data_emissao) VALUES (70, "
                "current_date);"
                "INSERT INTO norva_fis.cte_viagem_abastecimento (id_cte_viagem_abastecimento, "
                "id_cte_viagem, codigo_ordem_abastecimento, codigo_fornecedor) VALUES "
                "(71, 70, 77, 10), (72, 70, 78, 11);"
                "INSERT INTO norva_fis.cte_viagem_abastecimento (id_cte_viagem_abastecimento, "
                "id_cte_viagem, codigo_ordem_abastecimento, codigo_fornecedor, "
                "data_cancelamento, sequencial_nota_entrada) VALUES "
                "(6441, 70, 6441, 10, current_date, NULL), (6442, 70, 6442, 10, NULL, 2);"
                "UPDATE norva_mat.categoria_nota_entrada SET exige_ordem_abastecimento = 1 WHERE "
                "sequencial_categoria_entrada = 1;"
                "UPDATE norva_mat.nota_entrada SET codigo_fornecedor = %1 WHERE "
                "sequencial_nota_entrada = 1")
                .arg(QString::fromLatin1(c.fornecedor)));
        lista();
        alter(1, {[&] {
                  ASSERT_TRUE(rooms().gbOrdemAbastecimento->isVisible());
                  EXPECT_FALSE(rooms().GroupBox1->isVisible());
                  if (*c.ligada) {
                      duringModal([&] { click(rooms().btnAdicionaOrdemAbastecimento); }, {[&] {
                                      ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                                      EXPECT_EQ(F_PesquisaGlobal5->Query->rowCount(), 1);
                                      click(F_PesquisaGlobal5->B_OK);
                                  }});
                  } else if (GetParam() == browse::Generation::Classic) {
                      // the classic header's save comes first, and refuses it
                      dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                              QStringLiteral("Informe o Fornecedor para prosseguir "
                                                             "com o cadastro da Nota de Entrada"));
                      click(rooms().btnAdicionaOrdemAbastecimento);
                      dialogs().verifyAllShown();
                      EXPECT_FALSE(activeDialog<TF_PesquisaGlobal5>());
                  } else {
                      dialogs().expectMessage(MessageKind::Warning, ModalResult::Ok,
                                              QStringLiteral("Informe o Fornecedor!"));
                      click(rooms().btnAdicionaOrdemAbastecimento);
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

// The cattle orders around document 1 (category 1 asking for them): of rancher 9200 on his
// property, 9201 linked to document 2, 9202 to document 1, 9203 of value 0, 9204 without a
// value, 9205 the newest.
const char *const kGado = R"SQL(
DELETE FROM norva_mat.nota_entrada_ordem_compra_gado;
DELETE FROM norva_pec.ordem_compra_gado WHERE id_ordem_compra_gado BETWEEN 9201 AND 9209;
DELETE FROM norva_pec.propriedade_rural WHERE id_propriedade_rural = 9200;
DELETE FROM norva_pec.pecuarista WHERE id_pecuarista = 9200;
DELETE FROM norva_ven.entidade WHERE id_entidade = 9200;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome) VALUES (9200, 9200, 'JOAO BOIADEIRO');
INSERT INTO norva_pec.pecuarista (id_pecuarista, id_entidade) VALUES (9200, 9200);
INSERT INTO norva_pec.propriedade_rural (id_propriedade_rural, id_pecuarista, id_entidade, descricao)
VALUES (9200, 9200, 9200, 'FAZENDA BOA VISTA');
INSERT INTO norva_pec.ordem_compra_gado (id_ordem_compra_gado, id_pecuarista, id_propriedade_rural,
       data_emissao, valor_total)
VALUES (9201, 9200, 9200, current_date - 3, 1500), (9202, 9200, 9200, current_date - 2, 800),
       (9203, 9200, 9200, current_date - 1, 0), (9204, 9200, 9200, current_date - 1, NULL),
       (9205, 9200, 9200, current_date, 300);
INSERT INTO norva_mat.nota_entrada_ordem_compra_gado VALUES (9251, 2, 9201), (9252, 1, 9202);
UPDATE norva_mat.categoria_nota_entrada SET exige_ordem_compra_animais = 1
 WHERE sequencial_categoria_entrada = 1;
)SQL";

class OrdensGado : public OrdensDe
{
protected:
    QString ligadasGado()
    {
        return value(QStringLiteral("SELECT coalesce(string_agg(CAST(id_ordem_compra_gado AS "
                                    "varchar), ' ' ORDER BY id_ordem_compra_gado), '') FROM "
                                    "norva_mat.nota_entrada_ordem_compra_gado WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    }
    QTableView *grade() { return rooms().view_OrdCompAnimais->tableView(); }
};

enum class Comando { Botao, Tecla, Menu };

// A cattle order is linked at once from the open ones: offered with a value and not linked to
// this document yet (another document's is still offered), newest first; chosen through "+" or
// Insert on the grid (its menu's "Adiciona"), it is written before the document is saved again
// and the grid lists it; a cancelled lookup links nothing.
TEST_P(OrdensGado, ACattleOrderIsLinkedAtOnce)
{
    Lookup5 lookup;
    const struct
    {
        const char *name;
        Comando comando;
        double escolhida; // 0: the lookup cancelled
        const char *ligadas;
    } cases[] = {
        {"the + button", Comando::Botao, 9205, "9202 9205"},
        {"Insert on the grid", Comando::Tecla, 9201, "9201 9202"},
        {"the lookup cancelled", Comando::Botao, 0, "9202"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kOrdens) + QString::fromUtf8(kGado));
        lista();
        alter(1, {[&] {
                  ASSERT_TRUE(rooms().groupOrdemCompraAnimais->isVisible());
                  const auto adiciona = [&] {
                      if (c.comando == Comando::Botao) {
                          click(rooms().btnAdicionaOc);
                      } else {
                          clickCell(grade(), 0, 0);
                          pressKey(grade(), Qt::Key_Insert);
                      }
                  };
                  duringModal(
                      adiciona, {[&] {
                          ASSERT_TRUE(activeDialog<TF_PesquisaGlobal5>());
                          db::Query *q = F_PesquisaGlobal5->Query;
                          QStringList oferecidas;
                          for (q->first(); !q->eof(); q->next())
                              oferecidas
                                  << q->fieldByName(QStringLiteral("Número")).asString() +
                                         QLatin1Char('/') +
                                         q->fieldByName(QStringLiteral("Propriedade")).asString();
                          EXPECT_EQ(oferecidas.join(QLatin1Char(' ')),
                                    QStringLiteral("9205/FAZENDA BOA VISTA "
                                                   "9201/FAZENDA BOA VISTA"));
                          if (c.escolhida == 0) {
                              click(F_PesquisaGlobal5->B_Cancela);
                              return;
                          }
                          ASSERT_TRUE(q->locate(QStringLiteral("Número"), c.escolhida));
                          click(F_PesquisaGlobal5->B_OK);
                      }});
                  // written at once, the grid listing what is stored
                  EXPECT_EQ(ligadasGado(), QString::fromLatin1(c.ligadas));
                  EXPECT_EQ(rooms().qryOrdCompAnimais->rowCount(),
                            QString::fromLatin1(c.ligadas).split(QLatin1Char(' ')).size());
                  EXPECT_TRUE(rooms().valida_ordem_compra_animais);
              }});
        EXPECT_EQ(ligadasGado(), QString::fromLatin1(c.ligadas));
    }
}

// The current cattle order is removed after the question, through "-" or Ctrl+Del on the grid
// (its menu's "Exclui"), and the removal is written at once; No keeps it; the menu's "Modifica"
// does nothing.
TEST_P(OrdensGado, ACattleOrderIsRemovedAfterTheQuestion)
{
    const struct
    {
        const char *name;
        Comando comando;
        ModalResult resposta;
        const char *ligadas;
    } cases[] = {
        {"the - button, Yes", Comando::Botao, ModalResult::Yes, "9205"},
        {"the - button, No", Comando::Botao, ModalResult::No, "9202 9205"},
        {"Ctrl+Del on the grid", Comando::Tecla, ModalResult::Yes, "9205"},
        {"the menu's Modifica", Comando::Menu, ModalResult::None, "9202 9205"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kOrdens) + QString::fromUtf8(kGado) +
                         QStringLiteral("INSERT INTO norva_mat.nota_entrada_ordem_compra_gado "
                                        "VALUES (9253, 1, 9205)"));
        lista();
        alter(1, {[&] {
                  ASSERT_EQ(rooms().qryOrdCompAnimais->rowCount(), 2);
                  if (c.resposta != ModalResult::None)
                      dialogs().expectMessage(MessageKind::Confirmation, c.resposta,
                                              QStringLiteral("Deseja excluir registro?"));
                  switch (c.comando) {
                  case Comando::Botao:
                      click(rooms().btnExcluiOc);
                      break;
                  case Comando::Tecla:
                      clickCell(grade(), 0, 0);
                      pressKey(grade(), Qt::Key_Delete, Qt::ControlModifier);
                      break;
                  case Comando::Menu:
                      click(menuItem(rooms().view_OrdCompAnimais, "Modifica"));
                      break;
                  }
                  dialogs().verifyAllShown();
                  EXPECT_EQ(ligadasGado(), QString::fromLatin1(c.ligadas));
                  EXPECT_EQ(rooms().qryOrdCompAnimais->rowCount(),
                            QString::fromLatin1(c.ligadas).split(QLatin1Char(' ')).size());
              }});
        EXPECT_EQ(ligadasGado(), QString::fromLatin1(c.ligadas));
    }
}

// A supply order's link is removed after the question, through "-" or the grid menu's "Exclui";
// No keeps it; with none linked the question still comes and Yes frees no supply order.
TEST_P(OrdensDe, ASupplyOrderIsRemovedAfterTheQuestion)
{
    const struct
    {
        const char *name;
        bool ligada;
        bool menu;
        ModalResult resposta;
        const char *depois; // order:document of every supply order
    } cases[] = {
        {"the - button, Yes", true, false, ModalResult::Yes, "77:- 78:2"},
        {"the - button, No", true, false, ModalResult::No, "77:1 78:2"},
        {"the menu's Exclui", true, true, ModalResult::Yes, "77:- 78:2"},
        {"none linked", false, false, ModalResult::Yes, "77:- 78:2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QString::fromUtf8(kOrdens) +
            QStringLiteral(
                "DELETE FROM norva_fis.cte_viagem_abastecimento WHERE id_cte_viagem_abastecimento "
                "IN (71, 72, 6441, 6442); DELETE FROM norva_fis.cte_viagem WHERE id_cte_viagem = "
                "70;"
                "INSERT INTO norva_fis.cte_viagem (id_cte_viagem, data_emissao) VALUES (70, "
                "current_date);"
                "INSERT INTO norva_fis.cte_viagem_abastecimento (id_cte_viagem_abastecimento, "
                "id_cte_viagem, codigo_ordem_abastecimento, codigo_fornecedor, "
                "sequencial_nota_entrada) VALUES (71, 70, 77, 10, %1), (72, 70, 78, 10, 2);"
                "UPDATE norva_mat.categoria_nota_entrada SET exige_ordem_abastecimento = 1 WHERE "
                "sequencial_categoria_entrada = 1")
                .arg(c.ligada ? QStringLiteral("1") : QStringLiteral("NULL")));
        lista();
        alter(1, {[&] {
                  ASSERT_TRUE(rooms().gbOrdemAbastecimento->isVisible());
                  ASSERT_EQ(rooms().Q_OrdemAbastecimento->rowCount(), c.ligada ? 1 : 0);
                  dialogs().expectMessage(
                      MessageKind::Confirmation, c.resposta,
                      QStringLiteral("Deseja remover a Ordem de Abastecimento selecionada?"));
                  if (c.menu)
                      click(menuItem(rooms().view_OrdemAbastecimento, "Exclui"));
                  else
                      click(rooms().btnExcluiOrdemAbastecimento);
                  dialogs().verifyAllShown();
                  EXPECT_EQ(rooms().Q_OrdemAbastecimento->rowCount(),
                            c.resposta == ModalResult::No ? 1 : 0);
              }});
        EXPECT_EQ(value(QStringLiteral(
                            "SELECT string_agg(codigo_ordem_abastecimento || ':' || "
                            "coalesce(CAST(sequencial_nota_entrada AS varchar), '-'), ' ' ORDER "
                            "BY codigo_ordem_abastecimento) FROM "
                            "norva_fis.cte_viagem_abastecimento WHERE id_cte_viagem = 70"))
                      .toString(),
                  QString::fromLatin1(c.depois));
    }
}

// "Histórico OC" shows the order item of the current item's material, its quantities as
// quantities, and the documents that delivered it: those linked to the order with an item of
// the material, by entry date, their quantities and values summed; a document of another order,
// one without the material and one not linked are not listed.
TEST_F(Ordens, TheOrderItemHistoryListsTheDocumentsThatDeliveredIt)
{
    const auto entrada = [this](int nota) {
        return value(QStringLiteral("SELECT CAST(data_entrada AS timestamp) FROM "
                                    "norva_mat.nota_entrada WHERE sequencial_nota_entrada = %1")
                         .arg(nota))
            .toDateTime()
            .date()
            .toString(Qt::ISODate);
    };
    tests::adminExec(QString::fromUtf8(kOrdens) + QStringLiteral(R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada IN (2, 4, 5, 7);
UPDATE norva_mat.material SET nome = 'Sal mineral' WHERE codigo_material = 501;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade, valor_total)
VALUES (nextval('norva_mat.sq_item_entrada'), 1, 501, 7, 1, 2.5),
       (nextval('norva_mat.sq_item_entrada'), 2, 501, 7, 3, 7.5),
       (nextval('norva_mat.sq_item_entrada'), 2, 501, 7, 1, 2.5),
       (nextval('norva_mat.sq_item_entrada'), 2, 502, 7, 9, 90),
       (nextval('norva_mat.sq_item_entrada'), 4, 502, 7, 5, 50),
       (nextval('norva_mat.sq_item_entrada'), 5, 501, 7, 2, 5),
       (nextval('norva_mat.sq_item_entrada'), 7, 501, 7, 2, 5);
INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, ano_ordem_compra, numero_ordem_compra)
VALUES (1, 2026, 901), (2, 2026, 901), (4, 2026, 901), (5, 2026, 902);
)SQL"));
    listCompany(1);
    alter(1, {[&] {
                  clickTab(e->TabSheetItens);
                  ASSERT_TRUE(e->b_Historico_OC->isVisible());
                  click(e->b_Historico_OC);
              },
              [&] {
                  auto *h = activeDialog<TF_Nota_Entrada_Detalhe_OC_Novo>();
                  ASSERT_TRUE(h);
                  EXPECT_EQ(h->caption(), QStringLiteral("Notas de Entrada vinculadas ao Item da "
                                                         "Ordem de Compra"));
                  EXPECT_EQ(h->DBText3->text(), QStringLiteral("501 - Sal mineral"));
                  // the order item, its quantities in the quantity format
                  QAbstractItemModel *itens = h->DBGrid1->dataModel();
                  ASSERT_EQ(itens->rowCount(), 1);
                  QStringList item;
                  for (int col = 0; col < 4; ++col)
                      item << itens->index(0, col).data().toString();
                  EXPECT_EQ(item.join(QLatin1Char('|')),
                            QStringLiteral("2026/901|10,0000 UN|4,0000 UN|6,0000 UN"));
                  // the documents
                  QStringList notas;
                  db::Query *q = h->Q_Notas;
                  for (q->first(); !q->eof(); q->next())
                      notas << QStringLiteral("%1/%2 %3 %4 %5")
                                   .arg(q->fieldByName(QStringLiteral("NOTA_ENTRADA")).asString(),
                                        q->fieldByName(QStringLiteral("SERIE")).asString(),
                                        q->fieldByName(QStringLiteral("DATA_ENTRADA"))
                                            .asDateTime()
                                            .date()
                                            .toString(Qt::ISODate))
                                   .arg(q->fieldByName(QStringLiteral("QUANTIDADE")).asFloat())
                                   .arg(q->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat());
                  EXPECT_EQ(
                      notas.join(QLatin1String(", ")),
                      QStringLiteral("1212/1 %1 4 10, 120/1 %2 1 2.5").arg(entrada(2), entrada(1)));
                  EXPECT_EQ(h->DBGrid2->dataModel()->rowCount(), 2);
                  click(h->B_Sair);
              },
              [&] { EXPECT_FALSE(activeDialog<TF_Nota_Entrada_Detalhe_OC_Novo>()); }});
}

// Two more orders of supplier 10 in currencies: 6440 whose index is worth 0 today (its values
// shown as they are), 6441 worth 5; both with a line of 10 at 10 of which 4 received, expected
// three days ago, 6440 of purchase process 2026/7, both emitted on 5 January 2026. Order 901 moves
// to company 2 and 903 is linked to document 2, still open: the lookup leaves both out.
const char *const kMoedas = R"SQL(
DELETE FROM norva_fin.cotacao WHERE codigo_indice IN (6440, 6441);
DELETE FROM norva_fin.indice WHERE codigo_indice IN (6440, 6441);
INSERT INTO norva_fin.indice (codigo_indice, descricao) VALUES (6440, 'DOLAR'), (6441, 'EURO');
INSERT INTO norva_fin.cotacao (codigo_indice, data, valor)
VALUES (6440, current_date - 10, 0), (6441, current_date - 10, 5);
DELETE FROM norva_mat.processo_compra WHERE ano_processo = 2026 AND numero_processo = 7;
INSERT INTO norva_mat.processo_compra (ano_processo, numero_processo) VALUES (2026, 7);
DELETE FROM norva_mat.item_compra WHERE ano_ordem_compra = 2026 AND numero_ordem_compra IN (6440, 6441);
DELETE FROM norva_mat.ordem_compra WHERE ano_ordem_compra = 2026 AND numero_ordem_compra IN (6440, 6441);
INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra, numero_ordem,
       codigo_fornecedor, data_emissao, codigo_indice, enviada, aprovado, codigo_empresa, valor_total,
       previsao_entrega, id_integracao, ano_processo, numero_processo)
VALUES (2026, 6440, 'D-6440', 10, DATE '2026-01-05', 6440, 1, 'S', 1, 100, current_date - 3, 'NB-1', 2026, 7),
       (2026, 6441, 'E-6441', 10, DATE '2026-01-05', 6441, 1, 'S', 1, 100, current_date + 3, NULL, NULL, NULL);
INSERT INTO norva_mat.item_compra (ano_ordem_compra, numero_ordem_compra, codigo_material,
       codigo_almoxarifado, codigo_unidade_medida, quantidade, quantidade_recebida, valor_unitario)
VALUES (2026, 6440, 501, 7, 'UN', 10, 4, 10), (2026, 6441, 501, 7, 'UN', 10, 4, 10);
UPDATE norva_mat.ordem_compra SET codigo_empresa = 2 WHERE numero_ordem_compra = 901;
UPDATE norva_mat.nota_entrada SET situacao = 'A' WHERE sequencial_nota_entrada = 2;
INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, ano_ordem_compra, numero_ordem_compra)
VALUES (2, 2026, 903);
)SQL";

// "..." beside the order field lists the open orders of the document's company and supplier
// family not linked to an open document, each once, their value and pending value converted by
// the index on the document's emission (a rate of 0 counts as 1), in a lookup 750 wide; the
// chosen order is checked as a typed one and the labels show its date, process and value.
TEST_P(OrdensDe, TheOrderLookupOffersTheOpenOrdersConverted)
{
    std::unique_ptr<TF_PesquisaGlobal> lookup;
    if (!F_PesquisaGlobal) {
        lookup.reset(ui::createForm<TF_PesquisaGlobal>(nullptr));
        F_PesquisaGlobal = lookup.get();
    }
    tests::adminExec(QString::fromUtf8(kOrdens) + QString::fromUtf8(kMoedas));
    const struct
    {
        const char *name;
        const char *escolhida;
        const char *rotulos; // date|process|value
    } cases[] = {
        {"a rate of 0", "D-6440", "|2026/7|100.00"},
        {"a rate of 5", "E-6441", "||500.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        lista();
        alter(1, {[&] {
                  duringModal(
                      [&] { click(rooms().b_add_ordem); }, {[&] {
                          auto *editor = activeDialog<TF_Nota_Entrada_Detalhe_Ordem_Novo>();
                          ASSERT_TRUE(editor);
                          duringModal(
                              [&] { click(editor->b_pesquisa); }, {[&] {
                                  ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
                                  EXPECT_EQ(F_PesquisaGlobal->width(), 750);
                                  db::Query *q = F_PesquisaGlobal->Query;
                                  QStringList linhas;
                                  for (q->first(); !q->eof(); q->next()) {
                                      QStringList l;
                                      for (const char *col :
                                           {"Ordem Compra", "Documento", "Cód. NIMBI",
                                            "Processo Compra", "Atraso", "Valor", "Vr.Pendente",
                                            "Índice", "Valor Índice"})
                                          l << q->fieldByName(QString::fromUtf8(col))
                                                   .asString()
                                                   .trimmed();
                                      linhas << l.join(QLatin1Char('|'));
                                  }
                                  EXPECT_EQ(
                                      linhas.join(QLatin1Char('\n')),
                                      QStringLiteral("2026/6440|D-6440|NB-1|2026/7|3|100.00|60.00|"
                                                     "DOLAR|100.00\n"
                                                     "2026/6441|E-6441|||0|500.00|300.00|EURO|"
                                                     "100.00"));
                                  ASSERT_TRUE(q->locate(QStringLiteral("Documento"),
                                                        QString::fromLatin1(c.escolhida)));
                                  click(F_PesquisaGlobal->B_OK);
                              }});
                          EXPECT_EQ(QStringList({editor->Edit1->text(), editor->Edit2->text(),
                                                 editor->Edit4->text()})
                                        .join(QLatin1Char('|')),
                                    QStringLiteral("05/01/2026") + QString::fromLatin1(c.rotulos));
                          ui::test::expectLaidOut(editor, editor->objectName());
                          if (GetParam() == browse::Generation::Unified &&
                              c.escolhida == cases[0].escolhida)
                              ui::test::expectLooksLike(editor, QStringLiteral("invoice/header"),
                                                        QStringLiteral("ordem_editor"));
                          dialogs().expectMessage(MessageKind::Confirmation, ModalResult::Yes,
                                                  kDadosAlterados);
                          click(editor->B_Grava);
                      }});
                  dialogs().verifyAllShown();
              }});
        EXPECT_EQ(ligadas(), QString::fromLatin1(c.escolhida).mid(2).prepend("2026/"));
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.ordem_compra_entregue WHERE "
                                        "sequencial_nota_entrada = 1"));
    }
}

// "&Grava" and "&Novo" of the link editor: with the items generated from the orders the link is
// saved with its order's items in one unit (a refused link or a failing generation leaves
// neither, the editor open with the row in edit); without, "&Grava" closes and the question
// saves the link or not, and "&Novo" saves it and starts another without any generation.
TEST_P(OrdensDe, SavingALinkGeneratesItsItemsOnlyWhenTheHeaderAsks)
{
    enum class Botao { Grava, Novo };
    const struct
    {
        const char *name;
        bool gera;
        Botao botao;
        ModalResult aoFechar; // the close's question: None when it does not come
        const char *falha;    // the generation raising this, or the emission refusal ("E")
        const char *ligadas;
        int itens;
    } cases[] = {
        {"Grava generating", true, Botao::Grava, ModalResult::None, nullptr, "2026/903", 1},
        {"Grava without, saved at the question", false, Botao::Grava, ModalResult::Yes, nullptr,
         "2026/903", 0},
        {"Grava without, not saved", false, Botao::Grava, ModalResult::No, nullptr, "", 0},
        {"Novo without", false, Botao::Novo, ModalResult::None, nullptr, "2026/903", 0},
        {"Novo generating", true, Botao::Novo, ModalResult::None, nullptr, "2026/903", 1},
        {"a failing generation", true, Botao::Grava, ModalResult::None, "Geração indisponível", "",
         0},
        {"a refused link", true, Botao::Grava, ModalResult::None, "E", "", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QString::fromUtf8(kOrdens) +
            QStringLiteral("UPDATE norva.config_norva SET gerar_item_entrada = %1;"
                           "UPDATE norva_mat.categoria_nota_entrada SET "
                           "validar_emissao_ordem_compra = %2 WHERE sequencial_categoria_entrada "
                           "= 1;"
                           "UPDATE norva_mat.ordem_compra SET data_emissao = current_date + %2 "
                           "WHERE numero_ordem_compra = 903")
                .arg(c.gera ? 1 : 0)
                .arg(c.falha && QLatin1String(c.falha) == QLatin1String("E") ? 1 : 0));
        const bool recusa = c.falha && QLatin1String(c.falha) == QLatin1String("E");
        lista();
        alter(1, {[&] {
                  if (c.falha && !recusa)
                      failRoutine("pkg_item_entrada.gera_item_entrada", QString::fromUtf8(c.falha));
                  tests::adminExec(QStringLiteral("TRUNCATE norva.chamada_pacote"));
                  duringModal(
                      [&] { click(rooms().b_add_ordem); }, {[&] {
                          auto *editor = activeDialog<TF_Nota_Entrada_Detalhe_Ordem_Novo>();
                          ASSERT_TRUE(editor);
                          QWidget *numero = fieldByCaption(editor, QStringLiteral("Ordem Compra"));
                          typeInto(numero, QStringLiteral("903"));
                          pressKey(numero, Qt::Key_Return);
                          if (c.falha) {
                              const QString formato = QStringLiteral("dd/MM/yyyy");
                              dialogs().expectMessage(
                                  MessageKind::Error, ModalResult::Ok,
                                  recusa
                                      ? QStringLiteral("A emissão da ordem compra (") +
                                            QDate::currentDate().addDays(1).toString(formato) +
                                            QStringLiteral(") não pode ser maior que a emissão da "
                                                           "nota (") +
                                            QDate::currentDate().toString(formato) +
                                            QStringLiteral(") !")
                                      : QString::fromUtf8(c.falha));
                          } else if (c.aoFechar != ModalResult::None) {
                              dialogs().expectMessage(MessageKind::Confirmation, c.aoFechar,
                                                      kDadosAlterados);
                          }
                          click(c.botao == Botao::Grava ? editor->B_Grava : editor->B_Novo);
                          dialogs().verifyAllShown();
                          // a failing generation's call is undone with it
                          EXPECT_EQ(
                              calls(QStringLiteral("pkg_item_entrada.gera_item_entrada")).isEmpty(),
                              !c.gera || c.falha);
                          if (c.falha || c.botao == Botao::Novo) {
                              // still open: the row in edit, or a new one after "&Novo"
                              ASSERT_TRUE(activeDialog<TF_Nota_Entrada_Detalhe_Ordem_Novo>());
                              EXPECT_TRUE(editor->MainTable->state() == db::DataSetState::Insert ||
                                          editor->MainTable->state() == db::DataSetState::Edit);
                              EXPECT_EQ(ligadas(), QString::fromLatin1(c.ligadas));
                              // the new row has its document key, the failed one what was typed
                              dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                                      kDadosAlterados);
                              click(editor->B_Sair);
                              dialogs().verifyAllShown();
                          }
                      }});
                  // the list shows what is stored; "&Novo" leaves the items as they were read
                  EXPECT_EQ(rooms().Q_Ordem_Compra_Entregue->rowCount(), *c.ligadas ? 1 : 0);
                  EXPECT_EQ(rooms().Q_Item_Entrada->rowCount(),
                            c.botao == Botao::Grava ? c.itens : 0);
              }});
        EXPECT_EQ(ligadas(), QString::fromLatin1(c.ligadas));
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada WHERE "
                                       "sequencial_nota_entrada = 1"))
                      .toInt(),
                  c.itens);
    }
}

// The totals a generating link gives the document from its orders: the products', services' and
// IPI totals always, the discount (when the company takes the orders' discount) and the
// surcharges when there are products with them or services at all, so a services-only order
// overwrites the discount even with none.
TEST_P(OrdensDe, TheTotalsComeFromTheLinkedOrders)
{
    const struct
    {
        const char *name;
        const char *tipo;
        const char *totais; // products|services|IPI|discount|expenses as stored
    } cases[] = {
        {"products with a discount", "NULL", "15.00|0.00|1.50|3.00|2.00"},
        {"services only, no discount", "'S'", "0.00|15.00|1.50|0.00|2.00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QString::fromUtf8(kOrdens) +
            QStringLiteral(
                "UPDATE norva.config_norva SET gerar_item_entrada = 1;"
                "INSERT INTO norva_mat.parametro_materiais (codigo_empresa, considera_desc_oc_ne) "
                "VALUES (1, 1) ON CONFLICT (codigo_empresa) DO UPDATE SET considera_desc_oc_ne = "
                "1;"
                "UPDATE norva_mat.ordem_compra SET valor_descontos = %1, ipi = 1.5, "
                "valor_acrescimos = 2 WHERE numero_ordem_compra = 903;"
                "UPDATE norva_mat.item_compra SET valor_total = 15 WHERE numero_ordem_compra = "
                "903;"
                "UPDATE norva_mat.material SET tipo_material = %2 WHERE codigo_material = 501;"
                "UPDATE norva_mat.nota_entrada SET descontos = 5, despesas_acessorias = 0 WHERE "
                "sequencial_nota_entrada = 1")
                .arg(QLatin1String(c.tipo) == QLatin1String("'S'") ? 0 : 3)
                .arg(QString::fromLatin1(c.tipo)));
        lista();
        alter(1, {[&] { ligaOrdem(QStringLiteral("903"), {}, true); }});
        EXPECT_EQ(value(QStringLiteral(
                            "SELECT concat_ws('|', to_char(total_produtos, 'FM9990.00'), "
                            "to_char(valor_servico, 'FM9990.00'), to_char(valor_ipi, 'FM9990.00'), "
                            "to_char(descontos, 'FM9990.00'), to_char(despesas_acessorias, "
                            "'FM9990.00')) FROM norva_mat.nota_entrada WHERE "
                            "sequencial_nota_entrada = 1"))
                      .toString(),
                  QString::fromLatin1(c.totais));
    }
}

// A cattle order added while the header's save fails: the save's error, no lookup, and the
// master save's cattle-order check on again for the next save.
TEST_P(OrdensGado, AFailedSaveBeforeACattleOrderKeepsTheCattleCheck)
{
    tests::adminExec(QString::fromUtf8(kOrdens) + QString::fromUtf8(kGado));
    lista();
    alter(1, {[&] {
              failWrites(QStringLiteral("norva_mat.nota_entrada"),
                         QStringLiteral("Gravação recusada"));
              // a change to store, so that the save writes the row
              rooms().campo("PESO_BRUTO").setValue(12);
              dialogs().expectMessage(MessageKind::Error, ModalResult::Ok,
                                      QStringLiteral("Gravação recusada"));
              click(rooms().btnAdicionaOc);
              dialogs().verifyAllShown();
              EXPECT_FALSE(activeDialog<TF_PesquisaGlobal5>());
              EXPECT_TRUE(rooms().valida_ordem_compra_animais);
              stopFailingWrites();
              // leaving the header, its change is dropped
              dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No, kDadosAlterados);
          }});
    EXPECT_EQ(ligadasGado(), QStringLiteral("9202"));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, OrdensDe,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);
INSTANTIATE_TEST_SUITE_P(BothGenerations, OrdensGado,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
