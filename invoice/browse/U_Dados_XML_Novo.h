#pragma once

// The unified XML import dialog; the import itself comes with its own screens.

#include <platform/ui/form.h>

class TF_Dados_XML_Novo : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Dados_XML_Novo(QWidget *owner);
};

extern TF_Dados_XML_Novo *F_Dados_XML_Novo;
