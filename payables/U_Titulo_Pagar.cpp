/*
 * Lists, creates, checks and stores titles payable through one cached query, Q_TituloPagar, whose
 * event handlers hold most of the rules. A search fills the parameters and opens the query, and
 * the before-open handler turns them into optional SQL blocks. A new row gets its defaults first
 * and then the values of an open invoice header, while an edited row is refreshed from the
 * database. Posting runs the checks and only marks the cost distribution for rebuilding;
 * aposAplicar rebuilds it once the row has been applied. The editor form is created by FormCreate
 * and shares the same query.
 */
#include "U_Titulo_Pagar.h"
#include "consulta.h"

#include "U_Titulo_Pagar_Detalhe.h"
#include "titulopagarsql.h"

#include <invoice/header/context/headercontext.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/ui/waitcursor.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbradiogroup.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <QAbstractButton>

#include <memory>

// Set in FormCreate, not in the constructor, and cleared by the destructor if it still points to
// that form.
TF_Titulo_Pagar *F_Titulo_Pagar = nullptr;

namespace {

// Each optional block that the before-open handler switches. It turns all of these off before
// choosing, so a block added to the SQL but not to this list would keep its state from the
// previous opening.
const QString estadoBlocos[] = {QStringLiteral("CRITERIO-01"), QStringLiteral("CRITERIO-A"),
                                QStringLiteral("CRITERIO-B"),  QStringLiteral("CRITERIO-C"),
                                QStringLiteral("CRITERIO-D"),  QStringLiteral("CRITERIO-E"),
                                QStringLiteral("CRITERIO-U"),  QStringLiteral("CRITERIO-U2"),
                                QStringLiteral("CRITERIO-R"),  QStringLiteral("CRITERIO-F")};

// The object name is what a lookup by name finds. The SQL is read as UTF-8, so accented text in it
// survives, while the name is taken as Latin-1.
db::Query *componente(QObject *owner, const char *name, const char *sql)
{
    auto *q = new db::Query(owner);
    q->setObjectName(QString::fromLatin1(name));
    q->setSql(QString::fromUtf8(sql));
    return q;
}

/// The message of a refused post, then the silent abort (the row stays as typed).
[[noreturn]] void recusa(ui::MessageKind kind, const QString &texto, QWidget *foco = nullptr,
                         const QString &titulo = {})
{
    // Nothing after a call to recusa runs, so the checks in the before-post handler need no return
    // and the first one that fails decides the message.
    ui::refuse(
        kind, texto,
        [foco] {
            // The control may be hidden or disabled at this moment, and a disabled widget cannot
            // take the focus in Qt. Without a control the focus stays where it is.
            if (foco && foco->isVisible() && foco->isEnabled())
                foco->setFocus();
        },
        titulo);
}

using payables::abre;
using payables::primeiro;

/// Two key values as the row holds them: both empty, or the same number.
bool mesmaChave(const QVariant &a, const QVariant &b)
{
    // One empty and one filled key differ, two empty keys are equal: null and null gives true,
    // null and 5 gives false.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // Compared as numbers because the two values may hold different types: the text "12" and the
    // number 12.0 are the same key here, though their texts could differ.
    return a.toDouble() == b.toDouble();
}

/// A header editor found by its form's name, through what it offers the forms above it.
header::HeaderContext *cabecalho(const char *nome)
{
    // The cast gives null when the form found does not offer HeaderContext, and a null form stays
    // null, so callers test the result before using it.
    return dynamic_cast<header::HeaderContext *>(ui::findForm(QString::fromLatin1(nome)));
}

// Finds the option by its visible text, which must match exactly, accents included. A caption that
// matches no button changes nothing and raises no error.
void desabilitaBotao(ui::RadioGroup *grupo, const QString &legenda)
{
    for (QAbstractButton *b : grupo->findChildren<QAbstractButton *>())
        if (b->text() == legenda)
            b->setEnabled(false);
}

} // namespace

