// The item editor's showing as the user meets it: "Modifica" on a document's item in the header
// of each generation, one document after another in the same header (the editor is reused), and
// what the showing left editable, the snapshots it took, the first field and the window; the
// window kept on the screen when moved; blocked materials in red in the material lookup.
#include <tests/invoice/header/support/headerscreen.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/griddelegate.h>

#include <tests/support/db_environment.h>
#include <tests/support/golden.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;

// One item per document: 1 open, 4 closed, 5 cancelled, 6 denied, 7 awaiting analysis and 10
// open but imported from its file.
const char *const kItems = R"SQL(
UPDATE norva.config_norva SET gerar_item_entrada = 0, data_sistema_custo_ne = NULL;
UPDATE norva_mat.nota_entrada SET codigo_empresa = 1 WHERE sequencial_nota_entrada = 6;
UPDATE norva_mat.nota_entrada SET importada = CASE sequencial_nota_entrada WHEN 10 THEN 1 ELSE 0 END
 WHERE sequencial_nota_entrada IN (1, 4, 5, 6, 7, 10);
DELETE FROM norva.permissao_usuario;
DELETE FROM norva_mat.item_entrada WHERE sequencial_nota_entrada IN (1, 4, 5, 6, 7, 10);
INSERT INTO norva_mat.material (codigo_material, nome) VALUES (581, 'Boi gordo')
    ON CONFLICT (codigo_material) DO UPDATE SET nome = EXCLUDED.nome;
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (81, 1, 'Central') ON CONFLICT (codigo_almoxarifado) DO UPDATE SET codigo_empresa = 1;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) VALUES (581, 81, 1)
    ON CONFLICT (codigo_material, codigo_almoxarifado) DO UPDATE SET ativo = 1;
-- the opening applies the situations: each as this file has it, whatever another test left
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao,
       codigo_tipo_reducao, substituicao_tributaria, diferimento)
VALUES ('000', 'Tributada integralmente', 1, 0, 0, 0) ON CONFLICT (codigo_situacao_tributaria) DO UPDATE
   SET descricao = EXCLUDED.descricao, codigo_tipo_tributacao = 1, codigo_tipo_reducao = 0,
       substituicao_tributaria = 0, diferimento = 0;
DELETE FROM norva_fis.situacao_tributaria_ipi WHERE codigo_situacao_ipi = '49';
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao, codigo_tipo_tributacao)
VALUES ('49', 'Outras entradas', 'E', 3);
DELETE FROM norva_fis.situacao_tributaria_pis_cofins WHERE codigo_situacao_pis_cofins = '50';
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       codigo_tipo_tributacao, incide_custo_medio)
VALUES ('50', 'Com crédito', 'E', 1, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, quantidade_conversao, quantidade_und, valor_unitario_item, valor_mercadoria,
       valor_total, valor_frete, valor_ipi, base_calculo_icms, icms, codigo_situacao_tributaria,
       situacao_tributaria_pis, situacao_tributaria_ipi)
SELECT 980 + d.k, d.k, 581, 81, 10, 10, 2.5, 25, 25, 1.5, 0.75, 25, 12, d.st, '50', '49'
  FROM (VALUES (1, '000'), (4, '000'), (5, '000'), (6, '000'), (7, '000'), (10, NULL)) AS d(k, st);
)SQL";

