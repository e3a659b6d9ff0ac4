// The mapping form as it shows: its grids (bands, captions, editing, lookup buttons, footer) for
// both generations, and the set-up of its show for each document kind.
#include "formscreen.h"

#include <tests/support/golden.h>
#include <tests/support/ui_driver.h>

#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridtableview.h>

#include <QApplication>

#include <gtest/gtest.h>

using namespace ui::test;

namespace formtest {
namespace {

QString editing(const ui::GridTableView *view, const ui::GridColumn *c)
{
    if (c->isCheckBox())
        return QStringLiteral("check box");
    QStringList parts;
    parts << ((view->isReadOnly() || c->isReadOnly()) ? QStringLiteral("read-only")
                                                      : QStringLiteral("editable"));
    if (const ui::GridEditProperties *p = c->properties()) {
        if (p->kind() == ui::GridEditProperties::Kind::Button)
            parts << QStringLiteral("button");
        if (p->kind() == ui::GridEditProperties::Kind::Memo)
            parts << QStringLiteral("memo");
    }
    return parts.join(QLatin1Char(' '));
}

/// One line per column: band, caption, field, editing, hidden, footer.
QString rendering(const QString &title, const ui::GridTableView *view)
{
    QString out = QStringLiteral("== ") + title + QLatin1Char('\n');
    const auto *banded = qobject_cast<const ui::GridBandedTableView *>(view);
    for (const ui::GridColumn *c : view->columns()) {
        QStringList cells;
        if (banded)
            cells << banded->bandCaption(c->band());
        cells << c->caption() << c->fieldName() << editing(view, c);
        if (!c->isVisible())
            cells << QStringLiteral("hidden");
        if (c->footerKind() == ui::FooterKind::Sum)
            cells << QStringLiteral("sum ") + c->footerFormat();
        out += cells.join(QStringLiteral(" | ")) + QLatin1Char('\n');
    }
    return out;
}

QString renderingOf(xmlimport::DeParaForm &f)
{
    return rendering(QStringLiteral("cxGrid1DBBandedTableView1"), f.cxGrid1DBBandedTableView1) +
           rendering(QStringLiteral("cxGrid2"), f.cxGrid2) +
           rendering(QStringLiteral("cxGrid3"), f.cxGrid3) +
           rendering(QStringLiteral("cxGrid5"), f.cxGrid5) + QStringLiteral("note: ") +
           f.lbAgrupar->caption() + QLatin1Char('\n');
}

using MappingForm = FormScreen;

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

// The show for each kind: the item grid's height, the title panel, the kind the other units
// read, the category cleared, the retained-ST kinds listed and the focus on the emission date.
TEST_F(MappingForm, ShowSetsTheFormUpForTheDocumentKind)
{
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
        f->edt_CategoriaEntrada->setText(QStringLiteral("7"));
        bool loaded = false;
        f->carregaDocumento = [&] {
            loaded = true;
            EXPECT_EQ(xmlimport::TipoDocumentoImportacao, QString::fromLatin1(c.kind));
            EXPECT_FALSE(f->Confere);
        };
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
