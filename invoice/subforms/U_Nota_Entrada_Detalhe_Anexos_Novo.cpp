#include "U_Nota_Entrada_Detalhe_Anexos_Novo.h"

TF_Nota_Entrada_Detalhe_Anexos_Novo *F_Nota_Entrada_Detalhe_Anexos_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Anexos_Novo::TF_Nota_Entrada_Detalhe_Anexos_Novo(
    header::HeaderContext &context, QWidget *owner)
    : TF_DetailGrid5(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Anexos_Novo"))
{
    setCaption(QStringLiteral("Detalhes Anexos"));
    DS_NotaEntradaAnexos = context.dataSource(QStringLiteral("DS_NotaEntradaAnexos"));
}

TF_Nota_Entrada_Detalhe_Anexos_Novo::~TF_Nota_Entrada_Detalhe_Anexos_Novo()
{
    if (F_Nota_Entrada_Detalhe_Anexos_Novo == this)
        F_Nota_Entrada_Detalhe_Anexos_Novo = nullptr;
}
