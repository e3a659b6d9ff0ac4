// The middleware connection, the manifest of the ticked keys, the forced download and the
// manual load of an XML.
#include "U_Nota_Entrada_Novo.h"

#include <stdexcept>

void TF_Nota_Entrada_Novo::buildManifesto() {}
void TF_Nota_Entrada_Novo::ConectaEDoc()
{
    throw std::logic_error("ConectaEDoc: não construído");
}
void TF_Nota_Entrada_Novo::b_mdeClick() {}
void TF_Nota_Entrada_Novo::ExecutaManifesto(const QString &, const QString &, const QString &) {}
void TF_Nota_Entrada_Novo::b_downloadClick() {}
void TF_Nota_Entrada_Novo::SpeedButton3Click() {}
