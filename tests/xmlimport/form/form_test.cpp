// The mapping form as it shows: its grids (bands, captions, editing, lookup buttons, footer) for
// both generations, and the set-up of its show for each document kind.
#include "formscreen.h"

#include <invoice/browse/importcontext.h>

#include <tests/support/golden.h>
#include <tests/support/ui_driver.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridlookupproperties.h>
#include <platform/uidata/gridtableview.h>

#include <QApplication>

#include <gtest/gtest.h>

using namespace ui::test;

namespace formtest {
namespace {

// Turns the grids and memory tables of both form generations into plain text and compares it with
// stored golden texts, then shows the classic form once per document kind. A grid's text is built
// up from column to grid to form, so a changed caption, field, column order or editing rule
// appears as a changed line. The golden tests read the forms as constructed, without showing them.
// The show test sets kind, company and loader first, because the show itself uses them, and checks
// the outcome from inside the modal run.
QString editing(const xmlimport::DeParaForm &f, const ui::GridTableView *view,
                const ui::GridColumn *c)
{
    // A check box ends the description here, so its read-only state, lookup and F3 are not part of
    // the golden text.
    if (c->isCheckBox())
        return QStringLiteral("check box");
    QStringList parts;
    // Either level is enough to lock a cell: an editable column in a read-only view is listed as
    // read-only.
    parts << ((view->isReadOnly() || c->isReadOnly()) ? QStringLiteral("read-only")
                                                      : QStringLiteral("editable"));
    // A column may have no properties at all. Button and memo are told by kind, a list by its
    // class, since its source and fields exist only there.
    if (const ui::GridEditProperties *p = c->properties()) {
        if (p->kind() == ui::GridEditProperties::Kind::Button)
            parts << QStringLiteral("button");
        if (p->kind() == ui::GridEditProperties::Kind::Memo)
            parts << QStringLiteral("memo of %1").arg(p->maxLength());
        if (const auto *list = qobject_cast<const ui::GridLookupProperties *>(p))
            parts << QStringLiteral("list of %1 (%2, %3)")
                         .arg(list->listSource()->dataSet()->objectName(), list->keyField(),
                              list->listField());
    }
    // A negative number means the column has no lookup. An editable button column with lookup 5
    // that also opens by key gives "editable button lookup 5 F3".
    if (f.pesquisaDaColunaDaGrade(c) >= 0)
        parts << QStringLiteral("lookup %1").arg(f.pesquisaDaColunaDaGrade(c));
    if (f.abreComF3(c))
        parts << QStringLiteral("F3");
    return parts.join(QLatin1Char(' '));
}

/// One line per column: band, caption, field, editing, hidden, footer.
QString rendering(const xmlimport::DeParaForm &f, const QString &title,
                  const ui::GridTableView *view)
{
    QString out = QStringLiteral("== ") + title + QLatin1Char('\n');
    // The cast gives null for a grid without bands; its lines then start at the caption and have
    // one cell less.
    const auto *banded = qobject_cast<const ui::GridBandedTableView *>(view);
    for (const ui::GridColumn *c : view->columns()) {
        QStringList cells;
        if (banded)
            cells << banded->bandCaption(c->band());
        cells << c->caption() << c->fieldName() << editing(f, view, c);
        // Hidden columns stay in the list, so one that becomes visible, or disappears, changes the
        // text.
        if (!c->isVisible())
            cells << QStringLiteral("hidden");
        // Only sums are written; a footer of another kind leaves no trace in the line.
        if (c->footerKind() == ui::FooterKind::Sum)
            cells << QStringLiteral("sum ") + c->footerFormat();
        out += cells.join(QStringLiteral(" | ")) + QLatin1Char('\n');
    }
    return out;
}

// The order of the grids and the closing note are part of the golden text, so moving a call here
// changes both stored files.
QString renderingOf(xmlimport::DeParaForm &f)
{
    return rendering(f, QStringLiteral("cxGrid1DBBandedTableView1"), f.cxGrid1DBBandedTableView1) +
           rendering(f, QStringLiteral("cxGrid2"), f.cxGrid2()) +
           rendering(f, QStringLiteral("cxGrid3"), f.cxGrid3()) +
           rendering(f, QStringLiteral("cxGrid5"), f.cxGrid5) + QStringLiteral("note: ") +
           f.lbAgrupar->caption() + QLatin1Char('\n');
}

using MappingForm = FormScreen;

// Both generations go through the same rendering, each against its own golden file, so a change in
// the shared core can show in both.
TEST_F(MappingForm, GridsOfBothGenerations)
{
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3> classic(
        ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3>());
    EXPECT_EQ(classic->caption(), QStringLiteral("Importação de XML CTe 3.00 e NFe 4.00"));
    EXPECT_TRUE(classic->isMaximizedState());
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("xmlimport/form"),
                                     QStringLiteral("grids_classic"), renderingOf(*classic)));
    std::unique_ptr<UnifiedForm> unified(ui::createForm<UnifiedForm>());
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("xmlimport/form"),
                                     QStringLiteral("grids_unified"), renderingOf(*unified)));
}

