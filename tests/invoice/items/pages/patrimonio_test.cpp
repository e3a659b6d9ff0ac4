// The item's asset page as the user works it in the item editor of both generations, each on its
// own header: the intermediate post the asset actions store the item with.
#include <tests/db/preparedtexts.h>
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/itemciapsql.h>
#include <invoice/items/itemeditor.h>
#include <invoice/items/itempatrimoniosql.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/calcedit.h>
#include <platform/ui/combobox.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QLabel>
#include <QTableView>

#include <libpq-fe.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace ui::test;
using headertest::HeaderScreen;
using State = db::DataSetState;
using Generation = browse::Generation;

// Document 1 (company 1, category 1 of acquired assets) with item 6900: two units of
// material 501, each at 500.00.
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

// The asset registers the page's exits read: categories of rate 12.5, 15 and 0 and one without
// depreciation; brands 31 and 32, each with its model 7, and model 8 of brand 32 only; an active
// and an inactive cost object; a place; asset 6903 of company 1 with every column filled.
const char *const cadastrosFixture = R"SQL(
DELETE FROM norva_fis.bem WHERE id_bem BETWEEN 6903 AND 6949;
DELETE FROM norva_fis.categoria WHERE id_categoria BETWEEN 6903 AND 6949;
INSERT INTO norva_fis.categoria (id_categoria, descricao, calcular_depreciacao, taxa_depreciacao)
VALUES (6903, 'MÁQUINAS', 1, 12.5), (6904, 'VEÍCULOS', 1, 15), (6905, 'MÓVEIS', 1, 0),
       (6906, 'TERRENOS', 0, 0);
DELETE FROM norva_fis.modelo_bem WHERE id_modelo_bem BETWEEN 6903 AND 6949;
DELETE FROM norva_fis.marca_bem WHERE id_marca_bem BETWEEN 6903 AND 6949;
INSERT INTO norva_fis.marca_bem (id_marca_bem, codigo_marca_bem, descricao)
VALUES (6903, 31, 'MARCA A'), (6904, 32, 'MARCA B');
INSERT INTO norva_fis.modelo_bem (id_modelo_bem, codigo_modelo_bem, id_marca_bem, descricao)
VALUES (6903, 7, 6903, 'A SETE'), (6904, 7, 6904, 'B SETE'), (6905, 8, 6904, 'B OITO');
DELETE FROM norva_ger.objeto_custo WHERE codigo_objeto_custo BETWEEN 6903 AND 6949;
INSERT INTO norva_ger.objeto_custo (codigo_objeto_custo, descricao, ativo)
VALUES (6903, 'LAVOURA', 1), (6904, 'PASTO ANTIGO', 0);
DELETE FROM norva_fis.local WHERE id_local BETWEEN 6903 AND 6949;
INSERT INTO norva_fis.local (id_local, descricao, codigo_objeto_custo) VALUES (6903, 'GALPÃO', NULL);
DELETE FROM norva_rh.funcionario WHERE codigo_funcionario = 6903;
INSERT INTO norva_rh.funcionario (codigo_funcionario, nome) VALUES (6903, 'JOÃO DA SILVA');
INSERT INTO norva_fis.bem (id_bem, codigo_bem, codigo_empresa, descricao, complemento, id_categoria,
       id_marca_bem, id_modelo_bem, numero_serie, valor_base_depreciacao, vida_util,
       taxa_depreciacao, valor_depreciacao_acumulada, codigo_objeto_custo, id_local, responsavel)
VALUES (6903, 6903, 1, 'COLHEDEIRA', 'COM PLATAFORMA', 6903, 6904, 6905, 'SN-77', 1500, 8, 12.5,
        300, 6903, 6903, 'JOÃO');
)SQL";

// Item 9300 of document 1, a copy of item 6900 (two units of material 501 at 500.00, no CIAP
// credit), without instalments.
const char *const ciapFixture = R"SQL(
DROP TRIGGER IF EXISTS teste_recusa_exclusao_ciap ON norva_mat.item_entrada_bem_ciap;
DELETE FROM norva_mat.item_entrada_bem_ciap WHERE sequencial_item_entrada = 9300;
INSERT INTO norva_mat.item_entrada
SELECT (jsonb_populate_record(i, jsonb_build_object('sequencial_item_entrada', 9300))).*
  FROM norva_mat.item_entrada i WHERE i.sequencial_item_entrada = 6900;
)SQL";

