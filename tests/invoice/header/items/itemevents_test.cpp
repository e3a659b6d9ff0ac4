// What a posted or deleted item does to its document on the unified header, driven through the
// items tab and the item editor: the item's apply with the regeneration of the automatic tax lines
// as one unit, the delete questions, the multi-delete of ticked rows (each row with its dependent
// rows one unit), the DIFAL payables of the last item and the incremental search.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <framework/forms/editorcycle.h>
#include <invoice/header/context/services/subformservices.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/control.h>
#include <platform/ui/edit.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/error.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace headertest {
namespace {

using namespace ui::test;

const char *const kFixture = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0, data_sistema_custo_ne = NULL;
UPDATE norva_mat.nota_entrada SET importada = 0, total_produtos = 100, descontos = 0 WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.parametro_materiais WHERE codigo_empresa = 1;
DELETE FROM norva_mat.lote_validade WHERE sequencial_item_entrada IN (961, 962, 963);
DELETE FROM norva_mat.conta_corrente_estoque_ajuste WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.item_entrada_adicao WHERE sequencial_item_entrada IN (961, 962, 963);
DELETE FROM norva_mat.item_entrada_bem;
DELETE FROM norva_fis.localizacao_bem WHERE sequencial_item_entrada IN (961, 962, 963);
DELETE FROM norva_mat.item_entrada_bem_ciap;
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (571, 'Boi gordo'), (572, 'Vaca magra'),
       (573, 'Novilha precoce') ON CONFLICT (codigo_material) DO UPDATE SET nome = EXCLUDED.nome;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (71, 1, 'Central') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
VALUES (571, 71, 1), (572, 71, 1), (573, 71, 1) ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('000', 'Tributada integralmente', 1)
    ON CONFLICT (codigo_situacao_tributaria) DO UPDATE SET codigo_tipo_tributacao = 1;
-- two complete items and one without a unit value
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, codigo_natureza_operacao, quantidade_und, quantidade_conversao,
       valor_unitario_item, valor_mercadoria, valor_total, base_calculo_icms, icms, valor_icms_nfe,
       codigo_situacao_tributaria)
VALUES (961, 1, 571, 71, 1102, 10, 10, 10, 100, 100, 100, 12, 12, '000'),
       (962, 1, 572, 71, 1102, 5, 5, 20, 100, 100, 100, 12, 12, '000'),
       (963, 1, 573, 71, 2102, 1, 1, 0, 0, 0, 0, 0, 0, '000');
-- an automatic line out of date and a line typed by hand
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,
       codigo_tipo_imposto, codigo_tipo_tributacao, codigo_natureza_operacao, base_calculo,
       imposto_creditado, origem)
VALUES (9001, 1, 1, 1, 1102, 999, 99, 'A'), (9002, 1, 5, 1, 1102, 10, 1, 'M');
)SQL";

// Every item of the fixture with one row in each table its delete takes with it.
const char *const kDependants = R"SQL(
INSERT INTO norva_mat.item_entrada_adicao (id_item_entrada_adicao, sequencial_item_entrada)
VALUES (1961, 961), (1962, 962), (1963, 963);
INSERT INTO norva_mat.item_entrada_bem (id_item_entrada_bem, sequencial_item_entrada)
VALUES (1961, 961), (1962, 962), (1963, 963);
INSERT INTO norva_fis.localizacao_bem (id_localizacao_bem, sequencial_item_entrada)
VALUES (1961, 961), (1962, 962), (1963, 963);
INSERT INTO norva_mat.item_entrada_bem_ciap (id_item_entrada_bem_ciap, sequencial_item_entrada)
VALUES (1961, 961), (1962, 962), (1963, 963);
)SQL";

// Two DIFAL tax lines of document 1 (one without a rate difference) with a payable each, and a
// payable of no tax line.
const char *const kTitulosDifal = R"SQL(
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,
       codigo_tipo_imposto, codigo_tipo_tributacao, diferencial_aliquota, origem)
VALUES (9003, 1, 1, 4, 6, 'A'), (9004, 1, 1, 4, NULL, 'A');
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada,
       sequencial_tributacao_entrada, codigo_empresa)
VALUES (7001, 1, 9003, 1), (7002, 1, 9004, 1), (7003, 1, NULL, 1);
)SQL";

// The lines after 961 is posted with 8: its ICMS taken again on 80 and 962's summed, 963's CFOP
// with nothing, the typed line kept.
const QString kRegeneradas =
    QStringLiteral("A/1/1102/180.00/21.60|A/1/2102/0.00/0.00|M/5/1102/10.00/1.00");

class ItemEvents : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kFixture));
    }

    header::ItemServices *item() { return e->subForms()->item(); }
    TF_DetailGrid2 *editor() { return item()->editor(); }

    /// Automatic (A) and typed (M) ICMS lines and the typed line of document 1, "origin/tax/CFOP/
    /// base/tax" joined by "|".
    QString taxLines()
    {
        return value(QStringLiteral(
                         "SELECT string_agg(concat_ws('/', origem, codigo_tipo_imposto, "
                         "codigo_natureza_operacao, base_calculo, imposto_creditado), '|' "
                         "ORDER BY origem, codigo_tipo_imposto, codigo_natureza_operacao) "
                         "FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1 "
                         "AND codigo_tipo_imposto IN (1, 5)"))
            .toString();
    }
    /// The stored items of document 1 as "key:converted quantity" joined by " ".
    QString storedItems()
    {
        return value(QStringLiteral(
                         "SELECT coalesce(string_agg(sequencial_item_entrada || ':' || "
                         "quantidade_conversao, ' ' ORDER BY sequencial_item_entrada), '-') "
                         "FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1"))
            .toString();
    }
    /// The keys of the items that still have a row in each dependent table, per table.
    QString dependants()
    {
        QStringList out;
        for (const char *table : {"norva_mat.item_entrada_adicao", "norva_mat.item_entrada_bem",
                                  "norva_fis.localizacao_bem", "norva_mat.item_entrada_bem_ciap"}) {
            out << value(QStringLiteral("SELECT coalesce(string_agg(CAST(sequencial_item_entrada "
                                        "AS text), ',' ORDER BY sequencial_item_entrada), '-') "
                                        "FROM %1")
                             .arg(QString::fromLatin1(table)))
                       .toString();
        }
        return out.join(QLatin1Char(' '));
    }
    /// The payables of document 1, their keys joined by ",".
    QString difalPayables()
    {
        return value(QStringLiteral("SELECT string_agg(CAST(sequencial_titulo_pagar AS text), ',' "
                                    "ORDER BY 1) FROM norva_fin.titulo_pagar "
                                    "WHERE sequencial_nota_entrada = 1"))
            .toString();
    }
    /// Calls of the regeneration that were committed.
    int generations()
    {
        return value(QStringLiteral("SELECT count(*) FROM norva.chamada_pacote WHERE rotina = "
                                    "'pkg_tributacao_entrada.gera_tributacao_item'"))
            .toInt();
    }

    /// Makes the item current and returns its grid row.
    int rowOf(int key)
    {
        EXPECT_TRUE(e->Q_Item_Entrada->locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), key));
        return e->Q_Item_Entrada->currentRow();
    }
    /// A click on the check box of the item's grid row.
    void tick(int key)
    {
        const int row = rowOf(key);
        QTableView *t = e->grd_ItensEntrada->tableView();
        const QModelIndex cell = t->model()->index(row, e->view_ItensEntradaSELECIONADO->index());
        t->scrollTo(cell);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(cell).center());
    }
    /// The steps of "Modifica" on the item, the converted quantity typed in the item editor and
    /// "Grava" (the steps of a header run in the innermost modal form: the editor's); more runs
    /// inside the editor after the click.
    std::vector<Step> changeQuantity(int key, const QString &quantidade, const Step &afterSave = {})
    {
        return {[this, key] {
                    rowOf(key);
                    click(e->b_modifica_item);
                },
                [this, quantidade, afterSave] {
                    retype(item()->DBEdit13, quantidade);
                    click(editor()->B_Grava);
                    if (afterSave)
                        afterSave();
                }};
    }
    /// The header's steps on document 1: the items tab, then steps.
    void onItems(std::vector<Step> steps)
    {
        alter(1, {[this] { clickTab(e->TabSheetItens); }}, std::move(steps));
    }
    /// The regeneration raises "Tributação indisponível" until the switch is cleared.
    static void failRegeneration()
    {
        failRoutine("pkg_tributacao_entrada.gera_tributacao_item",
                    QStringLiteral("Tributação indisponível"));
    }
    /// "Exclui" answered Yes.
    void deleteTicked(const std::function<void()> &thenExpect = {})
    {
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                                QStringLiteral("Deseja excluir todos os registros selecionados?"));
        if (thenExpect)
            thenExpect();
        click(e->b_exclui_item);
    }
};