/// What a showing left of the editor: the toolbar, the frame's controls as editable ("rw"),
/// read-only ("ro") or disabled ("off"), the snapshots, the first field and the window.
QString renderShown(items::ItemEditor &f, const QString &title)
{
    // Looks a frame control up by object name and sorts it into one of three words. The name must
    // exist in both editors, since the same list of names is rendered for the classic and the
    // unified one.
    auto state = [&f](const char *name) {
        auto *w = f.findChild<QWidget *>(QString::fromLatin1(name));
        // Disabled is asked first, so a control that is both disabled and read-only renders as
        // "off".
        if (!ui::ownEnabled(w))
            return QStringLiteral("off");
        const ui::Control *c = ui::control(w);
        // An enabled widget without a ui::Control behind it has no read-only state to ask for and
        // counts as "rw".
        return c && c->isReadOnly() ? QStringLiteral("ro") : QStringLiteral("rw");
    };
    // Each button and menu item leaves its object name with a sign, so a disabled save button
    // reads "B_Grava-".
    QStringList toolbar;
    auto mark = [&toolbar](const QObject *o, bool enabled) {
        toolbar << o->objectName() + (enabled ? QStringLiteral("+") : QStringLiteral("-"));
    };
    // The three actions exist both as buttons and as menu items. Both sets are rendered, so one
    // that is enabled while its twin is not shows up in the reference.
    for (ui::SpeedButton *b : {f.B_Novo, f.B_Grava, f.B_Sair})
        mark(b, ui::ownEnabled(b));
    for (ui::MenuItem *i : {f.Novo1, f.Grava1, f.Sair1})
        mark(i, i->isEnabled());
    // The title heads the block and every later line is indented by two spaces, which keeps the
    // openings apart once several blocks are joined.
    QStringList lines{title, QStringLiteral("  toolbar: ") + toolbar.join(QLatin1Char(' '))};
    const struct
    {
        const char *where;
        // The names sit in arrays that live as long as groups does, because the table is
        // brace-initialised in place. A group copied out to outlive the table would point at freed
        // names.
        std::initializer_list<const char *> names;
    } groups[] = {
        {"code panel", {"DBEdit1", "b_fornecedor", "DBMemo1", "cbTipoAplicacao"}},
        {"values panel",
         {"DBEdit11", "b_almoxarifado", "DBEdit19", "DBEdit13", "DBLookupComboBox1", "DBEdit3",
          "DBEdit17", "DBEdit14", "DBEdit15", "DBEdit46"}},
        {"top panel", {"DBEditDespesasAcessorias"}},
        {"lower pages", {"DBEdit34", "cbGerarCIAP", "DBEdit62", "cxDBRadioGroup2"}},
        {"tax pages", {"DBEdit20", "DBLCBFormatoICMSST"}},
    };
    // Gives one line per group, for example "  code panel: DBEdit1 ro, b_fornecedor off", in the
    // order of the table. Reordering the names changes the reference texts.
    for (const auto &g : groups) {
        QStringList s;
        for (const char *name : g.names)
            s << QString::fromLatin1(name) + QLatin1Char(' ') + state(name);
        lines << QStringLiteral("  %1: %2")
                     .arg(QString::fromLatin1(g.where), s.join(QStringLiteral(", ")));
    }
    // The values are filled in pairs, old before new, each arg() taking the lowest placeholder
    // still free. A snapshot added in the middle therefore needs its placeholder and its arg() at
    // the same position.
    lines << QStringLiteral(
                 "  snapshots: total %1/%2, frete %3/%4, quantidade %5/%6, unitario %7/%8, "
                 "ipi %9/%10")
                 .arg(f.valor_total_Old)
                 .arg(f.valor_total_New)
                 .arg(f.valor_frete_Old)
                 .arg(f.valor_frete_New)
                 .arg(f.quantidade_Old)
                 .arg(f.quantidade_new)
                 .arg(f.valor_unitario_Old)
                 .arg(f.valor_unitario_new)
                 .arg(f.valor_ipi_Old)
                 .arg(f.valor_ipi_New);
    // The six texts go in with one call, so a percent sign inside a situation code could not be
    // taken for a placeholder. The quotes make an empty code visible as ''.
    lines << QStringLiteral(
                 "  situations: icms '%1'/'%2', pis '%3'/'%4', ipi '%5'/'%6', taxation type %7")
                 .arg(f.sit_trib_Old, f.sit_trib_New, f.sit_trib_pis_cofins_old,
                      f.sit_trib_pis_cofins_new, f.sitTribIPIOld, f.sitTribIPINew)
                 .arg(f.V_CodigoTipoTributacao);
    // These members steer later runs of the editor rather than its look, so they are rendered to
    // catch one that stays behind from the document shown before. The category is reported as its
    // query being open or closed.
    lines << QStringLiteral("  flags: executaVerificaSituacao %1, vCalculaQtdeEstoque %2, Novo %3, "
                            "ClickAdiciona %4, validaBaseCiap %5, category %6")
                 .arg(f.executaVerificaSituacao)
                 .arg(f.vCalculaQtdeEstoque)
                 .arg(f.Novo)
                 .arg(f.ClickAdiciona)
                 .arg(f.validaBaseCiap)
                 .arg(f.Q_Categoria->isActive() ? QStringLiteral("open")
                                                : QStringLiteral("closed"));
    // The frame geometry counts the window's border and title bar, so position and size are those
    // of the whole window on the screen.
    const QRect r = f.frameGeometry();
    // QWidget::focusWidget() names the child that last took the focus inside this window, even if
    // the window itself is not the active one. A dash stands for a pointer that is null.
    lines << QStringLiteral("  first field: %1, focus: %2")
                 .arg(f.FirstTabField ? f.FirstTabField->objectName() : QStringLiteral("-"),
                      f.focusWidget() ? f.focusWidget()->objectName() : QStringLiteral("-"));
    lines << QStringLiteral("  window: %1,%2 %3x%4")
                 .arg(r.x())
                 .arg(r.y())
                 .arg(r.width())
                 .arg(r.height());
    // There is no newline at the end; openInTurn() adds the one that closes the whole text.
    return lines.join(QLatin1Char('\n'));
}

