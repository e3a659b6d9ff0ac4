#pragma once

// The recipient's manifest dialog of the destined-document desk: the keys, the event and its
// justification.

#include <framework/filters/C_Filter5.h>

class QDateTimeEdit;

namespace ui {
class ComboBox;
class Label;
class Memo;
class Edit;
} // namespace ui

class TF_Notas_Destinadas_Mde : public TFilter5
{
    Q_OBJECT
public:
    explicit TF_Notas_Destinadas_Mde(QWidget *owner = nullptr);
    ~TF_Notas_Destinadas_Mde() override;

    ui::Label *Label1;
    ui::Memo *Memo1;
    ui::Label *Label2;
    /// Date and time of the event, shown to the user only.
    QDateTimeEdit *cxDataEvento;
    ui::Label *Label3;
    ui::Edit *edFuso;
    ui::Label *Label4;
    ui::ComboBox *ComboBox1;
    ui::Label *Label5;
    ui::Memo *Memo2;

    void FormCreate();
};

extern TF_Notas_Destinadas_Mde *F_Notas_Destinadas_Mde;
