// The item editor's life as the user goes through it: the close question over new and stored
// items in both generations, a user who may not update, the batch close check, the batch
// proposal of the batch page, the withholding check of the save, a lower page on a new item, the
// warehouse against the physical reception, and the sub-editors the editor makes and releases.
// The unified editor runs on the real unified header ("Adiciona", "Modifica"); the classic one
// on the stand-in header of these tests.
#include "headerstandin.h"

#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/parkedevents.h>
#include <platform/db/query.h>
#include <platform/ui/form.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QCoreApplication>
#include <QDate>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace ui::test;
using Unified = TF_Nota_Entrada_Detalhe_Item_Novo;
using State = db::DataSetState;

// Document 1 with five items whose differences the tests rely on. Item 950 (material 501) and item
// 952 (material 502, no batches) are in warehouse 7; 951 has quantity 6 but batches of 4 and 0;
// 953 repeats material 501 in warehouse 8, and 954 has material 503 there. The goods values 50,
// 30, 25, 10 and 10 add up to 125, and each ICMS value is 12% of its goods value, such as 6 of 50.
// The script deletes or overwrites what it inserts, so it can be run again between cases.
const char *const fixture = R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.lote_validade WHERE sequencial_item_entrada BETWEEN 950 AND 970;
DELETE FROM norva.permissao_usuario;
UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1;
UPDATE norva_mat.categoria_nota_entrada SET nota_complemento = 0, nota_transferencia_icms = 0,
       ressarcimento_st = 0, objeto_custo_item_nota_entrada = 0, importacao = 0
 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, utiliza_lote_validade)
VALUES (501, 'Boi gordo', 'CB', 'N'), (502, 'Semente de soja', 'KG', 'S'), (503, 'Milho', 'KG', 'N')
    ON CONFLICT (codigo_material) DO UPDATE SET codigo_unidade_medida = EXCLUDED.codigo_unidade_medida,
       utiliza_lote_validade = EXCLUDED.utiliza_lote_validade;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7, 1, 'Currais'), (8, 1, 'Galpão')
    ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1, descricao = EXCLUDED.descricao;
DELETE FROM norva_mat.estoque WHERE codigo_material IN (501, 502, 503);
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo)
VALUES (501, 7, 1), (501, 8, 1), (502, 7, 1), (503, 8, 1);
DELETE FROM norva_ven.produto WHERE sequencial_produto = 5020;
INSERT INTO norva_ven.produto (sequencial_produto, codigo_material, descricao) VALUES (5020, 502, 'Soja 40 kg');
DELETE FROM norva_fis.situacao_tributaria WHERE codigo_situacao_tributaria = '000';
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria)
VALUES ('000', 'Tributada integralmente', 1, 0, 0);
DELETE FROM norva_mat.natureza_operacao WHERE codigo_natureza_operacao = 1102;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, tipo_natureza,
       operacao_st_dief, operacao_st_dief_sem)
VALUES (1102, 'Compra', 'DE', 11, 10);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_und, quantidade, valor_unitario_item, valor_mercadoria,
       codigo_natureza_operacao, codigo_situacao_tributaria, operacao_st_dief, icms_diferido,
       gerar_ciap_bem, valor_icms_st, reducao_icms, icms, valor_icms_nfe, situacao_tributaria_ipi,
       situacao_tributaria_pis, detalhes)
VALUES (950, 1, 501, 7, 10, 10, 5, 50, 1102, '000', 5, 0, 0, 0, 0, 12, 6, '49', '72', 'guardado'),
       (951, 1, 502, 7, 6, 6, 5, 30, 1102, '000', 5, 0, 0, 0, 0, 12, 3.6, '49', '72', 'com lotes'),
       (952, 1, 502, 7, 5, 5, 5, 25, 1102, '000', 5, 0, 0, 0, 0, 12, 3, '49', '72', 'sem lotes'),
       (953, 1, 501, 8, 2, 2, 5, 10, 1102, '000', 5, 0, 0, 0, 0, 12, 1.2, '49', '72', 'no galpão'),
       (954, 1, 503, 8, 2, 2, 5, 10, 1102, '000', 5, 0, 0, 0, 0, 12, 1.2, '49', '72', 'milho no galpão');
INSERT INTO norva_mat.lote_validade (id_lote_validade, sequencial_item_entrada, sequencial_produto, quantidade)
VALUES (9001, 951, 5020, 4), (9002, 951, 5020, 0);
DELETE FROM norva_ven.item_recepcao_produto WHERE id_recepcao_produto = 70;
DELETE FROM norva_ven.recepcao_produto WHERE id_recepcao_produto = 70;
)SQL";

/// The classic editor's header: the stand-in, whose distribution check can refuse.
class ClassicHeader : public itemstest::HeaderStandIn
{
public:
    // The query is a child of the header and is released with it. Its single parameter lets a test
    // switch the bulletin on and off without storing one.
    ClassicHeader()
    {
        // the document's occurrence bulletins: one row while :tem is 1
        Q_BO = new db::Query(this);
        Q_BO->setObjectName(QStringLiteral("Q_BO"));
        Q_BO->setSql(QStringLiteral("SELECT 1 AS id_boletim WHERE CAST(:tem AS integer) = 1"));
    }
    // Counts each call and gives the answer the test has set, so a test can check both that the
    // editor asked and how it reacted to a refusal.
    bool Verifica_RateioItem() override
    {
        ++rateios;
        return aceitaRateio;
    }
    // Accepts by default. The close-question test turns it off, and leave() turns it on again so
    // that the editor can be closed.
    bool aceitaRateio = true;
    int rateios = 0;
    db::Query *Q_BO;
};

