/*
 * Builds a group box docked at the bottom of the tab and fills it from a table of captions, fields
 * and positions, so a new value needs only a new row. The group's pointer is stored in the
 * header's controls for whoever shows it later; the labels and texts inside are not stored.
 */
#include "cartafretegroup.h"

#include "headerlayout.h"

#include <invoice/header/context/headercontrols.h>
#include <platform/ui/groupbox.h>
#include <platform/uidata/dbtext.h>

namespace header::layout {

void cartaFreteGroup(HeaderControls &h, QWidget *tab, db::DataSource *ds)
{
    h.gbCartaFrete = aligned<ui::GroupBox>(tab, "gbCartaFrete", ui::Align::Bottom, 96,
                                           QStringLiteral("Carta Frete"));
    h.gbCartaFrete->setVisible(false);
    // Two rows, the 44-digit keys first in each, so that both fit beside their numbers.
    const struct
    {
        const char *name, *caption, *field;
        int left, top, width;
    } campos[] = {
        {"DBTextChaveCte", "Chave CTe", "CHAVE_CTE", 8, 20, 320},
        {"DBTextNumeroCte", "Número CTe", "NUMERO_CTE", 336, 20, 90},
        {"DBTextValorCte", "Valor CTe", "VALOR_CTE", 434, 20, 100},
        {"DBTextEmpresaCte", "Empresa", "EMPRESA_CTE", 542, 20, 300},
        {"DBTextChaveCartaFrete", "Chave Carta Frete", "CHAVE_CARTA_FRETE", 8, 56, 320},
        {"DBTextNumeroCartaFrete", "Carta Frete", "NUMERO_CARTA_FRETE", 336, 56, 90},
        {"DBTextValorCartaFrete", "Vlr Carta Frete", "VALOR_CARTA_FRETE", 434, 56, 100},
    };
    // Each row gives a caption and, 14 lower, its value: CHAVE_CARTA_FRETE has its caption at 56
    // and its text from 70 to 87, inside the group's height of 96.
    for (const auto &c : campos) {
        labelAt(h.gbCartaFrete, (QByteArray(c.name) + "_Label").constData(), c.caption, c.left,
                c.top);
        bound<ui::DBText>(h.gbCartaFrete, c.name, ds, c.field, c.left, c.top + 14, c.width, 17);
    }
}

} // namespace header::layout