class Patrimonio : public HeaderScreen, public ::testing::WithParamInterface<Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(patrimonioFixture));
        acceptItemTaxes();
        if (!F_PesquisaGlobal2) {
            m_pesquisa.reset(ui::createForm<TF_PesquisaGlobal2>(nullptr));
            F_PesquisaGlobal2 = m_pesquisa.get();
        }
    }
    void TearDown() override
    {
        HeaderScreen::TearDown();
        if (m_pesquisa)
            F_PesquisaGlobal2 = nullptr;
        m_pesquisa.reset();
    }
    std::unique_ptr<TF_PesquisaGlobal2> m_pesquisa;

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
    /// With visibleOnly, of the fields of that caption the one the page shows.
    static QWidget *campo(items::ItemEditor &editor, std::initializer_list<const char *> tabs,
                          const char *caption, bool visibleOnly = false)
    {
        ui::TabSheet *page = nullptr;
        for (const char *tab : tabs) {
            page = editor.findChild<ui::TabSheet *>(QLatin1String(tab));
            clickTab(page);
        }
        if (!visibleOnly)
            return fieldByCaption(page, QString::fromUtf8(caption));
        for (auto *label : page->findChildren<QLabel *>())
            if (label->text() == QString::fromUtf8(caption) && label->isVisible() &&
                label->buddy() && label->buddy()->isVisible())
                return label->buddy();
        return nullptr;
    }

    /// Item 6900 and the registers, then the case's own SQL.
    static void preparaItem(const char *setup)
    {
        tests::adminExec(QString::fromUtf8(patrimonioFixture));
        tests::adminExec(QString::fromUtf8(cadastrosFixture));
        acceptItemTaxes();
        if (*setup)
            tests::adminExec(QString::fromUtf8(setup));
    }

    /// The document's category in the mode of a return from repair.
    static constexpr const char *modoR = "UPDATE norva_mat.categoria_nota_entrada SET "
                                         "operacao_controle_patrimonial = 'R' WHERE "
                                         "sequencial_categoria_entrada = 1";

    /// The row's columns (names apart by spaces) as "a|b|...", "-" for an empty one; "rate" and
    /// "life" tell whether those edits are open ("on") or locked ("off").
    static QString colunas(items::ItemEditor &editor, db::Query &q, const char *columns)
    {
        QStringList values;
        for (const QString &column : QString::fromLatin1(columns).split(QLatin1Char(' '))) {
            if (column == QLatin1String("rate") || column == QLatin1String("life")) {
                QWidget *w = find<ui::DBEdit>(&editor, column == QLatin1String("rate")
                                                           ? QStringLiteral("DBEdit31")
                                                           : QStringLiteral("DBEdit27"));
                values << (w->isEnabled() ? QStringLiteral("on") : QStringLiteral("off"));
                continue;
            }
            const db::Field &f = q.fieldByName(column);
            values << (f.isNull() || f.asString().isEmpty() ? QStringLiteral("-")
                       : f.value().typeId() == QMetaType::QString
                           ? f.asString()
                           : QString::number(f.asFloat(), 'g', 15));
        }
        return values.join(QLatin1Char('|'));
    }

    /// Item 9300 under the category's operation ("A" acquisition, "T" transfer), then the case's
    /// own SQL.
    static void preparaCiap(const char *operacao, const char *setup = "")
    {
        preparaItem("");
        tests::adminExec(QString::fromUtf8(ciapFixture));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "operacao_controle_patrimonial = '%1' WHERE "
                                        "sequencial_categoria_entrada = 1")
                             .arg(QLatin1String(operacao)));
        if (*setup)
            tests::adminExec(QString::fromUtf8(setup));
    }

    /// Item 9300's CIAP as stored: "flag|credit|number|original|instalments|their sum", "-" for
    /// an empty column.
    QString ciapGravado()
    {
        return value(QStringLiteral(
                         "SELECT concat_ws('|', coalesce(CAST(i.gerar_ciap_bem AS text), '-'), "
                         "coalesce(CAST(i.valor_base_ciap_bem AS text), '-'), "
                         "coalesce(CAST(i.numero_parcela_ciap_bem AS text), '-'), "
                         "coalesce(CAST(i.valor_original_ciap_bem AS text), '-'), "
                         "(SELECT count(*) FROM norva_mat.item_entrada_bem_ciap c WHERE "
                         "c.sequencial_item_entrada = i.sequencial_item_entrada), "
                         "coalesce((SELECT CAST(sum(c.valor) AS text) FROM "
                         "norva_mat.item_entrada_bem_ciap c WHERE c.sequencial_item_entrada = "
                         "i.sequencial_item_entrada), '-')) FROM norva_mat.item_entrada i WHERE "
                         "i.sequencial_item_entrada = 9300"))
            .toString();
    }

    /// The control of that caption on the asset page's sub-page "CIAP", both tabs clicked.
    static QWidget *ciap(items::ItemEditor &editor, const char *caption)
    {
        return campo(editor, {"TabSheet1", "tsCiap"}, caption);
    }

    /// The button of that caption on the CIAP sub-page.
    static ui::SpeedButton *botaoCiap(items::ItemEditor &editor, const char *caption)
    {
        for (auto *b : editor.findChild<ui::TabSheet *>(QStringLiteral("tsCiap"))
                           ->findChildren<ui::SpeedButton *>())
            if (b->text() == QString::fromUtf8(caption))
                return b;
        ADD_FAILURE() << "no button " << caption;
        return nullptr;
    }

    /// Leaves the field the focus is in for the asset description.
    static void sai(items::ItemEditor &editor) { focus(campo(editor, {"TabSheet1"}, "Descrição")); }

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
            // the credit is typed once the box shows it
            click(campo(editor, {"TabSheet1", "tsCiap"}, "Gerar CIAP"));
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
            // the stored credit's instalments, which the close checks
            if (!failed)
                tests::adminExec(QStringLiteral("CALL pkg_item_entrada_bem_ciap."
                                                "gerar_parcela_item_entrada(6900, 48, %1, 0)")
                                     .arg(QString::fromUtf8(c.ciap).replace(QLatin1Char(','),
                                                                            QLatin1Char('.'))));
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