// How a case opens the editor: New passes key 0, while the other two open item 950. StoredPerItem
// also sets objeto_custo_item_nota_entrada to 1 in the document's category.
enum class Item { New, Stored, StoredPerItem };

// Opens either generation of the editor on document 1, runs a test's body inside the modal editor
// and makes sure it is left afterwards. Results are then read from the database through
// itemRows(), lots() and stored().
class ItemLifecycle : public headertest::HeaderScreen
{
protected:
    /// The fixture, with the fiscal rows its items pass the tax validations with.
    static void loadFixture()
    {
        // Read as UTF-8 because the script holds accented text, such as "Galpão", which a test
        // compares with the text of a message.
        tests::adminExec(QString::fromUtf8(fixture));
        acceptItemTaxes();
    }
    void SetUp() override
    {
        // The base class sets up first, and the fixture then overwrites the rows these tests
        // depend on.
        HeaderScreen::SetUp();
        loadFixture();
    }
    void TearDown() override
    {
        // The editor goes before the header it was created on, and both go before the base class
        // tears down the rest.
        m_classic.reset();
        m_classicHeader.reset();
        HeaderScreen::TearDown();
    }

    // Null if the header's item form is not the unified editor.
    Unified *unified() { return dynamic_cast<Unified *>(e->subForms()->item()); }

    /// Document 1 in the unified header, its item editor opened by "Adiciona" (stored 0) or by
    /// "Modifica" on item stored; inEditor runs inside it, then the editor and header are left.
    void inUnified(double stored,
                   const std::function<void(items::ItemEditor &, db::Query &)> &inEditor)
    {
        // Two modal levels are nested here: alter runs its callback with the header in edit, and
        // step runs inside the item editor that the click opens. The click returns only when the
        // editor is closed, which is why leave() comes at the end of step.
        listCompany(1);
        alter(1, {[&] {
                  clickTab(e->TabSheetItens);
                  db::Query &q = *e->Q_Item_Entrada;
                  // Shared by both ways of opening, so that new and stored items go through the
                  // same preparation and the same exit.
                  auto step = [&] {
                      neutralItemCategory(*e);
                      Unified &editor = *unified();
                      // Key 0 stands for a new item, as the fixture's keys start at 950. A new row
                      // starts empty, so it needs its item and tax data typed before the body
                      // runs.
                      if (!stored) {
                          typeNewItem(editor, q);
                          typeItemTaxes(q);
                      }
                      inEditor(editor, q);
                      leave(editor, q);
                  };
                  if (stored) {
                      duringModal(
                          [&] {
                              // The item dataset may not be open yet at this point, and locating
                              // the item needs it open.
                              if (!q.isActive())
                                  e->reabreItens();
                              // On failure this leaves the callback before the click, so the
                              // editor is not opened on whichever row happens to be current.
                              ASSERT_TRUE(
                                  q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), stored));
                              click(e->b_modifica_item);
                          },
                          {step});
                  } else {
                      duringModal([&] { click(e->b_add_item); }, {step});
                  }
              }});
    }

    /// The classic editor on the stand-in header, on document 1: a new item (960, material 501)
    /// or item stored.
    void inClassic(double stored,
                   const std::function<void(items::ItemEditor &, db::Query &)> &inEditor)
    {
        // The order matters: the header comes first because the editor is created on it, and the
        // document is opened once both exist, which gives the item dataset its rows.
        m_classicHeader = std::make_unique<ClassicHeader>();
        m_classicHeader->create();
        m_classic.reset(ui::createForm<TF_Nota_Entrada_Detalhe_Item>(*m_classicHeader, nullptr));
        m_classicHeader->openDocument(1);
        db::Query &q = *m_classicHeader->Q_Item_Entrada;
        items::ItemEditor &editor = *m_classic;
        // Runs inside the modal editor. Its references stay valid because duringModal below
        // returns only after the editor has closed.
        auto step = [&] {
            if (!stored) {
                // what the classic header's new-item defaults give
                q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).setAsFloat(960);
                // Links the new row to document 1. The key 960 set just above lies within 950 to
                // 970, so itemRows() shows it as "960" and not as "novo".
                q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setAsFloat(1);
                retype(editor.DBEdit1, QStringLiteral("501"));
                // Moves the focus away from the material field, so the entry is finished before
                // the body starts.
                focus(editor.DBEdit17);
            }
            inEditor(editor, q);
            leave(editor, q);
        };
        // A stored item must be the current row before AlteraRegistro is called, since the call is
        // given only the dataset and no key.
        if (stored) {
            ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), stored));
            duringModal([&] { editor.AlteraRegistro(&q); }, {step});
        } else {
            duringModal([&] { editor.NovoRegistro(&q); }, {step});
        }
    }

    /// Leaves an editor still open, discarding what is left.
    void leave(items::ItemEditor &editor, db::Query &q)
    {
        // Bodies that close the editor themselves end here. In that case nothing is cancelled, so
        // what they left in the dataset can still be checked afterwards.
        if (!editor.isVisible())
            return;
        // A refusal still in force could keep the editor open, as it does in the per-item case,
        // and the modal loop would not end.
        if (m_classicHeader)
            m_classicHeader->aceitaRateio = true;
        // The row being typed is cancelled first, then the changes already posted but not yet
        // applied to the database are dropped. With nothing left to save, the final click is made
        // without a scripted answer.
        if (q.state() == State::Edit || q.state() == State::Insert)
            q.cancel();
        q.cancelUpdates();
        click(editor.B_Sair);
    }

    // For tests that run the same body on both generations. Key 0 means a new item here too.
    void in(bool classic, double stored,
            const std::function<void(items::ItemEditor &, db::Query &)> &inEditor)
    {
        if (classic)
            inClassic(stored, inEditor);
        else
            inUnified(stored, inEditor);
    }

    // Runs a query for one value and returns it as text. A NULL becomes an empty string, so a
    // string_agg over no rows compares equal to an empty text.
    QString stored(const QString &sql) { return value(sql).toString(); }
    /// The document's items as "key:material:discount", a key drawn for a new item as "novo".
    QString itemRows()
    {
        // Reads what is stored, not what the editor holds. An unchanged item 950 gives
        // "950:501:-", and with a discount it gives "950:501:3.75", where the cast to float8 drops
        // trailing zeros. Keys outside 950 to 970 are drawn when the row is made and cannot be
        // predicted, hence the fixed word.
        return stored(QStringLiteral(
            "SELECT string_agg(chave || ':' || coalesce(CAST(codigo_material AS text), '-') || "
            "':' || coalesce(CAST(CAST(valor_desconto_item AS float8) AS text), '-'), ' ' ORDER "
            "BY chave) FROM (SELECT i.*, CASE WHEN sequencial_item_entrada BETWEEN 950 AND 970 "
            "THEN CAST(sequencial_item_entrada AS text) ELSE 'novo' END chave FROM "
            "norva_mat.item_entrada i WHERE sequencial_nota_entrada = 1) i"));
    }
    // The item's batches as "id:quantity" in order of id, "9001:4 9002:0" for item 951 of the
    // fixture, or an empty text when it has none.
    QString lots(double item)
    {
        return stored(QStringLiteral("SELECT string_agg(CAST(id_lote_validade AS text) || ':' || "
                                     "CAST(CAST(quantidade AS float8) AS text), ' ' ORDER BY "
                                     "id_lote_validade) FROM norva_mat.lote_validade WHERE "
                                     "sequencial_item_entrada = %1")
                          .arg(item));
    }

    // Declared before the editor, so that it is destroyed after it: members are destroyed in
    // reverse order. A non-null header also tells the helpers and tests that the classic
    // generation is running.
    std::unique_ptr<ClassicHeader> m_classicHeader;
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Item> m_classic;
};

