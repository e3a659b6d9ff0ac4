// Both headers as the user sees them: every control at its size in each situation, at the size the
// header opens with and at 1024x768, and their look against references.
#include <tests/invoice/header/support/headerscreen.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridtableview.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include <gtest/gtest.h>

namespace headertest {
namespace {

using namespace ui::test;

// Opens the classic or the unified header on a prepared document and measures what is on screen:
// geometry, shown texts, colours and pictures. A test writes its data first, then calls list() so
// that the query reads it, then open(), which runs the test's lambda inside the modal header and
// closes it afterwards. The lambdas end by cancelling the row, so that leaving finds no typed
// changes to ask about. The expect... methods hold the checks that both generations share and take
// the generation as a parameter.
class HeaderLayout : public HeaderScreen
{
protected:
    void SetUp() override
    {
        HeaderScreen::SetUp();
        // fixed dates, so that what the header shows does not follow the day the suite runs
        tests::adminExec(QStringLiteral(
            "UPDATE norva_mat.nota_entrada SET data_entrada = DATE '2026-03-02', "
            "data_emissao = DATE '2026-03-01' WHERE sequencial_nota_entrada IN (1, 4)"));
    }

    /// Lists company 1 of generation from a day before the fixed dates.
    void list(browse::Generation generation)
    {
        // The query is closed before its parameters change and opened again afterwards, so that
        // its rows are fetched with the new dates. The last day is tomorrow, so documents entered
        // today fall inside the period.
        listCompany(1, generation);
        m_data->notaEntrada().close();
        m_data->setListParameters(1, browse::SituationFlags::all(), QDate(2026, 1, 1),
                                  QDate::currentDate().addDays(1));
        m_data->notaEntrada().open();
    }

    // The two headers are different classes, so one arm is cast to the base they share to give the
    // conditional a common type. The pointer stays the fixture's; callers do not delete it.
    TF_DetailGrid2 *header(browse::Generation generation) const
    {
        return generation == browse::Generation::Classic ? static_cast<TF_DetailGrid2 *>(classic)
                                                         : e;
    }

    /// Opens the header on a new document (key 0) or on document key as the browse does, runs
    /// inside in it and leaves it with "&Sair", answering that nothing is saved.
    void open(browse::Generation generation, double key,
              const std::function<void(TF_DetailGrid2 &)> &inside)
    {
        TF_DetailGrid2 *h = header(generation);
        // An ASSERT that fails in a step returns from that step's lambda only, not from the test.
        // The second step therefore still runs and closes the header, which would otherwise keep
        // the modal call from returning. Its own check covers an inside that has already closed
        // the header.
        std::vector<Step> steps{[&, h] {
                                    ASSERT_TRUE(h->isShowingModal());
                                    inside(*h);
                                },
                                [h] {
                                    if (h->isShowingModal())
                                        click(h->B_Sair);
                                }};
        if (key == 0) {
            m_header->enableNewDocumentControls();
            duringModal([&] { h->NovoRegistro(&m_data->notaEntrada()); }, steps);
        } else {
            // AlteraRegistro takes the query and opens its current row, so the row is located
            // first. If the key is missing, the ASSERT returns from open() without showing the
            // header, and inside never runs.
            ASSERT_TRUE(
                m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), key));
            m_header->disableExistingDocumentControls();
            m_header->selectItemsTab();
            duringModal([&] { h->AlteraRegistro(&m_data->notaEntrada()); }, steps);
        }
    }

    /// The tax tab of generation with more tax lines than its grid shows and one other tax: the
    /// columns and values whole, the layout sound.
    void expectTaxTabWhole(browse::Generation generation);

    /// The freight tab of generation with and without the document's freight letter.
    void expectFreightLetter(browse::Generation generation);

