/*
 * Holds grid style sheets and single styles by name, and builds the standard set. createMain fills
 * one sheet element by element, stores it, then derives the other two from it, so a change to the
 * first sheet's colours reaches all three. Single styles are left empty there.
 */
#include "stylerepository.h"

#include "defaultfont.h"
#include "vclclass.h"
#include "vclcolor.h"

namespace ui {

StyleRepository::StyleRepository(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
    setVclClass(this, "TcxStyleRepository");
}

QFont StyleRepository::defaultFont()
{
    // The qualifier is needed: a plain defaultFont() here would find this member and call itself
    // without end.
    return ui::defaultFont();
}

StyleRepository *StyleRepository::createMain(QObject *parent, const QString &name)
{
    auto *repository = new StyleRepository(parent, name);
    using E = StyleSheet::Element;
    // Background first, then text, both in the encoding colorFromVcl takes.
    auto style = [](int color, int text) {
        return GridStyle{colorFromVcl(color), colorFromVcl(text), defaultFont()};
    };
    StyleSheet table(QStringLiteral("Default"), QStringLiteral("Windows Standard"));
    table.setStyle(E::Content, style(clWhite, clBlack));
    table.setStyle(E::ContentEven, style(15593713, clBlack));
    table.setStyle(E::ContentOdd, style(clWhite, clBlack));
    table.setStyle(E::Inactive, style(6956042, clWhite));
    table.setStyle(E::Selection, style(6956042, clWhite));
    table.setStyle(E::Footer, style(13160660, clBlack));
    table.setStyle(E::Group, style(clGray, 13160660));
    table.setStyle(E::GroupByBox, style(10841658, clWhite));
    table.setStyle(E::Header, style(12377822, clWindowText));
    table.setStyle(E::Indicator, style(13160660, clBlack));
    table.setStyle(E::Preview, style(clWhite, 6956042));
    repository->addStyleSheet(table);

    // Each listed element must have been set on table above, because the optional is dereferenced
    // unchecked. BandHeader is left out for that reason and is added to the banded sheet alone.
    // The caption is shared; only the name differs.
    const auto copyOfTable = [&table](const QString &name) {
        StyleSheet sheet(name, table.caption());
        for (E e : {E::Content, E::ContentEven, E::ContentOdd, E::Inactive, E::Selection, E::Footer,
                    E::Group, E::GroupByBox, E::Header, E::Indicator, E::Preview})
            sheet.setStyle(e, *table.style(e));
        return sheet;
    };
    StyleSheet banded = copyOfTable(QStringLiteral("Default2"));
    banded.setStyle(E::BandHeader, style(13160660, clBlack));
    repository->addStyleSheet(banded);

    // detail views; no colours of its own are known, so it repeats the table view's pairs
    repository->addStyleSheet(copyOfTable(QStringLiteral("SubGrid")));
    return repository;
}

const StyleSheet *StyleRepository::styleSheet(const QString &name) const
{
    const auto it = m_sheets.constFind(name);
    // Points at the entry inside m_sheets, not at a copy, so adding a sheet of the same name
    // changes what the caller sees.
    return it == m_sheets.constEnd() ? nullptr : &*it;
}

const GridStyle *StyleRepository::style(const QString &name) const
{
    const auto it = m_styles.constFind(name);
    return it == m_styles.constEnd() ? nullptr : &*it;
}

} // namespace ui
