// The item's asset page as the user works it in the item editor of both generations, each on its
// own header: the intermediate post the asset actions store the item with.
#include <tests/db/preparedtexts.h>
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/itemeditor.h>
#include <invoice/items/itempatrimoniosql.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>

namespace {

using namespace ui::test;
using headertest::HeaderScreen;
using State = db::DataSetState;
using Generation = browse::Generation;

// Document 1 (company 1, category 1 of acquired assets) with item 6900: 2 of material 501 at
// 500.00.
const char *const patrimonioFixture = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 0, nota_transferencia_icms = 0,
       ressarcimento_st = 0, objeto_custo_item_nota_entrada = 0, importacao = 0,
       controle_patrimonial = 1, operacao_controle_patrimonial = 'A'
 WHERE sequencial_categoria_entrada = 1;
UPDATE norva_mat.fornecedor SET forma_calculo_difal = NULL, uf = 'MS' WHERE codigo_fornecedor = 10;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade,
       tipo_material, aplicacao_direta)
VALUES (501, 'Trator', 'UN', 'N', 'M', 0)
    ON CONFLICT (codigo_material) DO UPDATE SET codigo_unidade_medida = 'UN', utiliza_lote_validade = 'N',
       tipo_material = 'M', aplicacao_direta = 0;
DELETE FROM norva_mat.item_entrada_bem;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (7, 1, 'Currais')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1, descricao = 'Currais';
DELETE FROM norva_mat.estoque WHERE codigo_material = 501;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (501, 7, 1);
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao = 1102;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza,
       operacao_st_dief, operacao_st_dief_sem)
VALUES (1102, 'Compra', 'DE', 11, 10);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, valor_unitario_item, valor_mercadoria,
       codigo_natureza_operacao, codigo_situacao_tributaria, operacao_st_dief, icms_diferido,
       gerar_ciap_bem, valor_base_ciap_bem, valor_icms_st, reducao_icms, icms, valor_icms_nfe,
       situacao_tributaria_ipi, situacao_tributaria_pis, detalhes, codigo_unidade_medida,
       quantidade_conversao)
VALUES (6900, 1, 501, 7, 2, 2, 500, 1000, 1102, '000', 5, 0, 0, 0, 0, 0, 12, 120, '49', '72',
        'guardado', 'UN', 2);
)SQL";

