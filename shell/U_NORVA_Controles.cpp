// Enabling and locking the input controls of a form, by the original control classes.
#include "U_NORVA.h"

#include <platform/db/field.h>
#include <platform/ui/control.h>
#include <platform/ui/vclclass.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>

#include <QTabWidget>
#include <QWidget>

namespace {

// The controls placed directly on container (Controls[]), leaving out the inner widgets of a
// compound control, which carry no original class.
QList<QWidget *> controlesDe(QWidget *container)
{
    QList<QWidget *> result;
    // A page control's controls are its pages, which Qt keeps inside a stack of its own.
    if (auto *paginas = qobject_cast<QTabWidget *>(container)) {
        for (int i = 0; i < paginas->count(); ++i)
            result << paginas->widget(i);
        return result;
    }
    for (QWidget *w : container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!ui::vclClassName(w).isEmpty() && !w->isWindow())
            result << w;
    return result;
}

bool eh(const QWidget *w, std::initializer_list<const char *> classes)
{
    for (const char *c : classes)
        if (ui::inheritsVcl(w, c))
            return true;
    return false;
}

bool ehExatamente(const QWidget *w, std::initializer_list<const char *> classes)
{
    const QByteArray name = ui::vclClassName(w);
    for (const char *c : classes)
        if (name == c)
            return true;
    return false;
}

void defineSomenteLeitura(QWidget *w, bool somenteLeitura)
{
    if (ui::Control *c = ui::control(w))
        c->setReadOnly(somenteLeitura);
}

} // namespace

void HabilitaControles(QWidget *container, bool habilitar)
{
    for (QWidget *w : controlesDe(container)) {
        if (ui::inheritsVcl(w, "TWinControl") && !controlesDe(w).isEmpty())
            HabilitaControles(w, habilitar);
        if (eh(w, {"TEdit", "TDBEdit"})) {
            defineSomenteLeitura(w, !habilitar);
        } else if (eh(w, {"TCustomEdit", "TButton", "TSpeedButton", "TRadioGroup", "TCheckBox",
                          "TDBCheckBox", "TcxRadioGroup", "TcxDBRadioGroup", "TDateEdit",
                          "TDBDateEdit", "TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox",
                          "TcxDBCurrencyEdit", "TcxGrid", "TcxDBCheckBox"})) {
            w->setEnabled(habilitar);
        }
    }
}

void HabilitaControlesComCor(QWidget *container, int habilitar)
{
    for (QWidget *w : controlesDe(container)) {
        if (ui::inheritsVcl(w, "TWinControl") && controlesDe(w).size() >= 2)
            HabilitaControlesComCor(w, habilitar);
        else if (eh(w, {"TEdit", "TDBEdit", "TCustomEdit"}))
            HabilitaCampoComCor(w, habilitar);
        else if (eh(w, {"TButton", "TSpeedButton", "TRadioGroup", "TCheckBox", "TDBCheckBox",
                        "TcxRadioGroup"}))
            w->setEnabled(habilitar == 1);
        else if (eh(w, {"TcxDBRadioGroup"}))
            defineSomenteLeitura(w, habilitar == 0);
        else if (eh(w, {"TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox", "TcxDBCalcEdit",
                        "TDBComboBox"}))
            HabilitaCampoComCor(w, habilitar);
    }
}

void HabilitaCampoComCor(QWidget *campo, int habilitar)
{
    if (!campo || !ehExatamente(campo, {"TEdit", "TDBEdit", "TMemo", "TDBMemo", "TcxDateEdit",
                                        "TcxDBDateEdit", "TDBLookupComboBox", "TDBDateEdit",
                                        "TcxDBCalcEdit", "TDBComboBox", "TcxDBMemo"}))
        return;
    ui::Control *c = ui::control(campo);
    if (!c)
        return;
    const bool memoCx = ehExatamente(campo, {"TcxDBMemo"});
    if (habilitar != 0) {
        if (!memoCx) {
            campo->setEnabled(true);
            c->setTabStop(true);
        }
        c->setReadOnly(false);
        c->setColor(ui::clWhite);
    } else {
        c->setReadOnly(true);
        if (!memoCx)
            c->setTabStop(false);
        c->setColor(ui::clMenu);
    }
}

void HabilitaCampo(QWidget *campo, bool habilitar)
{
    HabilitaCampoComCor(campo, habilitar ? 1 : 0);
}

void HabilitaCampoDiferimento(const QString &situacao, ui::DBEdit *campo, int habilitar)
{
    if (habilitar == -1 && !situacao.isEmpty())
        habilitar = BuscaValor(QStringLiteral("NORVA_fis.Situacao_Tributaria"),
                               QStringLiteral("diferimento"),
                               QStringLiteral("codigo_situacao_tributaria"), situacao)
                        .toInt();
    if (habilitar == 1) {
        campo->setEnabled(true);
        campo->setColor(ui::clWhite);
    } else {
        campo->setEnabled(false);
        if (db::Field *f = campo->field())
            f->setAsFloat(0);
        campo->setColor(ui::clMenu);
    }
}