/// Each memory table's fields: name, class, size, display format.
QString dataModel(xmlimport::DeParaForm &f)
{
    QString out;
    // The order is fixed by this list, not by the form, and is part of the golden text.
    for (db::Query *t : {f.RxMemoryData, f.RxMemoryDataAux, f.RxMTitulos, f.RxMemoryDocRelacionados,
                         f.RxMDistribuicaoCusto, f.RxMDistribuicaoCustoAux, f.RxMemoryOrdemCompra,
                         f.RxMemoryBO, f.RxMemoryOcAnimais}) {
        // A null table is passed over without a heading, which lets one function serve both forms.
        if (!t)
            continue;
        out += QStringLiteral("== ") + t->objectName() + QLatin1Char('\n');
        for (int i = 0; i < t->fieldCount(); ++i) {
            const db::Field &fl = t->field(i);
            QStringList cells{fl.fieldName(), fl.className()};
            // Size and format are written only when set, so the third cell is a format where a
            // field has no size.
            if (fl.size() > 0)
                cells << QString::number(fl.size());
            if (!fl.displayFormat().isEmpty())
                cells << fl.displayFormat();
            out += cells.join(QStringLiteral(" | ")) + QLatin1Char('\n');
        }
    }
    return out;
}

TEST_F(MappingForm, MemoryTablesOfBothGenerations)
{
    std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3> classic(
        ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3>());
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("xmlimport/form"),
                                     QStringLiteral("tables_classic"), dataModel(*classic)));
    std::unique_ptr<UnifiedForm> unified(ui::createForm<UnifiedForm>());
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("xmlimport/form"),
                                     QStringLiteral("tables_unified"), dataModel(*unified)));
    // Texts are cut to their size as the grid writes them.
    db::Query *t = classic->RxMemoryData;
    t->append();
    // The text has 49 characters and 40 are kept, so the cut falls inside the last long word:
    // EMBALADA becomes EMBALAD.
    t->fieldByName(QStringLiteral("ProdutoDescricao"))
        .setValue(QStringLiteral("CARNE BOVINA DESOSSADA RESFRIADA EMBALADA A VACUO"));
    t->post();
    EXPECT_EQ(t->fieldByName(QStringLiteral("ProdutoDescricao")).asString(),
              QStringLiteral("CARNE BOVINA DESOSSADA RESFRIADA EMBALAD"));
}

// The show for each kind: the item grid's height, the title panel, the kind the other units
// read, the category cleared, the retained-ST kinds listed and the focus on the emission date.
TEST_F(MappingForm, ShowSetsTheFormUpForTheDocumentKind)
{
    // The kind's number goes in; its name, the item grid's height and the title panel's visibility
    // are expected. The CT-e grid is 52 lower than the NF-e one, and only the CT-e shows the
    // panel.
    struct Case
    {
        int rgptipo;
        const char *kind;
        int gridHeight;
        bool titles;
    } cases[] = {{0, "NFe", 262, false}, {1, "CTe", 210, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        std::unique_ptr<TF_Nota_Entrada_DE_PARA_Produtos_V3> f(
            ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3>());
        f->tipoDialogo = c.rgptipo;
        f->codEmpresa = 1.0;
        // A leftover category, so that the empty text checked later is the work of the show.
        f->edt_CategoriaEntrada->setText(QStringLiteral("7"));
        // A row of an earlier showing, and the loader's rows out of the material's order.
        auto addRow = [&](const char *material) {
            // The guard lives until the lambda returns, so it covers the post as well as the
            // write, and the events are back before the next row.
            const SemEventosDeCampo semEventos(f->RxMemoryData);
            f->RxMemoryData->append();
            f->RxMemoryData->fieldByName(QStringLiteral("ProdutoPara"))
                .setValue(QString::fromLatin1(material));
            f->RxMemoryData->post();
        };
        addRow("999");
        // The checks inside the loader count only if it runs; this flag makes a show that never
        // calls it fail.
        bool loaded = false;
        f->carregaDocumento = [&] {
            loaded = true;
            EXPECT_EQ(browse::importContext().TipoDocumentoImportacao, QString::fromLatin1(c.kind));
            // The flag is down while rows are loading and up once the show is done, so it is
            // checked here and again in the modal step.
            EXPECT_FALSE(f->Confere);
            // Row 999 must be gone before the loader starts, or it would mix with the new
            // document's rows.
            EXPECT_TRUE(f->RxMemoryData->isEmpty());
            addRow("503");
            addRow("501");
            addRow("502");
        };
        // These checks need the form on screen: visibility and focus are settled by the show. The
        // step ends by setting a modal result, which lets the run return.
        runModal(*f, {[&] {
            EXPECT_TRUE(loaded);
            EXPECT_TRUE(f->Confere);
            EXPECT_EQ(f->cxGrid1->height(), c.gridHeight);
            EXPECT_EQ(f->pTituloPagar->isVisible(), c.titles);
            EXPECT_EQ(f->edt_CategoriaEntrada->text(), QString());
            EXPECT_EQ(f->Q_FormatoST->recordCount(), 3);
            EXPECT_TRUE(f->Q_ParametrosMateriais->isActive());
            EXPECT_EQ(f->activeControl(), f->edt_DataEmi);
            f->setModalResult(ui::ModalResult::Cancel);
        }});
    }
}

} // namespace
} // namespace formtest
