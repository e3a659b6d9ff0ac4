/*
 * Fills a mapping form from an NF-e 4.00: the document is checked, its header texts go into the
 * form, the emitter is looked up in the database and the payables table is rebuilt. carregaNFe
 * builds a LeitorNFe, which knows the document's elements, and hands it to carga::carrega, which
 * keeps the order of the steps and works on form and database. The steps share their state through
 * the form, so the reader's header must come first: the issue date and the total are read from the
 * fields it sets. In the unified generation the accepted advances reduce the payables, or replace
 * them when they cover the total.
 */
#include "carganfe.h"
#include "cargadocumento.h"

#include "carganfesql.h"
#include "deparaform.h"
#include "errorsink.h"

#include <invoice/subforms/tituloadiantamentov3.h>
#include <shell/Rotinas.h>
#include <shell/error.h>
#include <shell/rounding.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/formats.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/speedbutton.h>
#include <platform/xml/document.h>
#include <platform/xml/layouts.h>

#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace xmlimport {

namespace {

QString campo(const char *nome)
{
    return QString::fromLatin1(nome);
}

/// "dd/mm/yyyy" of the document as a date; invalid for "//" (no date in the document).
/// @throw shell::ConversionError when the text is no date.
QDate dataDoDocumento(const QString &texto)
{
    if (texto == QLatin1String("//"))
        return {};
    // the texts are made by position ("dd/mm/yyyy"): read the same way
    if (texto.size() == 10 && texto[2] == u'/' && texto[5] == u'/') {
        // The separators at positions 2 and 5 move on to the next part, so "15/03/2024" gives 15,
        // 3 and 2024. A character that is no digit ends the loop, and the parts gathered until
        // then are not used.
        int partes[3] = {0, 0, 0};
        bool digitos = true;
        for (int i = 0, parte = 0; i < 10 && digitos; ++i) {
            if (i == 2 || i == 5) {
                ++parte;
                continue;
            }
            const char16_t c = texto[i].unicode();
            digitos = c >= u'0' && c <= u'9';
            partes[parte] = partes[parte] * 10 + (c - u'0');
        }
        // Digits alone do not make a date: 31/02/2024 comes out invalid here, falls through to the
        // general parse below and is refused there with the error.
        const QDate data = digitos ? QDate(partes[2], partes[1], partes[0]) : QDate();
        if (data.isValid())
            return data;
    }
    // An empty text ends here as well and throws, since only "//" stands for no date;
    // dataDaEmissao tests for it beforehand.
    const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        throw shell::ConversionError(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return data;
}

QString naturezaDescricao(int valor)
{
    // Indexed by the code as stored, 0 to 4; a code outside that range gives a null text instead
    // of an error. The texts hold accents, hence fromUtf8.
    static const char *const textos[] = {"Nulo", "Distribuidor", "Fabricante", "Operador Logístico",
                                         "Importador"};
    return valor >= 0 && valor < 5 ? QString::fromUtf8(textos[valor]) : QString();
}

/// The texts of the two framings; 3 and 4 leave the text as it was.
void enquadramentoDescricao(int valor, QString &texto)
{
    // The caller passes the form's own field, so a value outside 0 to 2 keeps whatever description
    // the form already had.
    static const char *const textos[] = {"Nulo", "Consumidor", "Simples Nacional"};
    if (valor >= 0 && valor < 3)
        texto = QString::fromUtf8(textos[valor]);
}

/// A date of the XML ("2024-03-15..."), read by its character positions as
/// dataDoDocumento(xml::dataXml(texto)) reads it.
QDate dataDoXml(const QString &texto)
{
    // Only positions 0-3, 5-6 and 8-9 are looked at: "2024-03-15T23:30:00-03:00" is 15 March 2024
    // whatever the time or zone, with no shift to another day. Whatever fails here goes through
    // the text conversion at the end, which decides between no date and an error.
    if (texto.size() >= 10) {
        auto numero = [&texto](int de, int n) {
            int v = 0;
            for (int i = de; i < de + n; ++i) {
                const char16_t c = texto[i].unicode();
                // -1 marks a character that is no digit; a number built from digits cannot be
                // negative, so the two cannot be confused.
                if (c < u'0' || c > u'9')
                    return -1;
                v = v * 10 + (c - u'0');
            }
            return v;
        };
        const int ano = numero(0, 4), mes = numero(5, 2), dia = numero(8, 2);
        if (ano >= 0 && mes >= 0 && dia >= 0)
            if (const QDate data(ano, mes, dia); data.isValid())
                return data;
    }
    return dataDoDocumento(xml::dataXml(texto));
}

void esvazia(db::Query *tabela)
{
    tabela->close();
    tabela->open();
}

/// The emitter's entity, by the supplier the import already knows or by the tax id.
struct Entidade
{
    double idEntidade = 0, codigoFornecedor = 0;
    QString nome, uf;
    int natureza = 0, enquadramentoCliente = 0, enquadramentoFornecedor = 0;
    /// The unified form's: the company's state, and whether the advances' query can offer any.
    QString ufEmpresa;
    // Read from the unified query alone. It starts as true so that an entity read without that
    // column does not suppress the offer of advances.
    bool temAdiantamento = true;
};

// A supplier code other than 0 in the form decides the search, and the tax id is used only without
// one. Generation and condition together select one of four statements, each with its own
// parameters. Only the first row is read; no row gives nullopt, which carrega turns into
// semEntidade.
std::optional<Entidade> entidadeEmitente(const DeParaForm &form)
{
    db::Query q;
    const bool porFornecedor = form.codigo_fornecedor != 0;
    const char *condicao =
        porFornecedor ? carganfesql::EntidadePorFornecedor : carganfesql::EntidadePorCnpj;
    const bool unificada = form.geracao() == Geracao::Unified;
    if (unificada) {
        q.sql().setText(QString::fromStdString(carganfesql::entidadeUnificada(condicao)));
        q.paramByName(campo("codigo_empresa")).setValue(form.codEmpresa);
        // Needed even when the entity is searched by supplier code, because the statement's test
        // for open titles finds the supplier's family by tax id.
        q.paramByName(campo("cgc_fornecedor")).setAsString(form.CNPJEmitente);
    } else
        q.sql().setText(QString::fromUtf8(carganfesql::Entidade) + QString::fromUtf8(condicao));
    if (porFornecedor)
        q.paramByName(campo("codigo_fornecedor")).setAsFloat(form.codigo_fornecedor);
    else
        q.paramByName(campo("cpf_cnpj")).setAsString(form.CNPJEmitente);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    Entidade e;
    e.idEntidade = q.fieldByName(campo("ID_ENTIDADE")).asFloat();
    e.codigoFornecedor = q.fieldByName(campo("CODIGO_FORNECEDOR")).asFloat();
    e.nome = q.fieldByName(campo("NOME")).asString();
    e.uf = q.fieldByName(campo("UF")).asString();
    e.natureza = q.fieldByName(campo("NATUREZA_ESTABELECIMENTO")).asInteger();
    e.enquadramentoCliente = q.fieldByName(campo("ENQUADRAMENTO_CLIENTE")).asInteger();
    e.enquadramentoFornecedor = q.fieldByName(campo("ENQUADRAMENTO_FORNECEDOR")).asInteger();
    if (unificada) {
        e.ufEmpresa = q.fieldByName(campo("UF_EMPRESA")).asString();
        e.temAdiantamento = q.fieldByName(campo("TEM_ADIANTAMENTO")).asBoolean();
    }
    return e;
}

/// The classic form ends its loading without opening; the unified one raises.
[[noreturn]] void semEntidade(DeParaForm &form)
{
    const QString texto = QStringLiteral("Entidade não cadastrada");
    const ErrorSink sink = form.sink();
    // A classic form whose sink is in the raising mode gets the error too, so no dialog appears
    // there.
    if (form.geracao() == Geracao::Unified || sink.modo() == ModoRecusa::Levanta)
        sink.levanta(texto);
    ui::showInformation(texto, QStringLiteral("Importação XML"));
    // A modal form is ended by its result, any other by postClose. Neither stops the running load;
    // the throw below does, so carrega's later steps do not go on with an unknown emitter.
    if (form.isShowingModal())
        form.setModalResult(ui::ModalResult::Cancel);
    else
        form.postClose();
    throw db::Abort();
}

/// Offers the supplier's open advances: the one, or the picker over several. The entity's read
/// told whether the supplier's family has any title the query could offer: without one the query,
/// whose planning is most of the loader's time on the server, is not sent.
void ofereceAdiantamentos(DeParaForm &form, const Entidade &entidade)
{
    // the session's staged advances (CLAUSULA_IN key 1) were emptied with the entity's read
    db::Query &q = *form.Q_Titulo_Adiantamento;
    // Closed before the early return, so that the result of an earlier load does not stay open
    // when this supplier has nothing to offer.
    q.close();
    if (!entidade.temAdiantamento)
        return;
    const QString &nome = entidade.nome;
    q.paramByName(campo("CGC_FORNECEDOR")).setAsString(form.CNPJEmitente);
    q.paramByName(campo("CODIGO_EMPRESA")).setValue(form.codEmpresa);
    q.open();
    // Declining either question adds no row, and the document's payables then keep their full
    // values.
    if (q.recordCount() == 1) {
        if (!ui::confirm(QStringLiteral("Foi localizado um título de adiantamento lançado para "
                                        "esse fornecedor. Deseja adicionar esse título na Nota "
                                        "Entrada?")))
            return;
        db::Query &titulos = *form.RxMTitulos;
        const QVariant chave = q.fieldByName(campo("SEQUENCIAL_TITULO_PAGAR")).value();
        titulos.append();
        auto poe = [&titulos](const char *nome, const QVariant &v) {
            titulos.fieldByName(campo(nome)).setValue(v);
        };
        // The advance enters with no more than the note's total: with 1500 open against a note of
        // 1000 the row gets 1000, with 400 open it gets 400.
        poe("Valor", std::min(q.fieldByName(campo("VALOR_ABERTO")).asFloat(), form.nValotTotalNF));
        poe("NumeroDuplicata", q.fieldByName(campo("NUMERO_TITULO")).value());
        poe("DataVencimento", q.fieldByName(campo("DATA_VENCIMENTO")).value());
        poe("Fornecedor", form.codFornec);
        poe("RazaoSocial", nome);
        poe("Sequencial", chave);
        poe("SequencialTitulo", chave);
        poe("Aprovado", q.fieldByName(campo("SITUACAO_APROVACAO")).asInteger());
        // This mark is what TotalAdiantamentos sums by; the document's own payables get 0 in the
        // unified form.
        poe("Adiantamento", 1);
        titulos.post();
    } else if (q.recordCount() > 1) {
        if (!ui::confirm(QStringLiteral("Foram localizados adiantamentos lançados para esse "
                                        "fornecedor. Deseja selecionar os títulos para adicionar "
                                        "na Nota Entrada?")))
            return;
        std::unique_ptr<ui::Form> picker = subforms::createTituloAdiantamentoV3(
            &form, {form.Q_Titulo_Adiantamento, form.DS_Titulo_Adiantamento, form.RxMTitulos,
                    form.nValotTotalNF});
        // The user has already said yes, so a picker that cannot be created stops the load instead
        // of going on as if no advance had been chosen.
        if (!picker)
            throw shell::Error(QStringLiteral("A seleção de títulos de adiantamento não está "
                                              "disponível."));
        // The result of the dialog is not looked at: carrega finds out what was chosen by summing
        // the rows of the titles table.
        picker->showModal();
    }
}

/// What an NF-e must hold before anything of it is taken: items of their own numbers, none of a
/// negative quantity or value, the totals, and the issuer's own access key.
/// @throw shell::Error naming the element or the key.
void verificaNFe(const xml::NFe400 &nota, const xml::NFe400::Blocks &blocos)
{
    // Throws at the first fault, so each check can lean on those before it; the key is cut by
    // position only once it is known to have 44 digits.
    auto recusa = [](const QString &texto) { throw shell::Error(texto); };
    const QList<xml::Node> itens = nota.items();
    if (itens.isEmpty())
        recusa(QStringLiteral("O documento não tem itens: falta o elemento det."));
    if (!blocos.total.child("ICMSTot"))
        recusa(QStringLiteral("O documento não tem totais: falta o elemento total/ICMSTot."));
    QSet<QString> numeros;
    for (const xml::Node &det : itens) {
        const QString numero = det.attribute("nItem");
        // The numbers are compared as text, so "1" and "01" count as different items.
        if (numeros.contains(numero))
            recusa(QStringLiteral("O documento tem dois itens de número %1 (atributo nItem de "
                                  "det).")
                       .arg(numero));
        numeros.insert(numero);
        const std::pair<const char *, const char *> campos[] = {{"qCom", "quantidade negativa"},
                                                                {"vProd", "valor negativo"}};
        for (const auto &[elemento, problema] : campos) {
            const QString valor = det.text((QByteArray("prod/") + elemento).constData());
            // a value that is no number is the engine's to refuse, with the row it stops at; only
            // one that begins with a minus sign (either the hyphen or U+2212, both read as such)
            // can be negative, and only that one is converted
            const QString escrito = valor.trimmed();
            // "-5" is refused. "-0.00" is not below zero and passes, and "-abc" converts to 0 with
            // legivel false, so it is left to the later conversion.
            bool legivel = false;
            if ((escrito.startsWith(u'-') || escrito.startsWith(QChar(0x2212))) &&
                escrito.toDouble(&legivel) < 0 && legivel)
                recusa(
                    QStringLiteral("O item %1 do documento tem %2 (%3 %4).")
                        .arg(numero, QString::fromUtf8(problema), QLatin1String(elemento), valor));
        }
    }
    // The attribute carries the key behind the prefix "NFe". With no key left after its removal,
    // the checks that follow are skipped.
    const QString chave = nota.inf().attribute("Id").remove(QStringLiteral("NFe"));
    if (chave.isEmpty())
        return;
    const bool digitos = chave.size() == 44 && std::all_of(chave.begin(), chave.end(), [](QChar c) {
                             return c >= u'0' && c <= u'9';
                         });
    if (!digitos)
        recusa(QStringLiteral("A chave de acesso %1 é inválida: deve ter 44 dígitos.").arg(chave));
    // The 44th digit is the check digit of the 43 before it; both sides are compared as text.
    if (chave.right(1) != DigitoModulo11(chave.left(43), 9, false))
        recusa(QStringLiteral("A chave de acesso %1 é inválida: o dígito verificador não confere.")
                   .arg(chave));
    // The key holds the issuer's tax id in 14 digits from position 6, so an 11-digit CPF is
    // compared with three zeros in front: 12345678901 becomes 00012345678901.
    const QString emitente = nota.parties().emitter.rightJustified(14, u'0');
    if (chave.mid(6, 14) != emitente)
        recusa(QStringLiteral("A chave de acesso %1 não é do emitente do documento: a chave traz "
                              "o CNPJ/CPF %2 e o emitente é %3.")
                   .arg(chave, chave.mid(6, 14), emitente));
}

} // namespace

void abateAdiantamentos(std::vector<Duplicata> &duplicatas, double adiantamentos)
{
    // Indices are sorted instead of the payables, because carrega pairs each payable with its
    // number by position and the vector must keep the document's order. With 300 due in April, 200
    // due in March and advances of 250, March is taken first and drops to 0, and April drops to
    // 250.
    std::vector<std::size_t> ordem(duplicatas.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    std::stable_sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
        const QDate &da = duplicatas[a].vencimento, &db = duplicatas[b].vencimento;
        if (da.isValid() != db.isValid())
            return da.isValid();
        // Of two payables without a date neither is less than the other, as the strict ordering of
        // std::stable_sort demands; they keep their order in the document.
        return da.isValid() && da < db;
    });
    // Rounded to the cent here and after each subtraction. In binary, 0.80 less 0.70 leaves
    // slightly more than 0.10, and such a remainder could keep resto above zero after the advances
    // are used up.
    double resto = shell::round2(adiantamentos);
    for (std::size_t i : ordem) {
        std::optional<double> &valor = duplicatas[i].valor;
        if (resto <= 0)
            break;
        // A payable with no value, or with nothing left to pay, takes none of the advances; resto
        // goes on whole to the next one.
        if (!valor || *valor <= 0)
            continue;
        const double tirado = std::min(*valor, resto);
        *valor = shell::round2(*valor - tirado);
        resto = shell::round2(resto - tirado);
    }
}