    /// Every control of the header at its size in each situation, at its own size and at
    /// 1024x768; its look at its own size against the reference.
    void expectLaidOut(browse::Generation generation, const QString &form)
    {
        list(generation);
        // the unified header opens maximised: as on a 1280x1024 screen; the classic opens at its
        // own size
        const QSize ownSize =
            generation == browse::Generation::Unified ? QSize(1280, 1024) : QSize(800, 600);
        // Key 0 sends open() down its new document path; 1 and 4 are the documents whose dates
        // SetUp fixes. Each generation gets six layout checks, three situations at two sizes, and
        // two pictures, those of the open and the closed document.
        const struct
        {
            double key;
            const char *what;
        } situations[] = {{0, "new"}, {1, "open"}, {4, "closed"}};
        for (const auto &s : situations) {
            SCOPED_TRACE(s.what);
            open(generation, s.key, [&](TF_DetailGrid2 &h) {
                // Form and situation make the name, such as unified_closed, which is compared with
                // the reference header_unified_closed.
                const QString name = form + QLatin1Char('_') + QLatin1String(s.what);
                // Pictures for looking at by eye, saved only when the variable names a folder.
                // This one is taken before any resizing below, so it shows the header at the size
                // it opened with.
                if (const QByteArray dir = qgetenv("NORVA_SHOTS"); !dir.isEmpty())
                    h.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name +
                                  QStringLiteral(".png"));
                const struct
                {
                    const char *what;
                    QSize size;
                } sizes[] = {{"at its own size", ownSize}, {"at 1024x768", {1024, 768}}};
                for (const auto &z : sizes) {
                    if (z.size.isValid()) {
                        // A maximised window is first returned to its normal state, so that the
                        // size set next is the one it really takes.
                        h.showNormal();
                        h.resize(z.size);
                    }
                    // The resize and layout events are still waiting in the queue; without
                    // handling them the check would measure the old geometry.
                    QCoreApplication::processEvents();
                    const QStringList faults = checkLayout(&h);
                    EXPECT_TRUE(faults.isEmpty())
                        << "the " << name.toStdString() << " header " << z.what << " (" << h.width()
                        << "x" << h.height() << "):\n"
                        << faults.join(QLatin1Char('\n')).toStdString();
                    // A new document is left out because it shows the current day as its entry
                    // date, so its picture would differ from one day to the next. The smaller size
                    // is checked for layout alone.
                    if (z.size == ownSize && s.key != 0) {
                        // A flash time of 0 stops the caret from blinking, so the picture does not
                        // depend on the moment it is taken. The setting belongs to the whole
                        // application, hence the old value is put back after the comparison.
                        const int flash = QApplication::cursorFlashTime();
                        QApplication::setCursorFlashTime(0);
                        expectLooksLike(&h, QStringLiteral("invoice/header"),
                                        QStringLiteral("header_") + name);
                        QApplication::setCursorFlashTime(flash);
                    }
                }
                m_data->notaEntrada().cancel();
            });
        }
    }
};

TEST_F(HeaderLayout, TheUnifiedHeaderShowsEveryControlInEachSituation)
{
    expectLaidOut(browse::Generation::Unified, QStringLiteral("unified"));
}

// The commands of the tool bar stand in a row in the base's look, and stay where they are
// whichever tab the user chooses.
TEST_F(HeaderLayout, TheToolBarKeepsItsButtonsInPlaceOnEveryTab)
{
    list(browse::Generation::Unified);
    open(browse::Generation::Unified, 1, [&](TF_DetailGrid2 &) {
        e->resize(1024, 768);
        QCoreApplication::processEvents();
        const QList<ui::SpeedButton *> buttons{e->B_Novo,       e->B_Grava,
                                               e->B_Sair,       e->b_conferir_nota,
                                               e->btnProtocolo, e->b_EnviarAnalise};
        // Puts name, position and size of each visible button into one string. Hidden ones are
        // left out, so a button that appears or vanishes with a tab changes the string just as a
        // moved one does. Positions are relative to the button's parent.
        const auto places = [&] {
            QStringList s;
            for (ui::SpeedButton *b : buttons)
                if (b->isVisible())
                    s << QStringLiteral("%1 (%2,%3 %4x%5)")
                             .arg(b->objectName())
                             .arg(b->x())
                             .arg(b->y())
                             .arg(b->width())
                             .arg(b->height());
            return s.join(QLatin1Char(' '));
        };
        // The save button is the yardstick for the row: the others must share its font, flatness,
        // top and height. Hidden buttons are compared too, since they have to fit in when they are
        // shown.
        for (ui::SpeedButton *b : buttons) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_EQ(b->font(), e->B_Grava->font());
            EXPECT_EQ(b->isFlat(), e->B_Grava->isFlat());
            EXPECT_EQ(b->y(), e->B_Grava->y());
            EXPECT_EQ(b->height(), e->B_Grava->height());
        }
        // Taken on the tab the header opened with, before any click, and compared after each
        // change of tab.
        const QString first = places();
        // The items tab comes last because open() has already selected it; by then another tab is
        // in front, so clicking it is a real change.
        for (ui::TabSheet *tab :
             {e->TabSheetImpostos, e->TabSheetCusto, e->TabSheetConferencia, e->TabSheetItens}) {
            // A hidden tab has no tab to click, and which ones show depends on the document.
            if (!tab->tabVisible())
                continue;
            clickTab(tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(places(), first) << "on " << tab->objectName().toStdString();
        }
        m_data->notaEntrada().cancel();
    });
}