// Drives the item editor through the real header. A test picks a company and generation with
// listCompany() and then calls modify() with what it wants to look at inside the editor. The
// script gives each document one item numbered 980 plus the document, so document 1 has item 981
// and document 10 has item 990.
class ItemShow : public headertest::HeaderScreen
{
protected:
    void SetUp() override
    {
        // The base class sets up first and the script then replaces the items of the six documents
        // it uses, so every test starts from the same rows and without the permission rows an
        // earlier test added.
        HeaderScreen::SetUp();
        tests::adminExec(QString::fromUtf8(kItems));
        registerItemSituations(); // the new item's, which the show checks
    }

    // The generation is read from the classic header pointer: set, it selects the classic editor,
    // otherwise the unified one. The cast gives both branches the common base type. The result may
    // be null while no editor exists, which modify() checks.
    items::ItemEditor *editor() const
    {
        return classic ? static_cast<items::ItemEditor *>(F_Nota_Entrada_Detalhe_Item)
                       : F_Nota_Entrada_Detalhe_Item_Novo;
    }

    /// "&Altera" on the document, "Modifica" on its item, then inside runs in the item editor
    /// (which is left with "&Sair" afterwards).
    void modify(double key, const std::function<void(items::ItemEditor &)> &inside,
                bool denyUpdate = false)
    {
        // AlteraRegistro() below works on the row the browse query stands on, so the document has
        // to be located first. A failed ASSERT returns from this helper alone; the calling test
        // goes on.
        ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), key));
        // The two headers are separate members of different types; from here on one base pointer
        // serves for opening and closing either of them.
        TF_DetailGrid2 *header = classic ? static_cast<TF_DetailGrid2 *>(classic) : e;
        // The steps follow the modal windows: the first opens the item editor from the header, the
        // second runs inside that editor, and the third runs back in the header once the editor
        // has closed.
        std::vector<Step> steps{
            [this, denyUpdate] {
                // Rights are read when the editor opens: the header itself was
                // opened with them.
                if (denyUpdate)
                    tests::adminExec(QStringLiteral("INSERT INTO norva.permissao_usuario "
                                                    "(usuario, no_update) VALUES ('%1', 1)")
                                         .arg(browsetest::loginName()));
                // The items tab is brought up before the button is clicked, because "Modifica"
                // sits on that page. The item needs no locating, as each document of the script
                // has exactly one.
                if (classic) {
                    clickTab(classic->TabSheetItens);
                    click(classic->b_modifica_item);
                } else {
                    clickTab(e->TabSheetItens);
                    click(e->b_modifica_item);
                }
            },
            [this, inside, denyUpdate] {
                items::ItemEditor *f = editor();
                // This ASSERT ends the current step alone. The pointer is tested first, so an
                // editor that was not created is reported instead of dereferenced.
                ASSERT_TRUE(f && f->isShowingModal());
                showAndActivate(f);
                // what the activation does (the lock of a user without the
                // update right)
                QCoreApplication::processEvents();
                // The caller looks at the editor here, after the pending events have run, so what
                // it renders includes the effects of the activation and not just those of the
                // opening.
                inside(*f);
                // An editable row in edit is asked about; a locked one is
                // cancelled by "&Sair" itself.
                if (f->B_Grava->isEnabled() && !denyUpdate)
                    dialogs().expectMessage(
                        ui::MessageKind::Confirmation, ui::ModalResult::No,
                        QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                // The expected question has to be registered before this click, because it comes
                // up while the click is still being handled. Its answer No discards the edit, so
                // the same document can be opened again later with its item unchanged.
                click(f->B_Sair);
            },
            [header] {
                // The header is closed last, which ends the AlteraRegistro() call that
                // duringModal() is waiting on. The check spares the click if the header has
                // already gone.
                if (header->isShowingModal())
                    click(header->B_Sair);
            }};
        // Both calls have to come before duringModal(), since AlteraRegistro() does not come back
        // until the header is closed again.
        m_header->disableExistingDocumentControls();
        m_header->selectItemsTab();
        duringModal([&] { header->AlteraRegistro(&m_data->notaEntrada()); }, steps);
    }

    /// Every control of the editor of document 1's item at its size, at the size it opens with,
    /// under a window manager's title bar and at 1024x768; its look at the opening size against
    /// the reference (the ICMS base locked while its release box is clear; "PIS (-)" and
    /// "COFINS (-)" checked and locked by PIS/COFINS situation "50", which credits within the
    /// average cost).
    void expectLaidOut(browse::Generation generation, const QString &form)
    {
        // A Brazilian document whose category counts boxes, imports and brings assets: every
        // page and group of the editor is shown.
        tests::adminExec(QStringLiteral(
            "UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1; "
            "UPDATE norva_mat.categoria_nota_entrada SET utiliza_quantidade_caixa = 1, "
            "importacao = 1, controle_patrimonial = 1, operacao_controle_patrimonial = 'A' "
            "WHERE sequencial_categoria_entrada = (SELECT sequencial_categoria_entrada FROM "
            "norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1)"));
        // The listing follows the update, so the header and the item editor opened from it work
        // with the changed country and category.
        listCompany(1, generation);
        modify(1, [&](items::ItemEditor &f) {
            if (const QByteArray dir = qgetenv("NORVA_SHOTS"); !dir.isEmpty())
                f.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + form +
                              QStringLiteral(".png"));
            // The entries are worked out once, before the first pass resizes anything. The second
            // size thus comes from the opening geometry: a frame 700 high gives a window 670 high.
            const struct
            {
                const char *what;
                // A default QSize is invalid and means "leave the window as it opened".
                QSize size;
            } sizes[] = {
                {"at its opening size", {}},
                // the fitted window's height less the title bar a window manager draws in it
                {"under a window manager's title bar",
                 {f.width(), f.frameGeometry().height() - 30}},
                {"at 1024x768", {1024, 768}}};
            // The opening size has to stay the first entry: the picture is compared in that pass,
            // before any resize has touched the window.
            for (const auto &s : sizes) {
                if (s.size.isValid())
                    f.resize(s.size);
                // A resize is laid out through posted events, so they are run before the controls
                // are measured.
                QCoreApplication::processEvents();
                // The faults come back as a list, and EXPECT lets the remaining sizes be checked
                // even when one of them fails.
                const QStringList faults = checkLayout(&f);
                EXPECT_TRUE(faults.isEmpty())
                    << "the " << form.toStdString() << " item editor " << s.what << ":\n"
                    << faults.join(QLatin1Char('\n')).toStdString();
                if (!s.size.isValid()) {
                    // the look once the layout has settled (the check has shown every page),
                    // the caret of the focused edit drawn whatever the moment of the grab
                    const int flash = QApplication::cursorFlashTime();
                    // A flash time of 0 stops the caret from blinking. The setting belongs to the
                    // whole application, so the earlier value is kept and put back after the
                    // comparison.
                    QApplication::setCursorFlashTime(0);
                    // The picture is stored per generation, as itemeditor_unified and
                    // itemeditor_classic.
                    expectLooksLike(&f, QStringLiteral("invoice/items"),
                                    QStringLiteral("itemeditor_") + form);
                    QApplication::setCursorFlashTime(flash);
                }
            }
        });
    }

    /// A Brazilian document whose category shows no lower page: the short window, its taxes at
    /// their size and no empty page control left below them.
    void expectShortLaidOut(browse::Generation generation)
    {
        // The counterpart of the update in expectLaidOut(): the category switches are cleared
        // before the document is listed, cost objects included, so nothing calls for a lower page.
        tests::adminExec(QStringLiteral(
            "UPDATE norva_fis.pais SET codigo_pais = 55 WHERE id_pais = 1; "
            "UPDATE norva_mat.categoria_nota_entrada SET utiliza_quantidade_caixa = 0, "
            "importacao = 0, controle_patrimonial = 0, objeto_custo_item_nota_entrada = 0 "
            "WHERE sequencial_categoria_entrada = (SELECT sequencial_categoria_entrada FROM "
            "norva_mat.nota_entrada WHERE sequencial_nota_entrada = 1)"));
        listCompany(1, generation);
        modify(1, [&](items::ItemEditor &f) {
            QCoreApplication::processEvents();
            // The editor is on the screen at this point, so an invisible page control has really
            // been hidden and is not merely waiting for its window to be shown.
            EXPECT_FALSE(f.PageControl1->isVisible());
            const QStringList faults = checkLayout(&f);
            EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        });
    }

    /// The purchase quantity and the unit value typed into the edits their captions name, in
    /// the editor of document 1's item: each shown whole where it was typed in the item's display
    /// formats, the unit cost they give too, and both in the row.
    void typeQuantityAndUnitValue(browse::Generation generation)
    {
        listCompany(1, generation);
        modify(1, [&](items::ItemEditor &f) {
            // The edits are found by the caption the user reads, so a caption placed beside the
            // wrong edit makes the typed value land in the wrong column and fail below. A widget
            // of another type casts to null and is caught by the ASSERT.
            auto *quantidade =
                qobject_cast<QLineEdit *>(fieldByCaption(&f, QStringLiteral("Quantidade Compra")));
            auto *unitario =
                qobject_cast<QLineEdit *>(fieldByCaption(&f, QStringLiteral("Valor Unitário")));
            ASSERT_TRUE(quantidade && unitario);
            // Each value is left with Tab, because leaving the edit is what passes the text to the
            // row and shows it in the display format. The decimal sign typed is the Brazilian
            // comma.
            retype(quantidade, QStringLiteral("12"));
            pressKey(quantidade, Qt::Key_Tab);
            retype(unitario, QStringLiteral("3,5"));
            pressKey(unitario, Qt::Key_Tab);
            // The height must reach the edit's minimum hint and the width must hold the formatted
            // text, which is longer than what was typed: "3,5" grows to "3,5000000".
            for (QLineEdit *edit : {quantidade, unitario}) {
                EXPECT_TRUE(edit->isVisible()) << edit->objectName().toStdString();
                EXPECT_GE(edit->height(), edit->minimumSizeHint().height());
                EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text()));
            }
            // both generations show the item's numbers with the same display formats
            EXPECT_EQ(quantidade->text(), QStringLiteral("12,0000"));
            EXPECT_EQ(unitario->text(), QStringLiteral("3,5000000"));
            // The unit cost is not typed; it has to follow from the two values above.
            auto *custo = qobject_cast<QLineEdit *>(
                fieldByCaption(&f, QStringLiteral("Custo Médio Unitário")));
            ASSERT_TRUE(custo);
            // The figure agrees with the item's stored freight of 1,5 and IPI of 0,75 spread over
            // the quantity: 12 x 3,5 = 42, plus 2,25 gives 44,25, and 44,25 / 12 = 3,6875.
            EXPECT_EQ(custo->text(), QStringLiteral("3,6875000"));
            // The row is compared as numbers, apart from the display format. Both 12 and 3.5 are
            // exact in binary, so plain equality holds.
            EXPECT_EQ(f.MainTable->fieldByName(QStringLiteral("QUANTIDADE_CONVERSAO")).asFloat(),
                      12);
            EXPECT_EQ(f.MainTable->fieldByName(QStringLiteral("VALOR_UNITARIO_ITEM")).asFloat(),
                      3.5);
        });
    }

    /// The openings of one header in turn, each read-only situation after an editable
    /// document, rendered.
    QString openInTurn(browse::Generation generation)
    {
        // The company is listed once for all openings; listing it again between them would defeat
        // the point of meeting an editor that was used before.
        listCompany(1, generation);
        // Document 1 is opened again after each other document, so a lock, colour or snapshot left
        // by a read-only showing would appear in its next block.
        const struct
        {
            double key;
            // This text becomes the title of the rendered block, so changing it changes the
            // reference file as well.
            const char *what;
            // The entry that uses this has to remain the last one: the permission row it inserts
            // is not removed before the next SetUp() and would lock all openings after it.
            bool denyUpdate = false;
            bool unifiedOnly = false; // the classic browse has no state "O"
        } openings[] = {
            {1, "A, open"},
            {4, "F, closed, after A"},
            {1, "A, after F"},
            {7, "O, awaiting analysis, after A", false, true},
            {1, "A, after O", false, true},
            {5, "C, cancelled, after A"},
            {1, "A, after C"},
            {6, "R, denied, after A"},
            {1, "A, after R"},
            {10, "A, imported, after A"},
            {1, "A, after the imported one, without the update right", true},
        };
        QStringList shown;
        // The classic run leaves out document 7 and the reopening that follows it, so it renders 9
        // blocks where the unified run renders 11.
        for (const auto &o : openings) {
            if (o.unifiedOnly && generation == browse::Generation::Classic)
                continue;
            SCOPED_TRACE(o.what);
            // The rendering happens inside the open editor. SCOPED_TRACE above names the opening
            // if one of the ASSERTs in modify() fails.
            modify(
                o.key,
                [&](items::ItemEditor &f) { shown << renderShown(f, QString::fromLatin1(o.what)); },
                o.denyUpdate);
        }
        return shown.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
};

