#pragma once

// The classic XML import dialog; the import itself comes with its own screens.

#include <platform/ui/form.h>

class TF_Dados_XML : public ui::Form
{
    Q_OBJECT

public:
    explicit TF_Dados_XML(QWidget *owner);
};

extern TF_Dados_XML *F_Dados_XML;