// A tick only records the selection; an item without a unit value, or whose discount takes its
// whole merchandise value, is written by the editor's own save and regenerates nothing; a complete
// item replaces the automatic lines and keeps the typed one; a ticked item changed in the editor is
// still a complete item.
TEST_F(ItemEvents, APostAppliesAndRegeneratesOnlyACompleteItem)
{
    const QString antes = QStringLiteral("A/1/1102/999.00/99.00|M/5/1102/10.00/1.00");
    const struct
    {
        const char *name;
        std::vector<Step> steps;
        QString items;
        QString lines;
        int generations;
        /// Run as the schema owner after the fixture.
        const char *sql = nullptr;
    } cases[] = {
        {"a tick",
         {[this] { tick(961); }},
         QStringLiteral("961:10.0000 962:5.0000 963:1.0000"),
         antes,
         0},
        {"unit value 0", changeQuantity(963, QStringLiteral("3")),
         QStringLiteral("961:10.0000 962:5.0000 963:3.0000"), antes, 0},
        {"merchandise 0 with a unit value (a 100 % discount)",
         changeQuantity(
             962, QStringLiteral("6"),
             [this] {
                 // the row the editor's save left: the discount takes it all
                 db::Query &q = *e->Q_Item_Entrada;
                 EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR_MERCADORIA")).asFloat(), 0.0);
                 EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR_UNITARIO_ITEM")).asFloat(), 20.0);
             }),
         QStringLiteral("961:10.0000 962:6.0000 963:1.0000"), antes, 0,
         "UPDATE norva_mat.item_entrada SET percentual_desconto_item = 100 "
         "WHERE sequencial_item_entrada = 962"},
        {"a complete item", changeQuantity(961, QStringLiteral("8")),
         QStringLiteral("961:8.0000 962:5.0000 963:1.0000"), kRegeneradas, 1},
        {"a ticked item changed",
         {[this] { tick(961); }, changeQuantity(961, QStringLiteral("8"))[0],
          changeQuantity(961, QStringLiteral("8"))[1]},
         QStringLiteral("961:8.0000 962:5.0000 963:1.0000"),
         kRegeneradas,
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) +
                         QStringLiteral("TRUNCATE norva.chamada_pacote;"));
        if (c.sql)
            tests::adminExec(QString::fromUtf8(c.sql));
        listCompany(1);
        std::vector<Step> steps = c.steps;
        steps.push_back([this] { EXPECT_FALSE(editor()->isShowingModal()); });
        onItems(steps);
        EXPECT_EQ(storedItems(), c.items);
        EXPECT_EQ(taxLines(), c.lines);
        EXPECT_EQ(generations(), c.generations);
    }
}

// The regeneration made to fail inside the editor's save: the item, the old lines and the row in
// edit stay as they were, the failed call leaves no trace; a second "Grava" saves it all.
TEST_F(ItemEvents, AFailedRegenerationKeepsTheLinesAndTheRowForARetry)
{
    failRegeneration();
    const QString antes = taxLines();
    listCompany(1);
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("Tributação indisponível"));
    onItems(changeQuantity(961, QStringLiteral("8"), [&] {
        EXPECT_TRUE(editor()->isShowingModal());
        EXPECT_EQ(e->Q_Item_Entrada->state(), db::DataSetState::Edit);
        EXPECT_EQ(e->Q_Item_Entrada->fieldByName(QStringLiteral("QUANTIDADE_CONVERSAO")).asFloat(),
                  8.0);
        EXPECT_EQ(storedItems(), QStringLiteral("961:10.0000 962:5.0000 963:1.0000"));
        EXPECT_EQ(taxLines(), antes);
        tests::adminExec(QStringLiteral("DELETE FROM norva.falha_pacote"));
        click(editor()->B_Grava);
    }));
    EXPECT_EQ(storedItems(), QStringLiteral("961:8.0000 962:5.0000 963:1.0000"));
    EXPECT_EQ(taxLines(), kRegeneradas);
    EXPECT_EQ(generations(), 1);
}

// A post outside the editor's save (the re-posts of the tax and totals screens) is a unit of its
// own: a failed regeneration writes nothing and leaves the row pending; the next post writes it.
TEST_F(ItemEvents, APostOutsideASaveIsAUnitOfItsOwn)
{
    failRegeneration();
    const QString antes = taxLines();
    listCompany(1);
    alter(1, {[&] {
              clickTab(e->TabSheetItens);
              db::Query *q = e->Q_Item_Entrada;
              rowOf(961);
              q->edit();
              q->fieldByName(QStringLiteral("QUANTIDADE_CONVERSAO")).setAsFloat(8);
              EXPECT_THROW(q->post(), db::Error);
              EXPECT_TRUE(q->updatesPending());
              EXPECT_EQ(storedItems(), QStringLiteral("961:10.0000 962:5.0000 963:1.0000"));
              EXPECT_EQ(taxLines(), antes);
              tests::adminExec(QStringLiteral("DELETE FROM norva.falha_pacote"));
              q->edit();
              q->post();
              EXPECT_FALSE(q->updatesPending());
          }});
    EXPECT_EQ(storedItems(), QStringLiteral("961:8.0000 962:5.0000 963:1.0000"));
    // no exit of the editor ran: 961 keeps its ICMS
    EXPECT_EQ(taxLines(),
              QStringLiteral("A/1/1102/200.00/24.00|A/1/2102/0.00/0.00|M/5/1102/10.00/1.00"));
}

// The document's totals read again after the regeneration are the post's too: the regeneration
// made to change an item's freight (a trigger) and the document refusing that freight, the item,
// the lines and the document stay as they were and the row pending; once the document takes it,
// the next post writes it all.
TEST_F(ItemEvents, ThePostsSecondSaveOfTheDocumentIsInItsUnit)
{
    tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_mat.nota_entrada SET frete = 0, substituicao_icms = 0, valor_imposto_importacao = 0
 WHERE sequencial_nota_entrada = 1;
UPDATE norva_mat.item_entrada SET valor_frete = 0 WHERE sequencial_nota_entrada = 1;
TRUNCATE norva.chamada_pacote;
CREATE OR REPLACE FUNCTION norva.frete_na_geracao() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    UPDATE norva_mat.item_entrada SET valor_frete = 5 WHERE sequencial_item_entrada = 962;
    RETURN NULL;
END
$$;
CREATE OR REPLACE FUNCTION norva.recusa_frete() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'Frete recusado';
END
$$;
DROP TRIGGER IF EXISTS frete_na_geracao ON norva_mat.tributacao_entrada;
CREATE TRIGGER frete_na_geracao AFTER INSERT ON norva_mat.tributacao_entrada
    FOR EACH STATEMENT EXECUTE FUNCTION norva.frete_na_geracao();
DROP TRIGGER IF EXISTS recusa_frete ON norva_mat.nota_entrada;
CREATE TRIGGER recusa_frete BEFORE UPDATE ON norva_mat.nota_entrada
    FOR EACH ROW WHEN (NEW.frete = 5) EXECUTE FUNCTION norva.recusa_frete();
)SQL"));
    const auto semGatilhos = qScopeGuard([] {
        tests::adminExec(QStringLiteral(
            "DROP TRIGGER IF EXISTS frete_na_geracao ON norva_mat.tributacao_entrada; "
            "DROP TRIGGER IF EXISTS recusa_frete ON norva_mat.nota_entrada"));
    });
    auto documento = [this] {
        return value(QStringLiteral("SELECT concat_ws('/', frete, valor_total) FROM "
                                    "norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1"))
            .toString();
    };
    auto fretes = [this] {
        return value(QStringLiteral("SELECT string_agg(CAST(valor_frete AS text), ' ' ORDER BY "
                                    "sequencial_item_entrada) FROM norva_mat.item_entrada "
                                    "WHERE sequencial_nota_entrada = 1"))
            .toString();
    };
    const QString antes = taxLines(), documentoAntes = documento();
    listCompany(1);
    alter(1, {[&] {
              clickTab(e->TabSheetItens);
              db::Query *q = e->Q_Item_Entrada;
              rowOf(961);
              q->edit();
              q->fieldByName(QStringLiteral("QUANTIDADE_CONVERSAO")).setAsFloat(8);
              try {
                  q->post();
                  ADD_FAILURE() << "the post went through";
              } catch (const db::Error &erro) {
                  EXPECT_EQ(erro.message(), QStringLiteral("Frete recusado"));
              }
              EXPECT_TRUE(q->updatesPending());
              EXPECT_EQ(storedItems(), QStringLiteral("961:10.0000 962:5.0000 963:1.0000"));
              EXPECT_EQ(fretes(), QStringLiteral("0.00 0.00 0.00"));
              EXPECT_EQ(taxLines(), antes);
              EXPECT_EQ(generations(), 0);
              EXPECT_EQ(documento(), documentoAntes);
              tests::adminExec(
                  QStringLiteral("DROP TRIGGER recusa_frete ON norva_mat.nota_entrada"));
              q->edit();
              q->post();
              EXPECT_FALSE(q->updatesPending());
          }});
    EXPECT_EQ(storedItems(), QStringLiteral("961:8.0000 962:5.0000 963:1.0000"));
    EXPECT_EQ(fretes(), QStringLiteral("0.00 5.00 0.00"));
    EXPECT_EQ(generations(), 1);
    EXPECT_TRUE(documento().startsWith(QStringLiteral("5.00/")));
}