void DeParaForm::Q_Titulo_AdiantamentoAfterOpen()
{
    // Only the display changes, to a thousands separator and two decimals; the field values keep
    // their precision.
    for (const char *nome : {"VALOR", "VALOR_ABERTO", "RESSARCIMENTO_ABERTO"})
        Q_Titulo_Adiantamento->fieldByName(campo(nome)).setDisplayFormat(QStringLiteral(",0.00"));
}

// Walks the whole table and leaves its cursor past the last row, so a caller cannot count on the
// current row afterwards. Each value is rounded before it is added: two rows of 10.004 give 20.00,
// as displayed, and not 20.01.
double DeParaForm::TotalAdiantamentos()
{
    // The values as the grid shows them, to the cent.
    double total = 0;
    db::Query &t = *RxMTitulos;
    for (t.first(); !t.eof(); t.next())
        if (t.fieldByName(campo("Adiantamento")).asInteger() == 1)
            total += shell::round2(t.fieldByName(campo("Valor")).asFloat());
    return shell::round2(total);
}

namespace carga {

// Remembers the field found for each name, so that filling many rows looks a column up once. Names
// are compared by address and not by their letters, so they should be string literals, which keep
// their address from row to row. The remembered fields belong to the open table, which must not be
// closed while this object is in use.
void Campos::poe(const char *nome, const QVariant &valor)
{
    for (auto &[achado, campo] : m_achados) {
        // Slots fill from the front, so the first free one means the name has not been seen yet.
        // When all are taken, the line after the loop looks the field up on each call.
        if (!achado)
            achado = nome, campo = &m_tabela.fieldByName(xmlimport::campo(nome));
        if (achado == nome)
            return campo->setValue(valor);
    }
    m_tabela.fieldByName(xmlimport::campo(nome)).setValue(valor);
}

QDate dataDoXml(const QString &texto)
{
    // An empty text is no date and no error, so a duplicate with an empty dVenc becomes a payable
    // without a due date.
    return texto.isEmpty() ? QDate() : xmlimport::dataDoXml(texto);
}

QDate dataDaEmissao(const QString &texto)
{
    // Expects the "dd/mm/yyyy" form, unlike dataDoXml. The test for empty matters, because
    // dataDoDocumento throws on an empty text.
    return texto.isEmpty() ? QDate() : dataDoDocumento(texto);
}

// Calls the reader in a fixed order: header, transport, the step before the titles, the titles,
// the step after them. Nothing is undone on an error: a throw leaves in the form what the earlier
// steps have set.
void carrega(DeParaForm &form, Leitor &leitor)
{
    const bool unificada = form.geracao() == Geracao::Unified;
    // A unified form takes its issue date from the XML alone.
    if (unificada) {
        form.DataEmissao.clear();
        form.edt_DataEmi->setDate(QDate());
    }
    leitor.cabecalho(form);

    // The issuer's entity; without one the import stops.
    const std::optional<Entidade> entidade = entidadeEmitente(form);
    if (!entidade)
        semEntidade(form);
    form.codFornec = entidade->codigoFornecedor;
    form.IdEntidade = entidade->idEntidade;
    // Kept in the field entidadeEmitente searches by, so another load of the same form finds the
    // entity by supplier code and no longer by tax id.
    form.codigo_fornecedor = form.codFornec;
    form.UF = entidade->uf;
    form.L_Remetente->setCaption(entidade->nome);
    if (unificada) {
        form.codFornecNf = form.codFornec;
        form.NaturezaEstabelecimento = entidade->natureza;
        form.NaturezaEstabelecimentoDescricao = naturezaDescricao(entidade->natureza);
        form.EnquadramentoCliente = entidade->enquadramentoCliente;
        enquadramentoDescricao(entidade->enquadramentoCliente, form.EnquadramentoClienteDescricao);
        form.EnquadramentoFornecedor = entidade->enquadramentoFornecedor;
        enquadramentoDescricao(entidade->enquadramentoFornecedor,
                               form.EnquadramentoFornecedorDescricao);
    }

    // A known issue date is fixed.
    const QDate emissao = dataDoDocumento(form.DataEmissao);
    if (emissao.isValid())
        form.edt_DataEmi->setDate(emissao);
    // Without a date in the document the edit stays open for the user to enter one.
    form.edt_DataEmi->setEnabled(!emissao.isValid());

    // The unified form's recipient state.
    if (unificada)
        form.UfDestinatario = entidade->ufEmpresa;

    // The captions of number and value.
    form.L_Documento->setCaption(form.NumeroNota);
    // Shown as the user reads an amount; ValorTotal keeps the XML's text for the save.
    form.L_Valor->setCaption(
        form.ValorTotal.trimmed().isEmpty()
            ? QString()
            : ui::formatFloat(QStringLiteral("###,###,###,##0.00"),
                              xml::decimal(form.ValorTotal, leitor.elementoTotal())));
    leitor.transporte(form);

    // Titles, related documents and the advances offered.
    esvazia(form.RxMTitulos);
    esvazia(form.RxMemoryDocRelacionados);
    double adiantamentos = 0;
    bool cobertos = false;
    if (unificada) {
        // The total as the number it is: "1500" is 1500,00, not 15,00.
        form.nValotTotalNF = form.ValorTotal.trimmed().isEmpty()
                                 ? 0
                                 : xml::decimal(form.ValorTotal, leitor.elementoTotal());
        // The total must be in the form by now: it caps the single advance's value and is handed
        // to the picker.
        ofereceAdiantamentos(form, *entidade);
        adiantamentos = form.TotalAdiantamentos();
        // A total of 0 never counts as covered; otherwise 0 >= 0 would drop the payables of a note
        // without any advance. For a total of 1000, advances of 1000 leave no payables to read,
        // while 400 are taken off them.
        cobertos = form.nValotTotalNF != 0 && adiantamentos >= form.nValotTotalNF;
    }
    leitor.antesDosTitulos(form);
    if (!cobertos) {
        std::vector<Titulo> lidos = leitor.titulos(form, emissao);
        // The values and dates are copied out so that the advances can be taken off them. Both
        // vectors keep the same order, and the loop below takes the number from lidos at the same
        // index.
        std::vector<Duplicata> duplicatas;
        duplicatas.reserve(lidos.size());
        for (const Titulo &t : lidos)
            duplicatas.push_back(t.duplicata);
        if (adiantamentos > 0)
            abateAdiantamentos(duplicatas, adiantamentos);
        db::Query &titulos = *form.RxMTitulos;
        // the grid hears of the rows once, when they are all in
        const db::ControlsDisabled semControles(titulos);
        // Counts the payables 1, 2, 3 in document order, whereas an advance's row carries the key
        // of its own title in this column.
        int sequencial = 1;
        Campos campos(titulos);
        auto poe = [&campos](const char *nome, const QVariant &v) { campos.poe(nome, v); };
        for (std::size_t i = 0; i < duplicatas.size(); ++i) {
            titulos.append();
            // Without a value in the document the field is left unset instead of 0. A payable used
            // up by the advances is still appended, with the value 0.
            if (duplicatas[i].valor)
                poe("Valor", *duplicatas[i].valor);
            poe("NumeroDuplicata", lidos[i].numero);
            if (duplicatas[i].vencimento.isValid())
                poe("DataVencimento", QDateTime(duplicatas[i].vencimento, QTime(0, 0)));
            poe("Fornecedor", form.codFornec);
            poe("RazaoSocial", entidade->nome);
            poe("Sequencial", sequencial++);
            poe("Aprovado", 0);
            if (unificada)
                poe("Adiantamento", 0);
            titulos.post();
        }
    }
    leitor.depoisDosTitulos(form);
}

} // namespace carga