// The edits a closed document keeps from the user look it (greyed), and an open one's look
// editable again.
TEST_F(HeaderLayout, TheReadOnlyEditsOfAClosedDocumentLookReadOnly)
{
    list(browse::Generation::Unified);
    const QColor window = ui::colorFromVcl(ui::clWindow);
    // The order matters: the same header object is opened on the closed document first, so the
    // second opening proves that the grey and the read-only state are taken back.
    const struct
    {
        double key;
        const char *what;
        bool readOnly;
    } openings[] = {{4, "closed", true}, {1, "open after the closed one", false}};
    for (const auto &o : openings) {
        SCOPED_TRACE(o.what);
        open(browse::Generation::Unified, o.key, [&](TF_DetailGrid2 &) {
            QCoreApplication::processEvents();
            for (ui::DBEdit *edit : {e->DBEdit3, e->DBEdit2, e->DBEdit10, e->DBEdit8}) {
                SCOPED_TRACE(edit->objectName().toStdString());
                EXPECT_EQ(edit->isReadOnly(), o.readOnly);
                // Compares two truths: the background differs from the window colour exactly when
                // the edit should be read-only. For document 4 both sides are true, for document 1
                // both are false.
                EXPECT_EQ(edit->palette().color(QPalette::Base) != window, o.readOnly)
                    << edit->palette().color(QPalette::Base).name().toStdString();
            }
            m_data->notaEntrada().cancel();
        });
    }
}

// With the cost system in force the "Financeiro" tab shows the financial distribution above the
// payables: the group at its height, its title clear of its contents, at both screen sizes.
TEST_F(HeaderLayout, TheFinanceiroTabShowsTheDistributionAboveThePayables)
{
    // The cost system starts on 1 January 2026, ahead of document 1's fixed dates of 1 and 2
    // March. It is set before list(), so the header opens with it already in the database.
    tests::adminExec(
        QStringLiteral("UPDATE norva.config_norva SET data_sistema_custo_ne = DATE '2026-01-01'"));
    list(browse::Generation::Unified);
    open(browse::Generation::Unified, 1, [&](TF_DetailGrid2 &h) {
        clickTab(e->TabSheetCusto);
        for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
            SCOPED_TRACE(size.width());
            h.showNormal();
            h.resize(size);
            QCoreApplication::processEvents();
            // Stops here when the group is missing, since its height and children would tell
            // nothing.
            ASSERT_TRUE(e->GrCusto->isVisible());
            // Visibility alone is not enough: a group squeezed by the layout still counts as
            // visible, so a least height is asked for as well.
            EXPECT_GE(e->GrCusto->height(), 115);
            // the group's title over its own contents only
            const int title = e->GrCusto->fontMetrics().height();
            // Only direct children are looked at, because y() is relative to the parent: a widget
            // nested deeper could stand at 0 in its own container and still be clear of the title.
            for (QWidget *w : e->GrCusto->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (w->isVisible()) {
                    EXPECT_GE(w->y(), title) << w->objectName().toStdString();
                }
            }
            const QStringList faults = checkLayout(&h);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        }
        m_data->notaEntrada().cancel();
    });
}

