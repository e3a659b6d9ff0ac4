// The equipment-history tab of the unified header driven through its buttons and the
// asset-history editor: an asset of the document's items takes its note, another is refused and
// the editor stays open on the row. Rows are read back from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/forms/C_DetailGrid2.h>
#include <invoice/header/context/services/subformservices.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1 with an item whose cost-object line names asset 8701; asset 8702 has none.
const char *const kHistorico = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET informar_equipamento_item = 1;
DELETE FROM norva_mat.historico_nota_equipamento;
DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_fis.bem WHERE id_bem IN (8701, 8702);
INSERT INTO norva_fis.bem (id_bem, codigo_bem, descricao) VALUES (8701, 71, 'TRATOR'),
       (8702, 72, 'CAMINHAO');
INSERT INTO norva_mat.objeto_custo_item_entrada (sequencial_nota_entrada, codigo_material, id_bem,
       valor)
VALUES (1, 501, 8701, 10);
)SQL";

class Historico : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kHistorico));
    }
    TF_DetailGrid2 *editor() { return e->subForms()->historicoEquipamento()->editor(); }
    /// Document 1's notes as "asset/note".
    QString notes()
    {
        return value(QStringLiteral("SELECT coalesce(string_agg(id_bem || '/' || observacoes, ' ' "
                                    "ORDER BY id_historico_nota_equipamento), '') FROM "
                                    "norva_mat.historico_nota_equipamento WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    }
};

// A note of 41 characters on an asset of the document is stored whole and shown cut to 40; an
// asset the items do not name is refused and the editor keeps the row.
TEST_F(Historico, TheAssetMustBeOnTheDocumentsItems)
{
    const QString nota = QStringLiteral("REVISAO DOS 500 HORAS FEITA NA OFICINA 12");
    ASSERT_EQ(nota.size(), 41);
    const struct
    {
        const char *name;
        int bem;
        bool aceito;
    } cases[] = {{"an asset of the document's items", 8701, true},
                 {"an asset the items do not name", 8702, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.historico_nota_equipamento"));
        listCompany(1);
        alter(1, {[this] { clickTab(e->TabSheetEquipamento); }},
              {[this] { click(e->b_AdicionaHistorico); },
               [&] {
                   ASSERT_TRUE(editor()->isShowingModal());
                   e->Q_HistoricoEquip->fieldByName(QStringLiteral("ID_BEM")).setValue(c.bem);
                   e->Q_HistoricoEquip->fieldByName(QStringLiteral("OBSERVACOES")).setValue(nota);
                   if (!c.aceito)
                       dialogs().expectMessage(
                           MessageKind::Information, ModalResult::Ok,
                           QStringLiteral(
                               "Bem Inválido! Não existe lançamentos para o mesmo nesta nota !"));
                   click(editor()->B_Grava);
                   dialogs().verifyAllShown();
                   if (c.aceito)
                       return;
                   EXPECT_TRUE(editor()->isShowingModal());
                   EXPECT_EQ(e->Q_HistoricoEquip->state(), db::DataSetState::Insert);
                   dialogs().expectMessage(
                       MessageKind::Confirmation, ModalResult::No,
                       QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                   click(editor()->B_Sair);
               },
               [&] {
                   EXPECT_FALSE(editor()->isShowingModal());
                   if (!c.aceito)
                       return;
                   ui::GridTableView *g = e->view_HistoricoEquip;
                   ASSERT_EQ(g->displayedRecordCount(), 1);
                   EXPECT_EQ(g->displayedText(g->displayedRecordIndex(0), 2), nota.left(40));
               }});
        EXPECT_EQ(notes(), c.aceito ? QStringLiteral("8701/") + nota : QString());
    }
}

} // namespace
} // namespace headertest