namespace {

/// An NF-e 4.00: its totals, the last volume's transport values, a payable per `cobr/dup`.
class LeitorNFe : public carga::Leitor
{
public:
    explicit LeitorNFe(const xml::Document &doc)
        : m_nota(xml::NFe400::belowAnyRoot(doc)), m_blocos(m_nota.blocks())
    {
        // Checked during construction, so a refused document throws before carrega has changed
        // anything in the form.
        verificaNFe(m_nota, m_blocos);
    }

    // Amounts are kept as the XML's text and converted only where a number is needed. The access
    // key keeps its "NFe" prefix here. The emitter's tax id is not set, so the form must already
    // hold it when the entity is searched.
    void cabecalho(DeParaForm &form) override
    {
        const xml::Node &inf = m_nota.inf();
        form.ChaveAcessoNFe = inf.attribute("Id");
        form.DataEmissao = xml::dataXml(inf.text("ide/dhEmi"));
        form.NumeroNota = inf.text("ide/nNF");
        form.Serie = inf.text("ide/serie");
        form.Especie = inf.text("ide/mod");
        const xml::Node total = m_blocos.total.child("ICMSTot");
        form.DespesasAcessorias = total.text("vOutro");
        form.ValorTotal = total.text("vNF");
        form.Descontos = total.text("vDesc");
        form.TotalProdutos = total.text("vProd");
        form.ValorIPINota = total.text("vIPI");
        form.ValorFrete = total.text("vFrete");
        form.SubstituicaoICMS = total.text("vST");
        form.BaseICMSNota = total.text("vBC");
        form.ValorICMSNota = total.text("vICMS");
        if (form.geracao() == Geracao::Classic)
            for (QWidget *w : std::initializer_list<QWidget *>{form.Label2, form.Memo_OrdemCompra,
                                                               form.B_OrdemCompra, form.B_LimpaOC})
                w->setVisible(true);
        form.btnPreview->setVisible(true);
        form.gbDocumentosRelacionados->setVisible(false);
    }

