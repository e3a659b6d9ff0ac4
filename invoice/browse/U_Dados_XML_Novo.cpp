/*
 * Builds the unified XML import form, setting its name and caption only.
 */
#include "U_Dados_XML_Novo.h"

TF_Dados_XML_Novo *F_Dados_XML_Novo = nullptr;

TF_Dados_XML_Novo::TF_Dados_XML_Novo(QWidget *owner)
    : ui::Form(owner, QStringLiteral("F_Dados_XML_Novo"))
{
    setCaption(QStringLiteral("Importação XML"));
}
