// The equipment-history tab of either header driven through its buttons and the real editor: the
// asset typed or looked up must be charged by the document's items (the editor's exit and the
// header's check before the post), the observation stored whole and shown cut. Rows are read back
// from the database.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/subforms/historicoequipamentoeditor.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTableView>

namespace headertest {
namespace {

using namespace ui::test;
using ui::MessageKind;
using ui::ModalResult;

// Document 1's items charge asset 7101 (code 7101) once and asset 7103 (code 7103) twice; asset
// 7102 is charged by document 2 only.
const char *const kHistorico = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET informar_equipamento_item = 1;
DELETE FROM norva_mat.historico_nota_equipamento;
DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada IN (1, 2);
DELETE FROM norva_fis.bem WHERE id_bem BETWEEN 7100 AND 7149;
INSERT INTO norva_fis.bem (id_bem, codigo_bem, descricao) VALUES (7101, 7101, 'TRATOR'),
       (7102, 7102, 'CAMINHAO'), (7103, 7103, 'GERADOR');
INSERT INTO norva_mat.objeto_custo_item_entrada (sequencial_nota_entrada, codigo_material, id_bem,
       valor)
VALUES (1, 501, 7101, 10), (1, 501, 7103, 4), (1, 502, 7103, 6), (2, 501, 7102, 10);
)SQL";

const QString kSemLancamento =
    QStringLiteral("Bem Inválido! Não existe lançamento para o mesmo nesta nota !");
const QString kSemLancamentos =
    QStringLiteral("Bem Inválido! Não existe lançamentos para o mesmo nesta nota !");

class HistoricoOf : public HeaderScreen, public ::testing::WithParamInterface<browse::Generation>
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kHistorico));
        if (!F_PesquisaGlobal) {
            m_pesquisa.reset(ui::createForm<TF_PesquisaGlobal>(nullptr));
            F_PesquisaGlobal = m_pesquisa.get();
        }
    }
    void TearDown() override
    {
        if (m_pesquisa && F_PesquisaGlobal == m_pesquisa.get())
            F_PesquisaGlobal = nullptr;
        m_pesquisa.reset();
        HeaderScreen::TearDown();
    }
    subforms::HistoricoEquipamentoEditor *ed()
    {
        return dynamic_cast<subforms::HistoricoEquipamentoEditor *>(
            rooms().subForms()->historicoEquipamento());
    }
    header::HeaderBase &h() { return rooms(); }
    db::Field &campo(const char *name)
    {
        return h().Q_HistoricoEquip->fieldByName(QLatin1String(name));
    }
    QString focused()
    {
        QWidget *w = ed()->focusWidget();
        return w ? w->objectName() : QStringLiteral("-");
    }
    /// Document 1 on its equipment tab; the steps run from there.
    void onTab(std::vector<Step> steps)
    {
        listCompany(1, GetParam());
        alter(1, {[this] { clickTab(h().TabSheetEquipamento); }}, std::move(steps));
    }
    /// "Adiciona", inEditor inside the editor, which is closed after it.
    void add(const std::function<void()> &inEditor)
    {
        onTab({[this] { click(h().b_AdicionaHistorico); },
               [&] {
                   ASSERT_TRUE(ed()->isShowingModal());
                   inEditor();
               },
               [this] { EXPECT_FALSE(ed()->isShowingModal()); }});
    }
    /// Leaves the editor without saving.
    void leave()
    {
        dialogs().expectMessage(MessageKind::Confirmation, ModalResult::No,
                                QStringLiteral("Dados alterados. Deseja gravar o registro?"));
        click(ed()->B_Sair);
    }
    /// Document 1's notes as "asset/note".
    QString notes()
    {
        return value(QStringLiteral("SELECT coalesce(string_agg(id_bem || '/' || observacoes, ' ' "
                                    "ORDER BY id_historico_nota_equipamento), '') FROM "
                                    "norva_mat.historico_nota_equipamento WHERE "
                                    "sequencial_nota_entrada = 1"))
            .toString();
    }
    std::unique_ptr<TF_PesquisaGlobal> m_pesquisa;
};