// The groups of the right column one under the other, whichever the category and the document
// show together: each inside the panel, none over another, at both screen sizes; the panel with
// the cattle and the supply orders looks as its reference.
TEST_F(HeaderLayout, TheOrderGroupsStackInEveryCombination)
{
    // The two switches of the category give four combinations. With both off the purchase orders
    // show; with either on they give way to the cattle orders, the supply orders or both.
    const struct
    {
        const char *name;
        int gado, abastecimento;
        const char *grupos; // the groups shown, top down
    } cases[] = {
        {"purchase orders", 0, 0, "GroupBox1"},
        {"cattle orders", 1, 0, "groupOrdemCompraAnimais"},
        {"supply orders", 0, 1, "gbOrdemAbastecimento"},
        {"cattle and supply orders", 1, 1, "groupOrdemCompraAnimais gbOrdemAbastecimento"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The switches are changed in the database before list() and a fresh opening, so that each
        // case starts from the new category instead of a header already on screen.
        tests::adminExec(QStringLiteral("UPDATE norva_mat.categoria_nota_entrada SET "
                                        "exige_ordem_compra_animais = %1, "
                                        "exige_ordem_abastecimento = %2 WHERE "
                                        "sequencial_categoria_entrada = 1")
                             .arg(c.gado)
                             .arg(c.abastecimento));
        list(browse::Generation::Unified);
        open(browse::Generation::Unified, 1, [&](TF_DetailGrid2 &h) {
            for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
                SCOPED_TRACE(size.width());
                h.showNormal();
                h.resize(size);
                QCoreApplication::processEvents();
                QWidget *painel = e->pnTopoDireito;
                // The panel's own rectangle, starting at 0,0, because the groups are mapped into
                // the panel's coordinates below.
                const QRect area(QPoint(0, 0), painel->size());
                QStringList mostrados;
                QList<QRect> ocupados;
                // Names are collected in the order of this list, so the expected text of a case
                // has to name its groups in the same order: cattle, purchase, supply.
                for (QWidget *g : std::initializer_list<QWidget *>{
                         e->groupOrdemCompraAnimais, e->GroupBox1, e->gbOrdemAbastecimento}) {
                    if (!g->isVisible())
                        continue;
                    mostrados << g->objectName();
                    // Mapped to the panel instead of using the group's own geometry, which is
                    // relative to its parent. Rectangles of groups with different parents could
                    // not be compared.
                    const QRect r(g->mapTo(painel, QPoint(0, 0)), g->size());
                    EXPECT_TRUE(area.contains(r)) << g->objectName().toStdString();
                    // Each group is held against those before it, which covers every pair once.
                    // Touching edges do not count as overlapping.
                    for (const QRect &o : std::as_const(ocupados))
                        EXPECT_FALSE(o.intersects(r)) << g->objectName().toStdString();
                    ocupados << r;
                }
                EXPECT_EQ(mostrados.join(QLatin1Char(' ')), QString::fromLatin1(c.grupos));
                const QStringList faults = checkLayout(&h);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            }
            // One picture is enough for the stack: the case with two groups, the only one in which
            // they have to share the column.
            if (c.gado == 1 && c.abastecimento == 1) {
                h.resize(1280, 1024);
                QCoreApplication::processEvents();
                expectLooksLike(e->pnTopoDireito, QStringLiteral("invoice/header"),
                                QStringLiteral("header_unified_order_groups"));
            }
            m_data->notaEntrada().cancel();
        });
    }
}

// The tabs of equipment history, freight notes, import invoices and attachments: their buttons
// above their grids, each grid's columns, at both screen sizes.
TEST_F(HeaderLayout, TheHistoryFreightInvoicesAndAttachmentsTabsLayOutTheirRows)
{
    // Gives each of the four tabs one row for document 1. Linked rows are deleted before the rows
    // they point to and inserted after them: the sales order 8711, then invoice 8701, then its
    // link to the document. The first statement has no condition, so the switches apply to every
    // category.
    tests::adminExec(QStringLiteral(R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET informar_equipamento_item = 1, utiliza_invoice = 1;
DELETE FROM norva_fis.bem WHERE id_bem = 8701;
INSERT INTO norva_fis.bem (id_bem, codigo_bem, descricao) VALUES (8701, 71, 'TRATOR AGRICOLA');
DELETE FROM norva_mat.historico_nota_equipamento;
INSERT INTO norva_mat.historico_nota_equipamento VALUES (8701, 8701, 1, 'ENTREGUE COM MANUAL');
DELETE FROM norva_mat.frete_nota_entrada;
INSERT INTO norva_mat.frete_nota_entrada VALUES (8701, 1, 4);
DELETE FROM norva_mat.nota_entrada_invoice;
DELETE FROM norva_ven.invoice WHERE id_invoice = 8701;
DELETE FROM norva_ven.ordem_venda WHERE id_ordem_venda = 8711;
INSERT INTO norva_ven.ordem_venda VALUES (8711, 'EXPORTACAO CHILE');
INSERT INTO norva_ven.invoice VALUES (8701, 'EXP-0141', 8711);
INSERT INTO norva_mat.nota_entrada_invoice VALUES (8701, 1, 8701, 12.5);
DELETE FROM norva_mat.nota_entrada_anexos;
INSERT INTO norva_mat.nota_entrada_anexos (id_nota_entrada_anexos, sequencial_nota_entrada,
       descricao, nome_arquivo)
VALUES (8701, 1, 'Laudo de entrega', 'laudo.pdf');
)SQL"));
    list(browse::Generation::Unified);
    open(browse::Generation::Unified, 1, [&](TF_DetailGrid2 &h) {
        // The freight tab is shown by hand, so it can be clicked whatever the header decided for
        // this document.
        e->TabSheetFrete->setTabVisible(true);
        for (ui::TabSheet *tab :
             {e->TabSheetEquipamento, e->TabSheetFrete, e->TabInvoice, e->tabAnexos}) {
            SCOPED_TRACE(tab->objectName().toStdString());
            clickTab(tab);
            // The larger size comes second and the tab stays selected, so each tab is also seen
            // growing from 1024x768.
            for (const QSize size : {QSize(1024, 768), QSize(1280, 1024)}) {
                h.showNormal();
                h.resize(size);
                QCoreApplication::processEvents();
                if (const QByteArray dir = qgetenv("NORVA_SHOTS"); !dir.isEmpty())
                    h.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') +
                                  tab->objectName() + QString::number(size.width()) +
                                  QStringLiteral(".png"));
                const QStringList faults = checkLayout(&h);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            }
        }
        // The single invoice carries an expense of 12.5, which does not match the document's
        // total, hence the question. The answer is registered before the cancel and before the
        // exit that open() performs.
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                                QStringLiteral("A soma das despesas por Invoices deverá ser igual "
                                               "ao Valor total da Nota! Deseja continuar?"));
        m_data->notaEntrada().cancel();
    });
    // The rows tied to the document are removed again so that later tests find its tabs empty. The
    // asset, the invoice and the sales order stay behind; this test deletes them by key before it
    // inserts them.
    tests::adminExec(QStringLiteral("DELETE FROM norva_mat.frete_nota_entrada;"
                                    "DELETE FROM norva_mat.nota_entrada_invoice;"
                                    "DELETE FROM norva_mat.nota_entrada_anexos;"
                                    "DELETE FROM norva_mat.historico_nota_equipamento;"));
}