// Creates the queries and search controls and connects the handlers, but opens nothing. The editor
// and the first opening of a query wait for FormCreate.
TF_Titulo_Pagar::TF_Titulo_Pagar(QWidget *owner)
    : TF_EntryGrid2(owner, QStringLiteral("F_Titulo_Pagar"))
{
    setCaption(QStringLiteral("Título a Pagar"));

    Q_TituloPagar = componente(this, "Q_TituloPagar", payables::sql::Q_TituloPagar);
    UpdateSQL1 = new db::UpdateSql(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    UpdateSQL1->setInsertSql(QString::fromUtf8(payables::sql::UpdateSQL1.insertSql));
    UpdateSQL1->setModifySql(QString::fromUtf8(payables::sql::UpdateSQL1.modifySql));
    UpdateSQL1->setDeleteSql(QString::fromUtf8(payables::sql::UpdateSQL1.deleteSql));
    // With cached updates a post only changes the cached row; the statements of UpdateSQL1 write
    // it when the updates are applied. That is why work that reads the stored title waits for
    // aposAplicar instead of running in the after-post handler.
    Q_TituloPagar->setCachedUpdates(true);
    Q_TituloPagar->setUpdateObject(UpdateSQL1);
    DS_TituloPagar = new db::DataSource(this);
    DS_TituloPagar->setObjectName(QStringLiteral("DS_TituloPagar"));
    DS_TituloPagar->setDataSet(Q_TituloPagar);
    // The handlers capture this form and not the editor, which does not exist yet; those that need
    // the editor read its pointer when they run and test it for null.
    Q_TituloPagar->beforeOpen = [this](db::Query &q) { Q_TituloPagarBeforeOpen(q); };
    Q_TituloPagar->afterOpen = [this](db::Query &q) { Q_TituloPagarAfterOpen(q); };
    Q_TituloPagar->afterInsert = [this](db::Query &q) { Q_TituloPagarAfterInsert(q); };
    Q_TituloPagar->beforePost = [this](db::Query &q) { Q_TituloPagarBeforePost(q); };
    Q_TituloPagar->afterPost = [this](db::Query &q) { Q_TituloPagarAfterPost(q); };
    Q_TituloPagar->afterEdit = [this](db::Query &q) { Q_TituloPagarAfterEdit(q); };

    Q_Empresa = componente(this, "Q_Empresa", payables::sql::Q_Empresa);
    DSEmpresa = new db::DataSource(this);
    DSEmpresa->setObjectName(QStringLiteral("DSEmpresa"));
    DSEmpresa->setDataSet(Q_Empresa);
    Q_BloqueiaAlteracaoTitulo =
        componente(this, "Q_BloqueiaAlteracaoTitulo", payables::sql::Q_BloqueiaAlteracaoTitulo);
    Q_Ocorrencias = componente(this, "Q_Ocorrencias", payables::sql::Q_Ocorrencias);
    Q_ValidaEmpresa = componente(this, "Q_ValidaEmpresa", payables::sql::Q_ValidaEmpresa);

    Combo_Empresa = new ui::DBLookupComboBox(this, QStringLiteral("Combo_Empresa"));
    Combo_Empresa->setListSource(DSEmpresa);
    Combo_Empresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    Combo_Empresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    CheckBox1 = new ui::CheckBox(this, QStringLiteral("CheckBox1"), QStringLiteral("Abertos"));
    CheckBox2 = new ui::CheckBox(this, QStringLiteral("CheckBox2"), QStringLiteral("Liquidados"));
    CheckBox3 = new ui::CheckBox(this, QStringLiteral("CheckBox3"), QStringLiteral("Vencidos"));
    CheckBox4 = new ui::CheckBox(this, QStringLiteral("CheckBox4"), QStringLiteral("PagFor"));
    // A first search with these boxes sends ABERTO "S", LIQUIDADO "N" and VENCIDO "N", which
    // selects the blocks CRITERIO-A and CRITERIO-B.
    CheckBox1->setChecked(true);
}

TF_Titulo_Pagar::~TF_Titulo_Pagar()
{
    // Called from this destructor while the object is still a TF_Titulo_Pagar: virtual calls still
    // reach its overrides and its queries are alive. From a base destructor neither would hold.
    runDestroy();
    if (F_Titulo_Pagar == this)
        F_Titulo_Pagar = nullptr;
}

header::TituloPagarDetalheServices *TF_Titulo_Pagar::detalhe()
{
    // Looks the editor up among the children at each call, so the result is null before FormCreate
    // and after FormDestroy instead of a stale pointer.
    return findChild<TF_Titulo_Pagar_Detalhe *>(QStringLiteral("F_Titulo_Pagar_Detalhe"));
}

// Order matters here: the global comes before the editor, the editor before its MainTable, and the
// SQL text is saved before any search can switch blocks in it.
void TF_Titulo_Pagar::FormCreate()
{
    TF_EntryGrid2::FormCreate();
    // The editor's controls find DS_TituloPagar through this form's global.
    F_Titulo_Pagar = this;
    F_Titulo_Pagar_Detalhe = ui::createForm<TF_Titulo_Pagar_Detalhe>(this);
    MainTable = Q_TituloPagar;
    F_Titulo_Pagar_Detalhe->MainTable = Q_TituloPagar;
    // The unmodified text, which B_PesquisaClick puts back before each search.
    sql_titulo_pagar = Q_TituloPagar->sql().text();
    Q_BloqueiaAlteracaoTitulo->close();
    // Opened for the session's company at first. B_AlteraClick opens it again for the company of
    // the title being changed, so its content depends on which ran last.
    Q_BloqueiaAlteracaoTitulo->paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(EmpresaAtual());
    Q_BloqueiaAlteracaoTitulo->open();
}

void TF_Titulo_Pagar::FormDestroy()
{
    TF_EntryGrid2::FormDestroy();
    // The editor works on Q_TituloPagar, so it has to go before this form's queries do. Finding it
    // by name makes the delete harmless when it is already gone, because deleting null does
    // nothing.
    delete findChild<TF_Titulo_Pagar_Detalhe *>(QStringLiteral("F_Titulo_Pagar_Detalhe"));
}

QDate TF_Titulo_Pagar::hoje()
{
    // Takes the date from the server so that the search, the default issue date and the issue date
    // window agree whatever the workstation's clock says.
    return DataHoraServidor().date();
}

bool TF_Titulo_Pagar::RestringeTitulosUsuario()
{
    // Reads one flag from the employee record that matches the session's user name.
    const QVariant v = BuscaValor(QStringLiteral("NORVA_RH.FUNCIONARIO"),
                                  QStringLiteral("visualizar_titulo_pagar"),
                                  QStringLiteral("username"), UsuarioAtual().trimmed());
    // No record, an empty flag and 0 all restrict the user, so someone without an employee record
    // sees the restricted list. Only a value other than 0 lifts it.
    return v.isNull() || v.toDouble() == 0;
}

// Runs before every opening of the query, whoever asks for it, and rebuilds the choice of blocks
// from the parameters alone. A caller therefore sets parameters and opens, without touching the
// SQL.
void TF_Titulo_Pagar::Q_TituloPagarBeforeOpen(db::Query &DataSet)
{
    const QStringList todos(std::begin(estadoBlocos), std::end(estadoBlocos));
    // Everything off first: the blocks switched on for the previous opening would otherwise add
    // their conditions to this one.
    AlternaBlocosSQL(DataSet, todos, false);
    // Midnight of the server's date, so comparisons with HOJE do not change during the day.
    DataSet.paramByName(QStringLiteral("HOJE")).setAsDateTime(QDateTime(hoje(), QTime(0, 0)));
    DataSet.paramByName(QStringLiteral("USUARIO")).setAsString(UsuarioAtual().trimmed());

    const auto valor = [&](const char *nome) {
        return DataSet.paramByName(QString::fromLatin1(nome)).value();
    };
    const auto liga = [&](QStringList blocos) { AlternaBlocosSQL(DataSet, blocos, true); };
    // Parameters left empty become 0, which the tests below read as "no filter". A caller that
    // sets only CHAVE gets that title from any company, within the limits of the user blocks.
    if (valor("RETORNO_PAGFOR").isNull())
        DataSet.paramByName(QStringLiteral("RETORNO_PAGFOR")).setValue(0);
    if (valor("EMPRESA").isNull())
        DataSet.paramByName(QStringLiteral("EMPRESA")).setValue(0);
    if (valor("CHAVE").isNull())
        DataSet.paramByName(QStringLiteral("CHAVE")).setValue(0);

    // The user blocks come before the key test, so a title asked for by its key is still subject
    // to them.
    if (RestringeTitulosUsuario())
        liga({QStringLiteral("CRITERIO-U")});
    liga({QStringLiteral("CRITERIO-U2")});
    if (valor("EMPRESA").toDouble() != 0)
        liga({QStringLiteral("CRITERIO-E")});
    if (valor("RETORNO_PAGFOR").toDouble() == 1)
        liga({QStringLiteral("CRITERIO-R")});
    if (valor("CHAVE").toDouble() != 0) {
        // With a key the status boxes must not hide the title, so the handler leaves before
        // reading them. CHAVE 123 with ABERTO "N" gives CRITERIO-01 and no status block; the
        // company and PagFor blocks switched on above still apply.
        liga({QStringLiteral("CRITERIO-01")});
        return;
    }
    // Only the exact text "S" counts as ticked; "N" and an empty parameter are both false.
    const bool aberto = valor("ABERTO").toString() == QLatin1String("S");
    const bool liquidado = valor("LIQUIDADO").toString() == QLatin1String("S");
    const bool vencido = valor("VENCIDO").toString() == QLatin1String("S");
    // Six of the eight combinations pick blocks. Ticking only "Abertos" gives A and B, "Abertos"
    // with "Vencidos" gives A, and only "Vencidos" gives A and C. With all three ticked or none,
    // no branch matches and no status block is switched on.
    if (aberto && !liquidado && !vencido)
        liga({QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-B")});
    else if (aberto && liquidado && !vencido)
        liga({QStringLiteral("CRITERIO-F")});
    else if (aberto && !liquidado && vencido)
        liga({QStringLiteral("CRITERIO-A")});
    else if (!aberto && liquidado && !vencido)
        liga({QStringLiteral("CRITERIO-D")});
    else if (!aberto && liquidado && vencido)
        liga({QStringLiteral("CRITERIO-C")});
    else if (!aberto && !liquidado && vencido)
        liga({QStringLiteral("CRITERIO-A"), QStringLiteral("CRITERIO-C")});
}

void TF_Titulo_Pagar::Q_TituloPagarAfterOpen(db::Query &DataSet)
{
    // Amounts in this list show two decimals, and the exchange fields in the next loop show four.
    // This changes the display only, not the stored value.
    static const char *const valores[] = {"VALOR",
                                          "VALOR_TITULO",
                                          "VALOR_PAGO",
                                          "VALOR_LIQUIDO",
                                          "DESPESAS",
                                          "ABATIMENTO",
                                          "DESCONTO",
                                          "MULTA",
                                          "MORA_DIARIA",
                                          "JUROS_MULTA",
                                          "JUROS_MORA",
                                          "DESCONTO_DIARIO",
                                          "VALOR_JUROS",
                                          "VALOR_CARTEIRA",
                                          "TAXA_BOLETO",
                                          "VALOR_ATUALIZADO",
                                          "VALOR_ATUALIZADO_DOLAR",
                                          "VALOR_TOTAL",
                                          "VALOR_LIQUIDO_DOLAR"};
    for (const char *nome : valores)
        db::column(DataSet, nome).setDisplayFormat(QStringLiteral(",0.00"));
    for (const char *nome : {"VALOR_FECHAMENTO_CAMBIO", "VALOR_CAMBIO", "COTACAO_HOJE"})
        db::column(DataSet, nome).setDisplayFormat(QStringLiteral(",0.0000"));
}

// Fills a new row in layers, where a later value replaces an earlier one: general defaults, then
// the user's species and the company's index, then the invoice of an open header, and the issue
// date last.
void TF_Titulo_Pagar::Q_TituloPagarAfterInsert(db::Query &DataSet)
{
    const auto set = [&](const char *nome, const QVariant &v) {
        db::column(DataSet, nome).setValue(v);
    };
    const auto nomeEmpresa = [](const QVariant &codigo) {
        return BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                          QStringLiteral("CODIGO_EMPRESA"), codigo);
    };
    // The new key.
    set("SEQUENCIAL_TITULO_PAGAR", ProximoSequencial(QStringLiteral("NORVA_FIN.SQ_TITULO_PAGAR")));
    // The company of the search settings, or the session's on "<Todas>"
    const QVariant atual = EmpresaAtual();
    // Stays null when the company list is closed or empty, so reading a field of a query without
    // rows is avoided. The next test treats null and 0 alike.
    QVariant empresa;
    if (Q_Empresa->isActive() && !Q_Empresa->isEmpty())
        empresa = db::column(*Q_Empresa, "CODIGO_EMPRESA").value();
    if (empresa.isNull() || empresa.toDouble() == 0)
        empresa = atual;
    set("CODIGO_EMPRESA", empresa);
    set("RAZAO_SOCIAL_EMPRESA", nomeEmpresa(empresa));
    // The collection place: the company's local company, else the company.
    QVariant local = BuscaValor(QStringLiteral("NORVA_FIN.PARAMETROS"),
                                QStringLiteral("CODIGO_EMPRESA_LOCAL_TIT_PAGAR"),
                                QStringLiteral("CODIGO_EMPRESA"), atual);
    // A missing parameter and a blank one both fall back to the session's company. The lookup goes
    // by the session's company too, not by the company chosen for the title.
    if (local.isNull() || local.toString().trimmed().isEmpty())
        local = atual;
    set("CODIGO_EMPRESA_LOCAL", local);
    set("RAZAO_SOCIAL_LOCAL", nomeEmpresa(local));
    // Who created the title, and its origin.
    set("CODIGO_USUARIO", CodigoUsuarioAtual());
    set("ORIGEM", QStringLiteral("D"));
    set("USUARIO_CRIACAO", UsuarioAtual());
    set("MODALIDADE_PAGAMENTO", QStringLiteral("00"));
    // Values start at zero.
    for (const char *nome :
         {"VALOR", "VALOR_PAGO", "VALOR_LIQUIDO", "DESPESAS", "ABATIMENTO", "DESCONTO", "MULTA",
          "MORA_DIARIA", "JUROS_MULTA", "JUROS_MORA", "DESCONTO_DIARIO", "VALOR_JUROS",
          "VALOR_CARTEIRA", "TAXA_BOLETO", "VALOR_FECHAMENTO_CAMBIO"})
        set(nome, 0);
    set("TIPO_DESCONTO", QStringLiteral("P"));
    set("DESC_TIPO_DESCONTO", QStringLiteral("%"));
    // The user's default species.
    const std::unique_ptr<db::Query> especie = abre(
        payables::sql::especiePadraoUsuario, {{"USUARIO", UsuarioAtual().trimmed().toUpper()}});
    // The fields are read by position, so the statement must return key, code and description in
    // this order. Without a default the key is 0 and the code empty, and the before-post handler
    // refuses the title until a code is typed.
    if (!especie->isEmpty()) {
        set("SEQUENCIAL_ESPECIE_TITULO", especie->field(0).value());
        set("CODIGO_ESPECIE", especie->field(1).value());
        set("DESCRICAO_ESPECIE_TITULO", especie->field(2).value());
    } else {
        set("SEQUENCIAL_ESPECIE_TITULO", 0);
        set("CODIGO_ESPECIE", QVariant());
        set("DESCRICAO_ESPECIE_TITULO", QVariant());
    }
    // The company's index.
    const QVariant indice =
        BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA"), QStringLiteral("CODIGO_INDICE"),
                   QStringLiteral("CODIGO_EMPRESA"), empresa);
    set("CODIGO_INDICE", indice);
    set("DESCRICAO_INDICE",
        BuscaValor(QStringLiteral("NORVA_FIN.INDICE"), QStringLiteral("DESCRICAO"),
                   QStringLiteral("CODIGO_INDICE"), indice));
    // The value format for the charges.
    const QString formato = db::column(DataSet, "VALOR").displayFormat();
    // Copies whatever format VALOR has at this moment. Q_TituloPagarAfterOpen sets it, which works
    // because a row is inserted only into a query that is already open.
    for (const char *nome : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
        db::column(DataSet, nome).setDisplayFormat(formato);
    // The unified header's invoice prevails
    if (header::HeaderContext *classico = cabecalho("F_Nota_Entrada_Detalhe"))
        valoresDaNota(*classico);
    // Runs after the classic header on purpose: when both are open, each field this call writes
    // replaces the classic one's value.
    if (header::HeaderContext *unificado = cabecalho("F_Nota_Entrada_Detalhe_Novo"))
        valoresDaNota(*unificado);
    // The server's date, as every default date (the headers set theirs afterwards)
    set("DATA_EMISSAO", QDateTime(hoje(), QTime(0, 0)));
}

// Copies the invoice of an open header into the title being inserted. The caller must have the new
// row current in Q_TituloPagar, since the values are written there directly.
void TF_Titulo_Pagar::valoresDaNota(header::HeaderContext &cabecalho)
{
    // Without an open invoice row the method changes nothing and the general defaults stand,
    // including origin "D".
    db::Query *nota = cabecalho.documento();
    if (!nota || !nota->isActive() || nota->isEmpty())
        return;
    db::Query &t = *Q_TituloPagar;
    const auto da = [&](const char *nome) { return db::column(*nota, nome).value(); };
    const auto set = [&](const char *nome, const QVariant &v) { db::column(t, nome).setValue(v); };
    const auto especiePorChave = [&](const QVariant &chave) {
        set("SEQUENCIAL_ESPECIE_TITULO", chave);
        set("CODIGO_ESPECIE",
            BuscaValor(QStringLiteral("NORVA_FIN.ESPECIE_TITULO"), QStringLiteral("CODIGO_ESPECIE"),
                       QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), chave));
        set("DESCRICAO_ESPECIE_TITULO",
            BuscaValor(QStringLiteral("NORVA_FIN.ESPECIE_TITULO"), QStringLiteral("DESCRICAO"),
                       QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"), chave));
    };

    set("SEQUENCIAL_NOTA_ENTRADA", da("SEQUENCIAL_NOTA_ENTRADA"));
    set("CODIGO_EMPRESA", da("CODIGO_EMPRESA"));
    set("CODIGO_FORNECEDOR",
        da("CODIGO_FORNECEDOR").isNull() ? da("CODIGO_CLIENTE") : da("CODIGO_FORNECEDOR"));
    set("DATA_EMISSAO", da("DATA_ENTRADA"));
    set("ORIGEM", QStringLiteral("M"));
    set("VALOR", da("VALOR_TOTAL"));
    // Read as text and trimmed, because the title number keeps the invoice number as written,
    // including leading zeros.
    const QString numero = db::column(*nota, "NOTA_ENTRADA").asString().trimmed();
    set("NUMERO_TITULO", numero);
    // The bank's number drops leading zeros when the text is a whole number: "000123" becomes
    // "123". A number such as "12A" does not convert and is copied unchanged.
    bool ehNumero = false;
    const qlonglong n = numero.toLongLong(&ehNumero);
    set("NUMERO_TITULO_BANCO", ehNumero ? QString::number(n) : numero);

    // The species is looked up in three steps, and the first answer wins: the invoice's category,
    // then the default of the invoice's company, then the species code on the invoice itself.
    const QVariant daCategoria = BuscaValor(QStringLiteral("NORVA_MAT.CATEGORIA_NOTA_ENTRADA"),
                                            QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                                            QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"),
                                            da("SEQUENCIAL_CATEGORIA_ENTRADA"));
    // Asked only when the category gives no species, which saves a query in the usual case and
    // keeps the category's choice ahead of the company's.
    const QVariant daEmpresa =
        daCategoria.isNull() ? BuscaValor(QStringLiteral("NORVA_MAT.PARAMETRO_MATERIAIS"),
                                          QStringLiteral("SEQUENCIAL_ESPECIE_DEFAULT"),
                                          QStringLiteral("CODIGO_EMPRESA"), da("CODIGO_EMPRESA"))
                             : QVariant();
    if (!daCategoria.isNull()) {
        especiePorChave(daCategoria);
    } else if (!daEmpresa.isNull()) {
        especiePorChave(daEmpresa);
    } else {
        const QVariant porCodigo = BuscaValor(QStringLiteral("NORVA_FIN.ESPECIE_TITULO"),
                                              QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                                              QStringLiteral("CODIGO_ESPECIE"), da("ESPECIE"));
        if (!porCodigo.isNull())
            set("SEQUENCIAL_ESPECIE_TITULO", porCodigo);
    }
    // Read back from the title and not from the invoice, because the supplier code set above may
    // have come from the invoice's client code. If no name is found, the before-post handler
    // refuses the title.
    const QVariant fornecedor = db::column(t, "CODIGO_FORNECEDOR").value();
    set("RAZAO_SOCIAL_FORNECEDOR",
        fornecedor.isNull()
            ? QVariant()
            : BuscaValor(QStringLiteral("NORVA_MAT.FORNECEDOR"), QStringLiteral("RAZAO_SOCIAL"),
                         QStringLiteral("CODIGO_FORNECEDOR"), fornecedor));
}

// Checks and completes the row before it enters the cache. Some steps only fill fields and others
// refuse; a refusal raises an exception, so the post stops there and fields already filled keep
// their new values. The key of the species found early on is used again by the permission check
// near the end.
void TF_Titulo_Pagar::Q_TituloPagarBeforePost(db::Query &DataSet)
{
    // Cleared before any check, so that a refused post does not leave a rebuild waiting. Only the
    // after-post handler sets it again.
    m_regeneracaoPendente = false;
    TF_Titulo_Pagar_Detalhe *editor = F_Titulo_Pagar_Detalhe;
    const auto f = [&](const char *nome) -> db::Field & { return db::column(DataSet, nome); };
    const QVariant chave = f("SEQUENCIAL_TITULO_PAGAR").value();

    // A title without modality pays by "00".
    if (f("MODALIDADE_PAGAMENTO").asString().isEmpty())
        f("MODALIDADE_PAGAMENTO").setValue(QStringLiteral("00"));
    // The supplier must exist and be active.
    if (f("RAZAO_SOCIAL_FORNECEDOR").asString().isEmpty())
        recusa(ui::MessageKind::Error, QStringLiteral("Fornecedor inexistente ou inativo!"));
    // An empty code leaves no species (refused below); a code of no species is a typing error
    const QString codigoEspecie = f("CODIGO_ESPECIE").asString().trimmed();
    // Stays null when no code was typed. The field is then cleared too, and the permission check
    // further down turns that null into a refusal.
    QVariant especie;
    if (!codigoEspecie.isEmpty()) {
        especie = BuscaValor(QStringLiteral("NORVA_FIN.ESPECIE_TITULO"),
                             QStringLiteral("SEQUENCIAL_ESPECIE_TITULO"),
                             QStringLiteral("CODIGO_ESPECIE"), codigoEspecie);
        if (especie.isNull())
            throw shell::Error(QStringLiteral("Espécie (CODIGO_ESPECIE): não existe espécie de "
                                              "título com o código \"%1\".")
                                   .arg(codigoEspecie));
    }
    // The key always follows the typed code: whatever key the row held before, from a default or
    // an invoice, is replaced here.
    f("SEQUENCIAL_ESPECIE_TITULO").setValue(especie);
    // The payee's name.
    f("FAVORECIDO")
        .setValue(primeiro(payables::sql::descricaoTitulo, {{"SEQUENCIAL_TITULO_PAGAR", chave}}));
    // A payroll title's document is the employee's registration.
    if (f("ORIGEM").asString() == QLatin1String("C")) {
        // The whole text must be a number: "4512" passes, while "45A", "45-1" and an empty
        // document raise the error before the database is asked.
        const QString documento = f("DOCUMENTO").asString().trimmed();
        bool inteiro = false;
        const qlonglong matricula = documento.toLongLong(&inteiro);
        if (!inteiro)
            throw shell::Error(QStringLiteral("Documento (DOCUMENTO): a matrícula \"%1\" não é um "
                                              "número inteiro.")
                                   .arg(documento));
        const QVariant n = primeiro(
            payables::sql::matriculaDaEmpresa,
            {{"ID_MATRICULA", matricula}, {"CODIGO_EMPRESA", f("CODIGO_EMPRESA").value()}});
        // A lookup that finds nothing gives an empty value, which converts to 0 and is refused
        // like a count of 0.
        if (n.toInt() == 0)
            recusa(ui::MessageKind::Error,
                   QStringLiteral("A matrícula informada não pertence a mesma empresa do título!"));
    }
    // Only while the editor's distribution list holds rows
    if (editor && editor->Q_Custo_Titulo_Pagar->isActive() &&
        !editor->Q_Custo_Titulo_Pagar->isEmpty()) {
        // The limit belongs to the collection place, not to the title's company. An empty limit or
        // 0 means there is none.
        const QVariant dias = BuscaValor(
            QStringLiteral("NORVA_FIN.PARAMETROS"), QStringLiteral("dias_vencimento_futuro_pagar"),
            QStringLiteral("CODIGO_EMPRESA"), f("CODIGO_EMPRESA_LOCAL").value());
        const QDate emissao = f("DATA_EMISSAO").asDateTime().date();
        const QDate vencimento = f("DATA_VENCIMENTO").asDateTime().date();
        // With a limit of 30 days, an issue on 1 March allows a due date up to 31 March, and 1
        // April is 31 days away and refused. A missing date skips the check, because the distance
        // needs both.
        if (!dias.isNull() && dias.toInt() > 0 && emissao.isValid() && vencimento.isValid() &&
            emissao.daysTo(vencimento) > dias.toInt())
            recusa(ui::MessageKind::Information,
                   QStringLiteral("Data vencimento maior que %1 dias!").arg(dias.toInt()));
    }
    // An inactive supplier or entity is refused.
    if (!f("CODIGO_FORNECEDOR").isNull()) {
        // The values come back in the order of the column list: position 0 is SITUACAO and
        // position 1 is ID_ENTIDADE. Changing that list means changing the two indexes below.
        const auto fornecedor = BuscaRegistro(
            QStringLiteral("NORVA_MAT.FORNECEDOR"), QStringLiteral("SITUACAO, ID_ENTIDADE"),
            QStringLiteral("CODIGO_FORNECEDOR"), f("CODIGO_FORNECEDOR").value());
        if (fornecedor) {
            if ((*fornecedor)[0].value().toString() == QLatin1String("I"))
                recusa(ui::MessageKind::Error,
                       QStringLiteral("ATENÇÃO: Este fornecedor está inativo !"));
            const QString entidade = (*fornecedor)[1].value().toString();
            // A supplier linked to no entity passes; the entity is checked only when the supplier
            // record names one.
            if (!entidade.isEmpty() && EntidadeAtiva(entidade.toDouble()) == 0)
                recusa(ui::MessageKind::Error,
                       QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no "
                                      "Sistema. Verificar o Cadastro de Entidades! "));
        }
    }
    // A transfer needs a contract of the supplier.
    if (f("ORIGEM").asString() == QLatin1String("T") && f("CONTRATO_CAMBIO").asFloat() == 0) {
        // An empty contract is refused first, with its own message, before the query that tests
        // whether the contract belongs to the supplier.
        if (f("ID_CONTRATO").isNull() || f("ID_CONTRATO").asFloat() == 0)
            recusa(ui::MessageKind::Warning, QStringLiteral("É necessário informar o contrato !"));
        const QVariant n = primeiro(payables::sql::contratoDoFornecedor,
                                    {{"ID_CONTRATO", f("ID_CONTRATO").value()},
                                     {"CODIGO_FORNECEDOR", f("CODIGO_FORNECEDOR").value()}});
        if (n.toInt() == 0)
            recusa(ui::MessageKind::Warning,
                   QStringLiteral("Este contrato não pertence a este fornecedor !"));
    }
    // The abatement of the occurrences.
    Q_Ocorrencias->close();
    // Parameters change while the query is closed, so the opening reads the occurrences of this
    // title and not those of the one posted before.
    Q_Ocorrencias->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chave);
    Q_Ocorrencias->open();
    const double abatimento = db::column(*Q_Ocorrencias, "ABATIMENTO").asFloat();
    // The total of the occurrences wins over what the row holds: with 10 typed and 25 in the
    // occurrences, 25 is stored. The field is written only when it is empty or different.
    if (f("ABATIMENTO").isNull() || f("ABATIMENTO").asFloat() != abatimento)
        f("ABATIMENTO").setValue(abatimento);
    // Company and collection place must be allowed for the user.
    const auto permitida = [&](const QVariant &empresa) {
        // One query serves both companies checked below, so it is closed and reopened with the new
        // code at each call.
        Q_ValidaEmpresa->close();
        Q_ValidaEmpresa->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(empresa);
        Q_ValidaEmpresa->open();
        return db::column(*Q_ValidaEmpresa, "QTDE").asInteger() > 0;
    };
    if (!permitida(f("CODIGO_EMPRESA").value()))
        recusa(ui::MessageKind::Error, QStringLiteral("Empresa não permitida para este usuário! "));
    if (!permitida(f("CODIGO_EMPRESA_LOCAL").value()))
        recusa(ui::MessageKind::Error,
               QStringLiteral("Local de Cobrança não permitido para este usuário! "));
    // A discount needs its limit date.
    if (f("DESCONTO").asFloat() != 0 && f("DATA_DESCONTO").isNull())
        recusa(ui::MessageKind::Error,
               QStringLiteral("Foi informado Desconto para este Título mas não foi informado a "
                              "Data Limite do Desconto. Por favor, verifique!"),
               editor ? editor->DBDateEdit4 : nullptr);
    // The species must be allowed for the user.
    const QVariant permitidas = especie.isNull()
                                    ? QVariant(0)
                                    : primeiro(payables::sql::especiePermitida,
                                               {{"ID_ESPECIE_TITULO", especie},
                                                {"USUARIO", UsuarioAtual().trimmed().toUpper()}});
    // Without a species the count is 0 without asking the database, so an empty species code ends
    // in this same refusal.
    if (permitidas.toInt() == 0)
        recusa(ui::MessageKind::Error,
               QStringLiteral("Espécie de título não permitida para o usuário! Por favor, "
                              "verifique!"),
               editor ? editor->DBEdit15 : nullptr);
    // The row shows the discount type as a sign but stores a letter; the letter is set here so
    // that it follows the last choice made.
    AjustaTipoDesconto();
    // ValidaDataEmissao has already shown its own message, so the post is stopped silently; recusa
    // would show a second one.
    if (!ValidaDataEmissao(&DataSet))
        throw db::Abort();
    // The payee's bank account.
    if (f("CODIGO_FAVORECIDO").isNull() || f("CODIGO_FAVORECIDO").asFloat() <= 0) {
        // A title without a payee must not keep the account of one chosen earlier.
        f("ID_CONTA_CORRENTE_ENTIDADE").clear();
    } else {
        f("ID_CONTA_CORRENTE_ENTIDADE")
            .setValue(primeiro(payables::sql::contaFavorecido,
                               {{"CODIGO_FORNECEDOR", f("CODIGO_FORNECEDOR").value()},
                                {"CODIGO_FAVORECIDO", f("CODIGO_FAVORECIDO").value()}}));
    }
    // A changed payee of an approved title.
    if (DataSet.state() == db::DataSetState::Edit &&
        !mesmaChave(f("CODIGO_FAVORECIDO").value(), f("CODIGO_FAVORECIDO").oldValue())) {
        // Reads the approval state stored in the database, since another user may have approved
        // the title after this row was loaded. Inserted rows and unchanged payees skip this query.
        const QVariant situacao = BuscaValor(QStringLiteral("NORVA_FIN.TITULO_PAGAR"),
                                             QStringLiteral("SITUACAO_APROVACAO"),
                                             QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave);
        if (situacao.toString() == QLatin1String("A"))
            recusa(ui::MessageKind::Error,
                   QStringLiteral("Atenção! O Favorecido não pode ser alterado com o Título "
                                  "Aprovado, caso necessário desfaça o processo de aprovação!"));
    }
}

// The post has only reached the cache at this point, so nothing here may depend on the stored row.
void TF_Titulo_Pagar::Q_TituloPagarAfterPost(db::Query &DataSet)
{
    // The distribution is rebuilt from the stored title: after the apply, in the same unit
    // (the editor's commit hook, or aposAplicar of a caller that applies itself).
    m_regeneracaoPendente = true;
    TF_Titulo_Pagar_Detalhe *editor = F_Titulo_Pagar_Detalhe;
    if (editor && LeConfiguracao(QStringLiteral("utiliza_replicacao_dados")).toInt() == 1 &&
        !db::column(DataSet, "CODIGO_EMPRESA").isNull()) {
        // With data replication on, the company of a posted title is fixed in the editor: the
        // field becomes read-only and grey, and its search button is disabled.
        editor->DBEdit20->setReadOnly(true);
        editor->DBEdit20->setColor(ui::clBtnFace);
        editor->b_Empresa->setEnabled(false);
    }
    ajustaOrigens();
}

// To be called once after the updates of a posted row are applied. A call without a post before
// it, or a second call, does nothing.
void TF_Titulo_Pagar::aposAplicar()
{
    if (!m_regeneracaoPendente)
        return;
    // Cleared before the rebuild, so a call made during it cannot start a second one. If the
    // rebuild fails, the mark stays cleared until the next post.
    m_regeneracaoPendente = false;
    if (F_Titulo_Pagar_Detalhe)
        F_Titulo_Pagar_Detalhe->GeraCustoTituloPagar();
}

void TF_Titulo_Pagar::Q_TituloPagarAfterEdit(db::Query &DataSet)
{
    db::column(DataSet, "VALOR_LIQUIDO").setDisplayFormat(QStringLiteral("##,###,##0.00"));
    ajustaOrigens();
    // The list may be older than the database. The states and the due date are read again so that
    // the edit starts from what is stored now.
    const std::unique_ptr<db::Query> armazenado =
        abre(payables::sql::tituloArmazenado,
             {{"SEQUENCIAL_TITULO_PAGAR", db::column(DataSet, "SEQUENCIAL_TITULO_PAGAR").value()}});
    // A title that is not stored has nothing to refresh, and the row keeps its values.
    if (armazenado->isEmpty())
        return;
    db::column(DataSet, "SITUACAO_APROVACAO").setValue(armazenado->field(0).value());
    db::column(DataSet, "SITUACAO").setValue(armazenado->field(1).value());
    const QVariant vencimento = armazenado->field(2).value();
    // The due date is written only when it really differs, unlike the two states above, which are
    // written at each edit.
    if (db::column(DataSet, "DATA_VENCIMENTO").value() != vencimento)
        db::column(DataSet, "DATA_VENCIMENTO").setValue(vencimento);
}

void TF_Titulo_Pagar::ajustaOrigens()
{
    TF_Titulo_Pagar_Detalhe *editor = F_Titulo_Pagar_Detalhe;
    // The handlers can fire when no editor or origin group exists, and then there is nothing to
    // adjust.
    if (!editor || !editor->RG_Origem)
        return;
    // A title of origin "O" locks the whole group, so its origin cannot be changed. For other
    // titles only the "Conversão" button is disabled, so that origin cannot be picked by hand.
    if (db::column(*Q_TituloPagar, "ORIGEM").asString() == QLatin1String("O"))
        editor->RG_Origem->setEnabled(false);
    else
        desabilitaBotao(editor->RG_Origem, QStringLiteral("Conversão"));
    // These two origins cannot be picked by hand for a title of whatever origin.
    desabilitaBotao(editor->RG_Origem, QStringLiteral("Folha Pagamento"));
    desabilitaBotao(editor->RG_Origem, QStringLiteral("Adiantamento"));
}

bool TF_Titulo_Pagar::habilitarDataEmissao(db::Query *DataSet)
{
    // True only for a new title typed by hand and only when a number of days is configured. A
    // title filled from an invoice has origin "M" and fails the second test, so its date is not
    // limited. The database is asked last, when the two cheap tests have passed.
    return DataSet->state() == db::DataSetState::Insert &&
           db::column(*DataSet, "ORIGEM").asString().startsWith(QLatin1Char('D')) &&
           DiasEmissaoTituloAvulso() > 0;
}

qint16 TF_Titulo_Pagar::DiasEmissaoTituloAvulso()
{
    const QVariant v =
        BuscaValor(QStringLiteral("NORVA_FIS.PARAMETRO_CONTABIL"), QStringLiteral("VALOR_N"),
                   QStringLiteral("NOME"), QStringLiteral("p$dias_emissao_titulo_avulso"));
    // A missing parameter counts as 0, which switches the whole date check off.
    return v.isNull() ? 0 : qint16(v.toInt());
}

// Returns true when the date may be posted, including the case where the rule does not apply. It
// has side effects: it locks the date field on success and shows the message on failure.
bool TF_Titulo_Pagar::ValidaDataEmissao(db::Query *DataSet)
{
    if (!habilitarDataEmissao(DataSet))
        return true;
    // The server's date: the window turns at the server's midnight, not the workstation's.
    const QDate ate = hoje();
    // Both ends are allowed: with 5 days and a server date of 10 March, the dates from 5 to 10
    // March pass, while 4 March and 11 March are refused.
    const QDate inicio = ate.addDays(-DiasEmissaoTituloAvulso());
    const QDate emissao = db::column(*DataSet, "DATA_EMISSAO").asDateTime().date();
    if (emissao.isValid() && inicio <= emissao && emissao <= ate) {
        if (TF_Titulo_Pagar_Detalhe *editor = F_Titulo_Pagar_Detalhe) {
            // An accepted date is locked in the editor, so it is not changed after the check.
            editor->DBDateEdit1->setEnabled(false);
            editor->DBDateEdit1->setColor(ui::clBtnFace);
        }
        return true;
    }
    ui::dialogs().message(ui::MessageKind::Warning,
                          QStringLiteral("Data de Emissão não permitida!\n Informe uma data entre "
                                         "%1 e %2")
                              .arg(inicio.toString(QStringLiteral("dd/MM/yyyy")),
                                   ate.toString(QStringLiteral("dd/MM/yyyy"))),
                          ui::Buttons::Ok, QStringLiteral("Atenção"));
    // The caller must stop the post itself; this method only reports.
    return false;
}

void TF_Titulo_Pagar::AjustaTipoDesconto()
{
    // Only the exact text "%" gives "P". Any other text, an empty one included, gives "V".
    db::column(*Q_TituloPagar, "TIPO_DESCONTO")
        .setValue(db::column(*Q_TituloPagar, "DESC_TIPO_DESCONTO").asString() == QLatin1String("%")
                      ? QStringLiteral("P")
                      : QStringLiteral("V"));
}

// Starts a new search from the boxes and the company list. It only passes parameters; choosing the
// SQL blocks is left to the before-open handler that q.open() runs.
void TF_Titulo_Pagar::B_PesquisaClick()
{
    ui::WaitCursor cursor;
    db::Query &q = *Q_TituloPagar;
    q.close();
    // Puts back the text saved in FormCreate, so each search starts from the same statement. The
    // parameters are set after it, because they belong to this text.
    q.setSql(sql_titulo_pagar);
    const auto param = [&](const char *nome) -> db::Param & {
        return q.paramByName(QString::fromLatin1(nome));
    };
    const auto sn = [](ui::CheckBox *c) {
        return c->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
    };
    // A closed or empty company list sends 0, which leaves the company block off and lists all
    // companies.
    param("EMPRESA").setValue(Q_Empresa->isActive() && !Q_Empresa->isEmpty()
                                  ? db::column(*Q_Empresa, "CODIGO_EMPRESA").value()
                                  : QVariant(0));
    param("USUARIO").setAsString(UsuarioAtual());
    // Must be 0: a key left from an earlier opening would show that single title and ignore the
    // status boxes.
    param("CHAVE").setValue(0);
    param("ABERTO").setAsString(sn(CheckBox1));
    param("LIQUIDADO").setAsString(sn(CheckBox2));
    param("VENCIDO").setAsString(sn(CheckBox3));
    param("RETORNO_PAGFOR").setValue(CheckBox4->isChecked() ? 1 : 0);
    q.open();
}

void TF_Titulo_Pagar::B_AlteraClick()
{
    TF_Titulo_Pagar_Detalhe *editor = F_Titulo_Pagar_Detalhe;
    db::Query &q = *Q_TituloPagar;
    // No title to change: an edit of an empty query would insert one.
    if (!editor || !q.isActive() || q.isEmpty())
        return;
    // Taken before the editor opens, because the current row may have changed by the time the
    // total is asked for below.
    const QVariant chave = db::column(q, "SEQUENCIAL_TITULO_PAGAR").value();
    // A title that has neither an approval nor a visto can be edited without asking the company's
    // settings.
    bool editavel = !(db::column(q, "EXISTE_APROVACAO").asFloat() > 0) &&
                    !(db::column(q, "EXISTE_VISTO").asFloat() > 0);
    if (!editavel) {
        Q_BloqueiaAlteracaoTitulo->close();
        // Uses the company of the title, which may differ from the session's company that
        // FormCreate opened this query for.
        Q_BloqueiaAlteracaoTitulo->paramByName(QStringLiteral("CODIGO_EMPRESA"))
            .setValue(db::column(q, "CODIGO_EMPRESA").value());
        Q_BloqueiaAlteracaoTitulo->open();
        // Without a settings row for that company the title stays locked, the same as with a value
        // of 0.
        editavel = !Q_BloqueiaAlteracaoTitulo->isEmpty() &&
                   db::column(*Q_BloqueiaAlteracaoTitulo, "ALTERA_TITULO_PAGAR").asFloat() != 0;
    }
    if (editavel) {
        editor->AtivaOuDesativa = true;
        TF_EntryGrid2::B_AlteraClick();
        editor->b_parcela->setEnabled(false);
        editor->AlteraRegistro(MainTable);
    } else {
        // A locked title can still be opened, but the edit steps of the other branch are skipped,
        // so the query is not put into edit state here.
        editor->AtivaOuDesativa = false;
        editor->showModal();
    }
    // Reloaded in both branches with the key saved at the start, so the total belongs to the title
    // that was opened.
    editor->Q_Total->close();
    editor->Q_Total->paramByName(QStringLiteral("Chave")).setValue(chave);
    editor->Q_Total->open();
}