// After a post the serial grid shows the item's rows as stored: the ones it had, or the assets the
// database generates when the post gives the item a first asset code in an acquisition category.
TEST_F(ItemEvents, AfterAPostTheSerialListShowsTheItemsStoredRows)
{
    const QVariant controle = value(QStringLiteral(
        "SELECT concat_ws('/', c.controle_patrimonial, c.operacao_controle_patrimonial) FROM "
        "norva_mat.categoria_nota_entrada c JOIN norva_mat.nota_entrada n ON "
        "n.sequencial_categoria_entrada = c.sequencial_categoria_entrada WHERE "
        "n.sequencial_nota_entrada = 1"));
    const auto devolve = qScopeGuard([] {
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.categoria_nota_entrada c SET controle_patrimonial = 0, "
            "operacao_controle_patrimonial = NULL FROM norva_mat.nota_entrada n WHERE "
            "n.sequencial_categoria_entrada = c.sequencial_categoria_entrada AND "
            "n.sequencial_nota_entrada = 1; DELETE FROM norva_mat.item_entrada_bem; "
            "DELETE FROM norva_fis.bem WHERE sequencial_item_entrada IN (961, 962, 963)"));
    });
    ASSERT_TRUE(controle.toString().isEmpty() || controle.toString().startsWith(QLatin1Char('0')))
        << "the fixture's category already controls assets";
    const struct
    {
        const char *name;
        const char *before;
        /// The post gives the item a first asset code (one no asset holds yet).
        bool primeiroBem;
        /// The list's asset code of each row ("-" without an asset; %1 and %2 the first code and
        /// the next), then its serial number.
        const char *series;
    } cases[] = {
        {"no first code: the rows it had",
         "INSERT INTO norva_mat.item_entrada_bem (id_item_entrada_bem, sequencial_item_entrada, "
         "numero_serie) VALUES (1971, 961, 'S-1'), (1972, 961, 'S-2')",
         false, "-:S-1 -:S-2"},
        {"a first code given by the post: the generated assets",
         "UPDATE norva_mat.categoria_nota_entrada c SET controle_patrimonial = 1, "
         "operacao_controle_patrimonial = 'A' FROM norva_mat.nota_entrada n WHERE "
         "n.sequencial_categoria_entrada = c.sequencial_categoria_entrada AND "
         "n.sequencial_nota_entrada = 1;"
         // past the ids other tests gave their assets by hand
         "SELECT setval('norva_fis.sq_bem', greatest(nextval('norva_fis.sq_bem'), "
         "(SELECT CAST(coalesce(max(id_bem), 0) + 1 AS bigint) FROM norva_fis.bem)))",
         true, "%1:- %2:-"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        tests::adminExec(QString::fromUtf8(c.before));
        const int livre =
            value(QStringLiteral("SELECT CAST(coalesce(max(codigo_bem), 0) + 1000 AS integer) "
                                 "FROM norva_fis.bem"))
                .toInt();
        QString shown;
        std::vector<Step> steps = changeQuantity(961, QStringLiteral("2"), [&, this] {
            db::Query &series = *item()->Q_SeriePlaca;
            QStringList rows;
            auto texto = [&series](const char *coluna) {
                const db::Field &f = db::column(series, coluna);
                return f.isNull() ? QStringLiteral("-") : f.asString();
            };
            if (series.isActive())
                for (series.first(); !series.eof(); series.next())
                    rows << texto("CODIGO_BEM") + QLatin1Char(':') + texto("NUMERO_SERIE");
            shown = rows.join(QLatin1Char(' '));
        });
        // the code as the asset page's store would leave it in the row
        if (c.primeiroBem)
            steps.insert(steps.begin() + 1, [livre, this] {
                e->Q_Item_Entrada->fieldByName(QStringLiteral("CODIGO_BEM_INICIAL"))
                    .setAsFloat(livre);
            });
        listCompany(1);
        onItems(steps);
        const QString esperado = QString::fromLatin1(c.series);
        EXPECT_EQ(shown, c.primeiroBem ? esperado.arg(livre).arg(livre + 1) : esperado);
    }
}

// Each post reads the configuration and the items' sums as they stand at that post: another
// session changes them between the posts of one header session, and the next post follows.
TEST_F(ItemEvents, EachPostReadsTheConfigurationAndTheItemsSumsAsTheyStand)
{
    const QVariant compraGrade =
        value(QStringLiteral("SELECT compra_grade FROM norva.config_norva"));
    const auto devolve = qScopeGuard([&] {
        tests::adminExec(
            QStringLiteral("UPDATE norva.config_norva SET compra_grade = %1")
                .arg(compraGrade.isNull() ? QStringLiteral("NULL") : compraGrade.toString()));
    });
    tests::adminExec(QStringLiteral(
        "UPDATE norva.config_norva SET compra_grade = 0;"
        "UPDATE norva_mat.nota_entrada SET data_entrada = current_date, frete = 0, "
        "substituicao_icms = 0, valor_imposto_importacao = 0 WHERE sequencial_nota_entrada = 1;"
        "UPDATE norva_mat.item_entrada SET valor_frete = 1, valor_icms_st = 0, "
        "valor_imposto_importacao = 0 WHERE sequencial_nota_entrada = 1"));
    const struct
    {
        const char *name;
        /// Run by another session before the post.
        const char *before;
        const char *quantity;
        bool materialReadOnly;
        bool entryDateEnabled;
        /// The stored document's FRETE/SUBSTITUICAO_ICMS/VALOR_IMPOSTO_IMPORTACAO.
        const char *totals;
    } posts[] = {
        {"as the header was opened", nullptr, "8", false, true, "3.00/0.00/0.00"},
        {"buying by grid, the cost system from tomorrow, another item's taxes changed",
         "UPDATE norva.config_norva SET compra_grade = 1, data_sistema_custo_ne = current_date + 1;"
         "UPDATE norva_mat.item_entrada SET valor_frete = 7, valor_icms_st = 3, "
         "valor_imposto_importacao = 2 WHERE sequencial_item_entrada = 962",
         "9", true, false, "9.00/3.00/2.00"},
        {"both settings back",
         "UPDATE norva.config_norva SET compra_grade = 0, "
         "data_sistema_custo_ne = NULL",
         "8", false, true, "9.00/3.00/2.00"},
    };
    auto totals = [this] {
        return value(QStringLiteral("SELECT concat_ws('/', frete, substituicao_icms, "
                                    "valor_imposto_importacao) FROM norva_mat.nota_entrada "
                                    "WHERE sequencial_nota_entrada = 1"))
            .toString();
    };
    std::vector<Step> steps;
    for (const auto &p : posts) {
        steps.push_back([&p] {
            if (p.before)
                tests::adminExec(QString::fromUtf8(p.before));
        });
        for (Step &s : changeQuantity(961, QString::fromLatin1(p.quantity), [&, this] {
                 SCOPED_TRACE(p.name);
                 EXPECT_EQ(item()->DBEdit1->isReadOnly(), p.materialReadOnly);
                 EXPECT_EQ(ui::ownEnabled(item()->b_fornecedor), !p.materialReadOnly);
                 EXPECT_EQ(ui::ownEnabled(e->DBDateEdit1), p.entryDateEnabled);
                 EXPECT_EQ(totals(), QString::fromLatin1(p.totals));
             }))
            steps.push_back(std::move(s));
    }
    listCompany(1);
    onItems(steps);
    EXPECT_EQ(storedItems(), QStringLiteral("961:8.0000 962:5.0000 963:1.0000"));
}

// The two questions before an item's delete: No keeps the item and every dependent row; Yes
// deletes them with it.
TEST_F(ItemEvents, TheDeleteQuestionsKeepOrDeleteTheItemWithItsRows)
{
    const QString etiquetas =
        QStringLiteral("Atenção!Existem etiquetas impressas para o lote de validade!Se confirmar a "
                       "exclusão as etiquetas deverão ser substituídas!Deseja continuar?");
    const QString ajuste =
        QStringLiteral("Atenção! Este item possui ajuste de recepção física, e caso seja excluído "
                       "o ajuste será excluído também. Deseja Continuar?");
    const struct
    {
        const char *name;
        const char *sql;
        QString question;
        ui::ModalResult answer;
        QString items;
        QString dependants;
    } cases[] = {
        {"printed labels, No",
         "INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, "
         "etiqueta_impressa) VALUES (1, 961, 1)",
         etiquetas, ui::ModalResult::No, QStringLiteral("961:10.0000 962:5.0000 963:1.0000"),
         QStringLiteral("961,962,963 961,962,963 961,962,963 961,962,963")},
        {"reception adjustment, No",
         "INSERT INTO norva_mat.conta_corrente_estoque_ajuste (id_conta_corrente_estoque_ajuste, "
         "codigo_material, sequencial_nota_entrada) VALUES (1, 571, 1)",
         ajuste, ui::ModalResult::No, QStringLiteral("961:10.0000 962:5.0000 963:1.0000"),
         QStringLiteral("961,962,963 961,962,963 961,962,963 961,962,963")},
        {"printed labels, Yes",
         "INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, "
         "etiqueta_impressa) VALUES (1, 961, 1)",
         etiquetas, ui::ModalResult::Yes, QStringLiteral("962:5.0000 963:1.0000"),
         QStringLiteral("962,963 962,963 962,963 962,963")},
        {"labels not printed, no question",
         "INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, "
         "etiqueta_impressa) VALUES (1, 961, 0)",
         QString(), ui::ModalResult::None, QStringLiteral("962:5.0000 963:1.0000"),
         QStringLiteral("962,963 962,963 962,963 962,963")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(kDependants) +
                         QString::fromUtf8(c.sql));
        listCompany(1);
        alter(1, {[&] {
                  clickTab(e->TabSheetItens);
                  tick(961);
                  deleteTicked([&] {
                      if (!c.question.isEmpty())
                          dialogs().expectMessage(ui::MessageKind::Confirmation, c.answer,
                                                  c.question);
                  });
              }});
        EXPECT_EQ(storedItems(), c.items);
        EXPECT_EQ(dependants(), c.dependants);
    }
}

// The multi-delete: each ticked row with its dependent rows is one unit. A row whose delete
// fails keeps every dependent row; rows deleted before a No stay deleted, the rest stay.
TEST_F(ItemEvents, EachTickedRowIsDeletedInAUnitOfItsOwn)
{
    tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(kDependants) +
                     QStringLiteral(R"SQL(
CREATE OR REPLACE FUNCTION norva.recusa_exclusao_item() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    RAISE EXCEPTION 'Item bloqueado';
END
$$;
DROP TRIGGER IF EXISTS recusa_exclusao_item ON norva_mat.item_entrada;
CREATE TRIGGER recusa_exclusao_item BEFORE DELETE ON norva_mat.item_entrada
    FOR EACH ROW WHEN (OLD.sequencial_item_entrada = 962) EXECUTE FUNCTION norva.recusa_exclusao_item();
)SQL"));
    listCompany(1);
    alter(1, {[&] {
              clickTab(e->TabSheetItens);
              tick(962);
              deleteTicked([&] {
                  dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                          QStringLiteral("Item bloqueado"));
              });
              EXPECT_EQ(e->Q_Item_Entrada->recordCount(), 3);
          }});
    tests::adminExec(QStringLiteral("DROP TRIGGER recusa_exclusao_item ON norva_mat.item_entrada"));
    EXPECT_EQ(storedItems(), QStringLiteral("961:10.0000 962:5.0000 963:1.0000"));
    EXPECT_EQ(dependants(), QStringLiteral("961,962,963 961,962,963 961,962,963 961,962,963"));

    // Two rows ticked, the later one answered No: the earlier is gone with its rows.
    listCompany(1);
    QString primeiro, segundo;
    alter(
        1, {[&] {
            clickTab(e->TabSheetItens);
            const int a = rowOf(961), b = rowOf(963);
            const int first = a < b ? 961 : 963, second = a < b ? 963 : 961;
            primeiro = QString::number(first);
            segundo = QString::number(second);
            tests::adminExec(QStringLiteral("INSERT INTO norva_mat.lote_validade "
                                            "(id_lote_validade, sequencial_item_entrada, "
                                            "etiqueta_impressa) VALUES (2, %1, 1)")
                                 .arg(second));
            tick(961);
            tick(963);
            deleteTicked([&] {
                dialogs().expectMessage(
                    ui::MessageKind::Confirmation, ui::ModalResult::No,
                    QStringLiteral(
                        "Atenção!Existem etiquetas impressas para o lote de validade!Se confirmar "
                        "a exclusão as etiquetas deverão ser substituídas!Deseja continuar?"));
            });
        }});
    EXPECT_FALSE(storedItems().contains(primeiro));
    EXPECT_TRUE(storedItems().contains(segundo));
    EXPECT_EQ(dependants().count(segundo), 4);
    EXPECT_EQ(dependants().count(primeiro), 0);
}

