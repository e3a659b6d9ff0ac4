#include "U_Nota_Entrada_DE_PARA_Produtos_V3.h"

TF_Nota_Entrada_DE_PARA_Produtos_V3 *F_Nota_Entrada_DE_PARA_Produtos_V3 = nullptr;

TF_Nota_Entrada_DE_PARA_Produtos_V3::TF_Nota_Entrada_DE_PARA_Produtos_V3(QWidget *owner)
    : xmlimport::DeParaForm(owner, QStringLiteral("F_Nota_Entrada_DE_PARA_Produtos_V3"),
                            xmlimport::Geracao::Classica)
{
}

TF_Nota_Entrada_DE_PARA_Produtos_V3::~TF_Nota_Entrada_DE_PARA_Produtos_V3()
{
    if (F_Nota_Entrada_DE_PARA_Produtos_V3 == this)
        F_Nota_Entrada_DE_PARA_Produtos_V3 = nullptr;
}

QString TF_Nota_Entrada_DE_PARA_Produtos_V3::tipoDocumento() const
{
    return tipoDialogo == 0 ? QStringLiteral("NFe") : QStringLiteral("CTe");
}