TEST_F(ItemShow, UnifiedModesOneDocumentAfterAnother)
{
    // Each generation has a reference text of its own, since the set of openings and the look of
    // the editors differ.
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemshow_unified"),
                                     openInTurn(browse::Generation::Unified)));
}

TEST_F(ItemShow, ClassicModesOneDocumentAfterAnother)
{
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemshow_classic"),
                                     openInTurn(browse::Generation::Classic)));
}

TEST_F(ItemShow, TheUnifiedEditorShowsEveryControlAtItsSize)
{
    expectLaidOut(browse::Generation::Unified, QStringLiteral("unified"));
}

TEST_F(ItemShow, TheClassicEditorShowsEveryControlAtItsSize)
{
    expectLaidOut(browse::Generation::Classic, QStringLiteral("classic"));
}

TEST_F(ItemShow, WithoutLowerPagesBothEditorsShowTheirTaxesAtTheirSize)
{
    // Both generations run in one test. expectShortLaidOut() lists the company anew each time,
    // which switches the header and editor that modify() works with.
    for (browse::Generation generation :
         {browse::Generation::Unified, browse::Generation::Classic}) {
        SCOPED_TRACE(generation == browse::Generation::Classic ? "classic" : "unified");
        expectShortLaidOut(generation);
    }
}

