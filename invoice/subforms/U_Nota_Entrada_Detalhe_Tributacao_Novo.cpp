/*
 * Builds the tax-line editor: a tax-type group and a taxation group inside one panel, plus the
 * header's source for the lines. The constructor leaves the type group disabled and the panel
 * hidden, and whoever opens the editor for a manual line changes both. Nothing here saves, as that
 * is left to the base form.
 */
#include "U_Nota_Entrada_Detalhe_Tributacao_Novo.h"

#include <invoice/items/formcontrols.h>

#include <platform/ui/panel.h>
#include <platform/ui/radiogroup.h>

#include <QVBoxLayout>

TF_Nota_Entrada_Detalhe_Tributacao_Novo *F_Nota_Entrada_Detalhe_Tributacao_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Tributacao_Novo::TF_Nota_Entrada_Detalhe_Tributacao_Novo(
    header::HeaderContext &context, QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Tributacao_Novo"))
{
    setCaption(QStringLiteral("Nota Entrada Tributação Detalhe "));
    ds_grid_tributacao = context.dataSource(QStringLiteral("ds_grid_tributacao"));
    QWidget *body = items::addClientPanel(this);
    PnlTributacao = new ui::Panel(body, QStringLiteral("PnlTributacao"));
    items::addRow(body, {}, PnlTributacao);
    auto *layout = new QVBoxLayout(PnlTributacao);
    rtipoimposto = new ui::RadioGroup(PnlTributacao, QStringLiteral("rtipoimposto"),
                                      QStringLiteral("Imposto"));
    rtipoimposto->setItems({QStringLiteral("ICMS"), QStringLiteral("IPI"), QStringLiteral("PIS"),
                            QStringLiteral("COFINS"), QStringLiteral("ISS")});
    // Values pair with captions by position, so both lists must keep the same order and length.
    // The codes are not consecutive: the fifth caption, ISS, stores 11 and not 5.
    rtipoimposto->setValues({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                             QStringLiteral("4"), QStringLiteral("11")});
    rtipoimposto->setEnabled(false);
    layout->addWidget(rtipoimposto);
    cx = new ui::RadioGroup(PnlTributacao, QStringLiteral("cx"), QStringLiteral("Tributação"));
    cx->setItems({QStringLiteral("Tributado"), QStringLiteral("Isentas"), QStringLiteral("Outras"),
                  QStringLiteral("Diferença")});
    cx->setValues(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    layout->addWidget(cx);
    // Both groups are children of this panel, so this one call hides them together.
    PnlTributacao->setVisible(false);
}

TF_Nota_Entrada_Detalhe_Tributacao_Novo::~TF_Nota_Entrada_Detalhe_Tributacao_Novo()
{
    if (F_Nota_Entrada_Detalhe_Tributacao_Novo == this)
        F_Nota_Entrada_Detalhe_Tributacao_Novo = nullptr;
}