// A document issued against a subcontracted CT-e's freight letter shows the letter on the freight
// tab of both headers, each value under its caption, the values in their formats; one without a
// letter shows no group.
void HeaderLayout::expectFreightLetter(browse::Generation generation)
{
    // Both rows use the fixed key 6851 and are deleted before they are inserted, so the method can
    // run once for each generation on the same database. The letter goes first, as it points to
    // the CT-e.
    tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_fis.cte_carta_frete WHERE sequencial_carta_frete = 6851;
DELETE FROM norva_fis.cte WHERE id_cte = 6851;
INSERT INTO norva_fis.cte (id_cte, codigo_empresa, chave_cte, numero_documento, serie, valor_cte)
VALUES (6851, 1, '35261212345678000195570010000048211000048217', 4821, '1', 12345.6);
INSERT INTO norva_fis.cte_carta_frete VALUES
       (6851, 6851, '35261298765432000110570020000009871000009874', 9876.5);
)SQL"));
    // The expected company text is read from the database in the form the header shows, number,
    // dash and name, so the check does not rest on one particular company name.
    const std::string empresa =
        tests::valueInOtherSession(QStringLiteral("SELECT '1 - ' || razao_social FROM "
                                                  "norva_fis.empresa WHERE codigo_empresa = 1"))
            .toString()
            .toStdString();
    {
        const bool classico = generation == browse::Generation::Classic;
        // Without the letter first, then with it, so the group has to appear on a header that was
        // just opened without one.
        for (const bool comCarta : {false, true}) {
            SCOPED_TRACE(comCarta ? "with a letter" : "without");
            tests::adminExec(
                QStringLiteral("UPDATE norva_mat.nota_entrada SET sequencial_carta_frete = %1 "
                               "WHERE sequencial_nota_entrada = 1")
                    .arg(comCarta ? QStringLiteral("6851") : QStringLiteral("NULL")));
            list(generation);
            // Controls are reached through the base that both headers share, since the lambda's
            // parameter type is the wider grid form. The cast gives both arms of the conditional
            // one reference type.
            header::HeaderBase &hb = classico ? static_cast<header::HeaderBase &>(*classic) : *e;
            open(generation, 1, [&](TF_DetailGrid2 &h) {
                hb.TabSheetFrete->setTabVisible(true);
                clickTab(hb.TabSheetFrete);
                h.showNormal();
                h.resize(1024, 768);
                QCoreApplication::processEvents();
                // Checked in both passes; in the pass with a letter, a hidden group ends the
                // lambda before its labels are searched.
                ASSERT_EQ(hb.gbCartaFrete->isVisible(), comCarta);
                if (comCarta) {
                    QStringList valores;
                    for (const char *titulo :
                         {"Chave CTe", "Número CTe", "Valor CTe", "Empresa", "Chave Carta Frete",
                          "Carta Frete", "Vlr Carta Frete"}) {
                        const QString caption = QString::fromUtf8(titulo);
                        const auto labels = hb.gbCartaFrete->findChildren<ui::Label *>();
                        // Searching for labels also finds the data-bound texts, which are labels
                        // too. They are excluded so that a value that happens to read like a
                        // caption is not taken for it.
                        const auto l = std::find_if(labels.begin(), labels.end(), [&](auto *x) {
                            return x->text() == caption && !qobject_cast<ui::DBText *>(x);
                        });
                        ASSERT_NE(l, labels.end()) << titulo;
                        // the value is the text right under its caption
                        QString valor;
                        // A value belongs to a caption when it has the same left edge and starts 1
                        // to 19 pixels lower: for a caption at 40, from 41 to 59. If none fits,
                        // the value stays empty and the comparison below shows which caption lacks
                        // one.
                        for (auto *t : hb.gbCartaFrete->findChildren<ui::DBText *>())
                            if (t->x() == (*l)->x() && t->y() > (*l)->y() &&
                                t->y() - (*l)->y() < 20)
                                valor = t->text();
                        valores << caption + QStringLiteral(": ") + valor;
                    }
                    // One text for all seven pairs, so a failure shows the whole group at once.
                    // The stored 12345.6 must read 12.345,60 and 9876.5 must read 9.876,50: two
                    // decimals, a comma, and points for the thousands.
                    EXPECT_EQ(
                        valores.join(QLatin1Char('\n')).toStdString(),
                        "Chave CTe: 35261212345678000195570010000048211000048217\n"
                        "Número CTe: 4821\n"
                        "Valor CTe: 12.345,60\n"
                        "Empresa: " +
                            empresa +
                            "\n"
                            "Chave Carta Frete: 35261298765432000110570020000009871000009874\n"
                            "Carta Frete: 14821\n"
                            "Vlr Carta Frete: 9.876,50");
                    if (const QByteArray dir = qgetenv("NORVA_SHOTS"); !dir.isEmpty())
                        h.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/carta_") +
                                      QLatin1String(classico ? "classic" : "unified") +
                                      QStringLiteral(".png"));
                    expectLooksLike(hb.TabSheetFrete, QStringLiteral("invoice/header"),
                                    QStringLiteral("header_%1_freight_letter")
                                        .arg(QLatin1String(classico ? "classic" : "unified")));
                }
                const QStringList faults = checkLayout(&h);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
                m_data->notaEntrada().cancel();
            });
        }
    }
    // Documents without a letter are the normal case for the other tests, so the link is taken off
    // again.
    tests::adminExec(QStringLiteral("UPDATE norva_mat.nota_entrada SET sequencial_carta_frete = "
                                    "NULL WHERE sequencial_nota_entrada = 1"));
}