// The asset typed in the editor: one this document's items charge fills its key and description
// when the field is left and is stored; one charged only by another document, or an empty field,
// is refused by the exit and the focus stays on the asset; a charge another user removes after the
// exit is refused by the header's check before the post.
TEST_P(HistoricoOf, TheAssetMustBeChargedByThisDocument)
{
    const struct
    {
        const char *name;
        const char *codigo;
        const QString *exitMessage; // the exit's refusal, or none
        bool removeCharge;          // another user removes the charge before the save
        const char *stored;
    } cases[] = {
        {"an asset this document's items charge", "7101", nullptr, false, "7101/PECAS"},
        {"an asset charged only on another document", "7102", &kSemLancamento, false, ""},
        {"an empty field", "", &kSemLancamento, false, ""},
        {"a charge removed after the exit", "7101", nullptr, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(QString::fromUtf8(kHistorico));
        add([&] {
            subforms::HistoricoEquipamentoEditor *f = ed();
            focus(f->DBEdit4);
            typeInto(f->DBEdit4, QString::fromUtf8(c.codigo));
            if (c.exitMessage)
                dialogs().expectMessage(MessageKind::Information, ModalResult::Ok, *c.exitMessage);
            focus(f->DBMemo1);
            dialogs().verifyAllShown();
            if (c.exitMessage) {
                EXPECT_EQ(focused(), QStringLiteral("DBEdit4"));
                EXPECT_TRUE(campo("ID_BEM").isNull());
                leave();
                return;
            }
            EXPECT_EQ(campo("ID_BEM").asString(), QStringLiteral("7101"));
            EXPECT_EQ(f->DBText5->text(), QStringLiteral("TRATOR"));
            typeInto(f->DBMemo1, QStringLiteral("PECAS"));
            if (c.removeCharge) {
                tests::adminExec(QStringLiteral("DELETE FROM norva_mat.objeto_custo_item_entrada "
                                                "WHERE id_bem = 7101"));
                dialogs().expectMessage(MessageKind::Information, ModalResult::Ok, kSemLancamentos);
            }
            click(f->B_Grava);
            dialogs().verifyAllShown();
            if (!c.removeCharge)
                return;
            EXPECT_TRUE(f->isShowingModal());
            EXPECT_EQ(focused(), QStringLiteral("DBEdit4"));
            EXPECT_EQ(h().Q_HistoricoEquip->state(), db::DataSetState::Insert);
            leave();
        });
        EXPECT_EQ(notes(), QString::fromUtf8(c.stored));
    }
}

// The lookup lists the assets this document's items charge, one line per charge, and the chosen
// one fills its key and description at once, the focus still on the asset; F3 opens it too.
TEST_P(HistoricoOf, TheLookupOffersTheChargedAssetsAndFillsTheChoice)
{
    for (const bool f3 : {false, true}) {
        SCOPED_TRACE(f3 ? "F3" : "the button");
        add([&] {
            subforms::HistoricoEquipamentoEditor *f = ed();
            duringModal(
                [&] {
                    if (f3)
                        pressKey(f->DBEdit4, Qt::Key_F3);
                    else
                        click(f->b_equipamento);
                },
                {[&] {
                    ASSERT_TRUE(activeDialog<TF_PesquisaGlobal>());
                    db::Query *q = F_PesquisaGlobal->Query;
                    QStringList offered;
                    for (q->first(); !q->eof(); q->next())
                        offered << q->fieldByName(QStringLiteral("Código")).asString();
                    offered.sort();
                    EXPECT_EQ(offered.join(QLatin1Char(' ')), QStringLiteral("7101 7103 7103"));
                    ASSERT_TRUE(q->locate(QStringLiteral("Código"), 7103.0));
                    click(F_PesquisaGlobal->B_OK);
                }});
            EXPECT_EQ(focused(), QStringLiteral("DBEdit4"));
            EXPECT_EQ(campo("ID_BEM").asString(), QStringLiteral("7103"));
            EXPECT_EQ(f->DBText5->text(), QStringLiteral("GERADOR"));
            leave();
        });
    }
}

// The observation keeps its tabs and at most 512 characters and is stored whole; the list shows
// its first 40 characters until it is read again (after a change), then its first 50.
TEST_P(HistoricoOf, TheObservationIsStoredWholeAndShownCut)
{
    const QString inicio = QStringLiteral("TROCA DE OLEO");
    const QString resto = QString(600, QLatin1Char('X'));
    const QString guardada = (inicio + QLatin1Char('\t') + resto).left(512);
    auto observacao = [this] {
        ui::GridTableView *g = h().view_HistoricoEquip;
        EXPECT_EQ(g->displayedRecordCount(), 1);
        return g->displayedText(g->displayedRecordIndex(0), 2);
    };
    onTab({[this] { click(h().b_AdicionaHistorico); },
           [&] {
               subforms::HistoricoEquipamentoEditor *f = ed();
               ASSERT_TRUE(f->isShowingModal());
               typeInto(f->DBEdit4, QStringLiteral("7101"));
               typeInto(f->DBMemo1, inicio);
               pressKey(f->DBMemo1, Qt::Key_Tab);
               EXPECT_EQ(focused(), QStringLiteral("DBMemo1"));
               typeInto(f->DBMemo1, resto);
               EXPECT_EQ(f->DBMemo1->toPlainText(), guardada);
               click(f->B_Grava);
           },
           [&] {
               EXPECT_EQ(observacao(), guardada.left(40));
               click(h().b_ModificaHist);
           },
           [this] {
               ASSERT_TRUE(ed()->isShowingModal());
               click(ed()->B_Grava);
           },
           [&] { EXPECT_EQ(observacao(), guardada.left(50)); }});
    EXPECT_EQ(notes(), QStringLiteral("7101/") + guardada);
}

// A stored note changed from a double click on the list, then removed through "Exclui" once its
// question is answered Yes.
TEST_P(HistoricoOf, ANoteIsChangedFromTheListAndRemoved)
{
    tests::adminExec(QStringLiteral("INSERT INTO norva_mat.historico_nota_equipamento VALUES "
                                    "(7101, 7101, 1, 'REVISAO')"));
    onTab({[&] {
               QTableView *t = h().view_HistoricoEquip->tableView();
               doubleClick(t->viewport(), t->visualRect(t->model()->index(0, 0)).center());
           },
           [&] {
               ASSERT_TRUE(ed()->isShowingModal());
               retype(ed()->DBMemo1, QStringLiteral("REVISAO GERAL"));
               click(ed()->B_Grava);
           },
           [&] {
               ui::GridTableView *g = h().view_HistoricoEquip;
               ASSERT_EQ(g->displayedRecordCount(), 1);
               EXPECT_EQ(g->displayedText(g->displayedRecordIndex(0), 2).trimmed(),
                         QStringLiteral("REVISAO GERAL"));
               EXPECT_EQ(notes(), QStringLiteral("7101/REVISAO GERAL"));
               for (const ModalResult resposta : {ModalResult::No, ModalResult::Yes}) {
                   dialogs().expectMessage(MessageKind::Confirmation, resposta,
                                           QStringLiteral("Deseja excluir registro?"));
                   click(h().b_ExcluiHistorico);
                   dialogs().verifyAllShown();
                   EXPECT_EQ(notes(), resposta == ModalResult::No
                                          ? QStringLiteral("7101/REVISAO GERAL")
                                          : QString());
               }
           }});
}

// The editor laid out on its header, and as it looks with an asset chosen.
TEST_P(HistoricoOf, IsLaidOut)
{
    add([&] {
        subforms::HistoricoEquipamentoEditor *f = ed();
        EXPECT_EQ(f->caption(), QStringLiteral("Detalhes Histórico do Equipamento"));
        typeInto(f->DBEdit4, QStringLiteral("7101"));
        focus(f->DBMemo1);
        typeInto(f->DBMemo1, QStringLiteral("REVISAO"));
        expectLaidOut(f, f->objectName());
        if (GetParam() == browse::Generation::Unified) {
            const int flash = QApplication::cursorFlashTime();
            QApplication::setCursorFlashTime(0);
            expectLooksLike(f, QStringLiteral("invoice/header"),
                            QStringLiteral("historico_equipamento"));
            QApplication::setCursorFlashTime(flash);
        }
        leave();
    });
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, HistoricoOf,
                         ::testing::Values(browse::Generation::Unified,
                                           browse::Generation::Classic),
                         generationName);

} // namespace
} // namespace headertest
