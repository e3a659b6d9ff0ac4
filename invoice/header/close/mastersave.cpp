/*
 * Checks a document's row just before it is posted and fills in the values the save derives
 * itself. Q_Nota_EntradaBeforePost builds a MasterSave around the row, and run() takes it through
 * a fixed sequence of checks: one that fails throws, usually db::Abort after a message, while
 * others ask the user or write fields on the row. The sequence matters because early checks load
 * what later ones read: the category's flags, the reception flag and the document's origin. Fields
 * already written stay on the row when a later check stops the save. While a MensagensUmaVez scope
 * is open, messages sent through mostra and refuse appear once per document, yet the refusal
 * itself still happens each time.
 */
#include "mastersave.h"

#include "mastersavesql.h"
#include <invoice/header/context/headercontext.h>

#include <invoice/browse/headereditor.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbedit.h>
#include <shell/U_NORVA.h>
#include <shell/U_NORVA_Texto.h>
#include <shell/error.h>

#include <QSet>

#include <functional>
#include <optional>

namespace header {

namespace {

namespace sql = mastersavesql;

// Takes a null-terminated UTF-16 literal, so the accented letters of the messages do not depend on
// the encoding of the source or the locale.
QString S(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Strips the punctuation of a registration number: "12.345/01" becomes "1234501". Text without
// digits gives an empty string.
QString digitsOf(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits += c;
    return digits;
}

/// A number read from a lookup's column as the system's AsInteger reads it (Null = 0).
int intOf(const QVariant &v)
{
    // A column absent from a result map arrives as an invalid value and also reads 0, as does text
    // that is not a number. Fractions go to the nearest integer, so 1.5 reads 2.
    return v.isNull() ? 0 : qRound(v.toDouble());
}

/// The category's flags the checks read (all 0 when the row has no stored category).
struct Categoria
{
    bool existe = false;
    int devolucao = 0;
    int exigeOrdemCompraAnimais = 0;
    int ativa = 0;
    // Only "S" means that the entry updates the stock; the empty default falls on the other side.
    QString atualizaEstoqueEntrada;
    int notaComplemento = 0;
    int solicitaNumeroRecepcao = 0;
    int imprimeNotaDevolucao = 0;
};

// Lives for one save only. It keeps references to the header and the row, so both must outlive it,
// and its flags start empty and fill up as run() advances.
class MasterSave
{
public:
    // The database comes from the row itself, so the checks query through the same db::Database
    // object the row belongs to.
    MasterSave(HeaderContext &header, db::Query &row)
        : h(header), q(row), db(row.database()), policy(header.policy()),
          browse(header.browseContext())
    {}

    void run();

private:
    // Hands out the row's live field: a set or clear through it changes what is about to be
    // posted.
    db::Field &f(const char *name) { return q.fieldByName(QLatin1String(name)); }
    QString str(const char *name) { return f(name).asString(); }
    /// Not stored yet: asked of the database once per save, since a failed first save leaves
    /// the new row in edit.
    bool isNew();
    bool closing();

    /// A message of the save, once per document inside a MensagensUmaVez scope.
    void mostra(ui::MessageKind kind, const QString &text, const QString &title = {});
    // Never returns, whether or not the message is shown. Callers rely on it: documentoEletronico
    // reads the state's row right after refusing the case where there is none.
    [[noreturn]] void refuse(ui::MessageKind kind, const QString &text,
                             const std::function<void()> &afterMessage = {},
                             const QString &title = {});
    [[noreturn]] void refuseAdvertencia(const QString &text);
    /// The failing edit takes the focus: with the classic policy always (on its tab), otherwise
    /// when the header shows and the edit can take it.
    void focusFailed(const char *edit, bool turnTab);
    void focusIfShowing(const char *edit);

    void contabilApi();
    void situacaoSefaz();
    void serieProdutor();
    void partePresente();
    void mesmoDocumento();
    void partesInativas();
    void modeloPresente();
    void categoriaFornecedor();
    void documentoEletronico();
    void numeroComplemento();
    void ordensEmitidasDepois();
    void origemDevolucao();
    void recepcaoPorCategoria();
    void recepcaoObrigatoria();
    void planoContasUnificado();
    void origemComplementoDevolucao();
    void lockNotas();
    void nfeCancelada();
    void numeracao();
    void ordensCompraAnimais();
    void totalNegativo();
    void timbrado();
    void parcelaContrato();
    void permissaoCategoria();
    void datasRecepcao();
    void documentosTransporte();

    QString cpfCnpjParceiro();
    QString cpfCnpjEmpresa();

    HeaderContext &h;
    db::Query &q;
    db::Database &db;
    // Holds the answers in which one header differs from another, such as how a missing number
    // counts or whether a key mismatch stops the save.
    const GenerationPolicy &policy;
    /// The browse of the header (none for a header without one).
    browse::BrowseContext *browse;
    // Filled by categoriaFornecedor; a check that runs before it would see zeros.
    Categoria categoria;
    // Set by permissaoCategoria and read by datasRecepcao, so the first has to run before the
    // second.
    int possuiRecepcaoFisica = 0;
    // Empty until isNew() first needs it, then fixed for the rest of this save.
    std::optional<bool> novo;
};

// Turns documentoGravado around, so a row without a key counts as new. The stored answer spares
// the checks that ask again a further query.
bool MasterSave::isNew()
{
    if (!novo)
        novo = !documentoGravado(db, f("SEQUENCIAL_NOTA_ENTRADA").value());
    return *novo;
}

} // namespace

// A null key returns false without a query. Otherwise the presence of a row is the answer; its
// contents are not looked at.
bool documentoGravado(db::Database &db, const QVariant &chave)
{
    return !chave.isNull() && db.optionalRow(QString::fromUtf8(sql::DocumentoGravado),
                                             {{QStringLiteral("sequencial_nota_entrada"), chave}})
                                  .has_value();
}

namespace {

// Any check may throw, and the remaining ones are then skipped. Moving a check means looking at
// the fields and flags it leaves for those after it.
void MasterSave::run()
{
    contabilApi();
    situacaoSefaz();
    serieProdutor();
    partePresente();
    mesmoDocumento();
    partesInativas();
    modeloPresente();
    // Has to come before origemDevolucao, the two reception checks, origemComplementoDevolucao,
    // numeracao and ordensCompraAnimais, which read the flags loaded here.
    categoriaFornecedor();
    documentoEletronico();
    numeroComplemento();
    ordensEmitidasDepois();
    origemDevolucao();
    recepcaoPorCategoria();
    recepcaoObrigatoria();
    planoContasUnificado();
    origemComplementoDevolucao();
    // Runs after origemDevolucao, which may just have set ORIGEM to the "D" tested here, and
    // before numeracao draws the new number.
    lockNotas();
    nfeCancelada();
    numeracao();
    ordensCompraAnimais();
    totalNegativo();
    timbrado();
    parcelaContrato();
    permissaoCategoria();
    // These two are skipped while the button offers the reopen. permissaoCategoria above still
    // runs in both cases.
    if (!closing()) {
        datasRecepcao();
        documentosTransporte();
    }
}

bool MasterSave::closing()
{
    // While the document is closed the close button offers the reopen.
    auto *button = h.control<ui::SpeedButton>(QStringLiteral("b_conferir_nota"));
    // The comparison includes the "&" of the shortcut, so a changed caption would silently turn
    // this false and bring the model, reception and transport checks back. A header without the
    // button counts as not closing.
    return button && button->caption() == QLatin1String("&Reabrir Nota");
}

// Returns normally after the message, so a caller that wants to stop the save has to throw by
// itself. Kind and title play no part in deciding whether the message was already shown.
void MasterSave::mostra(ui::MessageKind kind, const QString &text, const QString &title)
{
    if (MensagensUmaVez::mostra(f("SEQUENCIAL_NOTA_ENTRADA").value(), text))
        ui::dialogs().message(kind, text, ui::Buttons::Ok, title);
}

void MasterSave::refuse(ui::MessageKind kind, const QString &text,
                        const std::function<void()> &afterMessage, const QString &title)
{
    // a message already shown for this document is not shown again; the rest of the refusal is
    if (MensagensUmaVez::mostra(f("SEQUENCIAL_NOTA_ENTRADA").value(), text))
        ui::refuse(kind, text, afterMessage, title);
    // Reached when the message was suppressed: the focus still moves to the failing edit even
    // though the user sees no message again.
    if (afterMessage)
        afterMessage();
    // Makes the [[noreturn]] promise hold on this path: a repeated refusal is silent but blocks
    // the save just like the first one.
    throw db::Abort();
}

void MasterSave::refuseAdvertencia(const QString &text)
{
    refuse(ui::MessageKind::Warning, text, {}, S(u".:: Advertência ::."));
}

void MasterSave::focusFailed(const char *edit, bool turnTab)
{
    auto *control = h.control<QWidget>(QLatin1String(edit));
    ui::Form *form = h.headerForm();
    if (!control || !form)
        return;
    // Under this policy the focus is set without asking whether the header shows or the edit can
    // take it.
    if (!policy.focusTestsShowing()) {
        // The page is turned before the focus is set, because an edit on a page that is not in
        // front cannot take it.
        if (turnTab)
            if (auto *pages = h.control<ui::PageControl>(QStringLiteral("PageControl1")))
                pages->setActivePage(h.control<ui::TabSheet>(policy.failedDocumentFieldTab()));
        form->setActiveControl(control);
        return;
    }
    // A widget that is not one of the platform's controls gives null here and is then taken as
    // able to receive the focus.
    ui::Control *c = ui::control(control);
    if (h.showing() && (!c || c->canFocus()))
        form->setActiveControl(control);
}

// Simpler than focusFailed: it does not consult the policy, turn the page or ask whether the edit
// can take the focus.
void MasterSave::focusIfShowing(const char *edit)
{
    auto *control = h.control<QWidget>(QLatin1String(edit));
    if (control && h.showing())
        h.headerForm()->setActiveControl(control);
}

void MasterSave::contabilApi()
{
    // The mere presence of a value blocks the save, whatever the value is. Being first in run(),
    // it stops such documents before anything is queried or changed.
    if (!f("IMPORTACAO_QUINTARA_API").isNull())
        refuse(ui::MessageKind::Error,
               S(u"Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para "
                 u"manutenção utilizar o cadastro de Manutenção Nota Entrada! "));
}

// Relies on ErroChaveAcessoSefaz, left on the header by an earlier lookup. The comparison ignores
// surrounding blanks but not case, and a document without an access key passes whatever the
// situation says.
void MasterSave::situacaoSefaz()
{
    const QString situacao = h.fields().ErroChaveAcessoSefaz;
    const QString chave = str("CHAVE_ACESSO_NFE").trimmed();
    if ((situacao.trimmed() == QLatin1String("CANCELADA") ||
         situacao.trimmed() == S(u"NÃO LOCALIZADA")) &&
        !chave.isEmpty())
        refuse(ui::MessageKind::Error,
               S(u"Não é permitido gravar essa Nota com a Chave de acesso ") + chave +
                   S(u" pois ela se encontra com a situação ") + situacao +
                   S(u", na SEFAZ! Por favor,verifique! "));
}

void MasterSave::serieProdutor()
{
    const QString serie = str("SERIE");
    // Only rural producer documents are checked, and only once a series is present. A series made
    // of blanks is not empty and fails the conversion below.
    if (h.fields().vNFE_Produtor_Rural != 1 || serie.isEmpty())
        return;
    bool ok = false;
    // toInt accepts the text only as a whole: "920" converts, "92A" does not and raises a
    // conversion error instead of a refusal.
    const int numero = serie.trimmed().toInt(&ok);
    if (!ok)
        throw shell::ConversionError(
            S(u"A série \"%1\" da NF-e de Produtor Rural não é um número; informe uma série "
              u"numérica entre 920 e 969.")
                .arg(serie));
    // Both ends belong to the range: 920 and 969 pass, 919 and 970 are refused.
    if (numero < 920 || numero > 969)
        refuse(ui::MessageKind::Error,
               S(u"Série de NF-e Produtor Rural fora do invervalo permitido (920 a 969)! Por "
                 u"favor, verifique configuração nos Parametros Comerciais, aba Faturamento!"));
}

void MasterSave::partePresente()
{
    // A close run by the import skips this check on headers whose policy knows about the import.
    if (policy.partyCheckKnowsImport() && h.importacao().FechamentoViaImportacao)
        return;
    // The party is whatever DBEdit1 is bound to, and its name in the message comes from the
    // caption of Label1, so one check serves several layouts. Without the edit there is nothing to
    // check.
    auto *edit = h.control<ui::DBEdit>(QStringLiteral("DBEdit1"));
    auto *label = h.control<ui::Label>(QStringLiteral("Label1"));
    if (!edit)
        return;
    bool vazio = false;
    // The typed text is trimmed, so blanks count as missing. The field's value is not trimmed, and
    // a column the row lacks counts as missing.
    if (policy.partyFromTypedText()) {
        vazio = edit->text().trimmed().isEmpty();
    } else {
        const db::Field *campo = q.findField(edit->dataField());
        vazio = !campo || campo->asString().isEmpty();
    }
    if (vazio)
        refuse(ui::MessageKind::Error,
               S(u"Informe o ") + (label ? label->caption() : QString()) +
                   S(u" para prosseguir com o cadastro da Nota de Entrada"));
}

void MasterSave::mesmoDocumento()
{
    const bool comoZero = policy.missingNumberCountsAsZero();
    const db::Field &numero = f("NOTA_ENTRADA");
    // The policy picks both the query and the number sent: either a missing number goes as 0, or
    // the field's value goes as it is, null included.
    const QVariant quantidade = db.value(
        QString::fromUtf8(comoZero ? sql::MesmoDocumento : sql::MesmoDocumentoNumeroInformado),
        {{QStringLiteral("CODIGO_EMPRESA"), f("CODIGO_EMPRESA").value()},
         {QStringLiteral("CODIGO_FORNECEDOR"), f("CODIGO_FORNECEDOR").value()},
         {QStringLiteral("CODIGO_CLIENTE"), f("CODIGO_CLIENTE").value()},
         {QStringLiteral("NOTA_ENTRADA"), comoZero ? QVariant(numero.asFloat()) : numero.value()},
         {QStringLiteral("SERIE"), f("SERIE").value()},
         {QStringLiteral("ESPECIE"), f("ESPECIE").value()},
         {QStringLiteral("ORIGEM"), f("ORIGEM").value()},
         {QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), f("SEQUENCIAL_NOTA_ENTRADA").value()},
         {QStringLiteral("ID_PROPRIEDADE_RURAL"), f("ID_PROPRIEDADE_RURAL").value()}});
    // A question, not a refusal: "yes" lets the save go on and "no" stops it. It does not pass
    // through MensagensUmaVez, so it is asked on each attempt.
    if (intOf(quantidade) > 0 &&
        !ui::confirm(S(u"Já existe uma Nota Fiscal lançada com os dados informados, divergindo "
                       u"apenas caracteres em maiúsculo ou minúsculo no campo \"Espécie\".") +
                     QStringLiteral("\r") + S(u"Deseja realmente gravar essa Nota Fiscal?")))
        throw db::Abort();
}

// Walks the four possible parties of a document with one loop: the party's code leads to its
// entity, and the entity says whether it is active. The first inactive party stops the save.
void MasterSave::partesInativas()
{
    struct Parte
    {
        // Serves twice: as the field of the row and as the key column of the party's table, so the
        // two must share their name.
        const char *codigo;
        const char *nome;
        const char *tabela;
        const char16_t *mensagem;
    };
    static const Parte partes[] = {
        {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "NORVA_mat.fornecedor",
         u"Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de "
         u"Entidades! "},
        {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "NORVA_fin.cliente",
         u"Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de "
         u"Entidades! "},
        {"SEQUENCIAL_TRANSPORTADORA", "RAZAO_SOCIAL", "NORVA_VEN.Transportadora",
         u"Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro "
         u"de Entidades! "},
        {"CODIGO_FUNCIONARIO", "NOME", "NORVA_RH.Funcionario",
         u"Atenção! Esse Solicitante encontra-se inativado no Sistema. Verificar o Cadastro de "
         u"Entidades! "},
    };
    for (const Parte &p : partes) {
        const db::Field &codigo = f(p.codigo);
        // A party counts as present only with a code other than 0 and a name on the row; a code
        // whose name was not filled in is passed over.
        if (codigo.isNull() || codigo.asFloat() == 0 || str(p.nome).isEmpty())
            continue;
        const QVariant entidade = BuscaValor(QLatin1String(p.tabela), QStringLiteral("id_entidade"),
                                             QLatin1String(p.codigo), codigo.value());
        // A party without an entity counts as inactive.
        if (entidade.isNull() || EntidadeAtiva(entidade.toDouble()) == 0)
            refuse(ui::MessageKind::Error, QString::fromUtf16(p.mensagem));
    }
}

void MasterSave::modeloPresente()
{
    // A document being reopened may go without a model, so that old documents lacking one are not
    // held back here.
    if (closing() || !str("CODIGO_MODELO_DOCUMENTO").trimmed().isEmpty())
        return;
    mostra(ui::MessageKind::Error,
           S(u"É necessário informar o Modelo do Documento na Aba Dados! "));
    // The page turns even when the header is not showing; only the focus below depends on the
    // policy.
    if (auto *pages = h.control<ui::PageControl>(QStringLiteral("PageControl1")))
        pages->setActivePage(h.control<ui::TabSheet>(policy.failedDocumentFieldTab()));
    if (policy.focusTestsShowing())
        focusIfShowing("DBEdtModeloDocumento");
    else if (auto *edit = h.control<QWidget>(QStringLiteral("DBEdtModeloDocumento")))
        h.headerForm()->setActiveControl(edit);
    // mostra returns after its message, so the save has to be stopped here.
    throw db::Abort();
}

// The category is read once for every check that asks for its flags.
void MasterSave::categoriaFornecedor()
{
    const std::optional<QVariantMap> c =
        db.optionalRow(QString::fromUtf8(sql::CategoriaDocumento),
                       {{QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"),
                         f("SEQUENCIAL_CATEGORIA_ENTRADA").value()}});
    // Without a stored category the flags stay 0, and the supplier and active checks below are
    // skipped too.
    if (!c)
        return;
    categoria.existe = true;
    categoria.devolucao = intOf(c->value(QStringLiteral("devolucao")));
    categoria.exigeOrdemCompraAnimais =
        intOf(c->value(QStringLiteral("exige_ordem_compra_animais")));
    categoria.ativa = intOf(c->value(QStringLiteral("ativa")));
    categoria.atualizaEstoqueEntrada =
        c->value(QStringLiteral("atualiza_estoque_entrada")).toString();
    categoria.notaComplemento = intOf(c->value(QStringLiteral("nota_complemento")));
    categoria.solicitaNumeroRecepcao = intOf(c->value(QStringLiteral("solicita_numero_recepcao")));
    categoria.imprimeNotaDevolucao = intOf(c->value(QStringLiteral("imprime_nota_devolucao")));

    // A return may come from a customer, so the supplier is only required for other categories.
    if (categoria.devolucao != 1) {
        const std::optional<QVariantMap> fornecedor =
            db.optionalRow(QString::fromUtf8(sql::FornecedorAtivo),
                           {{QStringLiteral("cgc"), str("CODIGO_FORNECEDOR")}});
        // The query is expected to give a row just for a supplier that exists and is active; the
        // focus goes back to DBEdit1 if the header shows.
        if (!fornecedor) {
            refuse(ui::MessageKind::Error, QStringLiteral("Fornecedor inexistente ou inativo!"),
                   [&] { focusIfShowing("DBEdit1"); });
        }
        const QString difal = fornecedor->value(QStringLiteral("forma_calculo_difal")).toString();
        // The supplier's form replaces the one on the row, but only when the supplier has one;
        // otherwise the row keeps its own.
        if (!difal.isEmpty())
            f("FORMA_CALCULO_DIFAL").setAsString(difal);
    }
    // An inactive category bars new documents only, so those already stored under it can still be
    // edited.
    if (categoria.ativa == 0 && isNew())
        refuse(ui::MessageKind::Error, S(u"Categoria informada não está ativa!"));
}

// The rural property wins over supplier and customer, and one that is not found gives an empty
// text instead of falling back to them. Without a property, a null supplier code means that the
// customer is the partner.
QString MasterSave::cpfCnpjParceiro()
{
    if (!f("ID_PROPRIEDADE_RURAL").isNull()) {
        const std::optional<QVariantMap> p = db.optionalRow(
            QString::fromUtf8(sql::CpfCnpjPropriedade),
            {{QStringLiteral("ID_PROPRIEDADE_RURAL"), f("ID_PROPRIEDADE_RURAL").value()}});
        return p ? p->value(QStringLiteral("cpf_cnpj")).toString() : QString();
    }
    return f("CODIGO_FORNECEDOR").isNull() ? str("CGC_CLIENTE") : str("CGC_FORNECEDOR");
}

// Gives digits only, unlike cpfCnpjParceiro. It is empty when the header has no browse, the
// company query is closed or without rows, or the code is 0.
QString MasterSave::cpfCnpjEmpresa()
{
    db::Query *empresa = browse ? browse->empresa() : nullptr;
    if (!empresa || !empresa->isActive() || empresa->isEmpty())
        return {};
    const double codigo = empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    if (codigo == 0)
        return {};
    const std::optional<QVariantMap> e = db.optionalRow(
        QString::fromUtf8(sql::CgcEmpresa), {{QStringLiteral("CODIGO_EMPRESA"), codigo}});
    return e ? digitsOf(e->value(QStringLiteral("cgc")).toString()) : QString();
}

void MasterSave::documentoEletronico()
{
    // A document that is not electronic must not carry an access key, so one left over from an
    // earlier model is dropped and the remaining checks do not apply.
    if (!DocumentoEletronico(h)) {
        if (!f("CHAVE_ACESSO_NFE").isNull())
            f("CHAVE_ACESSO_NFE").clear();
        return;
    }
    const QString chave = str("CHAVE_ACESSO_NFE").trimmed();
    if (chave.isEmpty()) {
        refuse(ui::MessageKind::Warning,
               S(u"Para o Modelo de Documento Digitado é Obrigatório Informar a Chave de "
                 u"Acesso!"),
               [&] { focusFailed("DBEdit_ChaveAcessoNFe", true); });
    }
    bool serieNumerica = false;
    // The whole trimmed series must be a number: "1" and "001" both read as 1, while "A1" or an
    // empty series is refused.
    const int serie = str("SERIE").trimmed().toInt(&serieNumerica);
    if (!serieNumerica) {
        refuse(ui::MessageKind::Warning,
               S(u"Para Documento Eletrônico é Permitido Apenas Série Numérica, Por Favor "
                 u"Verifique!"),
               [&] { focusFailed("DBEdit3", true); });
    }
    const QString uf = str("UF_CLIENTE_FORNECEDOR");
    const std::optional<QVariantMap> estado =
        db.optionalRow(QString::fromUtf8(sql::EstadoSefaz), {{QStringLiteral("uf"), uf}});
    if (!estado)
        refuse(ui::MessageKind::Warning,
               QStringLiteral("Estado (") + uf +
                   S(u") Informado no Cadastro do fornecedor, Não Informado no Cadastro de "
                     u"Estado, Por Favor Verifique o Cadastro!"));
    const int orgao = intOf(estado->value(QStringLiteral("codigo_orgao_sefaz")));
    // 0 stands for a null code as well as a stored zero; either way the key could not be compared
    // with the state.
    if (orgao == 0)
        refuse(ui::MessageKind::Warning,
               S(u"É Necessário informar o Código do Orgão Sefaz para o Estado ") + uf +
                   S(u", Esse Código deve ser informado no Cadastro de estado!"));
    // Filled by ValidaChaveAcesso through its reference parameter with the differences between the
    // key and the row; left empty, the key agrees with it.
    QString diferencas;
    ValidaChaveAcesso(chave, orgao, cpfCnpjParceiro(), diferencas, cpfCnpjEmpresa(),
                      f("NOTA_ENTRADA").asInteger(), serie,
                      str("CODIGO_MODELO_DOCUMENTO").trimmed().toInt(),
                      f("DATA_EMISSAO").asDateTime().date());
    if (diferencas.isEmpty())
        return;
    mostra(ui::MessageKind::Warning, diferencas);
    // A mismatch does not always stop the save: with the header hidden and a policy that does not
    // insist, the warning is shown and the save goes on.
    if (policy.keyMismatchAlwaysStops() || h.showing()) {
        focusFailed("DBEdit_ChaveAcessoNFe", true);
        throw db::Abort();
    }
}

void MasterSave::numeroComplemento()
{
    // Only a document that names the document it complements.
    if (f("NOTA_COMPLEMENTO").isNull())
        return;
    // Numbers are compared as numbers but series as text: 500/1 complementing 500/1 is refused,
    // while 500/1 complementing 500/01 passes.
    if (f("NOTA_COMPLEMENTO").asFloat() == f("NOTA_ENTRADA").asFloat() &&
        str("SERIE") == str("SERIE_COMPLEMENTO"))
        refuseAdvertencia(S(u"O N° da NF(") + str("NOTA_ENTRADA") + QStringLiteral("/") +
                          str("SERIE") + QStringLiteral(")") +
                          S(u" não pode ser igual ao N° da NF Complementar(") +
                          str("NOTA_COMPLEMENTO") + QStringLiteral("/") + str("SERIE_COMPLEMENTO") +
                          QStringLiteral(")"));
}

void MasterSave::ordensEmitidasDepois()
{
    if (!h.validar_emissao_compra())
        return;
    // One row is enough to refuse: the query looks for purchase orders issued after the document.
    if (db.optionalRow(
            QString::fromUtf8(sql::OrdemEmitidaDepois),
            {{QStringLiteral("sequencial_nota_entrada"), f("SEQUENCIAL_NOTA_ENTRADA").value()},
             {QStringLiteral("data_emissao"), f("DATA_EMISSAO").value()}}))
        refuse(ui::MessageKind::Error,
               S(u"ATENÇÃO: Há orden(s) de compra(s) com a emissão maior que a emissão da nota !"));
}

void MasterSave::origemDevolucao()
{
    // Only a new return gets its origin here, "D" when its category prints the document and "M"
    // otherwise; a stored one keeps what it has.
    if (isNew() && categoria.devolucao == 1)
        f("ORIGEM").setAsString(categoria.imprimeNotaDevolucao == 1 ? QStringLiteral("D")
                                                                    : QStringLiteral("M"));
}

void MasterSave::recepcaoPorCategoria()
{
    // Applies to the "EN" flow only. A header without a browse has no flow to ask and is left out.
    if (!browse || browse->fluxoEntrada() != QLatin1String("EN") || categoria.devolucao == 1)
        return;
    TRetornoNFOrigem origem;
    origem.codigo_empresa = f("CODIGO_EMPRESA").asFloat();
    origem.sequencial_nota_entrada = f("SEQUENCIAL_NOTA_ENTRADA").asFloat();
    origem.Nota_Entrada = f("NOTA_ENTRADA").asFloat();
    origem.Serie = str("SERIE");
    origem.Nota_Complemento = f("NOTA_COMPLEMENTO").asFloat();
    origem.Serie_Complemento = str("SERIE_COMPLEMENTO");
    origem.devolucao = categoria.devolucao;
    origem.cod_cli_for = f("CODIGO_FORNECEDOR").asFloat();
    // For a complement the reception belongs to the goods of the original document, so the search
    // goes on with the number, series and supplier found at the start of the chain.
    if (categoria.notaComplemento == 1)
        origem = BuscaNFOrigem(db, origem);
    const QVariant entidade =
        BuscaValor(QStringLiteral("NORVA_mat.fornecedor"), QStringLiteral("id_entidade"),
                   QStringLiteral("codigo_fornecedor"), origem.cod_cli_for);
    // A supplier without an entity is treated as having no reception, and the query is not run.
    const bool existeRecepcao =
        !entidade.isNull() &&
        db.optionalRow(QString::fromUtf8(sql::RecepcaoDocumento),
                       {{QStringLiteral("numero_nota_entrada"), origem.Nota_Entrada},
                        {QStringLiteral("serie"), origem.Serie},
                        {QStringLiteral("id_entidade"), entidade}})
            .has_value();
    // Anything but "S" takes the other branch, where an existing reception stops the save. The
    // empty flag of a missing category ends up there as well.
    if (categoria.atualizaEstoqueEntrada == QLatin1String("S")) {
        if (existeRecepcao && categoria.solicitaNumeroRecepcao == 1 &&
            f("ID_RECEPCAO_PRODUTO").isNull())
            refuse(ui::MessageKind::Error,
                   S(u"Não existe recepção para esta nota. É necessário recepcionar a "
                     u"mercadoria."));
    } else if (existeRecepcao) {
        refuse(ui::MessageKind::Error,
               S(u"A categoria usada é do tipo \"não atualiza estoque entrada\", porém existe "
                 u"recepção para esta nota.") +
                   QStringLiteral("\r") + S(u"Não é possível gravar a nota."));
    }
}

void MasterSave::recepcaoObrigatoria()
{
    // Looks only at whether the row names a reception. It has no test of flow or return, so it
    // also covers documents that recepcaoPorCategoria passed over.
    if (categoria.solicitaNumeroRecepcao == 1 && f("ID_RECEPCAO_PRODUTO").isNull())
        refuse(ui::MessageKind::Error,
               S(u"A categoria usada esta marcada que Solicita Recepção , porém não existe "
                 u"recepção para esta nota.") +
                   QStringLiteral("\r") + S(u"Informe uma Recepção!"));
}

void MasterSave::planoContasUnificado()
{
    if (h.fields().plano_contas_unificado != 1)
        return;
    // Comes before Q_ContaContabil is read, so that the values below belong to the commitment on
    // this row. A null commitment is passed as 0.
    h.verifica_conta_contabil(f("CODIGO_EMPENHO").asFloat());
    db::Query *conta = h.query(QStringLiteral("Q_ContaContabil"));
    // Gives null when the query is missing, closed, empty or lacks the column, which intOf then
    // reads as 0.
    auto contaValor = [conta](const char *coluna) {
        if (!conta || !conta->isActive() || conta->isEmpty())
            return QVariant();
        const db::Field *campo = conta->findField(QLatin1String(coluna));
        return campo ? campo->value() : QVariant();
    };
    // An account tied to cost objects accepts only those of its own table, so a missing cost
    // object is looked up, and refused, like a wrong one.
    if (intOf(contaValor("possui_objeto_custo")) >= 1 &&
        !db.optionalRow(
            QString::fromUtf8(sql::ObjetoCustoConta),
            {{QStringLiteral("CODIGO_OBJETO_CUSTO"), f("CODIGO_OBJETO_CUSTO").value()},
             {QStringLiteral("CODIGO_CONTA_CONTABIL"), contaValor("codigo_conta_contabil")}}))
        refuse(ui::MessageKind::Error,
               S(u"Objeto de Custo não permitido para esta Conta Contábil! Verificar Tabela de "
                 u"Rateio! "));
    // Runs after the check above, which needs the cost object as entered. An account that could
    // not be read also counts as 0 and clears the field.
    if (intOf(contaValor("possui_centro_custo")) == 0 && !f("CODIGO_OBJETO_CUSTO").isNull())
        f("CODIGO_OBJETO_CUSTO").clear();
    if (!f("CODIGO_EMPENHO").isNull() &&
        !db.optionalRow(QString::fromUtf8(sql::EmpenhoContaContabil),
                        {{QStringLiteral("CODIGO_EMPENHO"), f("CODIGO_EMPENHO").value()},
                         {QStringLiteral("CODIGO_EMPRESA"), f("CODIGO_EMPRESA").value()}}))
        refuse(ui::MessageKind::Error,
               S(u"Conta Contábil inválida, não pertencente á empresa ou não visível no Módulo "
                 u"Financeiro! É necessário configurá-la no cadastro de Plano de Contas! "));
}

void MasterSave::origemComplementoDevolucao()
{
    if (categoria.notaComplemento != 1 || categoria.devolucao != 1)
        return;
    const bool existe =
        db.optionalRow(QString::fromUtf8(sql::NotaOrigemDevolucao),
                       {{QStringLiteral("NOTA_COMPLEMENTO"), f("NOTA_COMPLEMENTO").value()},
                        {QStringLiteral("SERIE_COMPLEMENTO"), f("SERIE_COMPLEMENTO").value()},
                        {QStringLiteral("CODIGO_CLIENTE"), f("CODIGO_CLIENTE").value()}})
            .has_value();
    const db::Field &situacao = f("SITUACAO");
    // Refuses only a document that was closed and stays closed. While "F" is being entered or
    // left, the current and the old value differ and a missing original is let through.
    if (!existe && situacao.asString() == QLatin1String("F") &&
        situacao.oldValue().toString() == QLatin1String("F"))
        refuseAdvertencia(S(u"A categoria Informada (") + str("NOME_CATEGORIA") +
                          S(u") é do tipo \"Nota de Complemento\" e necessita da NF de Origem. ") +
                          QStringLiteral("\r") + S(u"A NF informada (") + str("NOTA_COMPLEMENTO") +
                          QStringLiteral("-") + str("SERIE_COMPLEMENTO") + S(u") não existe."));
}

void MasterSave::lockNotas()
{
    // Limited to new returns ("D") of a company that uses the electronic document in environment
    // 1. isNew() comes last, so its query is only needed once the cheaper tests hold.
    if (browse && browse->utilizaNfe() == 1 && browse->tipoAmbiente() == 1 &&
        str("ORIGEM") == QLatin1String("D") && isNew())
        db.exec(QString::fromUtf8(sql::LockNotas));
}

void MasterSave::nfeCancelada()
{
    // A cancellation known for the electronic document overrides the situation on the row, even
    // one just moved to "F".
    if (h.retornaSituacaoNfe(f("SEQUENCIAL_NOTA_ENTRADA").asFloat()) == QLatin1String("C") &&
        str("SITUACAO") != QLatin1String("C"))
        f("SITUACAO").setAsString(QStringLiteral("C"));
}

void MasterSave::numeracao()
{
    // The row's copy of the category's flag, or the category's own when the row has none yet.
    const db::Field &imprime = f("IMPRIME_NOTA");
    const int imprimeNota = imprime.isNull() ? categoria.imprimeNotaDevolucao : imprime.asInteger();
    // A stored document keeps its number; only a new one whose document is printed draws one.
    if (!isNew() || imprimeNota != 1)
        return;
    db::Query *numero = h.query(QStringLiteral("Q_NumeroNFe"));
    if (!numero)
        return;
    // The type picks the number sequence: "DS" for a return, "NEP" for a rural producer, "NE" for
    // the rest. A return by a rural producer therefore still uses "DS".
    QString tipo = QStringLiteral("DS");
    if (categoria.devolucao != 1)
        tipo = h.fields().vNFE_Produtor_Rural == 1 ? QStringLiteral("NEP") : QStringLiteral("NE");
    // Closed first so that opening runs the query again with the new parameters instead of keeping
    // an earlier number.
    numero->close();
    numero->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(f("CODIGO_EMPRESA").value());
    numero->paramByName(QStringLiteral("TIPO_NOTA")).setAsString(tipo);
    numero->open();
    // Replaces whatever number the row held until now.
    f("NOTA_ENTRADA").setValue(numero->fieldByName(QStringLiteral("NUMERO_NOTA")).value());
}

void MasterSave::ordensCompraAnimais()
{
    db::Query *ordens = h.query(QStringLiteral("qryOrdCompAnimais"));
    // A missing, closed or empty list of orders all mean that none was informed.
    const bool vazia = !ordens || !ordens->isActive() || ordens->isEmpty();
    if (categoria.exigeOrdemCompraAnimais == 1 && vazia && h.fields().valida_ordem_compra_animais)
        refuse(ui::MessageKind::Error,
               S(u"A Categoria informada exige que seja informada ao menos uma ordem de compra de "
                 u"animais!!"));
}

void MasterSave::totalNegativo()
{
    // Zero passes, and so does a total not filled in, which reads as 0.
    if (f("VALOR_TOTAL").asFloat() < 0)
        refuse(ui::MessageKind::Warning,
               S(u"O valor total não pode ser negativo! Por favor, verifique se já foi informado o "
                 u"valor total dos Produtos ou dos Serviços ou se o valor do desconto não está "
                 u"deixando o total da nota com valor Negativo!"));
}

void MasterSave::timbrado()
{
    db::Query *config = h.configNorva();
    if (!config)
        return;
    // The configuration may not have been read yet in this session, so it is opened on demand.
    if (!config->isActive())
        config->open();
    // The check applies to a single country code and only when a number was entered; otherwise the
    // row's control id and validity are left as they are.
    if (config->isEmpty() ||
        config->fieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA")).asFloat() != 5860 ||
        f("NUMERO_TIMBRADO").isNull())
        return;
    db::Query timbrados(db);
    timbrados.setSql(QString::fromUtf8(sql::ControleTimbrado));
    timbrados.paramByName(QStringLiteral("NUMERO_TIMBRADO")).setValue(f("NUMERO_TIMBRADO").value());
    timbrados.paramByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .setValue(f("CODIGO_FORNECEDOR").value());
    timbrados.paramByName(QStringLiteral("CODIGO_CLIENTE")).setValue(f("CODIGO_CLIENTE").value());
    timbrados.open();
    if (timbrados.isEmpty())
        refuse(ui::MessageKind::Error,
               S(u"Número Timbrado inválido ou não cadastrado! Por favor, verifique!"));
    // Identifier and validity come from the register, so values entered by hand are replaced on
    // each save.
    f("ID_CONTROLE_TIMBRADO")
        .setValue(timbrados.fieldByName(QStringLiteral("ID_CONTROLE_TIMBRADO")).value());
    f("DATA_VALIDADE").setValue(timbrados.fieldByName(QStringLiteral("DATA_VALIDADE")).value());
}

void MasterSave::parcelaContrato()
{
    const db::Field &vencimento = f("VENCIMENTO_PARCELA");
    // Needs a contract, its due date and the header's contract setting. Equal dates pass: entry on
    // the 10th with a due date of the 10th is accepted, entry on the 11th is refused.
    if (h.fields().contrato_despesa == 1 && !f("ID_CONTRATO").isNull() && !vencimento.isNull() &&
        vencimento.asDateTime() < f("DATA_ENTRADA").asDateTime())
        refuse(ui::MessageKind::Error,
               S(u"Atenção! A data de entrada da nota não pode ser maior que a data de "
                 u"vencimento da parcela do título do contrato!"));
}

void MasterSave::permissaoCategoria()
{
    const std::optional<QVariantMap> permitida =
        db.optionalRow(QString::fromUtf8(sql::PermissaoCategoria),
                       {{QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"),
                         f("SEQUENCIAL_CATEGORIA_ENTRADA").value()}});
    // No row means no permission. This also stops a document whose category is missing and which
    // categoriaFornecedor let through.
    if (!permitida)
        refuse(ui::MessageKind::Error,
               S(u"Usuário não possui permissão para a Categoria escolhida! Por favor, "
                 u"verifique!"));
    possuiRecepcaoFisica = intOf(permitida->value(QStringLiteral("possui_recepcao_fisica")));
}

void MasterSave::datasRecepcao()
{
    if (possuiRecepcaoFisica != 1)
        return;
    db::Query recepcao(db);
    recepcao.setSql(QString::fromUtf8(sql::RecepcaoFisica));
    recepcao.paramByName(QStringLiteral("NOTA_ENTRADA")).setValue(f("NOTA_ENTRADA").value());
    recepcao.paramByName(QStringLiteral("SERIE")).setValue(f("SERIE").value());
    recepcao.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(f("CODIGO_EMPRESA").value());
    recepcao.paramByName(QStringLiteral("CODIGO_FORNECEDOR"))
        .setValue(f("CODIGO_FORNECEDOR").value());
    recepcao.open();
    // Goods not yet received leave nothing to compare, so the document is saved with its own entry
    // date.
    if (recepcao.isEmpty())
        return;
    const db::Field &data = recepcao.fieldByName(QStringLiteral("DATA_RECEPCAO"));
    // Date and time are compared together, so the same day with a different time still counts as
    // different.
    if (f("DATA_ENTRADA").asDateTime() == data.asDateTime())
        return;
    const QString id = recepcao.fieldByName(QStringLiteral("ID_RECEPCAO_PRODUTO")).asString();
    // Tested before the question because taking over the reception's date could not repair it.
    // Issue on the 10th with reception on the 9th is refused; issue on the 8th, entry on the 10th
    // and reception on the 9th leads to the question, and "yes" makes the entry the 9th.
    if (f("DATA_EMISSAO").asDateTime() > data.asDateTime())
        refuse(ui::MessageKind::Warning,
               S(u"Atenção! Existem problemas com a Data Emissão e Entrada da Nota. A Data "
                 u"Emissão da Nota está maior que a Data da Recepção Física das mercadorias! "
                 u"Recepção Física no. ") +
                   id + S(u" feita na data: ") + data.asString() + S(u"! Verifique!"));
    // "No" does not keep the typed date; it stops the save, since the two dates have to agree.
    if (ui::dialogs().message(
            ui::MessageKind::Information,
            S(u"Atenção! A Data Entrada da Nota está diferente da Data da Recepção Física das "
              u"mercadorias! Recepção Física no. ") +
                id + S(u" feita na data: ") + data.asString() +
                S(u"! Deseja atualizar a Data Entrada da Nota? (S/N)"),
            ui::Buttons::YesNo) != ui::ModalResult::Yes)
        throw db::Abort();
    f("DATA_ENTRADA").setValue(data.value());
}

void MasterSave::documentosTransporte()
{
    const QString modelo = str("CODIGO_MODELO_DOCUMENTO").trimmed();
    if (modelo != QLatin1String("57") && modelo != QLatin1String("63") &&
        modelo != QLatin1String("67"))
        return;
    // Asks for the freight places on a new document or on one in edit that was stored as closed.
    // An open stored document may still be saved without them.
    if (!isNew() && !(q.state() == db::DataSetState::Edit &&
                      f("SITUACAO").oldValue().toString() == QLatin1String("F")))
        return;
    if (f("ORIGEM_FRETE").isNull())
        refuse(ui::MessageKind::Error,
               S(u"Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo "
                 u"Município Origem. Por favor, verifique!"));
    if (f("DESTINO_FRETE").isNull())
        refuse(ui::MessageKind::Error,
               S(u"Atenção! Para os Modelos Documento 57, 63 e 67 é obrigatório informar o campo "
                 u"Município Destino. Por favor, verifique!"));
}

// Expects lower-case column names, as BuscaNFOrigem builds them; a name that does not match would
// quietly leave 0 or an empty text.
void readOrigem(const QVariantMap &row, TRetornoNFOrigem &origem)
{
    origem.codigo_empresa = row.value(QStringLiteral("codigo_empresa")).toDouble();
    origem.sequencial_nota_entrada =
        row.value(QStringLiteral("sequencial_nota_entrada")).toDouble();
    origem.cod_cli_for = row.value(QStringLiteral("cod_cli_for")).toDouble();
    origem.devolucao = intOf(row.value(QStringLiteral("devolucao")));
    origem.Nota_Entrada = row.value(QStringLiteral("nota_entrada")).toDouble();
    origem.Serie = row.value(QStringLiteral("serie")).toString();
    origem.Nota_Complemento = row.value(QStringLiteral("nota_complemento")).toDouble();
    origem.Serie_Complemento = row.value(QStringLiteral("serie_complemento")).toString();
}

} // namespace

// Follows a complement back to its original: each turn looks up the document named by the current
// one's complement number and series. If 300 complements 200 and 200 complements 100, it ends at
// 100. When the first search finds nothing, the caller gets its own data back.
TRetornoNFOrigem BuscaNFOrigem(db::Database &db, const TRetornoNFOrigem &origem)
{
    TRetornoNFOrigem atual = origem;
    db::Query busca(db);
    busca.setSql(QString::fromUtf8(mastersavesql::Q_BuscaNFOrigem));
    // A chain that comes back to a document already reached ends there.
    QSet<double> visitados{origem.sequencial_nota_entrada};
    for (;;) {
        busca.close();
        busca.paramByName(QStringLiteral("codigo_empresa")).setValue(atual.codigo_empresa);
        busca.paramByName(QStringLiteral("nota_complemento")).setValue(atual.Nota_Complemento);
        busca.paramByName(QStringLiteral("serie_complemento")).setAsString(atual.Serie_Complemento);
        busca.paramByName(QStringLiteral("cli_for")).setValue(atual.cod_cli_for);
        busca.paramByName(QStringLiteral("devolucao")).setValue(atual.devolucao);
        busca.open();
        if (busca.isEmpty())
            return atual;
        QVariantMap row;
        // Names are lowered because readOrigem looks them up in lower case, however the database
        // reports them.
        for (db::Field *campo : busca.fields())
            row.insert(campo->fieldName().toLower(), campo->value());
        const double chave = row.value(QStringLiteral("sequencial_nota_entrada")).toDouble();
        // The repeated document is not taken over: with A naming B and B naming A, the search from
        // A returns B.
        if (visitados.contains(chave))
            return atual;
        visitados.insert(chave);
        readOrigem(row, atual);
    }
}

namespace {
// The innermost open scope, or null when there is none. It is one pointer for the whole program,
// so scopes have to be opened and closed on the same thread.
MensagensUmaVez *g_mensagensUmaVez = nullptr;
} // namespace

// Remembers the scope it replaces. The new one starts with no messages, so a text shown in the
// outer scope can appear once more in the inner one.
MensagensUmaVez::MensagensUmaVez() : m_anterior(g_mensagensUmaVez)
{
    g_mensagensUmaVez = this;
}

// Puts the outer scope back, which is only right when scopes end in the reverse order of their
// creation, as local objects do.
MensagensUmaVez::~MensagensUmaVez()
{
    g_mensagensUmaVez = m_anterior;
}

// True tells the caller to show the message, and asking also records it: a second call with the
// same document and text returns false.
bool MensagensUmaVez::mostra(const QVariant &documento, const QString &texto)
{
    // Outside a scope nothing is remembered and each message is shown.
    if (!g_mensagensUmaVez)
        return true;
    QSet<QString> &mostradas = g_mensagensUmaVez->m_mostradas;
    // The line break keeps number and text apart; without it document 12 with "3 x" and document
    // 123 with " x" would make the same key.
    const QString chave = documento.toString() + u'\n' + texto;
    if (mostradas.contains(chave))
        return false;
    mostradas.insert(chave);
    return true;
}

// A false answer has a consequence in the save: documentoEletronico then clears the access key. It
// needs the key's edit, that edit enabled in its own right, a current row and a model flagged as
// electronic.
bool DocumentoEletronico(HeaderContext &header)
{
    auto *chave = header.control<QWidget>(QStringLiteral("DBEdit_ChaveAcessoNFe"));
    db::Query *row = header.documento();
    // The edit's own flag, which the model decides: a closed document's locked panel is no
    // reason to drop its key.
    if (!chave || !ui::ownEnabled(chave) || !row)
        return false;
    const QVariant eletronico =
        BuscaValor(QStringLiteral("NORVA_FIS.MODELO_DOCUMENTO_EFD"), QStringLiteral("ELETRONICO"),
                   QStringLiteral("ID_MODELO_DOCUMENTO_EFD"),
                   row->fieldByName(QStringLiteral("ID_MODELO_DOCUMENTO_EFD")).value());
    // An unknown model gives a null flag, which reads 0, so the document counts as not electronic.
    return intOf(eletronico) == 1;
}

// A normal return lets the post go on and an exception stops it. A new MasterSave for each call
// keeps flags and answers of an earlier attempt out of this one.
void Q_Nota_EntradaBeforePost(HeaderContext &header, db::Query &row)
{
    MasterSave(header, row).run();
}

} // namespace header