    void transporte(DeParaForm &form) override
    {
        // The last volume's values remain
        const xml::Node &transp = m_blocos.transp;
        // Without any vol the three fields keep what they held, while plate and state below are
        // assigned in either case.
        for (const xml::Node &vol : transp.children("vol")) {
            form.PesoBruto = vol.text("pesoB");
            form.EspVol = vol.text("esp");
            form.PesoLiquido = vol.text("pesoL");
        }
        form.PlacaTransporte = transp.text("veicTransp/placa");
        form.UFTransportadora = transp.text("transporta/UF");
    }

    // Must name the element cabecalho takes ValorTotal from, since carrega passes both together to
    // the conversion.
    const char *elementoTotal() const override { return "vNF"; }

    std::vector<carga::Titulo> titulos(const DeParaForm &, const QDate &) override
    {
        const QList<xml::Node> dups = m_blocos.cobr.children("dup");
        std::vector<carga::Titulo> lidos;
        lidos.reserve(dups.size());
        for (const xml::Node &dup : dups) {
            carga::Titulo t;
            const QString valor = dup.text("vDup");
            // An empty vDup leaves the value absent instead of 0, so the advances pass the payable
            // over and its field stays unset.
            if (!valor.isEmpty())
                t.duplicata.valor = xml::decimal(valor, "vDup");
            t.duplicata.vencimento = carga::dataDoXml(dup.text("dVenc"));
            t.numero = dup.text("nDup");
            lidos.push_back(std::move(t));
        }
        return lidos;
    }

private:
    // Must stay ahead of m_blocos: members are initialised in the order of their declaration, and
    // the blocks are taken from the note.
    xml::NFe400 m_nota;
    xml::NFe400::Blocks m_blocos;
};

} // namespace

void carregaNFe(DeParaForm &form)
{
    // The text is parsed only when no document is bound. The local doc outlives the reader, whose
    // nodes are read until the load ends.
    const xml::Document doc = form.DocXML.root() ? form.DocXML : xml::loadText(form.XMLDocument1);
    LeitorNFe leitor(doc);
    carga::carrega(form, leitor);
}

} // namespace xmlimport