TEST_F(HeaderLayout, TheFreightLetterShowsUnderTheCarriedDocuments)
{
    expectFreightLetter(browse::Generation::Unified);
}

TEST_F(HeaderLayout, TheClassicFreightLetterShowsUnderTheCarriedDocuments)
{
    expectFreightLetter(browse::Generation::Classic);
}

// The classic header's items as the unified one shows them: the purchase quantity, the unit and
// the values in the item dataset's display formats, every value whole.
TEST_F(HeaderLayout, TheClassicItemListShowsQuantityUnitAndValuesFormatted)
{
    // One purchase seen in two units: 100 boxes at 350 make 35000, and the same 35000 over 1200
    // pieces gives 29.1666667 each. The two pairs of numbers differ, so the list shows plainly
    // which one it took.
    tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada = 1;
DELETE FROM norva_mat.material_fornecedor WHERE codigo_material = 701;
DELETE FROM norva_mat.material WHERE codigo_material = 701;
DELETE FROM norva_mat.almoxarifado WHERE codigo_almoxarifado = 1;
DELETE FROM norva_mat.unidade_medida WHERE codigo_unidade_medida IN ('UN', 'CX');
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida)
VALUES (701, 'Parafuso sextavado', 'UN');
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao) VALUES (1, 1, 'Central');
INSERT INTO norva_mat.unidade_medida VALUES ('UN', 'Unidade'), ('CX', 'Caixa');
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, codigo_unidade_medida, unidade_entrada, quantidade, quantidade_conversao,
       quantidade_und, valor_unitario_item, valor_unitario, valor_mercadoria, valor_total)
VALUES (9101, 1, 701, 1, 'CX', 'UN', 1200, 100, 1200, 350, 29.1666667, 35000, 35000);
)SQL"));
    list(browse::Generation::Classic);
    open(browse::Generation::Classic, 1, [&](TF_DetailGrid2 &) {
        clickTab(classic->TabSheetItens);
        QCoreApplication::processEvents();
        const QAbstractItemModel *m = classic->DBGrid3->model();
        // The loop below reads row 0, so exactly one item has to be there.
        ASSERT_EQ(m->rowCount(), 1);
        QStringList shown;
        // Reads caption and text from the model, column by column. This proves content, order and
        // format, but not that the text fits; the elided check further down looks at that.
        for (int c = 0; c < m->columnCount(); ++c)
            shown << m->headerData(c, Qt::Horizontal).toString() + QLatin1Char('=') +
                         m->index(0, c).data().toString();
        // The purchase side is expected: 100 CX at 350, not 1200 UN at 29.1666667. Empty columns
        // stay in the text with nothing after the equals sign, so a missing column is noticed.
        EXPECT_EQ(shown.join(QLatin1String(" | ")),
                  QStringLiteral("Produto=701 | Cód Fabricante= | Nome=Parafuso sextavado | "
                                 "Nota Remessa= | Almox.=1 | Quantidade=100,0000 | Und=CX | "
                                 "Unitário=350,0000000 | Valor Total=35.000,00"));
        EXPECT_EQ(elidedGridValues(classic).join(QLatin1Char('\n')), QString());
        m_data->notaEntrada().cancel();
    });
}

