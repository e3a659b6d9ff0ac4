/*
 * Builds the classic XML import form with its name and caption.
 */
#include "U_Dados_XML.h"

TF_Dados_XML *F_Dados_XML = nullptr;

TF_Dados_XML::TF_Dados_XML(QWidget *owner) : ui::Form(owner, QStringLiteral("F_Dados_XML"))
{
    setCaption(QStringLiteral("Importação XML"));
}