// An imported document deletes only with every row ticked.
TEST_F(ItemEvents, AnImportedDocumentDeletesOnlyWithEveryRowTicked)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.nota_entrada SET importada = 1 WHERE sequencial_nota_entrada = 1"));
    listCompany(1);
    alter(1, {[&] {
              clickTab(e->TabSheetItens);
              for (int key : {0, 961, 962}) {
                  if (key)
                      tick(key);
                  dialogs().expectMessage(
                      ui::MessageKind::Warning, ui::ModalResult::Ok,
                      QStringLiteral("Atenção! \r\nSelecione Todos os itens para realizar a "
                                     "exclusão.\r\nNão é permitido excluir itens individuais "
                                     "quando a Nota Fiscal for importada por XML"));
                  click(e->b_exclui_item);
              }
              EXPECT_EQ(storedItems(), QStringLiteral("961:10.0000 962:5.0000 963:1.0000"));
              tick(963);
              deleteTicked();
              EXPECT_TRUE(e->Q_Item_Entrada->isEmpty());
          }});
    EXPECT_EQ(storedItems(), QStringLiteral("-"));
}

// The document's DIFAL payables go with its last item, only where the company generates them.
TEST_F(ItemEvents, DifalPayablesGoWithTheLastItemOnly)
{
    const struct
    {
        const char *name;
        const char *parametro;
        QString afterTwo;
        QString afterLast;
    } cases[] = {
        {"generated by the company",
         "INSERT INTO norva_mat.parametro_materiais (codigo_empresa, gerar_titulo_pagar_difal) "
         "VALUES (1, 1)",
         QStringLiteral("7001,7002,7003"), QStringLiteral("7002,7003")},
        {"not generated", "", QStringLiteral("7001,7002,7003"), QStringLiteral("7001,7002,7003")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(kTitulosDifal) +
                         QString::fromUtf8(c.parametro));
        listCompany(1);
        QString afterTwo;
        alter(1, {[&] {
                  clickTab(e->TabSheetItens);
                  tick(961);
                  tick(962);
                  deleteTicked();
                  afterTwo = difalPayables();
                  tick(963);
                  deleteTicked();
              }});
        EXPECT_EQ(afterTwo, c.afterTwo);
        EXPECT_EQ(difalPayables(), c.afterLast);
    }
}

// The incremental search: by code (a non-number empties the box) and by a part of the
// description in any case; choosing the field empties the box, keys typed into the choice are
// dropped.
TEST_F(ItemEvents, TheSearchFindsByCodeOrDescription)
{
    const struct
    {
        int campo;
        const char *typed;
        int current; // material of the current row afterwards
        const char *box;
    } cases[] = {
        {0, "572", 572, "572"},   {0, "57x", 0, ""},
        {1, "vACA", 572, "vACA"}, {1, "novilha p", 573, "novilha p"},
        {1, "touro", 0, "touro"},
    };
    listCompany(1);
    alter(1, {[&] {
              clickTab(e->TabSheetItens);
              for (const auto &c : cases) {
                  SCOPED_TRACE(c.typed);
                  rowOf(961);
                  retype(e->edtPesq, QStringLiteral("x"));
                  chooseItem(e->cbCampoPesq, c.campo);
                  EXPECT_EQ(e->edtPesq->text(), QString());
                  QApplication::processEvents();
                  EXPECT_EQ(e->focusWidget(), e->edtPesq);
                  typeInto(e->edtPesq, QString::fromUtf8(c.typed));
                  EXPECT_EQ(e->edtPesq->text(), QString::fromUtf8(c.box));
                  EXPECT_EQ(
                      e->Q_Item_Entrada->fieldByName(QStringLiteral("CODIGO_MATERIAL")).asInteger(),
                      c.current ? c.current : 571);
              }
              typeInto(e->cbCampoPesq, QStringLiteral("C"));
              EXPECT_EQ(e->cbCampoPesq->itemIndex(), 1);
          }});
}

// With discounts on the items the document's discount is theirs: a post and a delete of an item
// write the sum of the stored items' discounts into it (a post saves the document with its
// totals; after a delete leaving asks).
TEST_F(ItemEvents, TheItemsDiscountsMakeTheDocumentsDiscount)
{
    const struct
    {
        const char *name;
        std::vector<Step> steps;
        double descontos;
        bool asksToSave;
    } cases[] = {
        {"a post",
         {[this] {
              rowOf(961);
              click(e->b_modifica_item);
          },
          [this] {
              retype(item()->DBEdit17, QStringLiteral("4"));
              click(editor()->B_Grava);
          }},
         7,
         false},
        {"a delete",
         {[this] {
             tick(961);
             deleteTicked();
         }},
         3,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) +
                         QStringLiteral("UPDATE norva_mat.item_entrada SET valor_desconto_item = "
                                        "CASE sequencial_item_entrada WHEN 961 THEN 2 WHEN 962 "
                                        "THEN 3 END WHERE sequencial_nota_entrada = 1;"));
        listCompany(1);
        double descontos = -1;
        std::vector<Step> steps = c.steps;
        steps.insert(steps.begin(), [this] { EXPECT_FALSE(ui::ownEnabled(e->DBEdit8)); });
        steps.push_back([&] {
            descontos = m_data->notaEntrada().fieldByName(QStringLiteral("DESCONTOS")).asFloat();
            if (c.asksToSave)
                dialogs().expectMessage(
                    ui::MessageKind::Confirmation, ui::ModalResult::No,
                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        });
        onItems(steps);
        dialogs().verifyAllShown();
        EXPECT_EQ(descontos, c.descontos);
    }
}

// The discount value typed and left in the item editor: the document's discount is at once the
// sum of the items' and locked while it is not 0; back to 0 on the only discounted item, or that
// item deleted, it is 0 and typed again.
TEST_F(ItemEvents, TheDocumentsDiscountFollowsTheOneDiscountedItem)
{
    // typed, then the row saved, or the editor left without saving it
    const auto discountSteps = [this](int key, const char *valor, bool grava) {
        return std::vector<Step>{
            [this, key] {
                rowOf(key);
                click(e->b_modifica_item);
            },
            [this, valor, grava] {
                retype(item()->DBEdit17, QString::fromUtf8(valor));
                pressKey(item()->DBEdit17, Qt::Key_Tab);
                if (grava) {
                    click(editor()->B_Grava);
                    return;
                }
                dialogs().expectMessage(
                    ui::MessageKind::Confirmation, ui::ModalResult::No,
                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                click(editor()->B_Sair);
            }};
    };
    const auto typeDiscount = [&](int key, const char *valor) {
        return discountSteps(key, valor, true);
    };
    const auto discardDiscount = [&](int key, const char *valor) {
        return discountSteps(key, valor, false);
    };
    const struct
    {
        const char *name;
        const char *sql;
        std::vector<Step> steps;
        bool locked;
        double descontos;
        bool asksToSave;
    } cases[] = {
        // a discarded row leaves the document no discount of its own
        {"a discount discarded beside another item's",
         "UPDATE norva_mat.item_entrada SET valor_desconto_item = 3 WHERE "
         "sequencial_item_entrada = 962; UPDATE norva_mat.nota_entrada SET descontos = 3 WHERE "
         "sequencial_nota_entrada = 1;",
         discardDiscount(961, "4"), true, 3, false},
        {"the first discount discarded", "", discardDiscount(961, "4"), false, 0, false},
        {"a discount typed beside another item's",
         "UPDATE norva_mat.item_entrada SET "
         "valor_desconto_item = 3 WHERE "
         "sequencial_item_entrada = 962;",
         typeDiscount(961, "4"), true, 7, false},
        {"the first discount of the document", "", typeDiscount(961, "4"), true, 4, false},
        {"the only discount back to 0",
         "UPDATE norva_mat.item_entrada SET valor_desconto_item = 4 WHERE "
         "sequencial_item_entrada = 961; UPDATE norva_mat.nota_entrada SET descontos = 4 WHERE "
         "sequencial_nota_entrada = 1;",
         typeDiscount(961, "0"), false, 0, false},
        {"the only discounted item deleted",
         "UPDATE norva_mat.item_entrada SET valor_desconto_item = 4 WHERE "
         "sequencial_item_entrada = 961; UPDATE norva_mat.nota_entrada SET descontos = 4 WHERE "
         "sequencial_nota_entrada = 1;",
         {[this] {
             tick(961);
             deleteTicked();
         }},
         false,
         0,
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(c.sql));
        listCompany(1);
        bool locked = !c.locked;
        double descontos = -1;
        std::vector<Step> steps = c.steps;
        steps.push_back([&] {
            locked = !ui::ownEnabled(e->DBEdit8);
            descontos = m_data->notaEntrada().fieldByName(QStringLiteral("DESCONTOS")).asFloat();
            if (c.asksToSave)
                dialogs().expectMessage(
                    ui::MessageKind::Confirmation, ui::ModalResult::No,
                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        });
        onItems(steps);
        dialogs().verifyAllShown();
        EXPECT_EQ(locked, c.locked);
        EXPECT_EQ(descontos, c.descontos);
    }
}

// A document discount of its own (the items without any) locks the item's two discount edits
// when the editor opens.
TEST_F(ItemEvents, ADocumentDiscountLocksTheItemsDiscountEdits)
{
    tests::adminExec(QString::fromUtf8(kFixture) +
                     QStringLiteral("UPDATE norva_mat.nota_entrada SET descontos = 10 WHERE "
                                    "sequencial_nota_entrada = 1;"));
    listCompany(1);
    QString edits;
    onItems({[this] {
                 rowOf(961);
                 click(e->b_modifica_item);
             },
             [&] {
                 edits = QStringLiteral("nota %1, %2 %3")
                             .arg(ui::ownEnabled(e->DBEdit8) ? "open" : "locked",
                                  ui::ownEnabled(item()->DBEdit12) ? "open" : "locked",
                                  ui::ownEnabled(item()->DBEdit17) ? "open" : "locked");
                 e->Q_Item_Entrada->cancel();
                 click(editor()->B_Sair);
             }});
    EXPECT_EQ(edits, QStringLiteral("nota open, locked locked"));
}

// A scroll shows the supplier's code of the item's material in the item editor, except after a
// tick (until the next edit).
TEST_F(ItemEvents, AScrollShowsTheSuppliersCodeOfTheItem)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.material_fornecedor WHERE codigo_material IN (571, 572);"
        "INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, "
        "codigo_material, "
        "codigo_fornecedor, codigo_material_fornecedor) VALUES (9571, 571, 10, 'BOI-01'), "
        "(9572, 572, 10, 'VACA-02')"));
    listCompany(1);
    onItems({[this] {
        ui::Edit *codigo = item()->Edit1;
        rowOf(962);
        EXPECT_EQ(codigo->text(), QStringLiteral("VACA-02"));
        rowOf(961);
        EXPECT_EQ(codigo->text(), QStringLiteral("BOI-01"));
        rowOf(963);
        EXPECT_EQ(codigo->text(), QString());
        tick(962); // the click's scroll shows it, the tick then holds the box
        EXPECT_EQ(codigo->text(), QStringLiteral("VACA-02"));
        rowOf(963);
        EXPECT_EQ(codigo->text(), QStringLiteral("VACA-02"));
    }});
}