TEST_P(Patrimonio, TheFieldExitsFillTheirIdsAndDescriptions)
{
    // Each case types into the fields of stored item 6900 (category mode, conversion and the
    // item's stored asset data set first) as the user does, leaving each field, and reads the
    // row's columns afterwards; "rate"/"life" tell whether those edits are open.
    struct Typed
    {
        std::initializer_list<const char *> tabs;
        const char *caption; // "Código do Bem" names both code edits: the one the mode shows
        const char *text;    // "" empties the field
    };
    struct Case
    {
        const char *name;
        const char *setup; // SQL run before the item is opened
        std::vector<Typed> typing;
        const char *columns; // the row's columns read afterwards
        const char *expected;
    };
    const char *const depreciacao = "ID_CATEGORIA_BEM DESC_CATEGORIA CALCULAR_DEPRECIACAO "
                                    "TAXA_DEPRECIACAO_BEM VIDA_UTIL_BEM rate life";
    const Case cases[] = {
        {"a category rate of 12.5 gives 8 years and locks both edits",
         "",
         {{{"TabSheet1"}, "Categoria do Bem", "6903"}},
         depreciacao,
         "6903|MÁQUINAS|1|12.5|8|off|off"},
        {"a category rate of 15 gives 6.666... years, unrounded",
         "",
         {{{"TabSheet1"}, "Categoria do Bem", "6904"}},
         depreciacao,
         "6904|VEÍCULOS|1|15|6.66666666666667|off|off"},
        {"a category rate of 0 leaves rate and life open and as they were",
         "UPDATE norva_mat.item_entrada SET taxa_depreciacao_bem = 20, vida_util_bem = 5 WHERE "
         "sequencial_item_entrada = 6900",
         {{{"TabSheet1"}, "Categoria do Bem", "6905"}},
         depreciacao,
         "6905|MÓVEIS|1|20|5|on|on"},
        {"a category without depreciation",
         "",
         {{{"TabSheet1"}, "Categoria do Bem", "6906"}},
         "ID_CATEGORIA_BEM DESC_CATEGORIA CALCULAR_DEPRECIACAO",
         "6906|TERRENOS|0"},
        {"an unknown category empties its description",
         "UPDATE norva_mat.item_entrada SET id_categoria_bem = 6903 WHERE "
         "sequencial_item_entrada = 6900",
         {{{"TabSheet1"}, "Categoria do Bem", "6949"}},
         "DESC_CATEGORIA CALCULAR_DEPRECIACAO",
         "-|0"},
        {"the rate typed: 12.5 gives 8",
         "UPDATE norva_mat.item_entrada SET id_categoria_bem = 6905 WHERE "
         "sequencial_item_entrada = 6900",
         {{{"TabSheet1", "tsDepreciacao"}, "Taxa Anual", "12,5"}},
         "TAXA_DEPRECIACAO_BEM VIDA_UTIL_BEM",
         "12.5|8"},
        {"the rate typed: 0 gives 0",
         "UPDATE norva_mat.item_entrada SET id_categoria_bem = 6905, taxa_depreciacao_bem = 10, "
         "vida_util_bem = 10 WHERE sequencial_item_entrada = 6900",
         {{{"TabSheet1", "tsDepreciacao"}, "Taxa Anual", "0"}},
         "TAXA_DEPRECIACAO_BEM VIDA_UTIL_BEM",
         "0|0"},
        {"a brand and a model of that brand",
         "",
         {{{"TabSheet1"}, "Marca", "32"}, {{"TabSheet1"}, "Modelo", "8"}},
         "ID_MARCA_BEM DESC_MARCA_BEM ID_MODELO_BEM DESC_MODELO_BEM",
         "6904|MARCA B|6905|B OITO"},
        {"the same model code of another brand is that brand's",
         "",
         {{{"TabSheet1"}, "Marca", "31"}, {{"TabSheet1"}, "Modelo", "7"}},
         "ID_MARCA_BEM ID_MODELO_BEM DESC_MODELO_BEM",
         "6903|6903|A SETE"},
        {"a model only the other brand has is none",
         "",
         {{{"TabSheet1"}, "Marca", "31"}, {{"TabSheet1"}, "Modelo", "8"}},
         "ID_MODELO_BEM DESC_MODELO_BEM",
         "-|-"},
        {"emptied brand and model codes clear their ids and descriptions",
         "UPDATE norva_mat.item_entrada SET id_marca_bem = 6904, id_modelo_bem = 6905 WHERE "
         "sequencial_item_entrada = 6900",
         {{{"TabSheet1"}, "Modelo", ""}, {{"TabSheet1"}, "Marca", ""}},
         "ID_MARCA_BEM DESC_MARCA_BEM ID_MODELO_BEM DESC_MODELO_BEM",
         "-|-|-|-"},
        {"an active cost object",
         modoR,
         {{{"TabSheet1", "tsLocalizacao", "tsGeral"}, "Objeto Custo", "6903"}},
         "DESC_OBJETO_CUSTO",
         "LAVOURA"},
        {"an inactive cost object has no description",
         modoR,
         {{{"TabSheet1", "tsLocalizacao", "tsGeral"}, "Objeto Custo", "6904"}},
         "DESC_OBJETO_CUSTO",
         "-"},
        {"a place",
         "",
         {{{"TabSheet1", "tsLocalizacao", "tsGeral"}, "Local", "6903"}},
         "ID_LOCAL_BEM DESC_LOCAL",
         "6903|GALPÃO"},
        {"an aggregate asset found",
         "UPDATE norva_mat.item_entrada SET quantidade_conversao = 1 WHERE "
         "sequencial_item_entrada = 6900",
         {{{"TabSheet1", "tsAgregado"}, "Bem a ser Agregado", "6903"}},
         "ID_AGREGADO DESC_AGREGADO",
         "6903|COLHEDEIRA"},
        {"an unknown aggregate changes nothing",
         "UPDATE norva_mat.item_entrada SET quantidade_conversao = 1, id_agregado = 6903 WHERE "
         "sequencial_item_entrada = 6900",
         {{{"TabSheet1", "tsAgregado"}, "Bem a ser Agregado", "6949"}},
         "ID_AGREGADO DESC_AGREGADO",
         "6903|COLHEDEIRA"},
        {"an emptied aggregate clears it",
         "UPDATE norva_mat.item_entrada SET quantidade_conversao = 1, id_agregado = 6903 WHERE "
         "sequencial_item_entrada = 6900",
         {{{"TabSheet1", "tsAgregado"}, "Bem a ser Agregado", ""}},
         "ID_AGREGADO DESC_AGREGADO",
         "-|-"},
        {"an existing asset copies every column",
         modoR,
         {{{"TabSheet1"}, "Código do Bem", "6903"}},
         "DESCRICAO_BEM ID_BEM COMPLEMENTO_BEM ID_CATEGORIA_BEM ID_MARCA_BEM ID_MODELO_BEM "
         "NUMERO_SERIE_BEM VALOR_BASE_DEPRECIACAO_BEM VIDA_UTIL_BEM TAXA_DEPRECIACAO_BEM "
         "VALOR_DEPRECIACAO_ACUMULADA CODIGO_OBJETO_CUSTO_BEM ID_LOCAL_BEM RESPONSAVEL_BEM "
         "DESC_CATEGORIA CODIGO_MARCA_BEM DESC_MARCA_BEM CODIGO_MODELO_BEM DESC_MODELO_BEM "
         "DESC_OBJETO_CUSTO DESC_LOCAL",
         "COLHEDEIRA|6903|COM PLATAFORMA|6903|6904|6905|SN-77|1500|8|12.5|300|6903|6903|JOÃO|"
         "MÁQUINAS|32|MARCA B|8|B OITO|LAVOURA|GALPÃO"},
        {"an unknown existing asset copies nothing",
         modoR,
         {{{"TabSheet1"}, "Código do Bem", "6949"}},
         "DESCRICAO_BEM ID_BEM",
         "-|-"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preparaItem(c.setup);
        QString shown;
        inStoredItem(6900, [&](items::ItemEditor &editor, db::Query &q) {
            for (const Typed &t : c.typing) {
                QWidget *w = campo(editor, t.tabs, t.caption, true);
                ASSERT_TRUE(w && w->isVisible()) << t.caption;
                retype(w, QString::fromUtf8(t.text));
                if (!*t.text)
                    pressKey(w, Qt::Key_Delete);
                focus(campo(editor, {"TabSheet1"}, "Descrição"));
            }
            shown = colunas(editor, q, c.columns);
        });
        EXPECT_EQ(shown, QString::fromUtf8(c.expected));
    }
}

TEST_P(Patrimonio, EachLookupOfThePageFillsItsFieldAndRunsItsExit)
{
    // F3 in the edit (or its button) opens the list; the row chosen is written and the edit's
    // exit runs, as its description shows. The model's list holds the item's brand's models
    // only, and without a brand it is refused.
    struct Case
    {
        const char *name;
        const char *setup; // SQL run before the item is opened
        std::initializer_list<const char *> tabs;
        const char *edit, *button;
        bool byF3;
        const char *chosen;  // the "Código" (or "Nome") chosen; nullptr: cancelled
        const char *message; // the box instead of the list
        const char *columns; // the row's columns afterwards
        const char *expected;
        const char *offered; // the list's first two columns, row by row ("" not checked)
    };
    const char *const marcaB = "UPDATE norva_mat.item_entrada SET id_marca_bem = 6904 WHERE "
                               "sequencial_item_entrada = 6900";
    const char *const agregado = "UPDATE norva_mat.item_entrada SET quantidade_conversao = 1 "
                                 "WHERE sequencial_item_entrada = 6900";
    const Case cases[] = {
        {"category by F3",
         "",
         {"TabSheet1"},
         "DBEdit22",
         "SpeedButton3",
         true,
         "6904",
         nullptr,
         "ID_CATEGORIA_BEM DESC_CATEGORIA",
         "6904|VEÍCULOS",
         ""},
        {"brand by its button",
         "",
         {"TabSheet1"},
         "DBEdit25",
         "B_Marca",
         false,
         "32",
         nullptr,
         "CODIGO_MARCA_BEM ID_MARCA_BEM DESC_MARCA_BEM",
         "32|6904|MARCA B",
         "31|MARCA A 32|MARCA B"},
        {"a model of the item's brand",
         marcaB,
         {"TabSheet1"},
         "DBEdit24",
         "SpeedButton4",
         true,
         "8",
         nullptr,
         "ID_MODELO_BEM DESC_MODELO_BEM",
         "6905|B OITO",
         "8|B OITO 7|B SETE"},
        {"a model without a brand",
         "",
         {"TabSheet1"},
         "DBEdit24",
         "SpeedButton4",
         true,
         nullptr,
         "Informe a Marca do Bem antes do Modelo!",
         "ID_MODELO_BEM",
         "-",
         ""},
        {"a cancelled lookup changes nothing",
         marcaB,
         {"TabSheet1"},
         "DBEdit24",
         "SpeedButton4",
         false,
         nullptr,
         nullptr,
         "ID_MODELO_BEM",
         "-",
         ""},
        {"an active cost object",
         modoR,
         {"TabSheet1", "tsLocalizacao", "tsGeral"},
         "DBEdit23",
         "SpeedButton7",
         true,
         "6903",
         nullptr,
         "CODIGO_OBJETO_CUSTO_BEM DESC_OBJETO_CUSTO",
         "6903|LAVOURA",
         ""},
        {"a place",
         "",
         {"TabSheet1", "tsLocalizacao", "tsGeral"},
         "DBEdit28",
         "SpeedButton5",
         true,
         "6903",
         nullptr,
         "ID_LOCAL_BEM DESC_LOCAL",
         "6903|GALPÃO",
         ""},
        {"the person responsible, by name",
         "",
         {"TabSheet1", "tsLocalizacao", "tsGeral"},
         "DBEdit33",
         "SpeedButton6",
         true,
         "JOÃO DA SILVA",
         nullptr,
         "RESPONSAVEL_BEM",
         "JOÃO DA SILVA",
         ""},
        {"an existing asset",
         modoR,
         {"TabSheet1"},
         "DBEdit29",
         "SpeedButton8",
         true,
         "6903",
         nullptr,
         "CODIGO_BEM DESCRICAO_BEM ID_BEM",
         "6903|COLHEDEIRA|6903",
         "COLHEDEIRA|6903"},
        {"the aggregate asset",
         agregado,
         {"TabSheet1", "tsAgregado"},
         "DBEdit35",
         "SpeedButton9",
         false,
         "6903",
         nullptr,
         "ID_AGREGADO DESC_AGREGADO",
         "6903|COLHEDEIRA",
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preparaItem(c.setup);
        QString shown, offered;
        bool listed = false;
        inStoredItem(6900, [&](items::ItemEditor &editor, db::Query &q) {
            for (const char *tab : c.tabs)
                clickTab(editor.findChild<ui::TabSheet *>(QLatin1String(tab)));
            auto *edit = find<ui::DBEdit>(&editor, QString::fromLatin1(c.edit));
            auto *button = find<ui::SpeedButton>(&editor, QString::fromLatin1(c.button));
            auto open = [&] {
                if (c.byF3) {
                    focus(edit);
                    pressKey(edit, Qt::Key_F3);
                } else {
                    click(button);
                }
            };
            if (c.message) {
                dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                        QString::fromUtf8(c.message));
                open();
            } else {
                duringModal(open, {[&] {
                                auto *lookup = activeDialog<TF_PesquisaGlobal2>();
                                ASSERT_TRUE(lookup);
                                listed = true;
                                db::Query &l = *lookup->Query;
                                QStringList rows;
                                for (l.first(); !l.eof(); l.next())
                                    rows << l.field(0).asString() + QLatin1Char('|') +
                                                l.field(1).asString();
                                offered = rows.join(QLatin1Char(' '));
                                if (!c.chosen) {
                                    click(lookup->B_Cancela);
                                    return;
                                }
                                auto chosen = [&] {
                                    return l.field(0).asString() == QString::fromUtf8(c.chosen) ||
                                           l.field(1).asString() == QString::fromUtf8(c.chosen);
                                };
                                for (l.first(); !l.eof() && !chosen();)
                                    l.next();
                                ASSERT_FALSE(l.eof());
                                click(lookup->B_OK);
                            }});
            }
            shown = colunas(editor, q, c.columns);
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(listed, c.message == nullptr);
        EXPECT_EQ(shown, QString::fromUtf8(c.expected));
        if (*c.offered) {
            EXPECT_EQ(offered, QString::fromUtf8(c.offered));
        }
    }
}

TEST_P(Patrimonio, StoringTheItemKeepsOnlyTheBrandAndModelItsCodesName)
{
    // Every store of the item translates the brand and model codes again; a row whose code is
    // empty (its id names no brand or model any more) is stored without the id.
    struct Case
    {
        const char *name;
        const char *ids;    // the item's stored brand and model ids
        const char *stored; // id_marca_bem|id_modelo_bem after the save
    };
    const Case cases[] = {
        {"ids of the registers stay", "id_marca_bem = 6904, id_modelo_bem = 6905", "6904|6905"},
        {"ids without a code are dropped", "id_marca_bem = 6949, id_modelo_bem = 6949", "|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(patrimonioFixture));
        tests::adminExec(QString::fromUtf8(cadastrosFixture));
        tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET %1 WHERE "
                                        "sequencial_item_entrada = 6900")
                             .arg(QLatin1String(c.ids)));
        inStoredItem(6900, [&](items::ItemEditor &editor, db::Query &) {
            // the first code typed stores the item (the intermediate post)
            retype(campo(editor, {"TabSheet1"}, "Descrição"), QStringLiteral("TRATOR"));
            retype(campo(editor, {"TabSheet1"}, "Código do Bem", true), QStringLiteral("6940"));
            focus(campo(editor, {"TabSheet1"}, "Descrição"));
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(storedItem("descricao_bem"), QStringLiteral("TRATOR"));
        EXPECT_EQ(storedItem("id_marca_bem") + QLatin1Char('|') + storedItem("id_modelo_bem"),
                  QString::fromLatin1(c.stored));
    }
}

TEST_P(Patrimonio, TwoUsersStoringTheSameFreeCodeOneGetsItTheOtherIsRefused)
{
    // Another user's save (a second session) holds the register and has written its item of
    // code 1 when this user, proposed 1 as well, leaves the code: this store waits for the
    // register, then finds the code taken: its box, and nothing of it written.
    preparaItem("DELETE FROM norva_fis.bem");
    PGconn *other = tests::connectAsHost();
    PGconn *watcher = tests::connectAsHost();
    auto run = [](PGconn *conn, const char *sql) {
        PGresult *r = PQexec(conn, sql);
        const bool ok =
            PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
        EXPECT_TRUE(ok) << PQerrorMessage(conn);
        std::string value = ok && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
        PQclear(r);
        return value;
    };
    run(other, "BEGIN");
    run(other, "SELECT pkg_item_entrada.bloqueia_registro_bem()");
    run(other,
        "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
        "codigo_material, codigo_almoxarifado, quantidade_und, quantidade, valor_unitario_item, "
        "descricao_bem, codigo_bem_inicial) VALUES (6901, 1, 501, 7, 1, 1, 500, 'DO OUTRO', 1)");
    // The other save ends once this one waits for the register.
    std::thread commits([&] {
        for (int i = 0; i < 3000; ++i) {
            if (run(watcher,
                    "SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = "
                    "l.relation WHERE NOT l.granted AND c.relname = 'bem_registro'") != "0")
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        run(other, "COMMIT");
    });
    inNewItem([&](items::ItemEditor &editor, db::Query &q) {
        retype(campo(editor, {"TabSheet1"}, "Descrição"), QStringLiteral("TRATOR"));
        QWidget *codigo = campo(editor, {"TabSheet1"}, "Código do Bem", true);
        focus(codigo);
        EXPECT_EQ(q.fieldByName(QStringLiteral("CODIGO_BEM_INICIAL")).asString(),
                  QStringLiteral("1"));
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QStringLiteral("O Código do Bem informado já existe! Por favor "
                                               "verifique"));
        focus(campo(editor, {"TabSheet1"}, "Descrição"));
        EXPECT_EQ(q.state(), State::Edit);
    });
    commits.join();
    PQfinish(other);
    PQfinish(watcher);
    dialogs().verifyAllShown();
    EXPECT_EQ(assets(), QStringLiteral("1:1:DO OUTRO"));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada WHERE "
                                   "sequencial_nota_entrada = 1 AND codigo_bem_inicial IS NOT NULL "
                                   "AND sequencial_item_entrada <> 6901"))
                  .toInt(),
              0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada_bem b JOIN "
                                   "norva_mat.item_entrada i ON i.sequencial_item_entrada = "
                                   "b.sequencial_item_entrada WHERE i.sequencial_nota_entrada = 1 "
                                   "AND i.sequencial_item_entrada <> 6901"))
                  .toInt(),
              0);
}