class Patrimonio : public HeaderScreen, public ::testing::WithParamInterface<Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(patrimonioFixture));
        acceptItemTaxes();
    }

    /// The classic header on document 1, its items tab shown, and its item editor.
    items::ItemEditor *classicEditor()
    {
        if (!m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1))
            return nullptr;
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        return dynamic_cast<items::ItemEditor *>(classic->itemEditor());
    }

    /// Document 1 in the header of the generation, its item editor on stored item key as
    /// "Modifica" opens it; inEditor runs inside, then what is left is discarded and both closed.
    void inStoredItem(double key,
                      const std::function<void(items::ItemEditor &, db::Query &)> &inEditor)
    {
        listCompany(1, GetParam());
        auto leave = [](items::ItemEditor &editor, db::Query &q) {
            if (!editor.isVisible())
                return;
            editor.recusas.clear();
            if (q.state() == State::Edit || q.state() == State::Insert)
                q.cancel();
            q.cancelUpdates();
            click(editor.B_Sair);
        };
        if (GetParam() == Generation::Classic) {
            items::ItemEditor *editor = classicEditor();
            ASSERT_TRUE(editor);
            modifyClassicItem(key, [&] {
                neutralItemCategory(*classic);
                inEditor(*editor, *classic->Q_Item_Entrada);
                leave(*editor, *classic->Q_Item_Entrada);
            });
            return;
        }
        alter(1, {[&] {
                  clickTab(e->TabSheetItens);
                  auto *editor = dynamic_cast<items::ItemEditor *>(e->subForms()->item());
                  ASSERT_TRUE(editor);
                  db::Query &q = *e->Q_Item_Entrada;
                  duringModal(
                      [&] {
                          if (!q.isActive())
                              e->reabreItens();
                          ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), key));
                          click(e->b_modifica_item);
                      },
                      {[&] {
                          neutralItemCategory(*e);
                          inEditor(*editor, q);
                          leave(*editor, q);
                      }});
              }});
    }

    /// Document 1 in the header of the generation, its item editor on a new item ("Adiciona")
    /// typed as complete; inEditor runs inside, then what is left is discarded.
    void inNewItem(const std::function<void(items::ItemEditor &, db::Query &)> &inEditor)
    {
        listCompany(1, GetParam());
        auto leave = [](items::ItemEditor &editor, db::Query &q) {
            if (!editor.isVisible())
                return;
            if (q.state() == State::Edit || q.state() == State::Insert)
                q.cancel();
            q.cancelUpdates();
            click(editor.B_Sair);
        };
        auto step = [&](items::ItemEditor &editor, db::Query &q, header::HeaderFields &h) {
            neutralItemCategory(h);
            typeNewItem(editor, q);
            typeItemTaxes(q);
            inEditor(editor, q);
            leave(editor, q);
        };
        if (GetParam() == Generation::Classic) {
            items::ItemEditor *editor = classicEditor();
            ASSERT_TRUE(editor);
            duringModal([this] { classic->AlteraRegistro(&m_data->notaEntrada()); }, {[&] {
                            clickTab(classic->TabSheetItens);
                            duringModal([&] { click(classic->b_add_item); }, {[&] {
                                            step(*editor, *classic->Q_Item_Entrada, *classic);
                                        }});
                            if (classic->isShowingModal())
                                click(classic->B_Sair);
                        }});
            return;
        }
        alter(1, {[&] {
                  clickTab(e->TabSheetItens);
                  auto *editor = dynamic_cast<items::ItemEditor *>(e->subForms()->item());
                  ASSERT_TRUE(editor);
                  duringModal([&] { click(e->b_add_item); },
                              {[&] { step(*editor, *e->Q_Item_Entrada, *e); }});
              }});
    }

    /// The document's assets as "code:company:description" in code order.
    QString assets()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(CAST(b.codigo_bem AS text) || ':' || "
                         "CAST(b.codigo_empresa AS text) || ':' || coalesce(b.descricao, '-'), ' ' "
                         "ORDER BY b.codigo_bem), '') FROM norva_fis.bem b JOIN "
                         "norva_mat.item_entrada i ON i.sequencial_item_entrada = "
                         "b.sequencial_item_entrada WHERE i.sequencial_nota_entrada = 1"))
            .toString();
    }

    /// The field of that caption on the page the tabs lead to, each tab clicked as the user does.
    static QWidget *campo(items::ItemEditor &editor, std::initializer_list<const char *> tabs,
                          const char *caption)
    {
        ui::TabSheet *page = nullptr;
        for (const char *tab : tabs) {
            page = editor.findChild<ui::TabSheet *>(QLatin1String(tab));
            clickTab(page);
        }
        return fieldByCaption(page, QString::fromUtf8(caption));
    }

    /// Item 6900's column as stored, as text ("" when null).
    QString storedItem(const char *column)
    {
        return value(QStringLiteral("SELECT CAST(%1 AS text) FROM norva_mat.item_entrada WHERE "
                                    "sequencial_item_entrada = 6900")
                         .arg(QLatin1String(column)))
            .toString();
    }
};

