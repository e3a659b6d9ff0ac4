// The title editor's show: the child datasets opened for the current title, the payment-history
// captions, and the cascade of rules that enable, hide and lock the controls. Each rule is a
// list of control names with their effect, applied in the order of the steps: a later step
// overrides an earlier one, so the order is part of the rule.
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "titulopagardetalhesql.h"

#include <invoice/header/context/headercontext.h>
#include <invoice/header/context/headerfields.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridcolumn.h>
#include <shell/U_NORVA.h>

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QHash>

#include <initializer_list>
#include <vector>

namespace {

namespace dsql = payables::detalhesql;

// Enabling, visibility, read-only state and colour are separate effects, so a list that disables
// an edit leaves its colour alone unless it also names a colour for it.
enum class Efeito {
    Habilita,
    Desabilita,
    Mostra,
    Esconde,
    SomenteLeitura,
    Editavel,
    CorJanela,
    CorBotao,
    CorMenu,
};

// Rules are plain data, kept apart from the form, so a list can be built once and applied to
// whatever controls exist at the time. The name is a bare pointer and must outlive the rule;
// string literals do.
struct Regra
{
    // Matched against the object name exactly, letter case included. A name that the form does not
    // have is skipped without notice, so a misspelt one simply has no effect.
    const char *controle;
    Efeito efeito;
};
using Regras = std::vector<Regra>;

/// The same effect on every control named.
Regras todos(std::initializer_list<const char *> nomes, Efeito efeito)
{
    // Keeps the order of the names, one rule per name, so lists joined with + are applied from
    // left to right.
    Regras r;
    for (const char *n : nomes)
        r.push_back({n, efeito});
    return r;
}

// The left list is taken by value and extended, so the static lists passed on the right stay
// untouched. When both sides name the same control and the same kind of effect, the right side
// wins because it is applied later.
Regras operator+(Regras a, const Regras &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// The editor's controls and menu items by name; the sub-forms it owns keep their own.
QHash<QString, QObject *> controlesDe(QObject *form)
{
    // Walks the object tree with an explicit stack instead of recursion. The table holds raw
    // pointers owned by the form, so it is built for one pass over the rules and not kept between
    // calls.
    QHash<QString, QObject *> out;
    std::vector<QObject *> pendentes = {form};
    while (!pendentes.empty()) {
        QObject *o = pendentes.back();
        pendentes.pop_back();
        for (QObject *filho : o->children()) {
            // Skips a nested form together with everything under it, so its controls cannot take
            // the place of this editor's controls of the same name.
            if (qobject_cast<ui::Form *>(filho))
                continue;
            // The first object met under a name keeps it; a later duplicate is left out and no
            // rule reaches it.
            if (!filho->objectName().isEmpty() && !out.contains(filho->objectName()))
                out.insert(filho->objectName(), filho);
            // Unnamed objects are walked too, since a named control may sit inside an unnamed
            // container.
            pendentes.push_back(filho);
        }
    }
    return out;
}

// Applies one effect through whichever interface the object offers: widget, action or platform
// control. An object that lacks the interface an effect needs is left unchanged, so one list can
// mix edits, buttons, tabs and menu items.
void aplica(QObject *o, Efeito efeito)
{
    auto *w = qobject_cast<QWidget *>(o);
    auto *acao = qobject_cast<QAction *>(o);
    ui::Control *c = ui::control(o);
    switch (efeito) {
    case Efeito::Habilita:
    case Efeito::Desabilita:
        if (w)
            w->setEnabled(efeito == Efeito::Habilita);
        else if (acao)
            acao->setEnabled(efeito == Efeito::Habilita);
        break;
    case Efeito::Mostra:
    case Efeito::Esconde:
        // The tab sheet is tested before the plain widget so that its tab is switched, and not
        // just the visibility of its page.
        if (auto *aba = qobject_cast<ui::TabSheet *>(o))
            aba->setTabVisible(efeito == Efeito::Mostra);
        else if (w)
            w->setVisible(efeito == Efeito::Mostra);
        else if (acao)
            acao->setVisible(efeito == Efeito::Mostra);
        break;
    case Efeito::SomenteLeitura:
    case Efeito::Editavel:
        if (c)
            c->setReadOnly(efeito == Efeito::SomenteLeitura);
        break;
    case Efeito::CorJanela:
        if (c)
            c->setColor(ui::clWindow);
        break;
    case Efeito::CorBotao:
        if (c)
            c->setColor(ui::clBtnFace);
        break;
    case Efeito::CorMenu:
        if (c)
            c->setColor(ui::clMenu);
        break;
    }
}

// The controls by the row's state and approval.
const Regras &insercao()
{
    // Built at the first call and shared afterwards, as are the other fixed lists below; callers
    // get a reference and must not expect the content to follow the form's state.
    static const Regras r =
        todos({"DBEdit20", "b_Empresa", "DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2",
               "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7", "DBEdit2", "b_Fornecedor"},
              Efeito::Habilita);
    return r;
}

const Regras &aprovacaoPendente()
{
    // For a saved title whose approval is neither A nor V, when payment approval is in use. Unlike
    // insercao it does not name the company edit and button, because FormShow adds
    // empresaPorReplicacao after it.
    static const Regras r = todos({"DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3",
                                   "DBEdit4", "b_indice", "DBEdit7", "DBEdit2", "b_Fornecedor",
                                   "AdrockDBCalcEdit4", "DBComboBox1", "DBDateEdit4"},
                                  Efeito::Habilita) +
                            todos({"DBComboBox1"}, Efeito::CorJanela);
    return r;
}

const Regras &aprovadoOuVistado()
{
    // Not the last word on every control named here: AtivaDesativaControle runs later in the show
    // and decides again on DBEdit13, B_Local, DBEdit4 and b_indice, and the issue date rule at the
    // end of the show decides on DBDateEdit1.
    static const Regras r =
        todos({"DBEdit13", "B_Local", "DBEdit15", "B_Especie"}, Efeito::Desabilita) +
        todos({"DBEdit1"}, Efeito::Habilita) +
        todos({"DBDateEdit1", "DBDateEdit2", "DBDateEdit3", "DBEdit4", "b_indice", "DBEdit7",
               "DBEdit2", "b_Fornecedor"},
              Efeito::Desabilita) +
        todos({"TabSheet6"}, Efeito::Mostra) +
        todos({"edmObservacao", "edmObservacaoPagEletronico"}, Efeito::Editavel) +
        todos({"AdrockDBCalcEdit4", "DBComboBox1", "DBDateEdit4"}, Efeito::Desabilita) +
        todos({"DBComboBox1"}, Efeito::CorMenu);
    return r;
}

const Regras &previsaoAprovadaOuVistada()
{
    // Takes the place of aprovadoOuVistado when the origin is P. It leaves DBEdit4 and the other
    // listed edits open in spite of the approval, and hides the invoice tab that the other list
    // shows.
    static const Regras r = todos({"DBEdit15", "B_Especie", "DBEdit1", "DBDateEdit2", "DBDateEdit3",
                                   "DBEdit4", "b_indice", "DBEdit7"},
                                  Efeito::Habilita) +
                            todos({"TabSheet6"}, Efeito::Esconde);
    return r;
}

// Kept as a function of the effect because the same three buttons are opened or closed by the
// user's right in FormShow and closed again in AtivaDesativaControle.
Regras botoesDistribuicao(Efeito efeito)
{
    return todos({"b_adiciona", "b_modifica", "b_exclui"}, efeito);
}

// A closed invoice's title or a title of an invoice's tax line.
const Regras &travaNota()
{
    // Must follow the two HabilitaControles calls in FormShow, which disable the containers'
    // controls; applied earlier, the buttons enabled here would be closed again.
    static const Regras r =
        todos({"b_modifica", "SpeedButton2"}, Efeito::Habilita) +
        todos({"b_adiciona", "b_parcela", "SpeedButton3", "b_exclui"}, Efeito::Desabilita);
    return r;
}

const Regras &travaNotaFechada()
{
    // Added to travaNota when the invoice is closed; it names no control to reopen.
    static const Regras r = todos({"AdrockDBCalcEdit4", "DBComboBox1"}, Efeito::Desabilita);
    return r;
}

const Regras &travaNotaAberta()
{
    // Added to travaNota when the title comes from a tax line but the invoice is not closed. The
    // order matters for SpeedButton3: travaNota disables it and this list, applied after, enables
    // it again.
    static const Regras r = todos({"edmObservacao", "edmObservacaoPagEletronico", "SpeedButton3",
                                   "TabSheet5", "b_add_ocorrencia", "b_del_ocorrencia"},
                                  Efeito::Habilita);
    return r;
}

// AtivaDesativaControle.
const Regras &ativa()
{
    // Used when AtivaOuDesativa is true. It opens controls that earlier state rules may have
    // closed, for instance DBEdit13 after aprovadoOuVistado, so a lock that must hold has to be
    // applied after AtivaDesativaControle.
    static const Regras r =
        todos({"DBEdit13",         "B_Local",     "b_parcela",   "b_adiciona",
               "b_modifica",       "b_exclui",    "Adiciona1",   "Modifica1",
               "Exclui1",          "DBEdit4",     "dbMultaPerc", "dbMoraPerc",
               "DBEdit12",         "DBEdit8",     "DBEdit9",     "DBEdit16",
               "DBEdit10",         "DBEdit11",    "DBEdit14",    "DBEdit1",
               "dbEdtTaxaBoleto",  "b_indice",    "b_Banco",     "b_add_ocorrencia",
               "b_del_ocorrencia", "b_Matricula", "cxGridAnexos"},
              Efeito::Habilita) +
        todos({"edmObservacao", "edmObservacaoPagEletronico"}, Efeito::Editavel);
    return r;
}

const Regras &desativa()
{
    // Only half of the closed state: AtivaDesativaControle follows it with alteraAprovados or
    // naoAlteraAprovados, which settle the supplier, the species, the due dates and the notes. The
    // instalment button stays enabled on purpose of the list itself.
    static const Regras r =
        todos({"DBEdit13", "B_Local"}, Efeito::Desabilita) +
        todos({"b_parcela"}, Efeito::Habilita) +
        todos({"Novo1", "Adiciona1", "Modifica1", "Exclui1", "B_Novo", "DBEdit4", "dbMultaPerc",
               "dbMoraPerc", "DBEdit12", "DBEdit8", "DBEdit9", "DBEdit16", "DBEdit10", "DBEdit11",
               "DBEdit14", "b_indice", "b_Banco", "dbEdtTaxaBoleto"},
              Efeito::Desabilita);
    return r;
}

const Regras &alteraAprovados()
{
    // The closed state for someone allowed to change approved titles: the main data reopen and the
    // general note can be edited, while the electronic payment note stays read-only.
    static const Regras r = todos({"DBEdit15", "DBEdit2", "B_Especie", "b_Fornecedor",
                                   "DBDateEdit2", "DBDateEdit3", "DBEdit7", "AdrockDBCalcEdit4",
                                   "DBComboBox1", "DBDateEdit4", "DBEdit1", "b_Matricula"},
                                  Efeito::Habilita) +
                            todos({"DBComboBox1"}, Efeito::CorJanela) +
                            todos({"edmObservacao"}, Efeito::Editavel) +
                            todos({"edmObservacaoPagEletronico"}, Efeito::SomenteLeitura);
    return r;
}

const Regras &naoAlteraAprovados()
{
    // The counterpart of alteraAprovados. It also disables DBDateEdit1, which the other list does
    // not name, and makes both notes read-only rather than disabling them.
    static const Regras r =
        todos({"DBEdit15", "DBEdit2", "B_Especie", "b_Fornecedor", "DBDateEdit1", "DBDateEdit2",
               "DBDateEdit3", "DBEdit7", "AdrockDBCalcEdit4", "DBComboBox1", "DBDateEdit4",
               "DBEdit1", "b_Matricula"},
              Efeito::Desabilita) +
        todos({"DBComboBox1"}, Efeito::CorMenu) +
        todos({"edmObservacao", "edmObservacaoPagEletronico"}, Efeito::SomenteLeitura);
    return r;
}

/// These edits take the window colour when enabled, the button face when not.
const std::initializer_list<const char *> &coresPorEstado()
{
    // The array behind a braced list lives as long as the list object it initialises, so the
    // static is what makes it valid to return this reference. FormShow goes through these names
    // after its other rule lists, so that the colours follow the final enabled state.
    static const std::initializer_list<const char *> nomes = {
        "DBEdit20",    "DBEdit15", "DBEdit1", "DBDateEdit1", "DBDateEdit2",
        "DBDateEdit3", "DBEdit7",  "DBEdit2", "DBEdit4"};
    return nomes;
}

// A column that the query does not have reads as empty text, so a caller cannot tell a missing
// column from an empty one.
QString texto(const db::Query &q, const char *campo)
{
    const db::Field *f = q.findField(QString::fromLatin1(campo));
    return f ? f->asString() : QString();
}

/// One of the show's lookups, bound by name; nothing when it returns no row.
std::unique_ptr<db::Query> consulta(const char *sql,
                                    std::initializer_list<std::pair<const char *, QVariant>> binds)
{
    // The caller owns the query and gets it already open. Keep the pointer for as long as its
    // fields are read; a temporary lasts only until the end of the full expression.
    std::unique_ptr<db::Query> q = shell::novaQuery(QString::fromUtf8(sql));
    // Parameters are set before the query is opened, since opening is what sends them.
    for (const auto &[nome, valor] : binds)
        q->paramByName(QString::fromLatin1(nome)).setValue(valor);
    q->open();
    return q;
}

/// The parameters that name the title, whatever their letter case.
bool nomeiaTitulo(const QString &parametro)
{
    // The dataset texts name the same key differently: Q_Baixa has :sequencial, Q_TipoBaixa has
    // :CHAVE, Q_HistoricoCancelamento has :sequencial_titulo. A new text that uses another name
    // for the title is not bound by reabre until the name is added here.
    for (const char *n : {"sequencial_titulo_pagar", "sequencial", "chave", "sequencial_titulo"})
        if (parametro.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

/// The caption of a summary line: its base text with the symbol in parentheses.
QString legenda(const char *base, const QString &cifra)
{
    // With the base Liquidado and the symbol US$ the result is "Liquidado (US$) ", trailing space
    // included. An empty symbol still leaves the parentheses.
    return QString::fromUtf8(base) + QStringLiteral(" (") + cifra + QStringLiteral(") ");
}

// Applies the rules strictly in list order, so a control named twice ends with the later effect.
// Names are looked up in the table built by controlesDe.
void aplica(const QHash<QString, QObject *> &controles, const Regras &lista)
{
    for (const Regra &r : lista)
        if (QObject *o = controles.value(QString::fromLatin1(r.controle)))
            aplica(o, r.efeito);
}

/// The company edit and its button, by whether the installation replicates its data.
Regras empresaPorReplicacao()
{
    // Only the value 1 locks the company; a setting that does not convert to a number counts as 0
    // and leaves it free. Both enabling and read-only state are set each way, so the rule also
    // undoes its own earlier result.
    const bool livre = LeConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() != 1;
    return todos({"DBEdit20", "b_Empresa"}, livre ? Efeito::Habilita : Efeito::Desabilita) +
           todos({"DBEdit20"}, livre ? Efeito::Editavel : Efeito::SomenteLeitura);
}

// True only while the row has pending edits or is being inserted; FormShow writes a default origin
// only in these states.
bool editando(const db::Query &q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

} // namespace

// The comparison is exact, letter case included; any other flag means the invoice header is not
// adding a title.
bool TF_Titulo_Pagar_Detalhe::adicionaTitulo(const header::HeaderFields &campos)
{
    return campos.flag == QLatin1String("Adiciona");
}

// Closes, rebinds and reopens a dataset for the current title. MainTable must already point at a
// row with its key, so FormShow assigns it before the first call.
void TF_Titulo_Pagar_Detalhe::reabre(db::Query *q)
{
    const QVariant chave =
        MainTable->fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();
    q->close();
    // Sets every parameter that names the title and leaves the others as the caller bound them,
    // which is how Q_Resumo keeps its two currencies.
    for (int i = 0; i < q->paramCount(); ++i)
        if (nomeiaTitulo(q->params()[i].name()))
            q->params()[i].setValue(chave);
    q->open();
}

// Chooses captions, visible lines and heights from the currencies involved in the title's
// payments. The numbers 2 to 5 beside the branches mark the layouts; exactly one branch runs. It
// reads MainTable, so that must be assigned before the call.
void TF_Titulo_Pagar_Detalhe::LegendasHistorico()
{
    db::Query &row = *MainTable;
    const QVariant indice = row.fieldByName(QStringLiteral("CODIGO_INDICE")).value();
    const QVariant nacional = LeConfiguracao(QStringLiteral("MOEDA_NACIONAL"));
    const std::unique_ptr<db::Query> c =
        consulta(dsql::cifrasHistorico,
                 {{"sequencial_titulo_pagar",
                   row.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value()}});

    const QList<QWidget *> linha1 = {LbEstrangeira1, DBText27, DBText41};
    const QList<QWidget *> linha2 = {LbEstrangeira2, DBText15, DBText43};
    const QList<QWidget *> emAberto = {Label42, DBText11, DBText35, DBText42};
    // A line is a caption with its two amounts, and the three are shown or hidden together.
    const auto mostra = [](const QList<QWidget *> &linha, bool visivel) {
        for (QWidget *w : linha)
            w->setVisible(visivel);
    };
    const auto emAbertoNoTopo = [&](int top) {
        for (QWidget *w : emAberto)
            w->move(w->x(), top);
    };
    // the currency panels are as high as the band that holds them
    const auto alturaPainel = [this](int altura) {
        Panel3->setHeight(altura);
        for (QWidget *w :
             {static_cast<QWidget *>(pMoedaNacional), static_cast<QWidget *>(pMoedaEstrangeira)})
            w->resize(w->width(), altura);
    };

    // National symbol; the title's own, or its index's when foreign.
    lbMoedaNacional->setCaption(legenda("Moeda Nacional", texto(*c, "CIFRA_NACIONAL")));
    // The title's own symbol is the starting value; for a foreign index it is replaced below by
    // the symbol of that index.
    lbMoedaEstrangeira->setCaption(texto(row, "CIFRA"));
    // Both sides are compared as numbers, so a setting held as the text 1 equals a numeric index
    // 1. A null index counts as national.
    const bool estrangeiro = !indice.isNull() && indice.toDouble() != nacional.toDouble();
    ExibePaineisMoeda(estrangeiro);
    if (estrangeiro)
        lbMoedaEstrangeira->setCaption(CifraIndice(indice));

    // The query gives a row for each configuration row even when the title has no payments,
    // because its inner aggregate still returns one row. An empty result therefore means no
    // configuration, not a title without payments.
    if (c->isEmpty()) { // 5.
        mostra(linha1, false);
        emAbertoNoTopo(68);
        alturaPainel(83);
        return;
    }
    const QString estrangeira1 = texto(*c, "CIFRA_ESTRANGEIRA1");
    const int conta = c->fieldByName(QStringLiteral("CONTA_MOEDA_INTERNACIONAL")).asInteger();
    const QString internacional1 = texto(*c, "CIFRA_INTERNACIONAL1");
    const QString internacional2 = texto(*c, "CIFRA_INTERNACIONAL2");
    // No symbol came back for either foreign payment currency, normally because all bank payments
    // were made in the national one.
    const bool semPagamentoEstrangeiro = internacional1.isEmpty() && internacional2.isEmpty();

    // Nothing foreign to show: no first foreign currency symbol, no international account and no
    // foreign payment. Both lines go and the open amount moves up to 68.
    if (estrangeira1.isEmpty() && conta == 0 && semPagamentoEstrangeiro) { // 2.
        mostra(linha1, false);
        mostra(linha2, false);
        emAbertoNoTopo(68);
        alturaPainel(83);
    } else if (conta != 1 && semPagamentoEstrangeiro) { // 3.
        LbEstrangeira1->setCaption(legenda("Liquidado", estrangeira1));
        mostra(linha1, true);
        mostra(linha2, false);
        emAbertoNoTopo(94);
        alturaPainel(110);
    } else { // 4.
        // Reached when there is a foreign payment or the international account is 1. The first
        // payment currency's symbol is added to the caption already set above, not put in its
        // place.
        lbMoedaEstrangeira->setCaption(lbMoedaEstrangeira->caption() + internacional1);
        if (!internacional1.isEmpty())
            LbEstrangeira1->setCaption(legenda("Liquidado", internacional1));
        if (!internacional2.isEmpty())
            LbEstrangeira2->setCaption(legenda("Liquidado", internacional2));
        // Each line depends on its own symbol, so one foreign currency shows only its line.
        mostra(linha1, !internacional1.isEmpty());
        mostra(linha2, !internacional2.isEmpty());
        // With account 1 and no foreign payment both lines are hidden, so the open amount takes
        // the higher position, 68 instead of 94.
        emAbertoNoTopo(semPagamentoEstrangeiro ? 68 : 94);
    }
}

// Prepares the editor for the row that F_Titulo_Pagar's title query stands on. Datasets are opened
// first because later rules ask whether they have rows; then come state and approval, the general
// enabling, the exceptions by origin, the invoice lock and at last the colours.
void TF_Titulo_Pagar_Detalhe::FormShow()
{
    db::Query &row = *F_Titulo_Pagar->Q_TituloPagar;
    // The names are collected once for the whole show, so a control created after this point is
    // not reached by the rule lists.
    const QHash<QString, QObject *> controles = controlesDe(this);
    const auto regras = [&](const Regras &lista) { aplica(controles, lista); };
    // Read afresh at each use, because an empty origin can become M further down while the row is
    // being edited.
    const auto origem = [&] { return texto(row, "ORIGEM"); };
    const bool metodoC = LeConfiguracao(QStringLiteral("CALCULO_FATURAMENTO")).toString() ==
                         QLatin1String("METODO_C");
    const QVariant chave = row.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).value();

    // Observation page; the advance layout of the invoice tab.
    pgcObservacao->setActivePage(tsObservacao);
    // Only an advance, origin A, has the total and the settlement group; for other origins the
    // invoice group fills the whole tab.
    if (origem() != QLatin1String("A")) {
        p_Total->hide();
        gbTipoBaixa->hide();
        gbNotaEntrada->setAlign(ui::Align::Client);
        TabSheet6->setCaption(QStringLiteral("Nota Entrada"));
    } else {
        // Bound by hand instead of through reabre, since MainTable is not yet assigned by this
        // method at this point.
        Q_Total->close();
        Q_Total->paramByName(QStringLiteral("Chave")).setValue(chave);
        Q_Total->open();
        p_Total->show();
        gbTipoBaixa->show();
        gbNotaEntrada->setAlign(ui::Align::Top);
        gbNotaEntrada->setHeight(132);
        gbTipoBaixa->setAlign(ui::Align::Client);
        TabSheet6->setCaption(QStringLiteral("Compensação"));
    }
    // Always the designed text: a history left filtered by TotalPagoForaModalidade must not
    // become the design of the next show.
    sql_baixa = QString::fromUtf8(dsql::Q_Baixa);
    // Captions of the legacy billing method and the first field.
    if (metodoC)
        Label6->setCaption(QStringLiteral("Movimento"));
    // Chosen from the enabled states found on entry, before this show's rules change them.
    if (RG_Origem->isEnabled())
        FirstTabField = RG_Origem;
    else if (DBEdit13->isEnabled())
        FirstTabField = DBEdit13;
    else if (DBEdit20->isEnabled())
        FirstTabField = DBEdit20;
    else
        FirstTabField = DBEdit15;
    TF_DetailGrid2::FormShow();
    // The chart of accounts, the main table and the value formats.
    plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    // From here on reabre and LegendasHistorico take the title's key from this dataset.
    MainTable = F_Titulo_Pagar->Q_TituloPagar;
    PageControl1->setActivePage(TabSheet1);
    // The other amounts copy the format of VALOR, so changing it there changes them all.
    const QString formatoValor = row.fieldByName(QStringLiteral("VALOR")).displayFormat();
    for (const char *nome : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO", "VALOR_PAGO",
                             "VALOR_LIQUIDO", "DESCONTO", "DESCONTO_DIARIO"})
        row.fieldByName(QString::fromLatin1(nome)).setDisplayFormat(formatoValor);
    // The history's legends and the day's quotation.
    LegendasHistorico();
    const QVariant indice = row.fieldByName(QStringLiteral("CODIGO_INDICE")).value();
    // The quotation matters only for an index that is neither the national nor the first foreign
    // currency. With these set to 1 and 2, index 3 shows it, while 1, 2 or null hides it.
    const bool cotacaoDia =
        !indice.isNull() &&
        indice.toDouble() != LeConfiguracao(QStringLiteral("MOEDA_NACIONAL")).toDouble() &&
        indice.toDouble() != LeConfiguracao(QStringLiteral("MOEDA_ESTRANGEIRA1")).toDouble();
    Label45->setVisible(cotacaoDia);
    DBText28->setVisible(cotacaoDia);
    // The payment history, the print button and the summary.
    abreBaixa();
    // Needs the history opened just above; without history rows there is nothing to print.
    b_imprimir->setEnabled(!Q_Baixa->isEmpty());
    // Opened before Q_Resumo, whose two currency parameters come from this row.
    reabre(Q_ConfigNorva);
    // Without a configuration row the currencies are bound as null; in the summary's SQL a null
    // equals no currency, so those sums are zero.
    Q_Resumo->close();
    Q_Resumo->paramByName(QStringLiteral("moeda_internacional1"))
        .setValue(Q_ConfigNorva->isEmpty()
                      ? QVariant()
                      : Q_ConfigNorva->fieldByName(QStringLiteral("MOEDA_INTERNACIONAL1")).value());
    Q_Resumo->paramByName(QStringLiteral("moeda_internacional2"))
        .setValue(Q_ConfigNorva->isEmpty()
                      ? QVariant()
                      : Q_ConfigNorva->fieldByName(QStringLiteral("MOEDA_INTERNACIONAL2")).value());
    // Closes the query again and adds the title's key, then opens it with the currencies bound
    // above.
    reabre(Q_Resumo);
    for (db::Query *q : {Q_Cotacao, Q_Custo_Titulo_Pagar, Q_Titulo_Modalidade, Q_Total_Modalidade,
                         Q_HistoricoOcorrencia, Q_TituloPagarAnexos, Q_HistoricoCancelamentoPagFor})
        reabre(q);
    // Decided by the rows just loaded, so it has to follow the loop that reopens the datasets.
    TabSheet7->setTabVisible(!Q_HistoricoCancelamentoPagFor->isEmpty());
    reabre(Q_NotaEntrada);
    reabre(Q_TipoBaixa);
    // A manual origin by default; a cheque already asked for is told.
    if (editando(row) && origem().isEmpty())
        row.fieldByName(QStringLiteral("ORIGEM")).setAsString(QStringLiteral("M"));
    // The flag is read from the stored title, not from the row being edited. The query object is a
    // temporary that lives until the whole condition has been evaluated.
    if (consulta(dsql::pedidoCheque, {{"SEQUENCIAL_TITULO_PAGAR", chave}})->field(0).asInteger() ==
        1)
        ui::dialogs().message(
            ui::MessageKind::Information,
            QStringLiteral("ATENÇÃO: Já foi efetuado um pedido de cheque para este título !"),
            ui::Buttons::Ok);
    // State and approval.
    const auto abasMTA = [&] {
        // Origins M, T and A show the invoice tab and its label; any other origin hides them. It
        // must run after the empty origin has been given its default.
        const bool mta = origem() == QLatin1String("M") || origem() == QLatin1String("T") ||
                         origem() == QLatin1String("A");
        regras(todos({"Label32", "TabSheet6"}, mta ? Efeito::Mostra : Efeito::Esconde));
    };
    const QString situacao = texto(row, "SITUACAO_APROVACAO");
    const bool aprovadoVistado = situacao == QLatin1String("A") || situacao == QLatin1String("V");
    // A new title gets its rules regardless of the approval setting; the approval branches concern
    // saved rows only.
    if (row.state() == db::DataSetState::Insert) {
        regras(insercao());
        abasMTA();
    } else if (LeConfiguracao(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() == 1) {
        if (!aprovadoVistado) {
            regras(aprovacaoPendente());
            abasMTA();
        } else {
            regras(origem() == QLatin1String("P") ? previsaoAprovadaOuVistada()
                                                  : aprovadoOuVistado());
            const std::unique_ptr<db::Query> f =
                consulta(dsql::alteraDistribuicao, {{"USUARIO", UsuarioAtual()}});
            // A user without an employee row keeps the earlier value of altera_distribuicao, and
            // the buttons are left as they are. The value must be settled here because
            // AtivaDesativaControle reads it later.
            if (!f->isEmpty()) {
                altera_distribuicao = f->field(0).asInteger() != 0;
                regras(botoesDistribuicao(altera_distribuicao ? Efeito::Habilita
                                                              : Efeito::Desabilita));
            }
        }
        regras(empresaPorReplicacao());
    }
    // The invoice headers' instalment state.
    gerou_parcela = 0;
    // The title may have been opened from either invoice screen. A form that is not found, is not
    // a header context or is not adding a title is passed over.
    for (const char *nome : {"F_Nota_Entrada_Detalhe", "F_Nota_Entrada_Detalhe_Novo"}) {
        auto *cabecalho =
            dynamic_cast<header::HeaderContext *>(ui::findForm(QString::fromLatin1(nome)));
        if (!cabecalho || !adicionaTitulo(cabecalho->fields()))
            continue;
        // When the header supplies no due date both date fields are cleared, so that neither keeps
        // a date the invoice did not give.
        if (cabecalho->fields().InsereDataVencimentoTitulo.isEmpty()) {
            row.fieldByName(QStringLiteral("Data_Vencimento_Original")).clear();
            row.fieldByName(QStringLiteral("Data_Vencimento")).clear();
        }
        // Runs the exit handlers directly, without the focus having passed through the edits; one
        // without a handler is skipped.
        for (QWidget *edit : {static_cast<QWidget *>(DBEdit13), static_cast<QWidget *>(DBEdit20)})
            if (ui::Control *c = ui::control(edit); c && c->onExit)
                c->onExit(edit);
        // Focus is requested only where it can be taken; isVisible also requires the parents to be
        // visible.
        if (DBDateEdit2->isEnabled() && DBDateEdit2->isVisible())
            DBDateEdit2->setFocus();
    }
    // Overrides much of the state and approval rules above. The exceptions below must stay after
    // it, because with AtivaOuDesativa false it disables DBEdit13 and B_Local, which the legacy
    // billing rules may open again.
    AtivaDesativaControle();
    // The legacy billing method.
    if (metodoC) {
        const std::unique_ptr<db::Query> legado =
            consulta(dsql::integracaoLegada, {{"SEQUENCIAL_TITULO_PAGAR", chave}});
        if (!legado->isEmpty() && !texto(*legado, "NUMERO_RECNO_DATAFLEX").isEmpty())
            regras(todos({"DBEdit13", "B_Local", "DBEdit2", "b_Fornecedor"}, Efeito::Habilita) +
                   todos({"DBEdit2"}, Efeito::CorJanela));
    }
    if (editando(row) && metodoC) {
        // The days are counted from the original due date now in the row, even if not yet saved,
        // while the legacy number and approval come from the stored title.
        const std::unique_ptr<db::Query> prazo =
            consulta(dsql::prazoVencimento,
                     {{"DATA_VENCIMENTO_ORIGINAL",
                       row.fieldByName(QStringLiteral("DATA_VENCIMENTO_ORIGINAL")).value()},
                      {"SEQUENCIAL_TITULO_PAGAR", chave}});
        const bool emEdicao = row.state() == db::DataSetState::Edit;
        const auto local = [&](bool on) {
            regras(todos({"DBEdit13", "B_Local"}, on ? Efeito::Habilita : Efeito::Desabilita));
        };
        // A legacy number opens the place in either state. Otherwise an edited title goes by the
        // days left: due in 2 days opens it, due tomorrow or already overdue closes it. An
        // inserted title without the number keeps its earlier state.
        if (!texto(*prazo, "NUMERO_RECNO_DATAFLEX").isEmpty())
            local(true);
        else if (emEdicao)
            local(prazo->fieldByName(QStringLiteral("DIAS")).asInteger() > 1);
        // This test and the next can only open the place, never close it, so they prevail over the
        // day count.
        if (emEdicao && F_Titulo_Pagar->titulo)
            local(true);
        if (emEdicao && texto(*prazo, "SITUACAO_APROVACAO") == QLatin1String("N"))
            local(true);
    }
    // An index fixed once the title has payments.
    if (DBEdit4->isEnabled()) {
        // Any history row fixes the index, not just a settled amount: the history text also
        // returns reversed payments and compensations awaiting approval.
        const bool comHistorico = !Q_Baixa->isEmpty();
        regras(
            todos({"DBEdit4", "b_indice"}, comHistorico ? Efeito::Desabilita : Efeito::Habilita) +
            todos({"DBEdit4"}, comHistorico ? Efeito::CorBotao : Efeito::CorJanela));
    }
    // Repeats the opening of the company for a new title, since AtivaDesativaControle may have
    // locked it through the replication setting.
    if (row.state() == db::DataSetState::Insert)
        regras(todos({"DBEdit20", "b_Empresa"}, Efeito::Habilita) +
               todos({"DBEdit20"}, Efeito::Editavel));
    // Collection place, chart-of-accounts captions and the origin buttons.
    AplicaLocalCobranca();
    Panel12->setVisible(plano_contas_unificado == 1);
    // Column 2 is the third one, so a grid with fewer columns keeps its captions.
    if (DBGrid2->columnCount() >= 3)
        DBGrid2->column(2)->setCaption(plano_contas_unificado == 1
                                           ? QStringLiteral("Conta Contábil")
                                           : QStringLiteral("Empenho"));
    botoesOrigem();
    if (origem() == QLatin1String("L"))
        travaFolhaPagamento();
    AjustaFechamentoCambio();
    // The option is found by its visible text, so the match depends on that caption staying the
    // same.
    for (QAbstractButton *b : RG_Origem->findChildren<QAbstractButton *>())
        if (b->text() == QLatin1String("Adiantamento"))
            b->setEnabled(false);
    // Has to come after AtivaDesativaControle, which enables b_parcela in both of its branches.
    if (origem() == QLatin1String("A"))
        regras(todos({"RG_Origem", "DBEdit2", "b_Fornecedor", "b_parcela"}, Efeito::Desabilita));
    // The invoice lock.
    if (v_nota_entrada_fechado ||
        !row.fieldByName(QStringLiteral("SEQUENCIAL_TRIBUTACAO_ENTRADA")).isNull()) {
        // Everything in both containers is closed first, then the two lists open the few controls
        // that remain usable. Reversing these steps would lose the exceptions.
        HabilitaControles(Panel1, false);
        HabilitaControles(PageControl1, false);
        regras(travaNota());
        regras(v_nota_entrada_fechado ? travaNotaFechada() : travaNotaAberta());
    }
    // Conversion and advance tabs, shown when they have rows.
    habilita_origem_previsao();
    // The lookup always returns a row, and gives 0 when the title takes part in no conversion.
    const QVariant conversao =
        consulta(dsql::sequencialConversao, {{"SEQUENCIAL_TITULO_PAGAR", chave}})->field(0).value();
    // Their parameter names a conversion, not a title, so reabre would not bind it. It is passed
    // as text because the SQL compares both sides as text.
    for (db::Query *q : {Q_ConversaoOrigem, Q_ConversaoDestino}) {
        q->close();
        q->paramByName(QStringLiteral("SEQUENCIAL_CONVERSAO")).setValue(conversao.toString());
        q->open();
    }
    tbs_Conversao->setTabVisible(!Q_ConversaoDestino->isEmpty());
    reabre(Q_TitulosAdiantamento);
    tabTitulosAdiantamento->setTabVisible(!Q_TitulosAdiantamento->isEmpty());
    // A title of a transfer offers no new title.
    if (origem() == QLatin1String("T")) {
        // With the new-title button gone the others close the gap, placed at 0, 76, 152 and 160.
        // The menu item is hidden and disabled as well, and loses its shortcut.
        B_Novo->hide();
        B_Novo->setEnabled(false);
        B_Grava->move(0, B_Grava->y());
        B_Sair->move(76, B_Sair->y());
        ToolButton1->move(152, ToolButton1->y());
        b_parcela->move(160, b_parcela->y());
        Novo1->setVisible(false);
        Novo1->setEnabled(false);
        Novo1->setShortcut(QKeySequence());
    }
    if (origem() == QLatin1String("M"))
        regras(todos({"DBEdit20", "b_Empresa", "DBEdit2", "b_Fornecedor"}, Efeito::Desabilita));
    // Colours by state.
    for (const char *nome : coresPorEstado())
        if (QObject *o = controles.value(QString::fromLatin1(nome)))
            aplica(o, ui::ownEnabled(qobject_cast<QWidget *>(o)) ? Efeito::CorJanela
                                                                 : Efeito::CorBotao);
    // The last decision on the issue date: it replaces whatever the rule lists and the colour pass
    // left on DBDateEdit1.
    const bool emissao = F_Titulo_Pagar->habilitarDataEmissao(&row);
    DBDateEdit1->setEnabled(emissao);
    aplica(DBDateEdit1, emissao ? Efeito::CorJanela : Efeito::CorBotao);
    reabre(Q_HistoricoCancelamento);
}

// Reapplies the open or closed state from AtivaOuDesativa and altera_distribuicao. It builds its
// own name table, so it does not depend on the one in FormShow.
void TF_Titulo_Pagar_Detalhe::AtivaDesativaControle()
{
    const QHash<QString, QObject *> controles = controlesDe(this);
    const auto regras = [&](const Regras &lista) { aplica(controles, lista); };
    const Regras empresa = empresaPorReplicacao();
    // The open state ends here; the distribution right and the right to change approved titles are
    // consulted only in the closed state.
    if (AtivaOuDesativa) {
        regras(empresa + ativa());
        return;
    }
    // This list does not name b_adiciona, b_modifica or b_exclui, so they are closed separately
    // and only when the user may not change the distribution.
    regras(desativa());
    if (!altera_distribuicao)
        regras(botoesDistribuicao(Efeito::Desabilita));
    db::Query *bloqueio = F_Titulo_Pagar->Q_BloqueiaAlteracaoTitulo;
    // The right must be positively present: a query that is closed, has no row or holds 0 counts
    // as no permission.
    const bool alteraAprovado =
        bloqueio->isActive() && !bloqueio->isEmpty() &&
        bloqueio->fieldByName(QStringLiteral("ALTERA_TITULO_PAGAR")).asInteger() != 0;
    regras(empresa + (alteraAprovado ? alteraAprovados() : naoAlteraAprovados()));
}

void TF_Titulo_Pagar_Detalhe::botoesOrigem() {}

void TF_Titulo_Pagar_Detalhe::travaFolhaPagamento() {}