// Grouped items: every scroll collapses the groups first, and a group the user collapses hides
// the order history button.
TEST_F(ItemEvents, AScrollCollapsesTheGroupsOfTheItems)
{
    listCompany(1);
    onItems({[this] {
        ui::GridTableView *g = e->grd_ItensEntrada;
        g->columnByField(QStringLiteral("CODIGO_MATERIAL"))->setGroupIndex(0);
        const auto collapsed = [g] {
            QStringList out;
            for (int i = 0; i < g->groupCount(); ++i)
                if (!g->isGroupExpanded(i))
                    out << g->groupCaption(i);
            return out.join(QLatin1Char('|'));
        };
        g->fullExpand();
        EXPECT_EQ(collapsed(), QString());
        chooseItem(e->cbCampoPesq, 1);
        typeInto(e->edtPesq, QStringLiteral("vaca"));
        EXPECT_TRUE(collapsed().contains(QStringLiteral("Código : 571")));
        EXPECT_TRUE(collapsed().contains(QStringLiteral("Código : 573")));

        g->fullExpand();
        e->b_Historico_OC->setVisible(true);
        QTableView *t = g->tableView();
        const QRect box = t->visualRect(t->model()->index(0, 1)); // the grouped column is hidden
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                          QPoint(box.left() + 7, box.center().y()));
        EXPECT_EQ(collapsed(), QStringLiteral("Código : 571"));
        EXPECT_FALSE(e->b_Historico_OC->isVisible());
        g->columnByField(QStringLiteral("CODIGO_MATERIAL"))->setGroupIndex(-1);
    }});
}

// The pop-up menu and the double click run the buttons; while the editor has the row in edit
// the check column takes no tick.
TEST_F(ItemEvents, TheMenuAndTheDoubleClickRunTheButtons)
{
    listCompany(1);
    const auto inTheEditorOn962 = [this] {
        EXPECT_TRUE(editor()->isShowingModal());
        EXPECT_EQ(e->Q_Item_Entrada->state(), db::DataSetState::Edit);
        EXPECT_EQ(
            e->Q_Item_Entrada->fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).asInteger(),
            962);
        EXPECT_TRUE(e->view_ItensEntradaSELECIONADO->isReadOnly());
        EXPECT_TRUE(e->Q_Item_Entrada->fieldByName(QStringLiteral("CODIGO_MATERIAL")).isReadOnly());
        EXPECT_FALSE(ui::ownEnabled(item()->b_fornecedor));
        // a row left in edit is asked about
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No,
                                QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        click(editor()->B_Sair);
    };
    onItems({[this] {
                 QTableView *t = e->grd_ItensEntrada->tableView();
                 doubleClick(t->viewport(),
                             t->visualRect(t->model()->index(rowOf(962), 0)).center());
             },
             inTheEditorOn962,
             [this] {
                 EXPECT_FALSE(e->view_ItensEntradaSELECIONADO->isReadOnly());
                 rowOf(962);
                 click(e->Modifica3);
             },
             inTheEditorOn962,
             [this] {
                 dialogs().expectMessage(ui::MessageKind::Information, ui::ModalResult::Ok,
                                         QStringLiteral("Não há ítens selecionados!"));
                 click(e->Exclui3);
                 tick(963);
                 dialogs().expectMessage(
                     ui::MessageKind::Confirmation, ui::ModalResult::No,
                     QStringLiteral("Deseja excluir todos os registros selecionados?"));
                 click(e->Exclui3);
             }});
    EXPECT_EQ(storedItems(), QStringLiteral("961:10.0000 962:5.0000 963:1.0000"));
}

// "Selecionar Todos" and "Desmarcar Todos" on a document of 30 items: every row takes the value,
// the grid stays on its row, and nothing reaches the database (no item check, apply or tax
// regeneration, also for a row that was ticked already); a row that fails mid-walk still brings
// the grid back to its row, the rows after it untouched.
TEST_F(ItemEvents, SelectingEveryItemRecordsOnlyTheTicks)
{
    tests::adminExec(QString::fromUtf8(kFixture) + QStringLiteral(R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, codigo_natureza_operacao, quantidade_und, quantidade_conversao,
       valor_unitario_item, valor_mercadoria, valor_total, base_calculo_icms, icms, valor_icms_nfe,
       codigo_situacao_tributaria)
SELECT 9700 + n, 1, 571, 71, 1102, 1, 1, 10, 10, 10, 10, 12, 1.2, '000' FROM generate_series(1, 30) n;
TRUNCATE norva.chamada_pacote;
)SQL"));
    const auto ticks = [this] {
        QString out;
        db::Query &q = *e->Q_Item_Entrada;
        for (int row = 0; row < q.recordCount(); ++row) {
            q.setRecNo(row + 1);
            out += q.fieldByName(QStringLiteral("SELECIONADO")).asString();
        }
        return out;
    };
    listCompany(1);
    onItems({[&] {
        db::Query &q = *e->Q_Item_Entrada;
        ASSERT_EQ(q.recordCount(), 30);
        tick(9705);
        const int linha = rowOf(9712);
        const QString antes = ticks();
        rowOf(9712);
        {
            tests::StatementTrace trace(q.database());
            click(e->b_MarcarTodos);
            EXPECT_EQ(trace.run().size(), 0);
        }
        EXPECT_EQ(q.currentRow(), linha);
        EXPECT_EQ(q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).asInteger(), 9712);
        EXPECT_FALSE(e->vSelecao);
        EXPECT_EQ(ticks(), QString(30, QLatin1Char('1')));
        EXPECT_NE(antes, ticks());
        rowOf(9712);
        {
            tests::StatementTrace trace(q.database());
            click(e->b_DesmarcarTodos);
            EXPECT_EQ(trace.run().size(), 0);
        }
        EXPECT_EQ(q.currentRow(), linha);
        EXPECT_EQ(ticks(), QString(30, QLatin1Char('0')));

        // The 15th row fails its post: the grid is back on its row, the rows before it ticked.
        auto antesDoPost = q.beforePost;
        q.beforePost = [&](db::Query &d) {
            if (d.recNo() == 15)
                throw shell::Error(QStringLiteral("Falha no item"));
            antesDoPost(d);
        };
        rowOf(9712);
        dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                QStringLiteral("Falha no item"));
        click(e->b_MarcarTodos);
        dialogs().verifyAllShown();
        q.beforePost = antesDoPost;
        EXPECT_EQ(q.currentRow(), linha);
        EXPECT_EQ(q.state(), db::DataSetState::Browse);
        EXPECT_FALSE(e->vSelecao);
        EXPECT_EQ(ticks(), QString(14, QLatin1Char('1')) + QString(16, QLatin1Char('0')));
    }});
    EXPECT_EQ(generations(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada WHERE "
                                   "sequencial_nota_entrada = 1 AND valor_total = 10"))
                  .toInt(),
              30);
}

// --- the classic header ----------------------------------------------------------------------