// The close question, word for word. Both generations ask it with the same text.
const QString pergunta = QStringLiteral("Dados alterados. Deseja gravar o registro?");
// What itemRows() returns for the untouched fixture. Tests compare with it to prove that nothing
// was stored, or add to it the one row they expect.
const QString before = QStringLiteral("950:501:- 951:502:- 952:502:- 953:501:- 954:503:-");

// Each case opens an item, changes it, clicks "Sair" and answers the question. It then checks
// three things separately: whether the editor stayed open, what state its row is in and what
// reached the database.
TEST_F(ItemLifecycle, TheCloseQuestionSavesDiscardsOrStays)
{
    using R = ui::ModalResult;
    // In rows, "new" and "960" are markers for an added item, any other text replaces the entry of
    // item 950, and an empty text means no change. A null material is not checked, while an empty
    // one must have been cleared.
    struct Case
    {
        const char *what;
        bool classic;
        Item item;
        R answer;
        bool open;            // the editor stays open, the row as typed
        const char *rows;     // the document's items afterwards ("" = as before)
        const char *material; // the new row's material when it was discarded
    };
    // A new item saved in the unified editor has discount 0. The classic one leaves the discount
    // NULL, which is why its expected row ends in "-".
    const QString savedNew = before + QStringLiteral(" novo:501:0");
    const Case cases[] = {
        {"unified, new, Yes", false, Item::New, R::Yes, false, "new", nullptr},
        {"unified, new, No: material cleared", false, Item::New, R::No, false, "", ""},
        {"unified, new, Cancel", false, Item::New, R::Cancel, true, "", nullptr},
        {"unified, stored, Yes", false, Item::Stored, R::Yes, false, "950:501:3.75", nullptr},
        {"unified, stored, No", false, Item::Stored, R::No, false, "", nullptr},
        {"unified, stored, Cancel", false, Item::Stored, R::Cancel, true, "", nullptr},
        {"unified, per item, No: the header's distribution fits", false, Item::StoredPerItem, R::No,
         false, "", nullptr},
        {"classic, new, Yes", true, Item::New, R::Yes, false, "960", nullptr},
        {"classic, new, No: material kept", true, Item::New, R::No, false, "", "501"},
        {"classic, new, Cancel", true, Item::New, R::Cancel, true, "", nullptr},
        {"classic, stored, Yes", true, Item::Stored, R::Yes, false, "950:501:3.75", nullptr},
        {"classic, stored, No", true, Item::Stored, R::No, false, "", nullptr},
        {"classic, stored, Cancel", true, Item::Stored, R::Cancel, true, "", nullptr},
        {"classic, per item, No: the distribution does not fit", true, Item::StoredPerItem, R::No,
         true, "", nullptr},
    };
    // A saved case changes the document and its items, so the fixture is loaded again each time
    // and no case depends on the one before.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        loadFixture();
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "objeto_custo_item_nota_entrada = %1 WHERE "
                                        "sequencial_categoria_entrada = 1")
                             .arg(c.item == Item::StoredPerItem ? 1 : 0));
        // no document discount left by the case before (a saved item discount makes it)
        tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET descontos = 0 WHERE "
                                        "sequencial_nota_entrada = 1"));
        // a purchase quantity, so that the discount typed fits in the item's price, and the
        // products' total the document's discount is taken from
        if (c.item == Item::Stored)
            tests::adminExec(QStringLiteral(
                "UPDATE norva_mat.item_entrada SET quantidade_conversao = quantidade WHERE "
                "sequencial_item_entrada = 950; UPDATE norva_mat.nota_entrada SET "
                "total_produtos = 125 WHERE sequencial_nota_entrada = 1"));
        // Filled inside the body, because leave() closes the editor and cancels the row before the
        // call returns. Read afterwards, a Cancel case would look closed. The starting values
        // differ from what a body that ran would leave.
        bool wasOpen = false;
        State state = State::Inactive;
        QString material = QStringLiteral("not cancelled");
        // The change typed here gives the close something to ask about. A new item needs none,
        // since the helpers have already typed its data.
        in(c.classic, c.item == Item::New ? 0 : 950, [&](items::ItemEditor &editor, db::Query &q) {
            if (c.item == Item::StoredPerItem) {
                // the freight: a discount value would move the document's discount, which the
                // distribution of a discarded item is then checked against
                retype(editor.findChild<QWidget *>(QStringLiteral("DBEdit46")),
                       QStringLiteral("2"));
            } else if (c.item != Item::New) {
                // the document in edit, as the classic header keeps it while its items are
                // edited: the discount value writes the document's
                if (m_classicHeader)
                    m_classicHeader->Q_Nota_Entrada->edit();
                // Typed with a decimal comma, as the user would, and expected in the database as
                // 3.75.
                retype(editor.DBEdit17, QStringLiteral("3,75"));
            }
            // Refused in every classic case, not just the per-item one. The other cases must still
            // close as their answer says, which shows that the refusal counts only for a category
            // that distributes per item.
            if (m_classicHeader)
                m_classicHeader->aceitaRateio = false;
            // The dataset's own handler is wrapped, not replaced, so the cancel still does
            // whatever it did before.
            auto kept = q.beforeCancel;
            bool first = true;
            // Records the material at the moment of the cancel, the last point where the discarded
            // row can be read. Only the first cancel counts. The unified editor has cleared the
            // material by then, while the classic one still holds "501".
            q.beforeCancel = [&, kept](db::Query &d) {
                if (first)
                    material = d.fieldByName(QStringLiteral("CODIGO_MATERIAL")).asString();
                first = false;
                if (kept)
                    kept(d);
            };
            dialogs().expectMessage(ui::MessageKind::Confirmation, c.answer, pergunta);
            click(editor.B_Sair);
            wasOpen = editor.isVisible();
            state = q.state();
            // Put back before the body ends: the wrapper refers to a local of this body, and
            // leave() may cancel the row again after it has gone.
            q.beforeCancel = kept;
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(wasOpen, c.open);
        // After Cancel the row must still be in the state it was opened in, so that the user can
        // go on typing.
        if (c.open) {
            EXPECT_EQ(state, c.item == Item::New ? State::Insert : State::Edit);
        }
        // Turns the case's short form into the full expected text. "950:501:3.75", for example,
        // replaces "950:501:-" and leaves the other four items as they were. The two markers are
        // compared first, because the last branch would take them for replacement text.
        QString rows = before;
        if (QLatin1String(c.rows) == QLatin1String("new"))
            rows = savedNew;
        else if (QLatin1String(c.rows) == QLatin1String("960"))
            rows = before + QStringLiteral(" 960:501:-");
        else if (*c.rows)
            rows.replace(QStringLiteral("950:501:-"), QString::fromLatin1(c.rows));
        EXPECT_EQ(itemRows(), rows);
        if (c.material) {
            EXPECT_EQ(material, QString::fromLatin1(c.material));
        }
        // The count is read after leave() has closed the editor with a second click on "Sair". It
        // must still be 1, so that closing with nothing left to save does not ask for the
        // distribution again.
        if (c.classic && c.item == Item::StoredPerItem) {
            EXPECT_EQ(m_classicHeader->rateios, 1);
        }
        // The helpers take a non-null header as the sign of the classic generation, so both are
        // dropped between cases, the editor first.
        m_classic.reset();
        m_classicHeader.reset();
    }
}