TEST_F(ItemShow, UnifiedQuantityAndUnitValueShowWhereTheyWereTyped)
{
    typeQuantityAndUnitValue(browse::Generation::Unified);
}

TEST_F(ItemShow, ClassicQuantityAndUnitValueShowWhereTheyWereTyped)
{
    typeQuantityAndUnitValue(browse::Generation::Classic);
}

TEST_F(ItemShow, TheClassicHeadersAddAndModifyEditItsItemRows)
{
    // This test drives the header itself instead of going through modify(), because it saves rows
    // and needs steps in the header between two editors.
    listCompany(1, browse::Generation::Classic);
    ASSERT_TRUE(m_data->notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), 1.0));
    // Reads the stored items straight from the database, past the queries of the screen, as for
    // example "581@81 x10": material, warehouse and quantity, ordered by item number.
    auto stored = [this] {
        return value(
                   QStringLiteral("SELECT string_agg(codigo_material || '@' || codigo_almoxarifado "
                                  "|| ' x' || CAST(quantidade_conversao AS float8), ', ' ORDER BY "
                                  "sequencial_item_entrada) FROM norva_mat.item_entrada WHERE "
                                  "sequencial_nota_entrada = 1"))
            .toString();
    };
    m_header->disableExistingDocumentControls();
    m_header->selectItemsTab();
    duringModal(
        [&] { classic->AlteraRegistro(&m_data->notaEntrada()); },
        {[&] {
             // Step one, in the header: the script's single item is listed, and the add button
             // opens the editor for a new row.
             clickTab(classic->TabSheetItens);
             EXPECT_EQ(classic->DBGrid3->model()->rowCount(), 1);
             click(classic->b_add_item);
         },
         [&] {
             items::ItemEditor *f = F_Nota_Entrada_Detalhe_Item;
             // The editor works on the header's own query rather than a copy, which is why the
             // states checked here and below can be read from the header.
             EXPECT_EQ(f->MainTable, classic->Q_Item_Entrada);
             EXPECT_EQ(classic->Q_Item_Entrada->state(), db::DataSetState::Insert);
             // Material, warehouse and quantity are the values typed for the new item. Saving
             // closes the editor, and the next step finds itself in the header again.
             retype(f->DBEdit1, QStringLiteral("581"));
             retype(f->DBEdit11, QStringLiteral("81"));
             retype(f->DBEdit13, QStringLiteral("4"));
             click(f->B_Grava);
         },
         [&] {
             EXPECT_EQ(classic->DBGrid3->model()->rowCount(), 2) << "re-read after the add";
             // The added item comes first in the list because its number is lower than the
             // script's 981.
             EXPECT_EQ(stored(), QStringLiteral("581@81 x4, 581@81 x10"));
             // After the add the query may stand on another row, so the script's item is located
             // before "Modifica" is clicked.
             ASSERT_TRUE(
                 classic->Q_Item_Entrada->locate(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), 981.0));
             click(classic->b_modifica_item);
         },
         [&] {
             items::ItemEditor *f = F_Nota_Entrada_Detalhe_Item;
             // The same editor object now has to be in edit state on an existing row, where the
             // material may no longer be changed.
             EXPECT_EQ(classic->Q_Item_Entrada->state(), db::DataSetState::Edit);
             EXPECT_TRUE(classic->Q_Item_Entrada->fieldByName(QStringLiteral("CODIGO_MATERIAL"))
                             .isReadOnly());
             retype(f->DBEdit13, QStringLiteral("12"));
             click(f->B_Grava);
         },
         [&] { click(classic->B_Sair); }});
    // Checked after the header has closed too: just the quantity of item 981 went from 10 to 12,
    // and the added item kept its 4.
    EXPECT_EQ(stored(), QStringLiteral("581@81 x4, 581@81 x12"));
}