class ClassicItemEvents : public ItemEvents
{
protected:
    header::ItemServices *classicItem() { return classic->itemEditor(); }
    /// Document 1 in the classic header, "Modifica" on the item, inEditor inside its item editor.
    void inClassicItem(int key, const std::function<void()> &inEditor)
    {
        listCompany(1, browse::Generation::Classic);
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1));
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        modifyClassicItem(key, inEditor);
    }
    /// The quantity typed in the classic item editor and "Grava"; afterSave runs in the editor's
    /// step after the click.
    void changeClassicQuantity(int key, const QString &quantidade,
                               const std::function<void()> &afterSave = {})
    {
        inClassicItem(key, [&] {
            retype(classicItem()->DBEdit13, quantidade);
            click(classicItem()->editor()->B_Grava);
            if (afterSave)
                afterSave();
        });
    }
    /// Document 1 in the classic header on its items tab; inHeader runs there.
    void onClassicItems(const std::function<void()> &inHeader)
    {
        listCompany(1, browse::Generation::Classic);
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1));
        duringModal([this] { classic->AlteraRegistro(&m_data->notaEntrada()); }, {[&] {
                        clickTab(classic->TabSheetItens);
                        if (!classic->Q_Item_Entrada->isActive())
                            classic->reabreItens();
                        inHeader();
                        if (classic->isShowingModal()) {
                            if (classic->MainTable->state() != db::DataSetState::Browse)
                                classic->MainTable->cancel();
                            click(classic->B_Sair);
                        }
                    }});
    }
    /// A click on the item's row of the classic list, with keys held (Ctrl, Shift).
    void clickRow(int key, Qt::KeyboardModifiers keys = {})
    {
        ui::DBGrid *g = classic->DBGrid3;
        int row = -1;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            if (g->dataModel()->value(r, QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).toInt() == key)
                row = r;
        ASSERT_GE(row, 0) << key;
        const QModelIndex cell = g->model()->index(row, 2);
        g->scrollTo(cell);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, keys, g->visualRect(cell).center());
    }
    /// The key of the classic list's current item.
    int currentItem()
    {
        return classic->Q_Item_Entrada->fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
            .asInteger();
    }
    /// Deletes the classic list's item as one unit; a refusal or a failure gives the row back.
    void deleteClassicItem(int key)
    {
        db::Query &q = *classic->Q_Item_Entrada;
        ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), key));
        try {
            framework::deleteRecord(q, nullptr, [&q] { q.cancelUpdates(); });
        } catch (const db::Abort &) {
        }
    }
};

// Every classic post applies the row and regenerates the automatic lines, also for an item
// without a unit value (the unified post leaves that one to the editor's apply).
TEST_F(ClassicItemEvents, EveryPostAppliesTheItemAndRegeneratesTheLines)
{
    const struct
    {
        const char *name;
        int key;
        const char *quantidade;
        QString items;
        QString lines;
    } cases[] = {
        {"a complete item", 961, "8", QStringLiteral("961:8.0000 962:5.0000 963:1.0000"),
         kRegeneradas},
        {"unit value 0", 963, "3", QStringLiteral("961:10.0000 962:5.0000 963:3.0000"),
         QStringLiteral("A/1/1102/200.00/24.00|A/1/2102/0.00/0.00|M/5/1102/10.00/1.00")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) +
                         QStringLiteral("TRUNCATE norva.chamada_pacote;"));
        changeClassicQuantity(c.key, QString::fromUtf8(c.quantidade));
        EXPECT_EQ(storedItems(), c.items);
        EXPECT_EQ(taxLines(), c.lines);
        EXPECT_EQ(generations(), 1);
    }
}

// The regeneration made to fail inside the classic editor's save: nothing of the unit stays
// committed (the item, the old lines), the row waits in edit; a second "Grava" saves it all.
TEST_F(ClassicItemEvents, AFailedRegenerationKeepsTheLinesAndTheRowForARetry)
{
    failRegeneration();
    const QString antes = taxLines();
    dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                            QStringLiteral("Tributação indisponível"));
    changeClassicQuantity(961, QStringLiteral("8"), [&] {
        EXPECT_TRUE(classicItem()->editor()->isShowingModal());
        EXPECT_EQ(classic->Q_Item_Entrada->state(), db::DataSetState::Edit);
        EXPECT_EQ(storedItems(), QStringLiteral("961:10.0000 962:5.0000 963:1.0000"));
        EXPECT_EQ(taxLines(), antes);
        EXPECT_EQ(generations(), 0);
        tests::adminExec(QStringLiteral("DELETE FROM norva.falha_pacote"));
        click(classicItem()->editor()->B_Grava);
    });
    EXPECT_EQ(storedItems(), QStringLiteral("961:8.0000 962:5.0000 963:1.0000"));
    EXPECT_EQ(taxLines(), kRegeneradas);
    EXPECT_EQ(generations(), 1);
}

// After a classic post the entry date is locked only while the cost system starts after it.
TEST_F(ClassicItemEvents, ThePostLocksTheEntryDateBeforeTheCostSystem)
{
    const struct
    {
        const char *inicioCusto;
        bool enabled;
    } cases[] = {
        {"current_date + 1", false},
        {"current_date", true},
        {"NULL", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.inicioCusto);
        tests::adminExec(QString::fromUtf8(kFixture) +
                         QStringLiteral("UPDATE norva.config_norva SET data_sistema_custo_ne = %1;"
                                        "UPDATE norva_mat.nota_entrada SET data_entrada = "
                                        "current_date WHERE sequencial_nota_entrada = 1;")
                             .arg(QLatin1String(c.inicioCusto)));
        bool enabled = !c.enabled;
        changeClassicQuantity(961, QStringLiteral("8"),
                              [&] { enabled = ui::ownEnabled(classic->DBDateEdit1); });
        EXPECT_EQ(enabled, c.enabled);
    }
}

// With discounts on the items the classic document's discount is theirs: a post writes the sum of
// the stored items' discounts into it.
TEST_F(ClassicItemEvents, ThePostMakesTheDocumentsDiscountFromTheItems)
{
    tests::adminExec(QString::fromUtf8(kFixture) +
                     QStringLiteral("UPDATE norva_mat.item_entrada SET valor_desconto_item = "
                                    "CASE sequencial_item_entrada WHEN 961 THEN 2 WHEN 962 "
                                    "THEN 3 END WHERE sequencial_nota_entrada = 1;"));
    double descontos = -1;
    inClassicItem(961, [&] {
        EXPECT_FALSE(ui::ownEnabled(classic->DBEdit8));
        retype(classicItem()->DBEdit17, QStringLiteral("4"));
        click(classicItem()->editor()->B_Grava);
        descontos = m_data->notaEntrada().fieldByName(QStringLiteral("DESCONTOS")).asFloat();
    });
    EXPECT_EQ(descontos, 7);
    EXPECT_EQ(value(QStringLiteral("SELECT descontos FROM norva_mat.nota_entrada WHERE "
                                   "sequencial_nota_entrada = 1"))
                  .toDouble(),
              7);
}

// The classic editor's discount value left: the document's discount is the items' sum and locked
// while it is not 0; a document discount of its own locks the item's discount edits.
TEST_F(ClassicItemEvents, TheDocumentsDiscountAndTheItemsDiscountEditsLockEachOther)
{
    const struct
    {
        const char *name;
        const char *sql;
        const char *valor; // typed into the discount value, nullptr: nothing typed
        QString state;
    } cases[] = {
        {"a discount typed beside another item's",
         "UPDATE norva_mat.item_entrada SET valor_desconto_item = 3 WHERE "
         "sequencial_item_entrada = 962;",
         "4", QStringLiteral("nota locked 7, open open")},
        {"the only discount back to 0",
         "UPDATE norva_mat.item_entrada SET valor_desconto_item = 4 WHERE "
         "sequencial_item_entrada = 961; UPDATE norva_mat.nota_entrada SET descontos = 4 WHERE "
         "sequencial_nota_entrada = 1;",
         "0", QStringLiteral("nota open 0, open open")},
        {"a document discount of its own",
         "UPDATE norva_mat.nota_entrada SET descontos = 10 WHERE sequencial_nota_entrada = 1;",
         nullptr, QStringLiteral("nota open 10, locked locked")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(c.sql));
        // leaving the header then asks: its document's discount changed
        if (c.valor)
            dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No,
                                    QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        QString state;
        inClassicItem(961, [&] {
            header::ItemServices *i = classicItem();
            if (c.valor) {
                retype(i->DBEdit17, QString::fromUtf8(c.valor));
                pressKey(i->DBEdit17, Qt::Key_Tab);
            }
            auto aberto = [](QWidget *w) {
                return ui::ownEnabled(w) ? QStringLiteral("open") : QStringLiteral("locked");
            };
            state =
                QStringLiteral("nota %1 %2, %3 %4")
                    .arg(aberto(classic->DBEdit8))
                    .arg(m_data->notaEntrada().fieldByName(QStringLiteral("DESCONTOS")).asFloat())
                    .arg(aberto(i->DBEdit12), aberto(i->DBEdit17));
            classic->Q_Item_Entrada->cancel();
            click(i->editor()->B_Sair);
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(state, c.state);
    }
}

// The two questions before a classic item's delete: No keeps the item and every dependent row;
// Yes deletes them with it; a delete the database refuses keeps them all too (the dependants'
// deletes are the delete's unit, not committed on their own).
TEST_F(ClassicItemEvents, TheDeleteQuestionsAndAFailedDeleteKeepTheItemWithItsRows)
{
    const QString etiquetas =
        QStringLiteral("Atenção!Existem etiquetas impressas para o lote de validade!Se confirmar a "
                       "exclusão as etiquetas deverão ser substituídas!Deseja continuar?");
    const QString ajuste =
        QStringLiteral("Atenção! Este item possui ajuste de recepção física, e caso seja excluído "
                       "o ajuste será excluído também. Deseja Continuar?");
    const QString todos = QStringLiteral("961,962,963 961,962,963 961,962,963 961,962,963");
    const QString semPrimeiro = QStringLiteral("962,963 962,963 962,963 962,963");
    const struct
    {
        const char *name;
        const char *sql;
        QString question;
        ui::ModalResult answer;
        QString error;
        QString items;
        QString dependants;
    } cases[] = {
        {"printed labels, No",
         "INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, "
         "etiqueta_impressa) VALUES (1, 961, 1)",
         etiquetas, ui::ModalResult::No, QString(),
         QStringLiteral("961:10.0000 962:5.0000 963:1.0000"), todos},
        {"reception adjustment, No",
         "INSERT INTO norva_mat.conta_corrente_estoque_ajuste (id_conta_corrente_estoque_ajuste, "
         "codigo_material, sequencial_nota_entrada) VALUES (1, 571, 1)",
         ajuste, ui::ModalResult::No, QString(),
         QStringLiteral("961:10.0000 962:5.0000 963:1.0000"), todos},
        {"reception adjustment, Yes",
         "INSERT INTO norva_mat.conta_corrente_estoque_ajuste (id_conta_corrente_estoque_ajuste, "
         "codigo_material, sequencial_nota_entrada) VALUES (1, 571, 1)",
         ajuste, ui::ModalResult::Yes, QString(), QStringLiteral("962:5.0000 963:1.0000"),
         semPrimeiro},
        {"no question", "", QString(), ui::ModalResult::None, QString(),
         QStringLiteral("962:5.0000 963:1.0000"), semPrimeiro},
        {"the item's delete refused",
         R"SQL(CREATE OR REPLACE FUNCTION norva.recusa_exclusao_item() RETURNS trigger
LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION 'Item bloqueado'; END $$;
DROP TRIGGER IF EXISTS recusa_exclusao_item ON norva_mat.item_entrada;
CREATE TRIGGER recusa_exclusao_item BEFORE DELETE ON norva_mat.item_entrada
    FOR EACH ROW EXECUTE FUNCTION norva.recusa_exclusao_item();)SQL",
         QString(), ui::ModalResult::None, QStringLiteral("Item bloqueado"),
         QStringLiteral("961:10.0000 962:5.0000 963:1.0000"), todos},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(kDependants) +
                         QString::fromUtf8(c.sql));
        onClassicItems([&] {
            if (!c.question.isEmpty())
                dialogs().expectMessage(ui::MessageKind::Confirmation, c.answer, c.question);
            if (c.error.isEmpty()) {
                deleteClassicItem(961);
            } else {
                db::Query &q = *classic->Q_Item_Entrada;
                ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 961));
                try {
                    framework::deleteRecord(q, nullptr, [&q] { q.cancelUpdates(); });
                    ADD_FAILURE() << "the delete went through";
                } catch (const db::Error &erro) {
                    EXPECT_EQ(erro.message(), c.error);
                }
                EXPECT_EQ(q.recordCount(), 3);
            }
            dialogs().verifyAllShown();
        });
        tests::adminExec(QStringLiteral(
            "DROP TRIGGER IF EXISTS recusa_exclusao_item ON norva_mat.item_entrada"));
        EXPECT_EQ(storedItems(), c.items);
        EXPECT_EQ(dependants(), c.dependants);
    }
}

