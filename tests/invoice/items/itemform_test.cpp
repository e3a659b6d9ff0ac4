// The item editor's form in both generations, opened as the user opens it: the unified one by
// the unified header's "Adiciona", the classic one over the classic header. Its pages, captions,
// bound columns and own datasets are rendered and compared with the reference of each
// generation.
#include <tests/invoice/header/support/headerscreen.h>

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Novo.h>
#include <invoice/items/itemfactory.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/control.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcontrol.h>

#include <tests/support/golden.h>
#include <tests/support/ui_scripteddialogs.h>

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

using namespace ui::test;

/// One line per control of the screens layer, indented by nesting: class, name, caption and,
/// for a data-aware control, its source and column; then the form's own datasets.
void renderControls(const QWidget *parent, int depth, QStringList &lines)
{
    // Filled in one of two ways, then rendered by the same loop below.
    QList<QWidget *> children;
    if (auto *pages = qobject_cast<const ui::PageControl *>(parent)) {
        // a page control's sheets in page order
        for (int i = 0; i < pages->count(); ++i)
            children << pages->widget(i);
    } else {
        // Direct children only, in the order QObject keeps them, because the recursion at the end
        // of the loop takes care of the deeper levels. Children that are not widgets, such as
        // datasets, are skipped here and listed by render.
        for (QObject *child : parent->children())
            if (auto *w = qobject_cast<QWidget *>(child))
                children << w;
    }
    for (QWidget *w : children) {
        // The indentation grows only when the widget gets a line of its own. Inside a skipped
        // container the depth stays the same, so its children appear at the level of the container
        // itself.
        int next = depth;
        // Plain Qt helper widgets fail the cast, and a control with neither name nor caption would
        // give a line that identifies nothing. Neither gets a line, but both are still descended
        // into.
        if (auto *c = dynamic_cast<ui::Control *>(w);
            c && !(w->objectName().isEmpty() && c->caption().isEmpty())) {
            QString line =
                QString(depth * 2, QLatin1Char(' ')) + QString::fromLatin1(c->vclClass());
            if (!w->objectName().isEmpty())
                line += QLatin1Char(' ') + w->objectName();
            if (!c->caption().isEmpty())
                line += QStringLiteral(" \"%1\"").arg(c->caption());
            // A control with no data source prints "-" in its place, so an unbound control shows
            // up in the comparison too.
            if (auto *d = dynamic_cast<ui::DBControl *>(w))
                line +=
                    QStringLiteral(" [%1.%2]")
                        .arg(d->dataSource() ? d->dataSource()->objectName() : QStringLiteral("-"),
                             d->dataField());
            lines << line;
            next = depth + 1;
        }
        renderControls(w, next, lines);
    }
}

// Builds the text compared with the reference: the form's name and caption, its controls from
// depth 1 (two spaces), then its datasets. Any change of order, name, caption or binding changes
// this text.
QString render(const items::ItemEditor &editor)
{
    QStringList lines{editor.objectName() + QStringLiteral(" \"") + editor.caption() +
                      QLatin1Char('"')};
    renderControls(&editor, 1, lines);
    lines << QStringLiteral("datasets:");
    // Looks at the form's direct children only, so datasets owned by the header are not listed.
    // The open or closed state of each query is part of the text, which makes it depend on the
    // moment render is called.
    for (QObject *o : editor.children()) {
        if (auto *q = qobject_cast<db::Query *>(o))
            lines << QStringLiteral("  query ") + q->objectName() +
                         (q->isActive() ? QStringLiteral(" open") : QStringLiteral(" closed"));
        else if (qobject_cast<db::UpdateSql *>(o))
            lines << QStringLiteral("  update ") + o->objectName();
        else if (auto *s = qobject_cast<db::DataSource *>(o))
            lines << QStringLiteral("  source ") + s->objectName() + QStringLiteral(" on ") +
                         (s->dataSet() ? s->dataSet()->objectName() : QStringLiteral("-"));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

using ItemForm = headertest::HeaderScreen;

TEST_F(ItemForm, TheUnifiedHeadersAddOpensTheUnifiedEditorOnItsItemRow)
{
    registerItemSituations(); // the new item's, which the show checks
    listCompany(1);
    // Declared outside the nested callbacks because the editor is rendered while it is open, but
    // compared only after both modal loops have ended.
    QString shown;
    const items::ItemEditor *opened = nullptr;
    alter(1, {[&] {
              clickTab(e->TabSheetItens);
              // Taken before the click, to prove below that "Adiciona" shows the editor the header
              // already had and does not make a second one.
              TF_DetailGrid2 *editor = e->subForms()->item()->editor();
              duringModal([&] { click(e->b_add_item); }, {[&] {
                              opened = F_Nota_Entrada_Detalhe_Item_Novo;
                              ASSERT_TRUE(opened);
                              // The global is cast to the type the service returns, so that the
                              // two pointers are compared as the same type.
                              EXPECT_EQ(
                                  static_cast<TF_DetailGrid2 *>(F_Nota_Entrada_Detalhe_Item_Novo),
                                  editor);
                              // The editor works on the header's own item dataset, not on a copy,
                              // and the click has already put that dataset into insert.
                              EXPECT_EQ(opened->DS_Item_Entrada->dataSet(), e->Q_Item_Entrada);
                              EXPECT_EQ(e->Q_Item_Entrada->state(), db::DataSetState::Insert);
                              shown = render(*opened);
                              // Scripted before the click, because the question is modal and has
                              // to be answered while the click is still running.
                              dialogs().expectMessage(
                                  ui::MessageKind::Confirmation, ui::ModalResult::No,
                                  QStringLiteral("Dados alterados. Deseja gravar o registro?"));
                              click(editor->B_Sair);
                          }});
          }});
    // A failed ASSERT inside a callback leaves only that callback. Checking again here stops the
    // test before an empty text is compared with the reference.
    ASSERT_TRUE(opened);
    // the unnamed queries: the situation statements the opening's run keeps prepared
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemform_unified"), shown));
}

TEST_F(ItemForm, TheClassicHeaderCreatesTheClassicEditorAndReleasesIt)
{
    // Here the editor exists as soon as the classic header does, so it is rendered without being
    // opened through an item.
    listCompany(1, browse::Generation::Classic);
    ASSERT_TRUE(classic);
    ASSERT_TRUE(F_Nota_Entrada_Detalhe_Item);
    ASSERT_TRUE(classic->itemEditor());
    EXPECT_EQ(classic->itemEditor()->form(), F_Nota_Entrada_Detalhe_Item);
    // Rendered now, since the form is gone by the time the text is compared.
    const QString shown = render(*F_Nota_Entrada_Detalhe_Item);
    // A QPointer turns null when its object is destroyed, so it can be asked about the editor
    // after the deletion.
    QPointer<QWidget> editor = F_Nota_Entrada_Detalhe_Item;
    m_header.reset();
    delete classic;
    classic = nullptr;
    // Deferred deletions normally wait for the event loop, which is not running here. Without this
    // call an editor released by deleteLater would still be alive at the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editor.isNull());
    // The global must be cleared as well, or later code would find a pointer to a destroyed form.
    EXPECT_EQ(F_Nota_Entrada_Detalhe_Item, nullptr);
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("invoice/items"),
                                     QStringLiteral("itemform_classic"), shown));
}

} // namespace