// No answer is scripted for the close, so leaving must raise no question although a discount was
// typed, and the typed value must not reach the database.
TEST_F(ItemLifecycle, AUserWithoutTheUpdateRightSavesNothing)
{
    tests::adminExec(QStringLiteral("INSERT INTO norva.permissao_usuario VALUES ('%1', 0, 1, 0)")
                         .arg(browsetest::loginName()));
    // Starts as true, so the check after the editor fails if the body was not reached.
    bool grava = true;
    inUnified(950, [&](items::ItemEditor &editor, db::Query &) {
        // The button is read only after the editor has been shown and activated, as showing it
        // decides what is enabled.
        showAndActivate(&editor);
        grava = editor.B_Grava->isEnabled();
        retype(editor.DBEdit17, QStringLiteral("3,75"));
        click(editor.B_Sair);
        // Checked inside the body, because leave() would close an editor that had stayed open and
        // hide the failure.
        EXPECT_FALSE(editor.isVisible());
    });
    dialogs().verifyAllShown();
    EXPECT_FALSE(grava);
    EXPECT_EQ(itemRows(), before);
}

TEST_F(ItemLifecycle, BatchesMustAddUpToTheStockQuantityAndEmptyOnesGoAtClose)
{
    // Item 951 has quantity 6 and batches of 4 and 0. The first close compares 4 with 6 and is
    // refused. The second finds 6 and 6 and goes on to the usual question.
    inUnified(951, [&](items::ItemEditor &editor, db::Query &q) {
        // 4 of 6 in batches: refused, the row stays in edit, nothing written
        dialogs().expectMessage(
            ui::MessageKind::Error, ui::ModalResult::Ok,
            QStringLiteral("Quantidade da Nota divergente da Quantidade do Lote!"));
        click(editor.B_Sair);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(q.state(), State::Edit);
        // The empty batch is still there: a refused close must not have started cleaning up.
        EXPECT_EQ(lots(951), QStringLiteral("9001:4 9002:0"));
        // the batch made whole elsewhere: the close goes on and drops the empty batch
        tests::adminExec(QStringLiteral("UPDATE norva_mat.lote_validade SET quantidade = 6 WHERE "
                                        "id_lote_validade = 9001"));
        // The quantity was changed directly in the table, so this close has to work from the
        // stored batches and not from what the editor read when it opened.
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No, pergunta);
        click(editor.B_Sair);
        EXPECT_FALSE(editor.isVisible());
    });
    dialogs().verifyAllShown();
    // The empty batch is gone although the answer was No. Discarding the item does not bring it
    // back.
    EXPECT_EQ(lots(951), QStringLiteral("9001:6"));
    EXPECT_EQ(itemRows(), before);
}

