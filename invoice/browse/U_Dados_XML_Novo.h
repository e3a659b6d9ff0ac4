#pragma once

// The unified XML import dialog: the form alone; it imports nothing itself.

#include <platform/ui/form.h>

class TF_Dados_XML_Novo : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Dados_XML_Novo(QWidget *owner);
};

extern TF_Dados_XML_Novo *F_Dados_XML_Novo;