// The classic header's party tax id: read with its mask beside the supplier, and a CNPJ typed on a
// new document names its supplier.
TEST_F(HeaderLayout, TheClassicHeaderShowsAndTakesThePartysTaxId)
{
    // The number typed further down is given to supplier 11 first, so that the search has a
    // supplier to find.
    tests::adminExec(QStringLiteral(
        "UPDATE norva_mat.fornecedor SET cgc = '11222333000181' WHERE codigo_fornecedor = 11"));
    list(browse::Generation::Classic);
    open(browse::Generation::Classic, 1, [&](TF_DetailGrid2 &h) {
        // The edit is found by the caption the user reads. The cast gives null when nothing is
        // found or when it is another kind of widget, and the ASSERT then stops before it is used.
        auto *cnpj = qobject_cast<QLineEdit *>(fieldByCaption(&h, QStringLiteral("CPF/CNPJ")));
        ASSERT_TRUE(cnpj);
        // Fourteen digits in groups of 2, 3, 3, 4 and 2: 12345678000195 reads 12.345.678/0001-95.
        EXPECT_EQ(cnpj->text(), QStringLiteral("12.345.678/0001-95"));
        m_data->notaEntrada().cancel();
    });
    open(browse::Generation::Classic, 0, [&](TF_DetailGrid2 &h) {
        auto *cnpj = qobject_cast<QLineEdit *>(fieldByCaption(&h, QStringLiteral("CPF/CNPJ")));
        ASSERT_TRUE(cnpj);
        typeInto(cnpj, QStringLiteral("11222333000181"));
        // Leaving the edit is what ends the typing and starts the search by number; until then the
        // supplier code is not expected to be there.
        focus(classic->DBEdit3);
        EXPECT_EQ(classic->DBEdit1->text(), QStringLiteral("11"));
        const db::Query &row = m_data->notaEntrada();
        // The screen alone could be right by chance, so the row is read too: it has to carry the
        // supplier's name, and the number as bare digits without the mask.
        EXPECT_EQ(row.fieldByName(QStringLiteral("NOME_CLIENTE_FORNECEDOR")).asString(),
                  QStringLiteral("BOA VISTA PECUARIA"));
        EXPECT_EQ(row.fieldByName(QStringLiteral("CGC_FORNECEDOR")).asString(),
                  QStringLiteral("11222333000181"));
        m_data->notaEntrada().cancel();
    });
}