TEST_F(ItemLifecycle, EnteringTheBatchPageProposesBatchesOnce)
{
    // a category that distributes per item, so that the distribution page is there to leave to
    tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                    "objeto_custo_item_nota_entrada = 1 WHERE "
                                    "sequencial_categoria_entrada = 1"));
    inUnified(952, [&](items::ItemEditor &editor, db::Query &) {
        // Item 952 has no batches, so entering the page makes one, and the grid is ready for input
        // with the focus on it.
        clickTab(editor.TabLoteValidade);
        EXPECT_TRUE(editor.DBGrid2->isEnabled());
        EXPECT_TRUE(editor.b_AdicionaLote->isEnabled());
        EXPECT_EQ(editor.Q_LoteValidade->recordCount(), 1);
        EXPECT_EQ(editor.focusWidget(), editor.DBGrid2);
        // back on the page: the item has its batch now
        clickTab(editor.TabSheet2);
        // The second visit must find the existing batch and add no other, so the count stays at 1.
        clickTab(editor.TabLoteValidade);
        EXPECT_EQ(editor.Q_LoteValidade->recordCount(), 1);
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No, pergunta);
        click(editor.B_Sair);
    });
    dialogs().verifyAllShown();
    // Checks the procedure call itself and not only its result. The expected text holds a single
    // call, for item 952 and material 502, so a second proposal would show here even if it added
    // no row.
    EXPECT_EQ(calls(QStringLiteral("pkg_lote_validade.gera_lote_validade")),
              QStringLiteral("pkg_lote_validade.gera_lote_validade(952, 502)"));
    // one batch of the stock quantity, kept although the item was discarded
    EXPECT_EQ(stored(QStringLiteral("SELECT string_agg(CAST(CAST(quantidade AS float8) AS text) "
                                    "|| ':' || CAST(sequencial_produto AS text), ' ') FROM "
                                    "norva_mat.lote_validade WHERE sequencial_item_entrada = 952")),
              QStringLiteral("5:5020"));
}

// Once the contribution box is ticked, the save needs both types. Either one missing, or both,
// must give the same warning and leave the editor open with the row in edit.
TEST_F(ItemLifecycle, TheSaveAsksTheWithholdingsTaxAndServiceTypes)
{
    struct Case
    {
        const char *what, *imposto, *servico;
        bool saved;
    };
    const Case cases[] = {
        {"neither", "", "", false},
        {"no service type", "3", "", false},
        {"no tax type", "", "12", false},
        {"both", "3", "12", true},
    };
    // The fixture is loaded for each case, because the last one stores the types and the box must
    // start unticked for the key press below to tick it.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        loadFixture();
        // a withholding tax type and a service classification the page's exits accept
        tests::adminExec(QStringLiteral(
            "INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, entrada, "
            "reinf_retencao_previdenciaria) VALUES (3, 'INSS', 1, 1) ON CONFLICT "
            "(codigo_tipo_imposto) DO UPDATE SET entrada = 1, reinf_retencao_previdenciaria = 1; "
            "INSERT INTO norva_fis.v_reinf_classificacao_servicos (codigo, descricao) VALUES (12, "
            "'Limpeza') ON CONFLICT (codigo) DO NOTHING"));
        inUnified(950, [&](items::ItemEditor &editor, db::Query &q) {
            auto *imposto = editor.findChild<ui::DBEdit *>(QStringLiteral("edtTipoImposto"));
            auto *servico = editor.findChild<ui::DBEdit *>(QStringLiteral("edtTipoServico"));
            // The page has to be shown before its controls can take the focus and the keys.
            clickTab(editor.findChild<ui::TabSheet *>(QStringLiteral("tbPrevidencia")));
            focus(editor.chkPossuiContribuicao);
            // Ticked from the keyboard, as the user would do it, so that the control's own
            // handling runs. The assertion stops the body if the key had no effect, since the save
            // would then have nothing to ask for.
            pressKey(editor.chkPossuiContribuicao, Qt::Key_Space);
            ASSERT_TRUE(editor.chkPossuiContribuicao->isChecked());
            // An empty text leaves the field blank, which gives the cases with a missing type.
            retype(imposto, QString::fromLatin1(c.imposto));
            retype(servico, QString::fromLatin1(c.servico));
            if (!c.saved)
                dialogs().expectMessage(
                    ui::MessageKind::Warning, ui::ModalResult::Ok,
                    QStringLiteral("Atenção! Esta Nota exige que seja informado o Tipo Imposto e "
                                   "Tipo Serviço do item da Nota de Entrada!"));
            click(editor.B_Grava);
            // A successful save closes the editor, so its visibility tells the two outcomes apart.
            EXPECT_EQ(editor.isVisible(), !c.saved);
            if (!c.saved) {
                EXPECT_EQ(q.state(), State::Edit);
            }
        });
        dialogs().verifyAllShown();
        // concat_ws skips NULLs, so an item that was not saved gives an empty text, while the
        // saved one gives "1 3 12". A partly stored row would show up as a shorter text.
        EXPECT_EQ(stored(QStringLiteral(
                      "SELECT concat_ws(' ', prev_possui_contribuicao, codigo_tipo_imposto, "
                      "codigo_tipo_servico) FROM norva_mat.item_entrada WHERE "
                      "sequencial_item_entrada = 950")),
                  c.saved ? QStringLiteral("1 3 12") : QString());
    }
}

