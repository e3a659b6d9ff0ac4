#pragma once

// Small builders for the header's controls: each control named, placed and, when data-aware,
// bound to its field in one call.

#include <platform/ui/control.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridtableview.h>

#include <QAbstractItemView>
#include <QString>
#include <QWidget>

namespace db {
class DataSource;
}

namespace header::layout {

/// A control of class C named name on parent at (left, top), width x height.
template <typename C, typename... Args>
C *place(QWidget *parent, const char *name, int left, int top, int width, int height,
         Args &&...args)
{
    auto *c = new C(parent, QString::fromLatin1(name), std::forward<Args>(args)...);
    c->setBounds(left, top, width, height);
    return c;
}

/// A data-aware control of class C on ds.field.
template <typename C>
C *bound(QWidget *parent, const char *name, db::DataSource *ds, const char *field, int left,
         int top, int width, int height = 21)
{
    C *c = place<C>(parent, name, left, top, width, height);
    c->setDataSource(ds);
    c->setDataField(QString::fromLatin1(field));
    return c;
}

/// A container of class C aligned in its parent.
template <typename C>
C *aligned(QWidget *parent, const char *name, ui::Align align, int size = 0,
           const QString &caption = {})
{
    auto *c = new C(parent, QString::fromLatin1(name), caption);
    c->setAlign(align);
    if (size > 0) {
        if (align == ui::Align::Left || align == ui::Align::Right)
            c->setWidth(size);
        else
            c->setHeight(size);
    }
    return c;
}

/// A caption as wide as its text (one left empty is given its width where it is filled).
inline ui::Label *labelAt(QWidget *parent, const char *name, const char *text, int left, int top)
{
    auto *l = new ui::Label(parent, QString::fromLatin1(name), QString::fromUtf8(text));
    l->setBounds(left, top, l->sizeHint().width(), 14);
    return l;
}

// A lookup button is as wide as its "..." needs.
inline ui::SpeedButton *button(QWidget *parent, const char *name, const char *text, int left,
                               int top, int width = 24)
{
    return place<ui::SpeedButton>(parent, name, left, top, width, 22, QString::fromUtf8(text));
}

inline ui::GridTableView *grid(QWidget *parent, const char *name, db::DataSource *ds)
{
    auto *g = new ui::GridTableView(parent, QString::fromLatin1(name));
    g->setAlign(ui::Align::Client);
    g->setReadOnly(true);
    g->setDataSource(ds);
    return g;
}

/// The ICMS/IPI tax lines' columns of both headers, each named prefix + its field. They fit the
/// grid of the classic header's own width with a vertical scroll bar (the tab change hides the
/// button column beside it).
inline void taxLineColumns(ui::GridTableView *g, const char *prefix)
{
    const struct
    {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"TIPO_IMPOSTO", "Tipo Imposto", 78},
                   {"CODIGO_NATUREZA_OPERACAO", "Natureza", 58},
                   {"DESCRICAO_NATUREZA_OPERACAO", "Descrição", 160},
                   {"TRIBUTACAO", "Tipo", 62},
                   {"BASE_CALCULO", "Base Cálculo", 88},
                   {"ALIQUOTA", "Alíquota", 58},
                   {"IMPOSTO_CREDITADO", "Valor Imposto", 88},
                   {"OBSERVACOES", "Observações", 176}};
    for (const auto &c : colunas)
        g->createColumn(QLatin1String(prefix) + QLatin1String(c.campo), QLatin1String(c.campo),
                        QString::fromUtf8(c.titulo), c.largura);
    g->tableView()->setSelectionBehavior(QAbstractItemView::SelectRows);
}

/// The other taxes' columns of both headers, each named prefix + its field.
inline void otherTaxColumns(ui::GridTableView *g, const char *prefix)
{
    const struct
    {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"NOME_IMPOSTO", "Imposto", 200},
                   {"BASE_CALCULO", "Base Cálculo", 90},
                   {"ALIQUOTA", "Alíquota", 70},
                   {"IMPOSTO_CREDITADO", "Valor", 90}};
    for (const auto &c : colunas)
        g->createColumn(QLatin1String(prefix) + QLatin1String(c.campo), QLatin1String(c.campo),
                        QString::fromUtf8(c.titulo), c.largura);
}

inline ui::TabSheet *sheet(ui::PageControl *pc, const char *name, const char *text)
{
    return new ui::TabSheet(pc, QString::fromLatin1(name), QString::fromUtf8(text));
}

/// The classic header panel `Panel1`'s height: with the row of the rural property or the stamped
/// paper shown, or without it.
inline int alturaPanel1Classico(bool comPropriedadeOuTimbrado)
{
    return comPropriedadeOuTimbrado ? 148 : 133;
}

} // namespace header::layout