// The tax tab with its lines: every column of both grids inside its grid, the values whole, (the
// classic) the nature's lookup button beside its box, at the header's own size and at 1024x768.
void HeaderLayout::expectTaxTabWhole(browse::Generation generation)
{
    // Seven lines, six for the main grid and one, of type 6120, for the other taxes. The amounts
    // follow from base and rate: 12% of 1234567.89 is 148148.1468, stored as 148148.15. The
    // seven-digit base is there to make wide values. Tax type and nature may already exist, so
    // they are updated on conflict instead of failing.
    tests::adminExec(QStringLiteral(R"SQL(
DELETE FROM norva_mat.tributacao_entrada WHERE sequencial_nota_entrada = 1;
INSERT INTO norva_fis.tipo_imposto (codigo_tipo_imposto, descricao, retencao_fonte, entrada)
VALUES (6120, 'IRRF serviços', 1, 1)
    ON CONFLICT (codigo_tipo_imposto) DO UPDATE SET descricao = EXCLUDED.descricao;
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao)
VALUES (1102, 'Compra para comercialização', 'Compra para comercialização', 'DE', 'E')
    ON CONFLICT (codigo_natureza_operacao) DO UPDATE SET descricao = EXCLUDED.descricao,
       nome = EXCLUDED.nome, tipo_natureza = 'DE', operacao = 'E';
INSERT INTO norva_mat.tributacao_entrada (sequencial_tributacao_entrada, sequencial_nota_entrada,
       codigo_tipo_imposto, codigo_tipo_tributacao, codigo_natureza_operacao, base_calculo,
       aliquota, imposto_creditado, observacoes, origem)
VALUES (6120, 1, 1, 1, 1102, 1234567.89, 12, 148148.15, 'Crédito conforme nota', 'A'),
       (6121, 1, 2, 3, 1102, 1234567.89, 0, 0, NULL, 'A'),
       (6123, 1, 3, 1, 1102, 1234567.89, 1.65, 20370.37, NULL, 'A'),
       (6124, 1, 4, 1, 1102, 1234567.89, 7.6, 93827.16, NULL, 'A'),
       (6125, 1, 11, 1, 1102, 1234567.89, 5, 61728.39, NULL, 'M'),
       (6126, 1, 1, 2, 1102, 0, 0, 0, NULL, 'M'),
       (6122, 1, 6120, 1, 1102, 1234567.89, 1.5, 18518.52, NULL, 'M');
)SQL"));
    const bool classico = generation == browse::Generation::Classic;
    list(generation);
    header::HeaderBase &hb = classico ? static_cast<header::HeaderBase &>(*classic) : *e;
    open(generation, 1, [&](TF_DetailGrid2 &h) {
        clickTab(hb.TabSheetImpostos);
        // more lines than the grid's height shows: with its vertical scroll bar
        ASSERT_EQ(hb.Q_Grid_Tributacao->recordCount(), 6);
        ASSERT_EQ(hb.Q_Outra_Tributacao->recordCount(), 1);
        // The header's own size comes first and differs by generation; 1024x768 is common to both.
        const QSize sizes[] = {classico ? QSize(800, 600) : QSize(1280, 1024), QSize(1024, 768)};
        for (const QSize size : sizes) {
            SCOPED_TRACE(size.width());
            h.showNormal();
            h.resize(size);
            QCoreApplication::processEvents();
            if (const QByteArray dir = qgetenv("NORVA_SHOTS"); !dir.isEmpty())
                h.grab().save(QString::fromLocal8Bit(dir) +
                              QLatin1String(classico ? "/classic" : "/unified") +
                              QStringLiteral("_impostos") + QString::number(size.width()) +
                              QStringLiteral(".png"));
            for (QTableView *t :
                 {hb.grd_Tributacao->tableView(), hb.grd_OutrosImpostos->tableView()}) {
                const int columns = t->model()->columnCount();
                EXPECT_EQ(columns, t == hb.grd_Tributacao->tableView() ? 8 : 4);
                // A column's right edge, its start plus its width, must lie within the viewport.
                // The viewport leaves out the vertical scroll bar, so a column hidden behind the
                // bar fails as well.
                for (int c = 0; c < columns; ++c)
                    EXPECT_LE(t->columnViewportPosition(c) + t->columnWidth(c),
                              t->viewport()->width())
                        << t->model()->headerData(c, Qt::Horizontal).toString().toStdString();
            }
            // (the unified header's orders group beside is narrower than its titles)
            EXPECT_EQ(elidedGridValues(classico ? static_cast<QWidget *>(&h) : hb.TabSheetImpostos)
                          .join(QLatin1Char('\n')),
                      QString());
            const QStringList faults = checkLayout(&h);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
            // The lookup button and its box are checked on the classic header alone.
            if (!classico)
                continue;
            const QRect box = classic->Edit1->geometry();
            const QRect lookup = classic->SpeedButton1->geometry();
            EXPECT_TRUE(classic->SpeedButton1->isVisible());
            // QRect::right() is the last pixel inside the box, so a difference of 1 means that the
            // two touch. A box from 100 with width 50 ends at 149; the button may start anywhere
            // from 150 to 157.
            EXPECT_GT(lookup.left(), box.right());
            EXPECT_LE(lookup.left() - box.right(), 8);
            // The middle of the box must fall within the button's height, which allows the two to
            // differ in height but not to stand on different rows.
            EXPECT_TRUE(lookup.top() <= box.center().y() && box.center().y() <= lookup.bottom());
        }
        m_data->notaEntrada().cancel();
    });
}

TEST_F(HeaderLayout, TheClassicTaxTabShowsBothGridsWhole)
{
    expectTaxTabWhole(browse::Generation::Classic);
}

// The unified tax lines show the same columns as the classic ones, each value whole.
TEST_F(HeaderLayout, TheUnifiedTaxTabShowsTheTaxLinesWhole)
{
    expectTaxTabWhole(browse::Generation::Unified);
}

TEST_F(HeaderLayout, TheClassicHeaderShowsEveryControlInEachSituation)
{
    expectLaidOut(browse::Generation::Classic, QStringLiteral("classic"));
}

} // namespace
} // namespace headertest
