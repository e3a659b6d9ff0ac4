/*
 * Builds the manifest dialog on top of TFilter5, entirely in code and at fixed positions. The
 * constructor creates the controls and hooks FormCreate to onCreate, which fills in the event date
 * when the form is created. Nothing here sends the event or fills in the keys: the controls are
 * public members for other code to use.
 */
#include "U_Notas_Destinadas_Mde.h"

#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/speedbutton.h>

#include <QDateTime>
#include <QDateTimeEdit>

TF_Notas_Destinadas_Mde *F_Notas_Destinadas_Mde = nullptr;

TF_Notas_Destinadas_Mde::TF_Notas_Destinadas_Mde(QWidget *owner)
    : TFilter5(owner, QStringLiteral("F_Notas_Destinadas_Mde"))
{
    setCaption(QStringLiteral("Manifestação do Destinatário"));
    SpeedButton2->setCaption(QStringLiteral("Envia"));
    resize(520, 420);
    Label1 = new ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Chaves"));
    Label1->setBounds(8, 48, 200, 16);
    Memo1 = new ui::Memo(this, QStringLiteral("Memo1"));
    Memo1->setBounds(8, 66, 500, 120);
    Memo1->setReadOnly(true);
    Label2 = new ui::Label(this, QStringLiteral("Label2"), QStringLiteral("Data Evento"));
    Label2->setBounds(8, 194, 120, 16);
    cxDataEvento = new QDateTimeEdit(this);
    cxDataEvento->setObjectName(QStringLiteral("cxDataEvento"));
    cxDataEvento->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    cxDataEvento->setGeometry(8, 212, 160, 24);
    Label3 = new ui::Label(this, QStringLiteral("Label3"), QStringLiteral("Fuso"));
    Label3->setBounds(176, 194, 60, 16);
    edFuso = new ui::Edit(this, QStringLiteral("edFuso"));
    edFuso->setBounds(176, 212, 70, 24);
    // A fixed starting text that the user can change. It is not derived from the computer's time
    // zone, whereas the date beside it comes from the local clock.
    edFuso->setText(QStringLiteral("-03:00"));
    Label4 = new ui::Label(this, QStringLiteral("Label4"), QStringLiteral("Evento"));
    Label4->setBounds(254, 194, 100, 16);
    ComboBox1 = new ui::ComboBox(this, QStringLiteral("ComboBox1"));
    ComboBox1->setBounds(254, 212, 254, 24);
    // Code that goes by the item index depends on this order, from 0 for "Conhecimento da
    // Operação" to 4 for "Desacordo".
    ComboBox1->setItems({QStringLiteral("Conhecimento da Operação"),
                         QStringLiteral("Confirmação da Operação"),
                         QStringLiteral("Desconhecimento da Operação"),
                         QStringLiteral("Operação não realizada"), QStringLiteral("Desacordo")});
    Label5 = new ui::Label(this, QStringLiteral("Label5"), QStringLiteral("Justificativa"));
    Label5->setBounds(8, 244, 200, 16);
    Memo2 = new ui::Memo(this, QStringLiteral("Memo2"));
    Memo2->setBounds(8, 262, 500, 140);
    onCreate = [this] { FormCreate(); };
}

TF_Notas_Destinadas_Mde::~TF_Notas_Destinadas_Mde()
{
    // Cleared only when it points to this instance, so destroying one dialog does not lose the
    // pointer to another.
    if (F_Notas_Destinadas_Mde == this)
        F_Notas_Destinadas_Mde = nullptr;
}

void TF_Notas_Destinadas_Mde::FormCreate()
{
    cxDataEvento->setDateTime(QDateTime::currentDateTime());
}