TEST_F(ItemLifecycle, ALowerPageOnANewItemStoresItFirst)
{
    // a category whose items show the import page, and the distribution page to leave from (the
    // only visible page is already the current one: a click on it changes no page)
    tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET importacao = 1, "
                                    "objeto_custo_item_nota_entrada = 1 WHERE "
                                    "sequencial_categoria_entrada = 1"));
    // The stored rows as seen while the editor is still open, to tell a save made by the page
    // change from one made by the close.
    QString during;
    inUnified(0, [&](items::ItemEditor &editor, db::Query &q) {
        // the import declaration the save of an import item asks for
        const QVariantMap declaracao{
            {QStringLiteral("TIPO_DI"), 0},
            {QStringLiteral("NUMERO_DI"), QStringLiteral("2601234567")},
            {QStringLiteral("DATA_REGISTRO_DI"), QDate(2026, 2, 1)},
            {QStringLiteral("ID_ENTIDADE_EXPORTADOR"), 1},
            {QStringLiteral("UF_DESEMBARACO"), QStringLiteral("SP")},
            {QStringLiteral("LOCAL_DESEMBARACO"), QStringLiteral("Santos")},
            {QStringLiteral("DATA_DESEMBARACO"), QDate(2026, 2, 3)},
            {QStringLiteral("BASE_CALCULO_IMPORTACAO"), 50},
            {QStringLiteral("DESPESAS_ADUANEIRAS"), 0},
            {QStringLiteral("IOF"), 0}};
        // Written straight to the dataset's fields, so the page that shows them does not have to
        // be open yet. The map goes through them by column name, not in the order written above.
        for (auto it = declaracao.begin(); it != declaracao.end(); ++it)
            q.fieldByName(it.key()).setValue(it.value());
        // The page change itself has to save the item. Its row goes from insert to edit, because
        // from here on it is a stored row being changed.
        clickTab(editor.TS_Importacao);
        during = itemRows();
        EXPECT_EQ(q.state(), State::Edit);
        EXPECT_EQ(editor.Q_LoteValidade_Tag, 1);
        // The close still asks, and No drops only what came after the save.
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No, pergunta);
        click(editor.B_Sair);
    });
    dialogs().verifyAllShown();
    const QString saved = before + QStringLiteral(" novo:501:0");
    EXPECT_EQ(during, saved);
    // stored before the page showed: discarding the item later does not undo it
    EXPECT_EQ(itemRows(), saved);
}