TEST_P(Patrimonio, TheIntermediatePostStoresTheRowWithoutTheItemChecks)
{
    // The header's own item checks would refuse (the CIAP instalments answer false): the
    // intermediate post stores without them, unless the unit CIAP credit reaches the unit value
    // or the database refuses the row; either way the checks are back and the row in edit.
    struct Case
    {
        const char *name;
        const char *ciap;     // "Valor ICMS Unitário" typed
        const char *message;  // the error box, none when stored
        bool databaseRefuses; // the item's table refuses the write
        const char *stored;   // DESCRICAO_BEM stored afterwards
    };
    const Case cases[] = {
        {"stored", "499,99", nullptr, false, "TRATOR"},
        {"credit equal to the unit value", "500",
         "ATENÇÃO! O valor ICMS unitário do CIAP 500,00 (Aba Patrimônio) deve ser menor que o "
         "valor unitário do item 500,00",
         false, ""},
        {"credit above it, thousands grouped", "1234,5",
         "ATENÇÃO! O valor ICMS unitário do CIAP 1.234,50 (Aba Patrimônio) deve ser menor que o "
         "valor unitário do item 500,00",
         false, ""},
        {"the database refuses", "10", "Gravação recusada", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(patrimonioFixture));
        if (c.databaseRefuses)
            failWrites(QStringLiteral("norva_mat.item_entrada"),
                       QStringLiteral("Gravação recusada"));
        inStoredItem(6900, [&](items::ItemEditor &editor, db::Query &q) {
            retype(campo(editor, {"TabSheet1"}, "Descrição"), QStringLiteral("TRATOR"));
            retype(campo(editor, {"TabSheet1", "tsCiap"}, "Valor ICMS Unitário"),
                   QString::fromUtf8(c.ciap));
            focus(campo(editor, {"TabSheet1"}, "Descrição"));
            editor.recusas = QStringList{QStringLiteral("validaSomaParcelaCIAPBem")};
            if (c.message && !c.databaseRefuses)
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QString::fromUtf8(c.message));
            bool failed = false;
            try {
                editor.gravaItemSemEventos(false);
            } catch (const std::exception &) {
                failed = true;
            }
            EXPECT_EQ(failed, c.message != nullptr);
            EXPECT_EQ(q.state(), State::Edit);
            EXPECT_TRUE(q.beforePost);
            EXPECT_TRUE(q.afterPost);
            EXPECT_EQ(q.fieldByName(QStringLiteral("DESCRICAO_BEM")).asString(),
                      QStringLiteral("TRATOR"));
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(storedItem("descricao_bem"), QString::fromUtf8(c.stored));
        stopFailingWrites();
    }
}

TEST_P(Patrimonio, ANewItemsAssetsTakeItsFirstCodeOrTheNextFreeOne)
{
    // A new item of 4 units: entering its asset page stores it, so its first code is stored by
    // the code's exit and the database gives the assets; a code another company's asset holds
    // passes the exit but the register refuses it. An item still new when saved (its store at
    // the page refused) is renumbered from the register's next code by the save. The company's
    // own code is refused at the exit.
    struct Case
    {
        const char *name;
        const char *register_;   // the register beforehand
        const char *typed;       // the first code typed ("" takes the proposal)
        bool storeAtPageRefused; // the item checks refuse the store the page's enter makes
        const char *refusal;     // the box the code's exit shows
        ui::MessageKind kind;    // of that box
        bool focusBack;          // the focus goes back to the code
        const char *assets;      // the document's assets afterwards
    };
    const Case cases[] = {
        {"an empty register proposes 1",
         "",
         "",
         false,
         nullptr,
         {},
         false,
         "1:1:TRATOR 2:1:TRATOR 3:1:TRATOR 4:1:TRATOR"},
        {"a free code typed",
         "",
         "40",
         false,
         nullptr,
         {},
         false,
         "40:1:TRATOR 41:1:TRATOR 42:1:TRATOR 43:1:TRATOR"},
        {"another company's code of a stored item", "(6940, 5, 2)", "5", false,
         "O Código do Bem informado já existe! Por favor verifique", ui::MessageKind::Error, false,
         ""},
        {"another company's code of a new item",
         "(6940, 5, 2)",
         "5",
         true,
         nullptr,
         {},
         false,
         "6:1:TRATOR 7:1:TRATOR 8:1:TRATOR 9:1:TRATOR"},
        {"the company's own code", "(6940, 5, 1)", "5", false,
         "O Código do Bem informado já existe! Por favor verifique", ui::MessageKind::Information,
         true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(patrimonioFixture));
        acceptItemTaxes();
        tests::adminExec(QStringLiteral("DELETE FROM norva_fis.bem"));
        if (*c.register_)
            tests::adminExec(QStringLiteral("INSERT INTO norva_fis.bem (id_bem, codigo_bem, "
                                            "codigo_empresa) VALUES ") +
                             QString::fromUtf8(c.register_));
        inNewItem([&](items::ItemEditor &editor, db::Query &q) {
            // the CIAP instalments refuse, silently, the store at the page's enter
            if (c.storeAtPageRefused)
                editor.recusas = QStringList{QStringLiteral("validaSomaParcelaCIAPBem")};
            retype(campo(editor, {"TabSheet1"}, "Descrição"), QStringLiteral("TRATOR"));
            editor.recusas.clear();
            EXPECT_EQ(q.state(), c.storeAtPageRefused ? State::Insert : State::Edit);
            // "Código do Bem" names both code edits; the mode shows only the first-asset one
            QWidget *codigo = find<ui::DBEdit>(&editor, QStringLiteral("DBEdit34"));
            ASSERT_TRUE(codigo->isVisible());
            focus(codigo);
            if (*c.typed)
                retype(codigo, QString::fromUtf8(c.typed));
            if (c.refusal) {
                dialogs().expectMessage(c.kind, ui::ModalResult::Ok, QString::fromUtf8(c.refusal));
                focus(campo(editor, {"TabSheet1"}, "Descrição"));
                EXPECT_EQ(editor.focusWidget() == codigo, c.focusBack);
                return;
            }
            focus(campo(editor, {"TabSheet1"}, "Descrição"));
            click(editor.B_Grava);
            EXPECT_FALSE(editor.isVisible());
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(assets(), QString::fromUtf8(c.assets));
    }
}

TEST(PatrimonioSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::patrimoniosql::allTexts());
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, Patrimonio,
                         ::testing::Values(Generation::Unified, Generation::Classic),
                         headertest::generationName);

} // namespace