// --- the classic item list ------------------------------------------------------------------

using Clicks = std::vector<std::pair<int, Qt::KeyboardModifiers>>;

// "Modifica" (the button, the pop-up's item, its Enter key) with rows selected by Ctrl and
// Shift opens the editor on the selected row that comes last in the list, whatever the order of
// the clicks, and the list ends on the first selected row.
TEST_F(ClassicItemEvents, ModifyOpensTheLastSelectedRowAndEndsOnTheFirst)
{
    const struct
    {
        const char *name;
        Clicks clicks;
        const char *how;
        int edited;
        int after;
    } cases[] = {
        {"three rows clicked backwards",
         {{963, {}}, {962, Qt::ControlModifier}, {961, Qt::ControlModifier}},
         "button",
         963,
         961},
        {"a range with Shift", {{962, {}}, {961, Qt::ShiftModifier}}, "menu", 962, 961},
        {"one row", {{962, {}}}, "button", 962, 962},
        {"Enter on the list", {{961, {}}, {963, Qt::ControlModifier}}, "Enter", 963, 961},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture));
        int edited = 0;
        int after = 0;
        onClassicItems([&] {
            for (const auto &[key, keys] : c.clicks)
                clickRow(key, keys);
            duringModal(
                [&] {
                    if (QLatin1String(c.how) == QLatin1String("menu")) {
                        click(classic->Modifica3);
                    } else if (QLatin1String(c.how) == QLatin1String("Enter")) {
                        focus(classic->DBGrid3);
                        QTest::keyClick(classic->DBGrid3, Qt::Key_Return);
                    } else {
                        click(classic->b_modifica_item);
                    }
                },
                {[&] {
                    EXPECT_TRUE(classicItem()->editor()->isShowingModal());
                    edited = currentItem();
                    EXPECT_TRUE(
                        classic->Q_Item_Entrada->fieldByName(QStringLiteral("CODIGO_MATERIAL"))
                            .isReadOnly());
                    classic->Q_Item_Entrada->cancel();
                    click(classicItem()->editor()->B_Sair);
                }});
            after = currentItem();
        });
        EXPECT_EQ(edited, c.edited);
        EXPECT_EQ(after, c.after);
    }
}

// "Exclui": the current row through the editor's delete and its question, or the selected rows
// after the list's question, from the last to the first, each with its dependent rows one unit;
// whatever the answers the automatic lines are made again (a failing row ends the action before
// that, the rows deleted before it stay deleted). An imported document refuses a partial delete
// and, emptied, asks for its XML again.
TEST_F(ClassicItemEvents, TheListsDeleteRemovesTheSelectedRowsAndMakesTheLinesAgain)
{
    const QString umRegistro = QStringLiteral("Deseja excluir registro?");
    const QString selecionados = QStringLiteral("Deseja excluir todos os registros selecionados?");
    const QString parcial =
        QStringLiteral("Atenção! \r\nSelecione Todos os itens para realizar a exclusão.\r\nNão é "
                       "permitido excluir itens individuais quando a Nota Fiscal for importada "
                       "por XML");
    const QString xml = QStringLiteral("Atenção!\r\nO XML desta Nota Fiscal deverá ser importado "
                                       "novamente para continuar a escrituração do mesmo");
    const char *const recusa962 = R"SQL(
CREATE OR REPLACE FUNCTION norva.recusa_exclusao_item() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN RAISE EXCEPTION 'Item bloqueado'; END $$;
DROP TRIGGER IF EXISTS recusa_exclusao_item ON norva_mat.item_entrada;
CREATE TRIGGER recusa_exclusao_item BEFORE DELETE ON norva_mat.item_entrada
    FOR EACH ROW WHEN (OLD.sequencial_item_entrada = 962) EXECUTE FUNCTION norva.recusa_exclusao_item();
)SQL";
    const struct
    {
        const char *name;
        const char *sql;
        Clicks clicks;
        bool selectAll;
        /// "button", the pop-up's "menu" item or its "keys" (Ctrl+Del).
        const char *how;
        std::vector<std::tuple<ui::MessageKind, ui::ModalResult, QString>> messages;
        QString items;
        int generations;
    } cases[] = {
        {"the current row, Yes",
         "",
         {{962, {}}},
         false,
         "keys",
         {{ui::MessageKind::Confirmation, ui::ModalResult::Yes, umRegistro}},
         QStringLiteral("961:10.0000 963:1.0000"),
         1},
        {"the current row, No",
         "",
         {{962, {}}},
         false,
         "menu",
         {{ui::MessageKind::Confirmation, ui::ModalResult::No, umRegistro}},
         QStringLiteral("961:10.0000 962:5.0000 963:1.0000"),
         1},
        {"two rows, Yes",
         "",
         {{963, {}}, {961, Qt::ControlModifier}},
         false,
         "button",
         {{ui::MessageKind::Confirmation, ui::ModalResult::Yes, selecionados}},
         QStringLiteral("962:5.0000"),
         1},
        {"two rows, No still makes the lines again",
         "",
         {{963, {}}, {961, Qt::ControlModifier}},
         false,
         "menu",
         {{ui::MessageKind::Confirmation, ui::ModalResult::No, selecionados}},
         QStringLiteral("961:10.0000 962:5.0000 963:1.0000"),
         1},
        {"a failing row among three",
         recusa962,
         {{961, {}}, {963, Qt::ShiftModifier}},
         false,
         "button",
         {{ui::MessageKind::Confirmation, ui::ModalResult::Yes, selecionados},
          {ui::MessageKind::Error, ui::ModalResult::Ok, QStringLiteral("Item bloqueado")}},
         QStringLiteral("961:10.0000 962:5.0000"),
         0},
        {"imported, two of three rows",
         "UPDATE norva_mat.nota_entrada SET importada = 1 WHERE sequencial_nota_entrada = 1",
         {{961, {}}, {962, Qt::ControlModifier}},
         false,
         "button",
         {{ui::MessageKind::Warning, ui::ModalResult::Ok, parcial}},
         QStringLiteral("961:10.0000 962:5.0000 963:1.0000"),
         0},
        {"imported, every row",
         "UPDATE norva_mat.nota_entrada SET importada = 1 WHERE sequencial_nota_entrada = 1",
         {},
         true,
         "button",
         {{ui::MessageKind::Confirmation, ui::ModalResult::Yes, selecionados},
          {ui::MessageKind::Information, ui::ModalResult::Ok, xml}},
         QStringLiteral("-"),
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(kDependants) +
                         QString::fromUtf8(c.sql) +
                         QStringLiteral(";TRUNCATE norva.chamada_pacote;"));
        onClassicItems([&] {
            for (const auto &[key, keys] : c.clicks)
                clickRow(key, keys);
            if (c.selectAll)
                click(classic->B_SelecionarTodos);
            for (const auto &[kind, answer, text] : c.messages)
                dialogs().expectMessage(kind, answer, text);
            if (QLatin1String(c.how) == QLatin1String("menu")) {
                click(classic->Exclui3);
            } else if (QLatin1String(c.how) == QLatin1String("keys")) {
                focus(classic->DBGrid3);
                QTest::keyClick(classic->DBGrid3, Qt::Key_Delete, Qt::ControlModifier);
            } else {
                click(classic->b_exclui_item);
            }
            dialogs().verifyAllShown();
        });
        tests::adminExec(QStringLiteral(
            "DROP TRIGGER IF EXISTS recusa_exclusao_item ON norva_mat.item_entrada"));
        EXPECT_EQ(storedItems(), c.items);
        EXPECT_EQ(generations(), c.generations);
        // a deleted item takes its dependent rows, a kept one keeps them
        QStringList kept;
        for (const QString &item : c.items.split(QLatin1Char(' ')))
            kept << item.section(QLatin1Char(':'), 0, 0);
        const QString keys = c.items == QLatin1String("-") ? QStringLiteral("-") : kept.join(',');
        EXPECT_EQ(dependants(), QStringList(4, keys).join(QLatin1Char(' ')));
    }
}

