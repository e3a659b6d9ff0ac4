/*
 * Builds the page control of the header form and fills its first page with captioned fields bound
 * to one data source. The file-local row template does the work: it creates a control, binds it,
 * captions it and appends it to the page's form layout. The two public add functions expose that
 * template for plain edits and dates, so a caller can append more rows to the same page later.
 * Widgets are handed to Qt parents, and the struct passed in only keeps pointers to them.
 */
#include "classiccontrols.h"
#include <invoice/header/context/controls/cpfcnpjedit.h>

#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace header {

namespace {

// Creates the layout on the first call for a parent and reuses it afterwards, so rows stack in
// call order. The parent must have either no layout or a form layout, because Qt does not replace
// a layout that is already installed.
QFormLayout *formLayoutOf(QWidget *parent)
{
    if (auto *l = qobject_cast<QFormLayout *>(parent->layout()))
        return l;
    return new QFormLayout(parent);
}

// Control needs a (parent, name) constructor plus the two data setters. With name "DBEdit5" the
// caption is named "DBEdit5_Label", a suffix that later lookups depend on.
template <typename Control>
Control *addRow(QWidget *parent, const QString &name, const QString &label, db::DataSource *ds,
                const QString &field, QWidget *beside = nullptr)
{
    auto *control = new Control(parent, name);
    control->setDataSource(ds);
    control->setDataField(field);
    auto *caption = new ui::Label(parent, name + QStringLiteral("_Label"), label);
    // Set explicitly because the row may hold a container instead of the control, and the caption
    // should still lead to the control.
    caption->setBuddy(control);
    if (beside) {
        auto *row = new QWidget(parent);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        // Both widgets move from the page into the container, which then owns them; a recursive
        // findChild from the page still reaches them.
        control->setParent(row);
        beside->setParent(row);
        h->addWidget(control);
        h->addWidget(beside);
        formLayoutOf(parent)->addRow(caption, row);
    } else {
        formLayoutOf(parent)->addRow(caption, control);
    }
    return control;
}

} // namespace

ui::DBEdit *addBoundEdit(QWidget *parent, const QString &name, const QString &label,
                         db::DataSource *ds, const QString &field)
{
    return addRow<ui::DBEdit>(parent, name, label, ds, field);
}

ui::DBDateEdit *addBoundDate(QWidget *parent, const QString &name, const QString &label,
                             db::DataSource *ds, const QString &field)
{
    return addRow<ui::DBDateEdit>(parent, name, label, ds, field);
}

// Returns the "Dados" page, which is not kept in the struct, so the caller can add rows to it. The
// "Itens" page is left empty here.
ui::TabSheet *buildHeaderControls(HeaderControls &c, QWidget *form, db::DataSource *ds)
{
    c.PageControl1 = new ui::PageControl(form, QStringLiteral("PageControl1"));
    // With any other kind of layout, or none, the page control stays a child of the form but is
    // not placed by a layout.
    if (auto *v = qobject_cast<QVBoxLayout *>(form->layout()))
        v->addWidget(c.PageControl1);
    auto *dados =
        new ui::TabSheet(c.PageControl1, QStringLiteral("TabSheetDados"), QStringLiteral("Dados"));
    c.TabSheetItens =
        new ui::TabSheet(c.PageControl1, QStringLiteral("TabSheetItens"), QStringLiteral("Itens"));
    // Must exist before the row is built, since it is passed in as the widget beside the field.
    c.b_empresa = new ui::SpeedButton(dados, QStringLiteral("b_empresa"), QStringLiteral("..."));
    c.DBEdit5 = addRow<ui::DBEdit>(dados, QStringLiteral("DBEdit5"), QStringLiteral("Empresa"), ds,
                                   QStringLiteral("CODIGO_EMPRESA"), c.b_empresa);
    c.DBDateEdit1 =
        addRow<ui::DBDateEdit>(dados, QStringLiteral("DBDateEdit1"), QStringLiteral("Entrada"), ds,
                               QStringLiteral("DATA_ENTRADA"));
    c.b_categoria =
        new ui::SpeedButton(dados, QStringLiteral("b_categoria"), QStringLiteral("..."));
    c.DBEdit28 =
        addRow<ui::DBEdit>(dados, QStringLiteral("DBEdit28"), QStringLiteral("Categoria"), ds,
                           QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), c.b_categoria);
    c.DBEdit1 = addRow<ui::DBEdit>(dados, QStringLiteral("DBEdit1"), QStringLiteral("Fornecedor"),
                                   ds, QStringLiteral("CODIGO_FORNECEDOR"));
    // The row template returns only the control, so the caption is fetched by its derived name.
    // The rename has to follow the lookup; afterwards "DBEdit1_Label" no longer finds it.
    c.Label1 = dados->findChild<ui::Label *>(QStringLiteral("DBEdit1_Label"));
    c.Label1->setObjectName(QStringLiteral("Label1"));
    c.DBEdtCNPJPessoa =
        addRow<DBEditCpfCnpj>(dados, QStringLiteral("DBEdtCNPJPessoa"), QStringLiteral("CPF/CNPJ"),
                              ds, QStringLiteral("CGC_FORNECEDOR"));
    c.DBEdit3 = addRow<ui::DBEdit>(dados, QStringLiteral("DBEdit3"), QStringLiteral("Série"), ds,
                                   QStringLiteral("SERIE"));
    c.DBEdit4 = addRow<ui::DBEdit>(dados, QStringLiteral("DBEdit4"), QStringLiteral("Documento"),
                                   ds, QStringLiteral("NOTA_ENTRADA"));
    c.DBEdit10 =
        addRow<ui::DBEdit>(dados, QStringLiteral("DBEdit10"), QStringLiteral("Valor Total"), ds,
                           QStringLiteral("VALOR_TOTAL"));
    return dados;
}

} // namespace header