TEST_F(ItemShow, AMovedWindowStaysOnTheScreen)
{
    listCompany(1);
    modify(1, [&](items::ItemEditor &f) {
        const QRect tela = f.screen()->geometry();
        // Narrowed so that the window fits the screen with room to spare; otherwise a position
        // such as x = 50 could already push its right edge outside.
        f.resize(500, f.height());
        // Taken after the resize and with the frame, because it is the outer edge that has to stop
        // at the border of the screen.
        const int largura = f.frameGeometry().width();
        // One move past the left edge, one past the right and one past the top. On a screen 1920
        // wide with a frame 500 wide, the second asks for x = 1820 and has to end at 1420. The
        // coordinate that was in range must be kept, as the 50 of the last move shows.
        const struct
        {
            QPoint to, expected;
        } moves[] = {
            {{-40, 0}, {0, 0}},
            {{tela.width() - 100, 0}, {tela.width() - largura, 0}},
            {{50, -30}, {50, 0}},
        };
        for (const auto &m : moves) {
            f.move(m.to);
            // The correction may arrive some events after the move, so the loop waits up to 50 x
            // 10 ms and stops as soon as the position fits.
            for (int i = 0; i < 50 && f.frameGeometry().topLeft() != m.expected; ++i)
                QTest::qWait(10);
            EXPECT_EQ(f.frameGeometry().topLeft(), m.expected) << m.to.x() << "," << m.to.y();
        }
    });
}