TEST_F(ItemLifecycle, TheWarehouseMustBeTheReceptionsForTheSameMaterial)
{
    // The refusal quotes the document's issue date, so it is read from the database in the format
    // of the message and not fixed here.
    const QString emitida = stored(QStringLiteral(
        "SELECT to_char(data_emissao, 'DD/MM/YYYY') FROM norva_mat.nota_entrada WHERE "
        "sequencial_nota_entrada = 1"));
    // Each case is one stored item checked against a reception that may or may not exist.
    struct Case
    {
        const char *what;
        const char *recepcao; // warehouse of the reception of document 1, none when null
        double item;
        bool aceita;
    };
    // The reception inserted below names a warehouse and no material, so the materials come from
    // the document's items there. With warehouse 7, item 953 is refused because item 950 has the
    // same material 501 in 7. Item 954 passes, as no item in 7 has material 503. With warehouse 9
    // no item matches, so there is nothing to compare.
    const Case cases[] = {
        {"no reception", nullptr, 953, true},
        {"the reception's warehouse", "7", 950, true},
        {"another warehouse, another material than the received one", "7", 954, true},
        {"the received material in another warehouse", "7", 953, false},
        {"a reception in no item's warehouse", "9", 953, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        loadFixture();
        // The fixture deletes reception 70, so a case without a warehouse runs with none left over
        // from the case before.
        if (c.recepcao)
            tests::adminExec(
                QStringLiteral(
                    "INSERT INTO norva_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, "
                    "id_entidade, numero_nota_entrada, serie) VALUES (70, 1, 1110, 120, '1');"
                    "INSERT INTO norva_ven.item_recepcao_produto (id_item_recepcao_produto, "
                    "id_recepcao_produto, codigo_almoxarifado, quantidade) VALUES (71, 70, %1, 10)")
                    .arg(QLatin1String(c.recepcao)));
        // Starts as refused, so the accepted cases fail if the body does not run.
        bool aceita = false;
        inUnified(c.item, [&](items::ItemEditor &editor, db::Query &) {
            if (!c.aceita)
                dialogs().expectMessage(
                    ui::MessageKind::Error, ui::ModalResult::Ok,
                    QStringLiteral("O Almoxarifado: 8 - Galpão está Divergente do Almoxarifado 7 - "
                                   "Currais Informado nos Itens da Nota: 120 Série: 1 Emitida Dia: "
                                   "%1 Por Favor, Verifique o Almoxarifado!")
                        .arg(emitida));
            // A refusal may come back as false or as an Abort, which would otherwise escape from
            // the modal callback. Both count as refused here.
            try {
                aceita = editor.ValidaNotaAlmoxarifado();
            } catch (const db::Abort &) {
                aceita = false;
            }
        });
        // Together with the result, this shows that the refusal came with its message.
        dialogs().verifyAllShown();
        EXPECT_EQ(aceita, c.aceita);
    }
}

// The sub-editors are compared by object name, which shows that each generation makes its own kind
// and in which member it keeps it.
TEST_F(ItemLifecycle, TheEditorMakesItsSubEditorsAndReleasesThem)
{
    struct Case
    {
        bool classic;
        QStringList names;
    };
    const Case cases[] = {
        {false,
         {QStringLiteral("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo"),
          QStringLiteral("F_NotaEntradaDetalheItemAdicao_Novo"),
          QStringLiteral("F_Nota_Entrada_Detalhe_Item_RegrasImposto")}},
        {true,
         {QStringLiteral("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe"),
          QStringLiteral("F_NotaEntradaDetalheItemAdicao")}},
    };
    // No document is opened, as making and releasing the forms does not need one. The header is
    // declared outside the loop and so outlives both editors.
    itemstest::HeaderStandIn header;
    header.create();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classic ? "classic" : "unified");
        // The two branches have different pointer types, so one is cast to the common base to give
        // the conditional a single type.
        std::unique_ptr<items::ItemEditor> editor(
            c.classic ? static_cast<items::ItemEditor *>(
                            ui::createForm<TF_Nota_Entrada_Detalhe_Item>(header, nullptr))
                      : ui::createForm<TF_Nota_Entrada_Detalhe_Item_Novo>(header, nullptr));
        // Guarded pointers, because the forms are checked again after the editor that held them is
        // gone.
        QList<QPointer<ui::Form>> made{editor->F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe,
                                       editor->F_NotaEntradaDetalheItemAdicao};
        // Only the unified editor is expected to have this form. If the classic one made it, the
        // list would have a third name and the comparison would fail.
        if (editor->F_Nota_Entrada_Detalhe_Item_RegrasImposto)
            made << editor->F_Nota_Entrada_Detalhe_Item_RegrasImposto;
        QStringList names;
        for (const QPointer<ui::Form> &f : made) {
            names << f->objectName();
            // Without a Qt parent the forms are not deleted along with the editor's children, so
            // the editor has to release them itself.
            EXPECT_EQ(f->parent(), nullptr);
        }
        EXPECT_EQ(names, c.names);
        editor.reset();
        // Carries out the deletions that were put off with deleteLater, as no event loop is
        // running here to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(made[0].isNull());
        EXPECT_TRUE(made[1].isNull());
        // the tax-rule view is shared with the mapping forms and stays
        if (made.size() > 2) {
            EXPECT_FALSE(made[2].isNull());
        }
    }
}

TEST_F(ItemLifecycle, NovoSavesTheItemAndStartsANewOne)
{
    // Opens on a new item and clicks "Novo" in place of leaving, so one item is saved and a second
    // one is started in the same editor.
    inUnified(0, [&](items::ItemEditor &editor, db::Query &q) {
        click(editor.B_Novo);
        EXPECT_EQ(itemRows(), before + QStringLiteral(" novo:501:0"));
        EXPECT_TRUE(editor.isVisible());
        // The editor stays open on a fresh insert row. The checks that follow make sure the
        // supplier button, the edit and the material are open for entry, and not locked as they
        // might be after a save.
        EXPECT_EQ(q.state(), State::Insert);
        EXPECT_FALSE(editor.Novo);
        EXPECT_TRUE(editor.b_fornecedor->isEnabled());
        EXPECT_TRUE(editor.DBEdit11->isEnabled());
        EXPECT_FALSE(q.fieldByName(QStringLiteral("CODIGO_MATERIAL")).isReadOnly());
        // Answers for the second item only. The first is already stored, so the final rows hold
        // exactly one "novo".
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No, pergunta);
        click(editor.B_Sair);
    });
    dialogs().verifyAllShown();
    EXPECT_EQ(itemRows(), before + QStringLiteral(" novo:501:0"));
}

TEST_F(ItemLifecycle, AnOccurrenceBulletinLocksQuantityAndValues)
{
    // Where the call should change the edits, before is the opposite of after, so a call that did
    // nothing would fail. In the first case both are false, so a call that wrongly enabled them
    // would fail.
    struct Case
    {
        const char *what;
        double solicita;
        int boletim;
        bool before, after; // the three edits enabled
    };
    const Case cases[] = {
        {"a category that asks for no bulletin: left as they are", 0, 1, false, false},
        {"no bulletin on the document", 1, 0, false, true},
        {"a bulletin on the document", 1, 1, true, false},
    };
    inClassic(950, [&](items::ItemEditor &editor, db::Query &) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            m_classicHeader->fields().FsolicitarBoletimOcorrencia = c.solicita;
            // Closed and opened again so that the new parameter value decides whether the query
            // has a row.
            m_classicHeader->Q_BO->close();
            m_classicHeader->Q_BO->paramByName(QStringLiteral("tem")).setValue(c.boletim);
            m_classicHeader->Q_BO->open();
            for (const char *name : {"DBEdit13", "DBEdit3", "DBEdit14"})
                editor.findChild<ui::DBEdit *>(QLatin1String(name))->setEnabled(c.before);
            // The warning is due only when the category asks for a bulletin and the document has
            // one. In the other two cases no message is scripted.
            const bool locks = c.solicita == 1 && c.boletim == 1;
            if (locks)
                dialogs().expectMessage(
                    ui::MessageKind::Warning, ui::ModalResult::Ok,
                    QStringLiteral("Não é possível alterar o \"Valor Produtos\", pois existe "
                                   "Boletim de Ocorrencia vinculado na Nota de Entrada "));
            // Called directly, so each case tests the check alone, without opening the editor
            // again.
            editor.verificaBoletimNotaEntrada();
            for (const char *name : {"DBEdit13", "DBEdit3", "DBEdit14"})
                EXPECT_EQ(editor.findChild<ui::DBEdit *>(QLatin1String(name))->isEnabled(), c.after)
                    << name;
        }
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No, pergunta);
        click(editor.B_Sair);
    });
    dialogs().verifyAllShown();
}