TEST_P(Patrimonio, SavingAStoredItemWritesItsAssetDataIntoItsFirstAssetOnly)
{
    // Item 6900's first code stored gives its two assets (the database's own handling); the
    // item saved again with a new description and place writes them into the first one.
    preparaItem("DELETE FROM norva_fis.bem; UPDATE norva_mat.item_entrada SET codigo_bem_inicial "
                "= 6940, descricao_bem = 'TRATOR' WHERE sequencial_item_entrada = 6900");
    ASSERT_EQ(assets(), QStringLiteral("6940:1:TRATOR 6941:1:TRATOR"));
    inStoredItem(6900, [&](items::ItemEditor &editor, db::Query &) {
        retype(campo(editor, {"TabSheet1"}, "Descrição"), QStringLiteral("PLANTADEIRA"));
        retype(campo(editor, {"TabSheet1", "tsLocalizacao", "tsGeral"}, "Local"),
               QStringLiteral("6903"));
        focus(campo(editor, {"TabSheet1"}, "Descrição"));
        click(editor.B_Grava);
        EXPECT_FALSE(editor.isVisible());
    });
    dialogs().verifyAllShown();
    EXPECT_EQ(assets(), QStringLiteral("6940:1:PLANTADEIRA 6941:1:TRATOR"));
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(coalesce(CAST(id_local AS text), '-') || ':' "
                                   "|| CAST(valor_aquisicao AS text), ' ' ORDER BY codigo_bem) "
                                   "FROM norva_fis.bem"))
                  .toString(),
              QStringLiteral("6903:500.00 -:500.00"));
}