TEST_F(ItemShow, TheMaterialLookupShowsBlockedMaterialsInRed)
{
    listCompany(1);
    // The editor is not opened here; it lends its colouring routine to a lookup that the test
    // creates itself.
    items::ItemEditor *f = editor();
    TF_PesquisaGlobal2 lookup(nullptr);
    ui::DBGrid *grid = lookup.DBGrid1;
    // The handler holds plain pointers to the editor and the grid, so both have to live as long as
    // the lookup can paint.
    grid->onDrawColumnCell = [f, grid](int row, ui::GridColumn *c, ui::GridCellStyle &s) {
        f->CorGridPesquisa(grid, row, c, s);
    };
    QStringList seen;
    duringModal(
        [&] {
            // The rows are literals in the query, so no material has to be stored. The caption of
            // the third column matters, as it carries the state that marks a material as blocked.
            lookup.Open(QStringLiteral("SELECT * FROM (VALUES (581, 'Boi gordo', 'Ativo'), (582, "
                                       "'Vaca magra', 'Bloqueado')) AS m(codigo, nome, "
                                       "\"Situação\") ORDER BY codigo"),
                        1, 2, 0, pgSingle);
        },
        {[&] {
            // The delegate is asked for the style it would paint with, so colours can be compared
            // without reading pixels.
            auto *delegate = static_cast<ui::GridDelegate *>(grid->itemDelegate());
            focus(grid);
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                // Column 1, counted from 0, is the material's name. The red is thus checked on a
                // cell other than the one that holds the state.
                const QModelIndex cell = grid->model()->index(row, 1);
                // Every row is asked plain and selected, since the selection's white text has to
                // win over the red of a blocked material.
                for (bool selected : {false, true})
                    seen << QStringLiteral("%1 %2: %3")
                                .arg(cell.data().toString(),
                                     selected ? QStringLiteral("selected")
                                              : QStringLiteral("plain"),
                                     delegate->cellStyle(cell, selected).textColor.name());
            }
            // Cancelling closes the lookup and lets Open() return; the texts gathered in seen are
            // compared after that.
            click(lookup.B_Cancela);
        }});
    EXPECT_EQ(seen.join(QLatin1Char('\n')), QStringLiteral("Boi gordo plain: #000000\n"
                                                           "Boi gordo selected: #ffffff\n"
                                                           "Vaca magra plain: #ff0000\n"
                                                           "Vaca magra selected: #ffffff"));
}

} // namespace