// "Seleciona" marks every item of the classic list and leaves the list on its first item.
TEST_F(ClassicItemEvents, SelectAllMarksEveryItemFromTheFirst)
{
    tests::adminExec(QString::fromUtf8(kFixture));
    onClassicItems([&] {
        clickRow(963, {});
        click(classic->B_SelecionarTodos);
        EXPECT_EQ(classic->DBGrid3->selectedRowCount(), classic->Q_Item_Entrada->rowCount());
        EXPECT_EQ(classic->Q_Item_Entrada->recNo(), 1);
    });
}

// A click on a title of the classic list orders the items by that column, a second one the other
// way round (a column of the server's own name and one of a quoted alias).
TEST_F(ClassicItemEvents, ATitleClickOrdersTheListByItsColumn)
{
    const struct
    {
        const char *title;
        int column;
        QStringList orders;
    } cases[] = {
        {"Nome", 2, {QStringLiteral("961,963,962"), QStringLiteral("962,963,961")}},
        {"Produto", 0, {QStringLiteral("961,962,963"), QStringLiteral("963,962,961")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        QStringList orders;
        onClassicItems([&] {
            ui::DBGrid *g = classic->DBGrid3;
            EXPECT_EQ(g->column(c.column)->caption(), QString::fromUtf8(c.title));
            QHeaderView *titles = g->horizontalHeader();
            for (int i = 0; i < 2; ++i) {
                QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                                  QPoint(titles->sectionViewportPosition(c.column) + 5, 5));
                QStringList keys;
                for (int r = 0; r < g->model()->rowCount(); ++r)
                    keys << g->dataModel()
                                ->value(r, QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
                                .toString();
                orders << keys.join(',');
            }
            dialogs().verifyAllShown();
        });
        EXPECT_EQ(orders, c.orders);
    }
}

// The classic header's DIFAL payables go with its last item, only where the company generates
// them.
TEST_F(ClassicItemEvents, DifalPayablesGoWithTheLastItemOnly)
{
    const struct
    {
        const char *name;
        const char *parametro;
        QString afterLast;
    } cases[] = {
        {"generated by the company",
         "INSERT INTO norva_mat.parametro_materiais (codigo_empresa, gerar_titulo_pagar_difal) "
         "VALUES (1, 1)",
         QStringLiteral("7002,7003")},
        {"not generated", "", QStringLiteral("7001,7002,7003")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kFixture) + QString::fromUtf8(kTitulosDifal) +
                         QString::fromUtf8(c.parametro));
        QString afterTwo;
        onClassicItems([&] {
            deleteClassicItem(961);
            deleteClassicItem(962);
            afterTwo = difalPayables();
            deleteClassicItem(963);
            EXPECT_TRUE(classic->Q_Item_Entrada->isEmpty());
        });
        EXPECT_EQ(afterTwo, QStringLiteral("7001,7002,7003"));
        EXPECT_EQ(difalPayables(), c.afterLast);
    }
}

// A scroll of the classic list shows the supplier's code of the item's material in the item
// editor.
TEST_F(ClassicItemEvents, AScrollShowsTheSuppliersCodeOfTheItem)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.material_fornecedor WHERE codigo_material IN (571, 572);"
        "INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, "
        "codigo_material, codigo_fornecedor, codigo_material_fornecedor) VALUES "
        "(9571, 571, 10, 'BOI-01'), (9572, 572, 10, 'VACA-02')"));
    onClassicItems([this] {
        ui::Edit *codigo = classicItem()->Edit1;
        db::Query &q = *classic->Q_Item_Entrada;
        for (const auto &[key, text] :
             {std::pair{962, "VACA-02"}, std::pair{961, "BOI-01"}, std::pair{963, ""}}) {
            // a click on the item's row of the list
            q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), key);
            const int row = q.currentRow();
            if (row == 0)
                q.last();
            else
                q.first();
            QTableView *t = classic->DBGrid3;
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                              t->visualRect(t->model()->index(row, 2)).center());
            EXPECT_EQ(q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).asInteger(), key);
            EXPECT_EQ(codigo->text(), QString::fromUtf8(text));
        }
    });
}

// A size-grid row of the current item starts with its key, zero sizes and totals, type 2.
TEST_F(ClassicItemEvents, ASizeGridRowStartsEmptyForTheCurrentItem)
{
    onClassicItems([this] {
        ASSERT_TRUE(
            classic->Q_Item_Entrada->locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 962));
        db::Query grade;
        grade.setDatabase(&classic->Q_Item_Entrada->database());
        grade.setSql(QStringLiteral("SELECT * FROM norva_mat.item_entrada_grade WHERE "
                                    "sequencial_item_entrada = :sequencial_item_entrada"));
        grade.paramByName(QStringLiteral("sequencial_item_entrada")).setAsFloat(962);
        grade.open();
        grade.afterInsert = [this](db::Query &q) { classic->Q_Item_Entrada_GradeAfterInsert(q); };
        grade.append();
        QStringList row;
        for (const db::Field *f : grade.fields())
            if (f->fieldName() != QLatin1String("id_item_entrada_grade"))
                row << f->fieldName() + QLatin1Char('=') + f->asString();
        EXPECT_EQ(row.join(QLatin1Char(' ')),
                  QStringLiteral("sequencial_item_entrada=962 tipo=2 t1=0 t2=0 t3=0 t4=0 t5=0 "
                                 "t6=0 t7=0 t8=0 t9=0 t10=0 quantidade=0 quantidade_total=0 "
                                 "quantidade_total_geral=0"));
        const double id = grade.fieldByName(QStringLiteral("id_item_entrada_grade")).asFloat();
        EXPECT_EQ(
            id + 1,
            value(QStringLiteral("SELECT nextval('norva_mat.sq_item_entrada_grade')")).toDouble());
        grade.cancel();
    });
}

// --- both headers ----------------------------------------------------------------------------

class ItemEventsOf : public ClassicItemEvents,
                     public ::testing::WithParamInterface<browse::Generation>
{
protected:
    bool classico() const { return GetParam() == browse::Generation::Classic; }
    header::HeaderBase &h() { return classic ? static_cast<header::HeaderBase &>(*classic) : *e; }
    /// Document 1 in the header of the generation, its item editor on the stored item key
    /// ("Modifica") or on a new one (key 0, "Adiciona"); inEditor runs inside the editor.
    void inItemEditor(int key, const std::function<void()> &inEditor)
    {
        const auto abre = [this, key] {
            if (!key) {
                click(h().b_add_item);
                return;
            }
            ASSERT_TRUE(h().Q_Item_Entrada->locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), key));
            click(h().b_modifica_item);
        };
        if (!classico()) {
            listCompany(1);
            alter(1, {[&] {
                          clickTab(e->TabSheetItens);
                          abre();
                      },
                      inEditor});
            return;
        }
        if (key) {
            inClassicItem(key, inEditor);
            return;
        }
        onClassicItems([&] { duringModal(abre, {inEditor}); });
    }
};

// A new item's DIEF operation, as its save leaves it in the row, is stored by the item's insert
// already (not only by its next change).
TEST_P(ItemEventsOf, ANewItemStoresItsDiefOperation)
{
    acceptItemTaxes();
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.natureza_operacao SET operacao_st_dief_sem = 7, operacao_st_dief = 8 "
        "WHERE codigo_natureza_operacao = 1102;"
        "DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;"));
    inItemEditor(0, [this] {
        header::ItemServices *item = h().subForms()->item();
        db::Query &q = *h().Q_Item_Entrada;
        retype(item->DBEdit1, QStringLiteral("571"));
        retype(item->DBEdit11, QStringLiteral("71"));
        q.fieldByName(QStringLiteral("QUANTIDADE_UND")).setAsFloat(4);
        q.fieldByName(QStringLiteral("VALOR_UNITARIO_ITEM")).setAsFloat(3);
        q.fieldByName(QStringLiteral("VALOR_MERCADORIA")).setAsFloat(12);
        typeItemTaxes(q);
        click(item->editor()->B_Grava);
    });
    EXPECT_EQ(value(QStringLiteral("SELECT string_agg(codigo_material || ':' || "
                                   "coalesce(CAST(operacao_st_dief AS text), 'null'), ' ') FROM "
                                   "norva_mat.item_entrada WHERE sequencial_nota_entrada = 1"))
                  .toString(),
              QStringLiteral("571:7"));
}

// What a change writes of the ICMS situation and the relief: the unified modify writes the row's
// SITUACAO_TRIBUTARIA_ICMS and the relief with empty values as 0; the classic one takes the
// situation from its code and has no relief.
TEST_P(ItemEventsOf, AChangeWritesTheSituationAndTheReliefOfItsGeneration)
{
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.item_entrada SET situacao_tributaria_icms = NULL, "
        "aliquota_desoneracao = NULL, valor_desoneracao = NULL, libera_valor_desoneracao = NULL "
        "WHERE sequencial_item_entrada = 961"));
    inItemEditor(961, [this] {
        header::ItemServices *item = h().subForms()->item();
        retype(item->DBEdit13, QStringLiteral("8"));
        click(item->editor()->B_Grava);
    });
    EXPECT_EQ(storedItems(), QStringLiteral("961:8.0000 962:5.0000 963:1.0000"));
    EXPECT_EQ(value(QStringLiteral("SELECT concat_ws('/', coalesce(situacao_tributaria_icms, "
                                   "'null'), coalesce(CAST(aliquota_desoneracao AS text), 'null'), "
                                   "coalesce(CAST(valor_desoneracao AS text), 'null'), "
                                   "coalesce(CAST(libera_valor_desoneracao AS text), 'null')) "
                                   "FROM norva_mat.item_entrada WHERE sequencial_item_entrada = "
                                   "961"))
                  .toString(),
              classico() ? QStringLiteral("000/null/null/null")
                         : QStringLiteral("null/0.0000/0.00/0"));
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ItemEventsOf,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
