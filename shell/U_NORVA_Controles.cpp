// Enabling and locking the input controls of a form, by the original control classes.
#include "U_NORVA.h"

#include <platform/db/field.h>
#include <platform/ui/control.h>
#include <platform/ui/vclclass.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>

#include <QHash>
#include <QTabWidget>
#include <QVarLengthArray>
#include <QWidget>

namespace {

// The controls placed directly on container (Controls[]), leaving out the inner widgets of a
// compound control, which carry no original class.
using Controles = QVarLengthArray<QWidget *, 32>;

// Gathers one level only, so a caller that wants deeper controls calls it again on each result.
// The pointers are a snapshot and are not owned by the list; an empty container gives an empty
// list.
Controles controlesDe(QWidget *container)
{
    Controles result;
    // A page control's controls are its pages, which Qt keeps inside a stack of its own.
    if (auto *paginas = qobject_cast<QTabWidget *>(container)) {
        for (int i = 0; i < paginas->count(); ++i)
            result.append(paginas->widget(i));
        return result;
    }
    // children() also holds layouts, actions and other objects that are no widgets, so
    // isWidgetType() has to pass before the static_cast.
    for (QObject *o : container->children())
        if (o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            // A dialog parented to the container is a window of its own and is left out, so
            // locking a form does not lock it.
            if (!ui::vclClassName(w).isEmpty() && !w->isWindow())
                result.append(w);
        }
    return result;
}

// Matches by inheritance, so a rule for one class also reaches the classes derived from it.
// fromRawData wraps the literal without copying, which works because string literals outlive the
// call.
bool eh(const QByteArray &classe, std::initializer_list<const char *> classes)
{
    for (const char *c : classes)
        if (ui::vclClassInherits(classe, QByteArray::fromRawData(c, qstrlen(c))))
            return true;
    return false;
}

bool ehExatamente(const QByteArray &classe, std::initializer_list<const char *> classes)
{
    for (const char *c : classes)
        if (classe == c)
            return true;
    return false;
}

// SomenteLeitura switches read-only and leaves the enabled state alone, while Habilita switches
// the enabled state. CampoComCor passes the control to HabilitaCampoComCor; habilitaControles has
// no branch for it, so it belongs in comCor only.
enum class Acao { Nenhuma, SomenteLeitura, Habilita, CampoComCor };

// What the routines below do to a control of one class: the same for every control of the
// class, so it is worked out once per class name (again when the class table changes).
struct Regras
{
    bool winControl = false;
    // habilita is read by habilitaControles and comCor by HabilitaControlesComCor. The same class
    // can differ between them: a TDBEdit is made read-only by the first and goes through the
    // colour routine in the second.
    Acao habilita = Acao::Nenhuma;
    Acao comCor = Acao::Nenhuma;
    bool campoComCor = false; // one of the exact classes HabilitaCampoComCor acts on
    bool memoCx = false;
};

// The first matching branch wins. TEdit and TDBEdit must stay ahead of TCustomEdit, their VCL
// ancestor, or they would be disabled instead of made read-only.
Regras regrasDe(const QByteArray &classe)
{
    Regras r;
    r.winControl = ui::vclClassInherits(classe, "TWinControl");
    if (eh(classe, {"TEdit", "TDBEdit"}))
        r.habilita = Acao::SomenteLeitura;
    else if (eh(classe, {"TCustomEdit", "TButton", "TSpeedButton", "TRadioGroup", "TCheckBox",
                         "TDBCheckBox", "TcxRadioGroup", "TcxDBRadioGroup", "TDateEdit",
                         "TDBDateEdit", "TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox",
                         "TcxDBCurrencyEdit", "TcxGrid", "TcxDBCheckBox"}))
        r.habilita = Acao::Habilita;
    if (eh(classe, {"TEdit", "TDBEdit", "TCustomEdit"}))
        r.comCor = Acao::CampoComCor;
    else if (eh(classe, {"TButton", "TSpeedButton", "TRadioGroup", "TCheckBox", "TDBCheckBox",
                         "TcxRadioGroup"}))
        r.comCor = Acao::Habilita;
    else if (eh(classe, {"TcxDBRadioGroup"}))
        r.comCor = Acao::SomenteLeitura;
    else if (eh(classe, {"TcxDateEdit", "TcxDBDateEdit", "TDBLookupComboBox", "TcxDBCalcEdit",
                         "TDBComboBox"}))
        r.comCor = Acao::CampoComCor;
    // Exact names on purpose of the test: a class merely derived from TEdit gets CampoComCor
    // above, yet HabilitaCampoComCor then leaves it untouched.
    r.campoComCor = ehExatamente(classe, {"TEdit", "TDBEdit", "TMemo", "TDBMemo", "TcxDateEdit",
                                          "TcxDBDateEdit", "TDBLookupComboBox", "TDBDateEdit",
                                          "TcxDBCalcEdit", "TDBComboBox", "TcxDBMemo"});
    r.memoCx = classe == "TcxDBMemo";
    return r;
}

// A copy: a walk that meets a new class adds it to the table of answers.
Regras regras(const QWidget *w)
{
    static QHash<QByteArray, Regras> porClasse;
    static quint64 revisao = ui::vclClassTableRevision();
    // The check comes before the lookup, because rules worked out under an older class table may
    // rest on a different ancestry. The static table has no lock, so calls belong on the GUI
    // thread, like the widgets themselves.
    if (revisao != ui::vclClassTableRevision()) {
        porClasse.clear();
        revisao = ui::vclClassTableRevision();
    }
    const QByteArray classe = ui::vclClassName(w);
    auto it = porClasse.find(classe);
    if (it == porClasse.end())
        it = porClasse.insert(classe, regrasDe(classe));
    return *it;
}

void defineSomenteLeitura(QWidget *w, bool somenteLeitura)
{
    if (ui::Control *c = ui::control(w))
        c->setReadOnly(somenteLeitura);
}

// Goes depth first: the controls inside are handled before the control's own action, and a
// container receives both.
void habilitaControles(const Controles &controles, bool habilitar)
{
    for (QWidget *w : controles) {
        const Regras r = regras(w);
        // A control without controls of its own has nothing to walk.
        if (r.winControl)
            habilitaControles(controlesDe(w), habilitar);
        if (r.habilita == Acao::SomenteLeitura)
            defineSomenteLeitura(w, !habilitar);
        else if (r.habilita == Acao::Habilita)
            w->setEnabled(habilitar);
    }
}

} // namespace

