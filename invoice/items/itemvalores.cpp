// The item's quantities and values: the purchase quantity converted to the stock unit, the
// merchandise value and the item total, the unit value derived from a typed merchandise value,
// the average unit cost over the document and its complement notes, the two rounding routines,
// the tax refresh that follows a changed value and the fuel-family test.

#include "custoliquido.h"
#include "itemeditor.h"
#include "itemvaloressql.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA.h>
#include <shell/rounding.h>

#include <QSet>

namespace items {

namespace {

// A null or closed query counts as not being edited, so the value methods can call this before
// touching MainTable.
bool emEdicao(const db::Query *q)
{
    return q && q->isActive() &&
           (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert);
}

/// An exit acts only while its control is enabled (its own flag) and not read-only.
bool editavel(QWidget *w)
{
    // A widget for which ui::control returns null counts as not read-only; only its enabled flag
    // then decides.
    const ui::Control *c = ui::control(w);
    return w && ui::ownEnabled(w) && !(c && c->isReadOnly());
}

double numero(const db::Query &q, const char *coluna)
{
    return q.fieldByName(QString::fromLatin1(coluna)).asFloat();
}

/// A note of a complement chain as the walk carries it.
struct Nota
{
    // Keys are held as doubles because numero reads them so. Whole numbers up to 2^53 are exact in
    // a double, which the == test against K0 and the QSet lookups in Valor_Unitario depend on.
    double sequencial = 0;
    double empresa = 0;
    double devolucao = 0;
    double parceiro = 0;
};

/// Runs a chain query for note n; false when the note has no neighbour (n unchanged).
bool vizinha(db::Query &q, Nota &n)
{
    // Closed first so that open runs the query afresh with this note's keys; both chain queries
    // are reused for each step of the walk.
    q.close();
    q.paramByName(QStringLiteral("empresa")).setValue(n.empresa);
    q.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(n.sequencial);
    q.paramByName(QStringLiteral("devolucao")).setValue(n.devolucao);
    q.paramByName(QStringLiteral("cli_for")).setValue(n.parceiro);
    q.open();
    if (q.isEmpty())
        return false;
    n = {numero(q, "sequencial_nota_entrada"), numero(q, "codigo_empresa"), numero(q, "devolucao"),
         numero(q, "cod_cli_for")};
    return true;
}

} // namespace

// Must run before any value handler: it fills the three query pointers that Valor_Unitario
// dereferences. The queries have to exist already as direct children of the editor, since their
// lookup is used without a null test, while DBEdit9, the release boxes and the tab may be absent.
void ItemEditor::wireValores()
{
    auto query = [this](const char *name, const char *sql) {
        auto *q = findChild<db::Query *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        q->setSql(QString::fromUtf8(sql));
        return q;
    };
    Q_NF_Complementar = query("Q_NF_Complementar", valoressql::Q_NF_Complementar);
    Q_NF_Origem = query("Q_NF_Origem", valoressql::Q_NF_Origem);
    Q_NF_Item = query("Q_NF_Item", valoressql::Q_NF_Item);

    auto edit = [this](const char *name) {
        return findChild<ui::DBEdit *>(QString::fromLatin1(name));
    };
    DBEdit13->onEnter = [this] { DBEdit13Enter(DBEdit13); };
    DBEdit13->onExit = [this] { DBEdit13Exit(DBEdit13); };
    // Leaving the unit box, closing its list or releasing a key in it all run the quantity's exit,
    // because the stock quantity depends on the unit as much as on the typed quantity.
    auto *unidade = findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLookupComboBox1"));
    unidade->onExit = [this, unidade] { DBEdit13Exit(unidade); };
    unidade->onCloseUp = [this, unidade] { DBEdit13Exit(unidade); };
    unidade->onKeyUp = [this](QObject *sender, int &key, Qt::KeyboardModifiers shift) {
        DBLookupComboBox1KeyUp(sender, key, shift);
    };
    ui::DBEdit *DBEdit3 = edit("DBEdit3");
    DBEdit3->onEnter = [this, DBEdit3] { DBEdit3Enter(DBEdit3); };
    DBEdit3->onExit = [this, DBEdit3] { DBEdit3Exit(DBEdit3); };
    ui::DBEdit *DBEdit14 = edit("DBEdit14");
    DBEdit14->onEnter = [this, DBEdit14] { DBEdit14Enter(DBEdit14); };
    DBEdit14->onExit = [this, DBEdit14] { DBEdit14Exit(DBEdit14); };
    ui::DBEdit *DBEdit46 = edit("DBEdit46");
    DBEdit46->onEnter = [this, DBEdit46] { DBEdit46Enter(DBEdit46); };
    DBEdit46->onExit = [this, DBEdit46] { DBEdit46Exit(DBEdit46); };
    if (ui::DBEdit *DBEdit9 = edit("DBEdit9"))
        DBEdit9->onExit = [this, DBEdit9] { DBEdit9Exit(DBEdit9); };
    // The release boxes the generation has (their handler: wireLiberacao).
    for (const char *name :
         {"chkLiberadaBaseICMS", "chkLiberadoICMS", "chkLiberadaValorDesoneracao", "chkLiberadoIPI",
          "chkLiberadoPIS", "chkLiberadoCOFINS", "chkLiberadoISS"})
        if (auto *box = findChild<ui::DBCheckBox *>(QString::fromLatin1(name)))
            m_caixasLiberacao.insert(QString::fromLatin1(name), box);
    // Stays null when the form has no such tab; DBEdit13Exit tests for that.
    m_tsAgregado = findChild<ui::TabSheet *>(QStringLiteral("tsAgregado"));
}

// --- rounding ---

double ItemEditor::Redonda(double VR, int casasDecimais)
{
    // The rounding is done by a query on the document's database, so each call costs a read and
    // throws when the header has no document. RedondaValores needs neither.
    db::Query *nota = m_header.documento();
    if (!nota)
        throw db::UsageError(QStringLiteral("O cabeçalho não tem o documento"));
    return nota->database()
        .value(QString::fromUtf8(valoressql::Redonda),
               {{QStringLiteral("valor"), VR},
                {QStringLiteral("casas_decimais"), double(casasDecimais)}})
        .toDouble();
}

double ItemEditor::RedondaValores(double Vr, quint8 Casas)
{
    // The argument order is reversed here: ArredondaDecimais takes the number of places first.
    return ArredondaDecimais(Casas, Vr);
}

// --- values ---

void ItemEditor::Valor_Total_Item(QObject *)
{
    if (!emEdicao(MainTable))
        return;
    // Quantity times unit value, rounded to 2 places before the discount: 10 x 20.00 gives 200.00.
    const double total = Redonda(
        numero(*MainTable, "QUANTIDADE_CONVERSAO") * numero(*MainTable, "VALOR_UNITARIO_ITEM"), 2);
    // A discount above the total is cleared to 0 before the merchandise value is worked out. With
    // a total of 200 and a discount of 250 the user is warned, the discount becomes 0 and the
    // focus goes to DBEdit17.
    if (numero(*MainTable, "VALOR_DESCONTO_ITEM") > total) {
        ui::showWarning(QStringLiteral(
            "O Valor do Desconto não pode ser maior que o Total de Produtos/Serviços."));
        item(QStringLiteral("VALOR_DESCONTO_ITEM")).setAsFloat(0);
        setActiveControl(DBEdit17);
    }
    // A nonzero percentage takes precedence over the discount amount. With a total of 200 and 10
    // percent the discount is 20 and the merchandise value 180; VALOR_DESCONTO_ITEM is left as it
    // was.
    const double percentual = numero(*MainTable, "PERCENTUAL_DESCONTO_ITEM");
    const double desconto =
        percentual != 0 ? total * percentual / 100 : numero(*MainTable, "VALOR_DESCONTO_ITEM");
    // Without quantity or price the merchandise value stays as typed.
    if (total != 0)
        item(QStringLiteral("VALOR_MERCADORIA")).setAsFloat(total - desconto);
}

void ItemEditor::Valor_Unitario_Item(QObject *)
{
    if (!emEdicao(MainTable))
        return;
    // A unit value that is already positive is kept, so this only fills in a missing price and
    // never replaces a typed one.
    const double mercadoria = numero(*MainTable, "VALOR_MERCADORIA");
    if (mercadoria <= 0 || numero(*MainTable, "VALOR_UNITARIO_ITEM") > 0)
        return;
    const double quantidade = numero(*MainTable, "QUANTIDADE_CONVERSAO");
    const double percentual = numero(*MainTable, "PERCENTUAL_DESCONTO_ITEM");
    // Nothing to divide by: no quantity, or a discount that leaves no price.
    if (quantidade == 0 || percentual >= 100)
        return;
    // Reverses the discount step of Valor_Total_Item. A merchandise value of 180 with 10 percent
    // gives 180 / 0.9 = 200 gross, and a quantity of 10 gives a unit value of 20. Without a
    // percentage the discount amount is added back instead.
    const double bruto = percentual > 0 ? mercadoria / ((100 - percentual) / 100)
                                        : mercadoria + numero(*MainTable, "VALOR_DESCONTO_ITEM");
    item(QStringLiteral("VALOR_UNITARIO_ITEM")).setAsFloat(bruto / quantidade);
}

void ItemEditor::Valor_Total()
{
    if (!emEdicao(MainTable))
        return;
    // Uses the merchandise value as it stands in the row, so callers that changed quantity or
    // price run Valor_Total_Item first.
    item(QStringLiteral("VALOR_TOTAL"))
        .setAsFloat(numero(*MainTable, "VALOR_MERCADORIA") + numero(*MainTable, "VALOR_IPI") +
                    numero(*MainTable, "VALOR_ICMS_ST"));
}

// --- average unit cost ---

double ItemEditor::CustoLiquidoItem(db::Query &R)
{
    // Overwritten, not added up, on each call. After the walk in Valor_Unitario it holds the stock
    // quantity of the last row summed, the one nearest the origin, so complements add to the cost
    // but not to the quantity.
    m_divisorCusto = numero(R, "QUANTIDADE_UND");
    ValoresCustoItem v;
    v.valorMercadoria = numero(R, "VALOR_MERCADORIA");
    v.valorDescontoItem = numero(R, "VALOR_DESCONTO_ITEM");
    v.valorIpi = numero(R, "VALOR_IPI");
    v.totalProdutosNota = numero(R, "TOTAL_PRODUTOS_NOTA");
    v.descontosNota = numero(R, "DESCONTOS_NOTA");
    v.despesasAcessoriasNota = numero(R, "DESPESAS_ACESSORIAS_NOTA");
    v.valorFrete = numero(R, "VALOR_FRETE");
    v.ipi = numero(R, "IPI");
    v.icms = numero(R, "ICMS");
    v.reducaoIcms = numero(R, "REDUCAO_ICMS");
    v.valorPisNfe = numero(R, "VALOR_PIS_NFE");
    v.valorCofinsNfe = numero(R, "VALOR_COFINS_NFE");
    v.valorIcmsSt = numero(R, "VALOR_ICMS_ST");
    v.valorIcmsStRetido = numero(R, "VALOR_ICMS_ST_RETIDO");
    v.creditaIcms = numero(R, "CREDITA_ICMS");
    v.creditaIpi = numero(R, "CREDITA_IPI");
    v.creditaPis = numero(R, "CREDITA_PIS");
    v.creditaCofins = numero(R, "CREDITA_COFINS");
    v.creditaIcmsSt = numero(R, "CREDITA_ICMS_ST");
    // The DIFAL is refreshed on the row being edited, whichever row is summed.
    AtualizaDifalItem();
    // Read only after the refresh above: when R is the edited row, an earlier read would pick up
    // the amount from before it.
    v.valorDiferencialAliquota = numero(R, "VALOR_DIFERENCIAL_ALIQUOTA");
    return custoLiquido(v, m_generation.custoPeloValorBruto);
}

// Sets VALOR_UNITARIO, the average cost per stock unit, not the purchase price in
// VALOR_UNITARIO_ITEM. It walks the complement chain with vizinha, adds up CustoLiquidoItem for
// each note and divides by m_divisorCusto.
void ItemEditor::Valor_Unitario(QObject *)
{
    if (!emEdicao(MainTable))
        return;
    db::Query &linha = *MainTable;
    // With a sequence of 0 the category is not looked up, so devolucao stays 0 and the supplier is
    // taken as partner.
    const double K0 = documento(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asFloat();
    Nota nota{K0, documento(QStringLiteral("CODIGO_EMPRESA")).asFloat(), 0, 0};
    if (K0 != 0)
        nota.devolucao =
            BuscaValor(QStringLiteral("Norva_Mat.Categoria_Nota_Entrada"),
                       QStringLiteral("nvl(Devolucao,0)"),
                       QStringLiteral("Sequencial_Categoria_Entrada"),
                       documento(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value())
                .toDouble();
    // A return's partner is the customer, any other note's the supplier. vizinha binds it as
    // cli_for to narrow the chain queries.
    nota.parceiro = documento(nota.devolucao != 0 ? QStringLiteral("CODIGO_CLIENTE")
                                                  : QStringLiteral("CODIGO_FORNECEDOR"))
                        .asFloat();

    // Forward to the newest complement. A chain that comes back to a note already met (a note
    // recorded as its own complement, two notes complementing each other) ends there.
    QSet<double> vistas{nota.sequencial};
    // vizinha overwrites seguinte, and nota follows only once the note proves new. If A is
    // complemented by B and B by A, the loop stops with nota at B.
    for (Nota seguinte = nota; vizinha(*Q_NF_Complementar, seguinte);) {
        if (vistas.contains(seguinte.sequencial))
            break;
        vistas.insert(seguinte.sequencial);
        nota = seguinte;
    }

    // Back to the origin, summing the material's net cost in each note.
    double total = 0;
    m_divisorCusto = 0;
    // The way back passes through notes already met going forward; without this clearing the walk
    // would end after its first step.
    vistas.clear();
    for (;;) {
        vistas.insert(nota.sequencial);
        if (nota.sequencial == K0) {
            // the row being edited stands for its own note, with the document as it is now
            const struct
            {
                // The first name is the row's column, the second the document's field copied into
                // it. CustoLiquidoItem reads the totals, discounts and expenses under the row's
                // names, which Q_NF_Item also has to supply for the other notes.
                const char *item, *documento;
            } copias[] = {{"CODIGO_EMPRESA", "CODIGO_EMPRESA"},
                          {"TOTAL_PRODUTOS_NOTA", "TOTAL_PRODUTOS"},
                          {"DESCONTOS_NOTA", "DESCONTOS"},
                          {"DESPESAS_ACESSORIAS_NOTA", "DESPESAS_ACESSORIAS"},
                          {"FRETE_NOTA", "FRETE"}};
            // a value already there is not written again: it would only refresh every control
            for (const auto &c : copias) {
                db::Field &f = item(QString::fromLatin1(c.item));
                const QVariant v = documento(QString::fromLatin1(c.documento)).value();
                if (f.isNull() != v.isNull() || f.value() != v)
                    f.setValue(v);
            }
            // The running total is rounded after each note, so the result can differ slightly from
            // rounding the whole sum once.
            total = shell::round2(total + CustoLiquidoItem(linha));
        } else {
            Q_NF_Item->close();
            Q_NF_Item->paramByName(QStringLiteral("sequencial_nota_entrada"))
                .setValue(nota.sequencial);
            Q_NF_Item->paramByName(QStringLiteral("codigo_material"))
                .setValue(item(QStringLiteral("CODIGO_MATERIAL")).asFloat());
            Q_NF_Item->open();
            // A note without this material adds no cost and leaves the divisor from the row summed
            // before it.
            if (!Q_NF_Item->isEmpty())
                total = shell::round2(total + CustoLiquidoItem(*Q_NF_Item));
        }
        // vizinha moves nota to its origin before the second test looks it up, so a note already
        // summed ends the walk instead of being counted twice.
        if (!vizinha(*Q_NF_Origem, nota) || vistas.contains(nota.sequencial))
            break;
    }

    // A zero quantity divides by 1 and leaves the whole cost as the unit cost: 120 over 10 units
    // gives 12, over 0 units 120.
    const double divisor = m_divisorCusto != 0 ? m_divisorCusto : 1;
    Custo_medio_unit_old = numero(linha, "VALOR_UNITARIO");
    item(QStringLiteral("VALOR_UNITARIO")).setAsFloat(total / divisor);
    // Read back from the field, so the new cost is what the row actually holds after the write.
    Custo_medio_unit_new = numero(linha, "VALOR_UNITARIO");
    if (Custo_medio_unit_new > 0)
        Base_Depreciacao_Bem();
}

bool ItemEditor::MaterialFamiliaCombustivel()
{
    if (!MainTable)
        return false;
    // Only the existence of a row counts; its contents are not looked at.
    return MainTable->database()
        .optionalRow(
            QString::fromUtf8(valoressql::MaterialFamiliaCombustivel),
            {{QStringLiteral("codigo_material"), item(QStringLiteral("CODIGO_MATERIAL")).value()},
             {QStringLiteral("codigo_empresa"),
              documento(QStringLiteral("CODIGO_EMPRESA")).value()}})
        .has_value();
}

// --- the exits of the values panel ---

void ItemEditor::atualizaImpostos(ChamadorSituacao chamador, bool mudou, CampoLiberacao campo)
{
    // Releases are withdrawn only on a real change, and before the situations are applied.
    // aplicaSituacoes runs either way and is told through mudou whether the value changed.
    if (mudou)
        retiraLiberacoes(campo);
    aplicaSituacoes(chamador, mudou);
}

void ItemEditor::DBEdit13Enter(QObject *)
{
    verificaBoletimNotaEntrada();
    // Remembers the quantity that DBEdit13Exit compares with; an empty box counts as 0.
    quantidade_Old =
        DBEdit13->text().isEmpty() ? 0 : item(QStringLiteral("QUANTIDADE_CONVERSAO")).asFloat();
}

void ItemEditor::DBEdit13Exit(QObject *Sender)
{
    // Tests DBEdit13 and not Sender, because the unit box and its key handler end up here too.
    if (!editavel(DBEdit13) || !emEdicao(MainTable))
        return;
    if (vCalculaQtdeEstoque) {
        const db::Field &material = item(QStringLiteral("CODIGO_MATERIAL"));
        const QVariant fator = MainTable->database().value(
            QString::fromUtf8(valoressql::FatorConversao),
            {{QStringLiteral("cod_material"),
              material.isNull() ? QVariant() : QVariant(material.asLargeInt())},
             {QStringLiteral("unidade"),
              item(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).asString()}});
        // Converts the purchase quantity to the stock unit: 5 boxes with a factor of 12 give 60.
        // It must be stored before Valor_Unitario runs, which reads QUANTIDADE_UND as its divisor.
        Qtde_Conv = fator.toDouble() * numero(*MainTable, "QUANTIDADE_CONVERSAO");
        item(QStringLiteral("QUANTIDADE_UND")).setAsFloat(Qtde_Conv);
    }
    // The order matters: this sets the merchandise value that the next two calls read.
    Valor_Total_Item(Sender);
    Valor_Unitario(Sender);
    Valor_Total();
    quantidade_new = numero(*MainTable, "QUANTIDADE_CONVERSAO");
    atualizaImpostos(ChamadorSituacao::DBEdit13Exit, quantidade_new != quantidade_Old,
                     CampoLiberacao::QUANTIDADE_CONVERSAO);
    // An acquired asset of one unit may be aggregated to another.
    if (ui::TabSheet *agregado = m_tsAgregado) {
        // Stays null while the category query is closed or empty, which hides the tab.
        const db::Field *operacao =
            Q_Categoria && Q_Categoria->isActive() && !Q_Categoria->isEmpty()
                ? Q_Categoria->findField(QStringLiteral("OPERACAO_CONTROLE_PATRIMONIAL"))
                : nullptr;
        agregado->setTabVisible(numero(*MainTable, "QUANTIDADE_CONVERSAO") == 1 && operacao &&
                                operacao->asString() == QLatin1String("A"));
    }
    // The new quantity becomes the baseline, since the unit box can call this repeatedly without
    // DBEdit13Enter in between. Otherwise one change would count as new each time and withdraw the
    // releases again.
    quantidade_Old = quantidade_new;
}

void ItemEditor::DBLookupComboBox1KeyUp(QObject *, int &, Qt::KeyboardModifiers)
{
    // Recalculates on each released key. Passing the editor as sender is harmless to the checks,
    // as DBEdit13Exit only hands it on.
    DBEdit13Exit(this);
}

void ItemEditor::DBEdit3Enter(QObject *)
{
    verificaBoletimNotaEntrada();
    valor_unitario_Old = MainTable ? numero(*MainTable, "VALOR_UNITARIO_ITEM") : 0;
}

void ItemEditor::DBEdit3Exit(QObject *Sender)
{
    // Sender is cast without a check, so callers must pass the edit itself, as wireValores does.
    if (!editavel(static_cast<QWidget *>(Sender)) || !emEdicao(MainTable))
        return;
    valor_unitario_new = numero(*MainTable, "VALOR_UNITARIO_ITEM");
    // Has to come first: both the item total and the average cost read the merchandise value it
    // writes.
    Valor_Total_Item(Sender);
    Valor_Total();
    Valor_Unitario(Sender);
    atualizaImpostos(ChamadorSituacao::DBEdit3Exit, valor_unitario_new != valor_unitario_Old,
                     CampoLiberacao::VALOR_UNITARIO_ITEM);
}

void ItemEditor::DBEdit14Enter(QObject *)
{
    verificaBoletimNotaEntrada();
    valor_total_Old = MainTable ? numero(*MainTable, "VALOR_MERCADORIA") : 0;
}

void ItemEditor::DBEdit14Exit(QObject *Sender)
{
    if (!editavel(static_cast<QWidget *>(Sender)) || !emEdicao(MainTable))
        return;
    // Valor_Total_Item is left out on purpose of the sequence here: it would replace the typed
    // merchandise value with quantity times unit value.
    Valor_Total();
    // Only a document that moves stock derives the unit value from the total.
    if (m_header.fields().Estoque == 1) {
        // The two calls fill different fields: the first the average cost in VALOR_UNITARIO, the
        // second the purchase price in VALOR_UNITARIO_ITEM, and that only when it is not yet
        // positive.
        Valor_Unitario(Sender);
        Valor_Unitario_Item(Sender);
    }
    valor_total_New = numero(*MainTable, "VALOR_MERCADORIA");
    atualizaImpostos(ChamadorSituacao::DBEdit14Exit, valor_total_New != valor_total_Old,
                     CampoLiberacao::VALOR_MERCADORIA);
}

void ItemEditor::DBEdit46Enter(QObject *)
{
    valor_frete_Old = MainTable ? numero(*MainTable, "VALOR_FRETE") : 0;
}

void ItemEditor::DBEdit46Exit(QObject *Sender)
{
    if (!editavel(static_cast<QWidget *>(Sender)) || !emEdicao(MainTable))
        return;
    Valor_Total();
    // This is where the freight takes effect: Valor_Total does not read it, while CustoLiquidoItem
    // passes it into the net cost.
    Valor_Unitario(Sender);
    valor_frete_New = numero(*MainTable, "VALOR_FRETE");
    atualizaImpostos(ChamadorSituacao::DBEdit46Exit, valor_frete_New != valor_frete_Old,
                     CampoLiberacao::VALOR_FRETE);
}

void ItemEditor::DBEdit9Exit(QObject *Sender)
{
    // No editing test is needed here, because Valor_Unitario returns by itself when the row is not
    // being edited.
    if (editavel(static_cast<QWidget *>(Sender)))
        Valor_Unitario(Sender);
}

} // namespace items