TEST_F(ItemLifecycle, EachTaxPageFocusesItsEntryField)
{
    // A page and the control expected to have the focus after it is shown, both by object name.
    struct Page
    {
        const char *page, *field;
    };
    // the Brazilian tax pages, and "IVA" of the company country 5860 that shows only it
    const struct
    {
        int pais;
        std::vector<Page> pages;
    } countries[] = {
        {55,
         {{"TSICMSST", "DbEdtAliquotaAproveitamentoICMSST"},
          {"TabSheet12", "DBEdit38"},
          {"TabSheet13", "DBEdit51"},
          {"TabSheet14", "DBEdit58"},
          {"TabSheet10", "DBEdit20"}}},
        {5860, {{"TabIVA", "DBEditRubro"}}},
    };
    // The opening applies the item's situation: the credited ST's rate is open only under
    // substitution.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, "
        "codigo_tipo_tributacao, codigo_tipo_reducao, substituicao_tributaria) VALUES "
        "('010', 'Tributada e com cobrança do ICMS por ST', 1, 0, 1) "
        "ON CONFLICT (codigo_situacao_tributaria) DO UPDATE SET substituicao_tributaria = 1; "
        "UPDATE norva_mat.item_entrada SET codigo_situacao_tributaria = '010' "
        "WHERE sequencial_item_entrada = 950"));
    // The country is written before the editor is opened, because the opening decides which tax
    // pages are there. Each country therefore gets an editor of its own.
    for (const auto &country : countries) {
        SCOPED_TRACE(country.pais);
        tests::adminExec(QStringLiteral("UPDATE norva.config_norva SET codigo_pais_empresa = %1")
                             .arg(country.pais));
        inClassic(950, [&](items::ItemEditor &editor, db::Query &) {
            // Focus can be checked reliably only in an active window.
            showAndActivate(&editor);
            // from another page: the show opens the tax pages on "IVA" for the country 5860
            clickTab(editor.findChild<ui::TabSheet *>(QStringLiteral("tbPrevidencia")));
            for (const Page &c : country.pages) {
                SCOPED_TRACE(c.page);
                clickTab(editor.findChild<ui::TabSheet *>(QLatin1String(c.page)));
                // Stops here if nothing has the focus, since the next line uses the widget.
                ASSERT_TRUE(editor.focusWidget());
                EXPECT_EQ(editor.focusWidget()->objectName(), QLatin1String(c.field));
            }
            dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No, pergunta);
            click(editor.B_Sair);
        });
        dialogs().verifyAllShown();
    }
}

// Two changes are left behind: the discount typed on item 950 and one already posted on item 953.
// Neither may reach the database, and the dataset must end in browse with nothing waiting.
TEST_F(ItemLifecycle, LeavingAReadOnlyEditorDiscardsTheRow)
{
    // "&Grava" disabled as the show leaves it for a closed document; another item of the list
    // has a change waiting in the item dataset
    struct Case
    {
        bool classic;
        bool pergunta; // the other item's change is left waiting, so the close asks about it
    };
    // The generations differ in one point only: the classic editor asks about the waiting change,
    // and the unified one drops it without a question.
    const Case cases[] = {{false, false}, {true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.classic ? "classic" : "unified");
        loadFixture();
        // Both start at values the checks below reject, so a body that did not run cannot pass.
        bool pendente = true;
        State state = State::Inactive;
        in(c.classic, 950, [&](items::ItemEditor &editor, db::Query &q) {
            {
                // This object lasts only for the enclosing block, so it is gone before the close
                // under test.
                db::ParkedPostEvents semChecagens(q);
                ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 953.0));
                q.edit();
                q.fieldByName(QStringLiteral("VALOR_DESCONTO_ITEM")).setAsFloat(1);
                // The post puts the change of item 953 among the dataset's pending updates. It is
                // not in the database yet, which the final comparison of the rows relies on.
                q.post();
                // The cursor must be back on item 950, and Altera() must put it in edit again,
                // because moving to 953 left the row the editor was opened on.
                ASSERT_TRUE(q.locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 950.0));
                editor.Altera();
            }
            editor.B_Grava->setEnabled(false);
            retype(editor.DBEdit17, QStringLiteral("3,75"));
            if (c.pergunta)
                dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No,
                                        pergunta);
            click(editor.B_Sair);
            EXPECT_FALSE(editor.isVisible());
            // Read after the editor has closed. Since leave() returns at once for a closed editor,
            // the pending changes were dropped by the close itself and not by the helper.
            pendente = q.updatesPending();
            state = q.state();
        });
        dialogs().verifyAllShown();
        EXPECT_EQ(state, State::Browse);
        EXPECT_FALSE(pendente);
        // Item 953 must show "-" again as well, so its waiting discount of 1 was dropped along
        // with the 3.75 of item 950.
        EXPECT_EQ(itemRows(), before);
        m_classic.reset();
        m_classicHeader.reset();
    }
}

} // namespace