void HabilitaControles(QWidget *container, bool habilitar)
{
    habilitaControles(controlesDe(container), habilitar);
}

// The actions read habilitar differently: Habilita enables only for 1, SomenteLeitura locks only
// for 0, and CampoComCor unlocks for anything but 0. Pass 0 or 1 to get one consistent state.
void HabilitaControlesComCor(QWidget *container, int habilitar)
{
    for (QWidget *w : controlesDe(container)) {
        const Regras r = regras(w);
        if (r.winControl) {
            const Controles dentro = controlesDe(w);
            // Two or more direct controls mark a real container, which is walked while its own
            // action is skipped. With fewer, the control is treated as a single one by its class.
            if (dentro.size() >= 2) {
                HabilitaControlesComCor(w, habilitar);
                continue;
            }
        }
        switch (r.comCor) {
        case Acao::CampoComCor:
            HabilitaCampoComCor(w, habilitar);
            break;
        case Acao::Habilita:
            w->setEnabled(habilitar == 1);
            break;
        case Acao::SomenteLeitura:
            defineSomenteLeitura(w, habilitar == 0);
            break;
        case Acao::Nenhuma:
            break;
        }
    }
}

// Locking makes the field read-only and grey but does not disable it. Unlocking does enable it,
// since another routine may have disabled it before. TcxDBMemo keeps its enabled state and tab
// stop in both directions. A null campo is accepted.
void HabilitaCampoComCor(QWidget *campo, int habilitar)
{
    if (!campo)
        return;
    const Regras r = regras(campo);
    if (!r.campoComCor)
        return;
    ui::Control *c = ui::control(campo);
    if (!c)
        return;
    const bool memoCx = r.memoCx;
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

// With -1 and a situation, the diferimento column decides, and a missing value converts to 0 and
// disables. With -1 and an empty situation no lookup is made and the -1 falls into the disabling
// branch. campo must not be null.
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
        // Zeroing the field keeps a value typed earlier from staying behind the disabled edit; an
        // edit without a field only changes its look.
        if (db::Field *f = campo->field())
            f->setAsFloat(0);
        campo->setColor(ui::clMenu);
    }
}
