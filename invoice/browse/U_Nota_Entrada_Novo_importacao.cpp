// The import of up to ten destined documents through the unified mapping form.
#include "U_Nota_Entrada_Novo.h"

void TF_Nota_Entrada_Novo::buildImportacao() {}
void TF_Nota_Entrada_Novo::b_importa_notaClick() {}
void TF_Nota_Entrada_Novo::ImportaXMLDestinado(const QVariant &, const QString &, const QString &,
                                               const QString &)
{}
QString TF_Nota_Entrada_Novo::VersaoXML(const QStringList &, const QString &)
{
    return {};
}
void TF_Nota_Entrada_Novo::CarregaXMLCTe(const QStringList &, const QString &) {}