TEST_P(Patrimonio, ATypedDepreciationBaseStaysUntilAValueItComesFromChanges)
{
    // The base typed on stored item 6900 (a category that depreciates) is saved as typed unless
    // the unit value changes: then it is the unit cost less the unit CIAP credit.
    struct Case
    {
        const char *name;
        const char *unitValue; // "Valor Unitário" typed after the base, none: left
        const char *stored;    // base, "true" when it is unit cost less CIAP credit, unit cost
    };
    const Case cases[] = {
        {"nothing else changed", nullptr, "300.00 false 500.0000000000"},
        {"the unit value changed", "600", "590.00 true 600.0000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // (with the instalments of its credit, which the save checks)
        preparaItem(
            "UPDATE norva_mat.item_entrada SET id_categoria_bem = 6905, gerar_ciap_bem = 1, "
            "valor_base_ciap_bem = 10, numero_parcela_ciap_bem = 48 WHERE "
            "sequencial_item_entrada = 6900; CALL "
            "pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada(6900, 48, 10, 0)");
        inStoredItem(6900, [&](items::ItemEditor &editor, db::Query &) {
            retype(campo(editor, {"TabSheet1"}, "Valor Base Depreciação"), QStringLiteral("300"));
            focus(campo(editor, {"TabSheet1"}, "Descrição"));
            if (c.unitValue) {
                retype(fieldByCaption(find<QWidget>(&editor, QStringLiteral("pnlValores")),
                                      QStringLiteral("Valor Unitário")),
                       QString::fromLatin1(c.unitValue));
                focus(campo(editor, {"TabSheet1"}, "Descrição"));
            }
            click(editor.B_Grava);
            EXPECT_FALSE(editor.isVisible());
        });
        dialogs().verifyAllShown();
        // the base stored, and whether it is the stored unit cost less the unit CIAP credit
        EXPECT_EQ(value(QStringLiteral("SELECT CAST(valor_base_depreciacao_bem AS text) || ' ' || "
                                       "CAST(valor_base_depreciacao_bem = round(valor_unitario - "
                                       "valor_base_ciap_bem, 2) AS text) || ' ' || "
                                       "CAST(valor_unitario AS text) FROM norva_mat.item_entrada "
                                       "WHERE sequencial_item_entrada = 6900"))
                      .toString()
                      .toStdString(),
                  c.stored);
    }
}

TEST_P(Patrimonio, TheCiapBoxAndTheCreditSetTheInstalmentsTheGenerationGets)
{
    // Stored item 9300: the box checked, the credit typed and left, a number chosen and left,
    // "Gerar Parcelas". An acquisition takes 48 instalments with the list hidden; a transfer
    // starts with no number, takes 48 once a credit is typed and lets the user choose; a number
    // other than 48 opens the original credit (emptied when it was the credit), 48 locks it at
    // the credit.
    struct Case
    {
        const char *name;
        const char *operacao;
        const char *credito;     // typed into "Valor ICMS Unitário"
        int escolha;             // chosen in "Número Parcela(s)", 0: none
        const char *numeroCaixa; // NUMERO_PARCELA_CIAP_BEM once the box is checked
        bool listaVisivel;       // "Número Parcela(s)" shown
        const char *parcela;     // "Valor Parcela" once the list is left (hidden: "")
        bool originalAberto;     // "Valor Original CIAP" enabled once the list is left
        const char *original;    // VALOR_ORIGINAL_CIAP_BEM then
        const char *enviado;     // the generation's arguments
        const char *gravado;     // item 9300's CIAP afterwards
    };
    const Case cases[] = {
        {"acquisition of a credit of 480.00", "A", "480", 0, "48", false, "", false, "480",
         "9300, 48, 480, 10", "1|480.00|48|480.00|48|480.000000"},
        {"transfer in 12 instalments", "T", "480", 12, "-", true, "40,000", true, "0",
         "9300, 12, 480, 40", "1|480.00|12|0.00|12|480.000000"},
        {"transfer in 48 instalments", "T", "480", 48, "-", true, "10,000", false, "480",
         "9300, 48, 480, 10", "1|480.00|48|480.00|48|480.000000"},
        {"a credit of 100.00 in 3", "T", "100", 3, "-", true, "33,333", true, "0",
         "9300, 3, 100, 33.333333333333336", "1|100.00|3|0.00|3|100.000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preparaCiap(c.operacao);
        inStoredItem(9300, [&](items::ItemEditor &editor, db::Query &q) {
            click(ciap(editor, "Gerar CIAP"));
            EXPECT_EQ(colunas(editor, q, "NUMERO_PARCELA_CIAP_BEM").toStdString(), c.numeroCaixa);
            auto *lista = static_cast<ui::ComboBox *>(ciap(editor, "Número Parcela(s)"));
            EXPECT_EQ(lista->isVisible(), c.listaVisivel);
            retype(ciap(editor, "Valor ICMS Unitário"), QString::fromLatin1(c.credito));
            sai(editor);
            EXPECT_EQ(colunas(editor, q, "NUMERO_PARCELA_CIAP_BEM"), QStringLiteral("48"));
            if (c.escolha) {
                chooseItem(lista, c.escolha);
                sai(editor);
            }
            auto *parcela = static_cast<ui::CalcEdit *>(ciap(editor, "Valor Parcela"));
            EXPECT_EQ(parcela->isVisible() ? parcela->text().toStdString() : std::string(),
                      c.parcela);
            QWidget *original = ciap(editor, "Valor Original CIAP");
            EXPECT_EQ(original->isVisible() && original->isEnabled(), c.originalAberto);
            EXPECT_EQ(colunas(editor, q, "VALOR_ORIGINAL_CIAP_BEM").toStdString(), c.original);
            click(botaoCiap(editor, "Gerar Parcelas"));
            EXPECT_EQ(editor.Q_CiapBem->recordCount(), c.escolha ? c.escolha : 48);
            EXPECT_EQ(editor.Q_CiapBem->state(), State::Edit);
            // the grid lists them from the document's entry month on
            const QString inicio =
                value(QStringLiteral("SELECT to_char(data_entrada, 'YYYY|MM') FROM "
                                     "norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1"))
                    .toString();
            EXPECT_EQ(colunas(editor, *editor.Q_CiapBem, "NUMERO_PARCELA ANO MES"),
                      QStringLiteral("1|") + inicio);
            // the instalments must add up before the editor can be left
            if (c.escolha != 0 && c.escolha != 48)
                tests::adminExec(QStringLiteral("UPDATE norva_mat.item_entrada SET "
                                                "valor_original_ciap_bem = 900 WHERE "
                                                "sequencial_item_entrada = 9300"));
        });
        dialogs().verifyAllShown();
        // the case's own call, the last one
        EXPECT_EQ(calls(QStringLiteral("pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada"))
                      .section(QLatin1Char('\n'), -1)
                      .toStdString(),
                  std::string("pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada(") + c.enviado +
                      ")");
        // (the original credit as the case left it, before the test's own)
        const QString gravado = ciapGravado();
        EXPECT_EQ((c.escolha != 0 && c.escolha != 48
                       ? gravado.section(QLatin1Char('|'), 0, 2) + QStringLiteral("|0.00|") +
                             gravado.section(QLatin1Char('|'), 4)
                       : gravado)
                      .toStdString(),
                  c.gravado);
    }
}

TEST_P(Patrimonio, TheItemsSaveChecksTheInstalmentsCountAndSumAtFourDecimals)
{
    // Stored transfer item 9300 with a credit of 100.00 in 3 instalments (its original credit
    // 150.00): "&Grava" saves only while the instalments are as many as the number and add up to
    // the credit at four decimals; otherwise the box, and the editor stays open.
    struct Case
    {
        const char *name;
        const char *valores; // the stored instalments
        int escolha;         // chosen in "Número Parcela(s)" before saving, 0: none
        const char *message; // nullptr: saved
    };
    const Case cases[] = {
        {"a sum of 100.00004", "33.33335, 33.33335, 33.33334", 0, nullptr},
        {"a sum of 99.99996", "33.33332, 33.33332, 33.33332", 0, nullptr},
        {"a sum of 99.9999", "33.3333, 33.3333, 33.3333", 0,
         "A Soma das parcelas do CIAP (R$ 100,00) não confere com o valor do Crédito (R$ "
         "100,00). \nPor favor, verifique os valores na aba CIAP dentro da aba Patrimônio!"},
        {"a sum of 90.00", "30, 30, 30", 0,
         "A Soma das parcelas do CIAP (R$ 90,00) não confere com o valor do Crédito (R$ "
         "100,00). \nPor favor, verifique os valores na aba CIAP dentro da aba Patrimônio!"},
        {"no instalments", "", 0,
         "As parcelas do CIAP não foram geradas. \nPor favor, verifique na aba CIAP dentro da "
         "aba Patrimônio!"},
        {"the number changed after generating", "33.3333, 33.3333, 33.3334", 4,
         "A quantidade de parcelas do CIAP não confere com o número de parcelas informado. \n"
         "Por favor, verifique na aba CIAP dentro da aba Patrimônio!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString setup = QStringLiteral(
            "UPDATE norva_mat.item_entrada SET gerar_ciap_bem = 1, valor_base_ciap_bem = 100, "
            "numero_parcela_ciap_bem = 3, valor_original_ciap_bem = 150 WHERE "
            "sequencial_item_entrada = 9300;");
        const QStringList valores =
            QString::fromLatin1(c.valores).split(QStringLiteral(", "), Qt::SkipEmptyParts);
        for (qsizetype n = 0; n < valores.size(); ++n)
            setup += QStringLiteral(" INSERT INTO norva_mat.item_entrada_bem_ciap VALUES (%1, "
                                    "9300, %2, %3);")
                         .arg(9301 + n)
                         .arg(n + 1)
                         .arg(valores.at(n));
        preparaCiap("T", setup.toUtf8().constData());
        inStoredItem(9300, [&](items::ItemEditor &editor, db::Query &) {
            if (c.escolha) {
                chooseItem(static_cast<ui::ComboBox *>(ciap(editor, "Número Parcela(s)")),
                           c.escolha);
                sai(editor);
            }
            if (c.message)
                dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                        QString::fromUtf8(c.message));
            click(editor.B_Grava);
            EXPECT_EQ(editor.isVisible(), c.message != nullptr);
            if (!c.message)
                return;
            // instalments that fit the stored item, so that the editor can be left
            tests::adminExec(QStringLiteral(
                "CALL pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada(9300, 3, 100, 0)"));
        });
        dialogs().verifyAllShown();
    }
}

TEST_P(Patrimonio, UncheckingTheCiapBoxZeroesStoresAndDeletesTogether)
{
    // Stored item 9300 with a credit of 30.00 in 48 instalments: unchecking "Gerar CIAP" zeroes
    // the credit, the original credit and the number, stores the item and deletes its
    // instalments, all or nothing, also inside a unit already open; the opening's own run of
    // the box (an unchecked box with the credit and instalments stored) clears nothing.
    struct Case
    {
        const char *name;
        bool marcado;          // the stored box
        bool clica;            // the box clicked
        bool exclusaoRecusada; // the database refuses the deletion
        bool unidadeFalha;     // clicked inside a unit that then rolls back
        const char *gravado;   // item 9300's CIAP afterwards
    };
    const Case cases[] = {
        {"unchecked", true, true, false, false, "0|0.00|0|0.00|0|-"},
        {"the deletion refused", true, true, true, false, "1|30.00|48|30.00|48|30.000000"},
        {"inside a unit that fails", true, true, false, true, "1|30.00|48|30.00|48|30.000000"},
        {"the opening's own run", false, false, false, false, "0|30.00|48|30.00|48|30.000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preparaCiap("A", c.marcado ? "UPDATE norva_mat.item_entrada SET gerar_ciap_bem = 1, "
                                     "valor_base_ciap_bem = 30, numero_parcela_ciap_bem = 48, "
                                     "valor_original_ciap_bem = 30 WHERE "
                                     "sequencial_item_entrada = 9300; CALL "
                                     "pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada(9300, "
                                     "48, 30, 0)"
                                   : "UPDATE norva_mat.item_entrada SET gerar_ciap_bem = 0, "
                                     "valor_base_ciap_bem = 30, numero_parcela_ciap_bem = 48, "
                                     "valor_original_ciap_bem = 30 WHERE "
                                     "sequencial_item_entrada = 9300; CALL "
                                     "pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada(9300, "
                                     "48, 30, 0)");
        if (c.exclusaoRecusada)
            tests::adminExec(QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION norva.teste_recusa_exclusao_ciap() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'Exclusão recusada';
END
$$;
CREATE TRIGGER teste_recusa_exclusao_ciap BEFORE DELETE ON norva_mat.item_entrada_bem_ciap
    FOR EACH ROW EXECUTE FUNCTION norva.teste_recusa_exclusao_ciap();
)SQL"));
        inStoredItem(9300, [&](items::ItemEditor &editor, db::Query &q) {
            QWidget *caixa = ciap(editor, "Gerar CIAP");
            if (!c.clica) {
                EXPECT_EQ(colunas(editor, q, "VALOR_BASE_CIAP_BEM NUMERO_PARCELA_CIAP_BEM"),
                          QStringLiteral("30|48"));
                return;
            }
            if (c.exclusaoRecusada)
                dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                        QStringLiteral("Exclusão recusada"));
            std::unique_ptr<db::SaveScope> unidade;
            if (c.unidadeFalha)
                unidade = std::make_unique<db::SaveScope>(q.database());
            click(caixa);
            if (unidade)
                unidade->rollback();
            EXPECT_EQ(q.state(), State::Edit);
            EXPECT_FALSE(ciap(editor, "Valor ICMS Unitário")->isVisible());
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(ciapGravado().toStdString(), c.gravado);
    }
}

TEST_P(Patrimonio, TheCiapGenerationRefusesWithoutANumberOrACreditBelowTheUnitValue)
{
    // Stored transfer item 9300 (unit value 500.00), the box checked: "Gerar Parcelas" refuses
    // the empty number, a credit not above 0 and a credit not below the unit value; nothing is
    // generated.
    struct Case
    {
        const char *name;
        const char *credito; // typed
        int escolha;         // chosen afterwards, -1: none
        const char *message;
    };
    const Case cases[] = {
        {"the empty number", "100", 0,
         "O número de parcelas do CIAP deve ser informado. Por favor verifique!"},
        {"a credit of 0", "0", 12,
         "O Valor Crédito do CIAP deve ser maior que zero. Por favor verifique!"},
        {"a credit of the unit value", "500", -1,
         "ATENÇÃO! O valor ICMS unitário do CIAP 500,00 (Aba Patrimônio) deve ser menor que o "
         "valor unitário do item 500,00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preparaCiap("T");
        inStoredItem(9300, [&](items::ItemEditor &editor, db::Query &q) {
            click(ciap(editor, "Gerar CIAP"));
            retype(ciap(editor, "Valor ICMS Unitário"), QString::fromLatin1(c.credito));
            sai(editor);
            if (c.escolha >= 0) {
                chooseItem(static_cast<ui::ComboBox *>(ciap(editor, "Número Parcela(s)")),
                           c.escolha);
                sai(editor);
            }
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QString::fromUtf8(c.message));
            click(botaoCiap(editor, "Gerar Parcelas"));
            EXPECT_EQ(q.state(), State::Edit);
            // the box unchecked again, so that the editor can be left
            click(ciap(editor, "Gerar CIAP"));
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(calls(QStringLiteral("pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada")),
                  QString());
        EXPECT_EQ(ciapGravado().section(QLatin1Char('|'), 4).toStdString(), "0|-");
    }
}

TEST_P(Patrimonio, AClosedDocumentsItemShowsNoCiapValueControls)
{
    // Stored item 9300 with its credit and instalments on a closed document: the box shows
    // checked, nothing of its values, and the grid is closed.
    preparaCiap("A", "UPDATE norva_mat.item_entrada SET gerar_ciap_bem = 1, valor_base_ciap_bem "
                     "= 30, numero_parcela_ciap_bem = 48, valor_original_ciap_bem = 30 WHERE "
                     "sequencial_item_entrada = 9300; CALL "
                     "pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada(9300, 48, 30, 0); "
                     "UPDATE norva_mat.nota_entrada SET situacao = 'F' WHERE "
                     "sequencial_nota_entrada = 1");
    inStoredItem(9300, [&](items::ItemEditor &editor, db::Query &) {
        EXPECT_TRUE(editor.cbGerarCIAP->isChecked());
        // (the lower pages are closed with the document: the panel is looked at as it stands)
        auto *painel = editor.findChild<QWidget *>(QStringLiteral("pnlCiap"));
        for (const char *caption :
             {"Valor ICMS Unitário", "Número Parcela(s)", "Valor Parcela", "Valor Original CIAP"})
            EXPECT_FALSE(fieldByCaption(painel, QString::fromUtf8(caption))->isVisibleTo(painel))
                << caption;
        EXPECT_FALSE(editor.cxgCiap->isEnabled());
    });
    dialogs().verifyAllShown();
    EXPECT_EQ(ciapGravado().toStdString(), "1|30.00|48|30.00|48|30.000000");
}

TEST_P(Patrimonio, ATypedInstalmentValueIsWrittenAtOnceOnlyInATransfer)
{
    // Stored item 9300 with a credit of 100.00 in 3 instalments: on the sub-page "CIAP" a
    // transfer takes a typed "Valor" and writes it when the row is left, as typed (more than two
    // decimals kept); an acquisition's column takes no typing.
    struct Case
    {
        const char *name;
        const char *operacao;
        const char *gravado; // the instalments afterwards
    };
    const Case cases[] = {
        {"transfer", "T", "33.333350 33.333250 33.333400"},
        {"acquisition", "A", "33.333300 33.333300 33.333400"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        preparaCiap(c.operacao,
                    "UPDATE norva_mat.item_entrada SET gerar_ciap_bem = 1, valor_base_ciap_bem = "
                    "100, numero_parcela_ciap_bem = 3, valor_original_ciap_bem = 150 WHERE "
                    "sequencial_item_entrada = 9300; CALL "
                    "pkg_item_entrada_bem_ciap.gerar_parcela_item_entrada(9300, 3, 100, 0)");
        inStoredItem(9300, [&](items::ItemEditor &editor, db::Query &) {
            showAndActivate(&editor); // typing in a cell goes to the active window's focus
            ciap(editor, "Gerar CIAP");
            QTableView *t = editor.cxgCiap->tableView();
            ASSERT_EQ(editor.Q_CiapBem->recordCount(), 3);
            // two values that still add up to the credit
            typeIntoCell(t, 0, 3, QStringLiteral("33,33335"));
            clickCell(t, 1, 0);
            typeIntoCell(t, 1, 3, QStringLiteral("33,33325"));
            clickCell(t, 2, 0);
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(value(QStringLiteral("SELECT string_agg(CAST(valor AS text), ' ' ORDER BY "
                                       "numero_parcela) FROM norva_mat.item_entrada_bem_ciap "
                                       "WHERE sequencial_item_entrada = 9300"))
                      .toString()
                      .toStdString(),
                  c.gravado);
    }
}

TEST(CiapSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               items::ciapsql::allTexts());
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
