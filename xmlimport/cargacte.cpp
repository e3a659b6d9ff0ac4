/*
 * Fills the mapping form from a CT-e by answering the shared loader's steps with that document's
 * values. carregaCTe picks the parsed document, builds a reader over it and hands both to
 * carga::carrega, which calls the reader's overrides in its own order. The form is the shared
 * state between the steps: the header step writes the note number that the payables later use as
 * their fallback number, so it has to run first. The last step lists the cargo's documents,
 * completing the electronic ones with data read from the company's own records.
 */
#include "cargacte.h"

#include "cargadocumento.h"
#include "deparaform.h"
#include "leiturasmotor.h"

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/xml/document.h>
#include <platform/xml/layouts.h>
#include <platform/xml/pugitree.h>

#include <cstring>

namespace xmlimport {

namespace {

QString nomeCampo(const char *nome)
{
    return QString::fromLatin1(nome);
}

/// A value the document may leave out: none for an empty text. @throw xml::Error
std::optional<double> valorOpcional(const xml::Node &no, const char *elemento)
{
    // A text of blanks alone counts as left out. Anything else goes on untrimmed to the parser, so
    // a malformed number throws instead of passing for a missing one.
    const QString texto = no.text(elemento);
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    return xml::decimal(texto, elemento);
}

/// date as QDate::toString("dd/MM/yyyy") writes it; the digits put straight for the years 1 to
/// 9999 (the format's engine costs more than the rest of a referenced document's row).
QString dataDoDocumento(const QDate &date)
{
    // An invalid date leaves the three parts at 0 and is caught by the test below, before any
    // digit is computed from them.
    int ano = 0, mes = 0, dia = 0;
    date.getDate(&ano, &mes, &dia);
    // The array has room for exactly four year digits, so other years and invalid dates take Qt's
    // own formatting.
    if (!date.isValid() || ano < 1 || ano > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    // For 5 March 2024 the day gives '0' and '5', the month '0' and '3', and the year 2024 / 1000
    // = 2, 20 % 10 = 0, 202 % 10 = 2 and 2024 % 10 = 4: "05/03/2024".
    const char16_t texto[10] = {char16_t(u'0' + dia / 10),
                                char16_t(u'0' + dia % 10),
                                u'/',
                                char16_t(u'0' + mes / 10),
                                char16_t(u'0' + mes % 10),
                                u'/',
                                char16_t(u'0' + ano / 1000),
                                char16_t(u'0' + ano / 100 % 10),
                                char16_t(u'0' + ano / 10 % 10),
                                char16_t(u'0' + ano % 10)};
    // The length is passed because the array has no terminating null; QString copies the
    // characters, so the local array may go out of scope.
    return QString(reinterpret_cast<const QChar *>(texto), 10);
}

/// The species of a paper document by its model.
QString especieDoModelo(const QString &modelo)
{
    // The model is accepted with or without its leading zero. Any other model gives an empty
    // species, and its row is still listed.
    if (modelo == QLatin1String("01") || modelo == QLatin1String("1"))
        return QStringLiteral("NF");
    if (modelo == QLatin1String("04") || modelo == QLatin1String("4"))
        return QStringLiteral("NFP");
    return {};
}

/// A CT-e 3.00/4.00: the service's total, no transport values of its own, the freight
/// payables of its charge data and the documents of its cargo.
class LeitorCTe : public carga::Leitor
{
public:
    explicit LeitorCTe(const xml::Document &doc) : m_cte(doc) {}

    void cabecalho(DeParaForm &form) override
    {
        const xml::Node &inf = m_cte.inf();
        // "CTe" and the 44 digits of the key
        const QString id = inf.attribute("Id");
        // 47 is the 3 letters of the prefix plus the 44 digits; an Id of any other length is kept
        // whole rather than cut at the wrong place.
        form.ChaveAcessoNFe = id.size() == 47 ? id.mid(3) : id;
        form.DataEmissao = xml::dataXml(inf.text("ide/dhEmi"));
        form.NumeroNota = inf.text("ide/nCT");
        form.Serie = inf.text("ide/serie");
        form.Especie = QStringLiteral("57");
        form.ValorTotal = inf.text("vPrest/vTPrest");
        // Copies the text assigned just above, so the total has to be set first.
        form.valorServico = form.ValorTotal;
        // These amounts are held as text: each is set to "0" explicitly, so that no value from
        // before this load stays in the form.
        for (QString *zero :
             {&form.DespesasAcessorias, &form.Descontos, &form.TotalProdutos, &form.ValorIPI,
              &form.ValorIPINota, &form.ValorFrete, &form.SubstituicaoICMS})
            *zero = QStringLiteral("0");
        form.cMunicipioOrigem = inf.text("ide/cMunIni");
        form.cMunicipioDestino = inf.text("ide/cMunFim");
        form.UFIni = inf.text("ide/UFIni");
        form.UFFim = inf.text("ide/UFFim");
        // The list's type is spelled out because the controls are of different classes and a
        // common pointer type would not be deduced. Outside the Classic generation these controls
        // are left as they are.
        if (form.geracao() == Geracao::Classic)
            for (QWidget *w : std::initializer_list<QWidget *>{form.Label2, form.Memo_OrdemCompra,
                                                               form.B_OrdemCompra, form.B_LimpaOC})
                w->setVisible(false);
        form.btnPreview->setVisible(false);
        form.gbDocumentosRelacionados->setVisible(true);
        form.pTituloPagar->setVisible(true);
    }

    void transporte(DeParaForm &form) override
    {
        for (QString *zero : {&form.PesoBruto, &form.EspVol, &form.PesoLiquido})
            *zero = QStringLiteral("0");
        form.PlacaTransporte.clear();
        form.UFTransportadora.clear();
    }

    const char *elementoTotal() const override { return "vTPrest"; }

    void antesDosTitulos(DeParaForm &form) override
    {
        // No category is accepted yet: the rule gives no instalments here, its step reads it
        // when one is.
        db::Query &regra = *form.Q_VerificaTransportadora;
        // Closed first so that reopening runs the rule with the parameters set below. The supplier
        // code must already be in the form by this step.
        regra.close();
        regra.paramByName(nomeCampo("codigo_fornecedor")).setAsFloat(form.codFornec);
        regra.paramByName(nomeCampo("sequencial_categoria_entrada"))
            .setAsFloat(form.SeqCategoriaEntrada().toDouble());
        regra.open();
        form.sbInserirTitulo->setEnabled(true);
        form.sbExcluirTitulo->setEnabled(true);
    }

    std::vector<carga::Titulo> titulos(const DeParaForm &form, const QDate &emissao) override
    {
        return titulosDaCobrancaCTe(m_cte.inf().at("infCTeNorm/cobr"), form.NumeroNota, emissao);
    }

    // Works in passes over the same list: classify every document, gather the keys of the
    // electronic ones, read their notes together, then append the rows in document order. The
    // lists tipos (by document) and textosChave, chaves and notas (by electronic document) are
    // tied together by position alone.
    void depoisDosTitulos(DeParaForm &form) override
    {
        const QList<xml::Node> documentos = m_cte.inf().at("infCTeNorm/infDoc").elements();
        // each document's kind by its local name, read once
        enum class Tipo { Papel, Eletronico, Outro };
        std::vector<Tipo> tipos;
        tipos.reserve(size_t(documentos.size()));
        for (const xml::Node &doc : documentos) {
            const char *nome = xml::localNameIn(xml::pugiNode(doc).name());
            tipos.push_back(std::strcmp(nome, "infNF") == 0    ? Tipo::Papel
                            : std::strcmp(nome, "infNFe") == 0 ? Tipo::Eletronico
                                                               : Tipo::Outro);
        }
        // The company's document of each key, all read in one statement: each key's row by its
        // position among the keys.
        const QString chaveAcesso = QStringLiteral("chave_acesso");
        QList<db::Binds> chaves;
        QStringList textosChave;
        {
            // Each key's binds start as a copy of this model, so the company is set once and only
            // the key is replaced.
            const db::Binds modelo{{chaveAcesso, QString()},
                                   {QStringLiteral("codigo_empresa"), form.codEmpresa}};
            for (qsizetype i = 0; i < documentos.size(); ++i)
                if (tipos[size_t(i)] == Tipo::Eletronico) {
                    // A key that occurs twice is added twice: the entries must match the
                    // electronic documents one to one, since the last loop pairs them by counting.
                    textosChave << documentos[i].text("chave");
                    chaves.emplace_back(modelo)[chaveAcesso] = textosChave.last();
                }
        }
        struct Nota
        {
            bool achada = false;
            QVariant data, serie, numero;
        };
        // One entry per key, marked as not found until a row is read for it.
        std::vector<Nota> notas(size_t(chaves.size()));
        const std::optional<LeiturasMotor::Lote> lote =
            LeiturasMotor::lote(form.Q_BuscaNfe->sql().text(), chaves);
        if (lote) {
            db::Query leitura(form.Q_BuscaNfe->database());
            leitura.sql().setText(lote->sql);
            leitura.setParamValues(lote->valores);
            leitura.open();
            // The first column is the key's position, counted from 1, while notas counts from 0.
            const db::Field &posicao = leitura.field(0);
            const db::Field &data = leitura.fieldByName(QStringLiteral("data_emissao"));
            const db::Field &serie = leitura.fieldByName(QStringLiteral("serie"));
            const db::Field &numero = leitura.fieldByName(QStringLiteral("numero_documento"));
            for (leitura.first(); !leitura.eof(); leitura.next()) {
                const qint64 n = posicao.asLargeInt();
                // Positions outside the list are skipped, and the first row of a key wins: rows
                // with positions 1, 1, 2 fill notas[0] from the first row and notas[1] from the
                // third. This agrees with the fallback below, which takes the first row too.
                if (n < 1 || n > qint64(notas.size()) || notas[size_t(n - 1)].achada)
                    continue;
                notas[size_t(n - 1)] = {true, data.value(), serie.value(), numero.value()};
            }
        } else {
            // Without a joint statement each key is read on its own; a key without a row keeps its
            // entry marked as not found.
            for (qsizetype i = 0; i < chaves.size(); ++i)
                if (const std::optional<QVariantMap> linha =
                        form.leiturasMotor.primeiraLinha(*form.Q_BuscaNfe, chaves[i]))
                    notas[size_t(i)] = {true, linha->value(QStringLiteral("data_emissao")),
                                        linha->value(QStringLiteral("serie")),
                                        linha->value(QStringLiteral("numero_documento"))};
        }

        db::Query &docs = *form.RxMemoryDocRelacionados;
        const db::ControlsDisabled semControles(docs);
        carga::Campos campos(docs);
        // Counts electronic documents only. For infNF, infNFe, infNFe it is 0 at i = 1 and 1 at i
        // = 2, so it must advance in that branch and nowhere else.
        qsizetype chave = 0;
        for (qsizetype i = 0; i < documentos.size(); ++i) {
            const xml::Node &doc = documentos[i];
            if (tipos[size_t(i)] == Tipo::Papel) {
                docs.append();
                const QString modelo = doc.text("mod");
                const QString emissao = doc.text("dEmi");
                campos.poe("chaveacesso", QString());
                campos.poe("DataEmissao", emissao.isEmpty() ? QString() : xml::dataXml(emissao));
                campos.poe("serie", doc.text("serie"));
                // A document without a number leaves the field unset instead of showing 0.
                if (const std::optional<double> numeroNota = valorOpcional(doc, "nDoc"))
                    campos.poe("Nota", *numeroNota);
                campos.poe("Mod", modelo);
                campos.poe("valor", doc.text("vNF"));
                campos.poe("especie", especieDoModelo(modelo));
                docs.post();
            } else if (tipos[size_t(i)] == Tipo::Eletronico) {
                // Taken before chave advances below, so that the note and the key text come from
                // the same position.
                const Nota &nota = notas[size_t(chave)];
                docs.append();
                campos.poe("chaveacesso", textosChave[chave++]);
                // A key the company has no note for is still listed, with its key, species and
                // model but without date, series or number.
                if (nota.achada) {
                    campos.poe("DataEmissao", nota.data.isNull()
                                                  ? QString()
                                                  : dataDoDocumento(nota.data.toDate()));
                    campos.poe("serie", nota.serie);
                    campos.poe("Nota", nota.numero);
                }
                campos.poe("especie", QStringLiteral("NFe"));
                campos.poe("Mod", QStringLiteral("NFe"));
                docs.post();
            }
            // other documents (infOutros) are not listed
        }
    }

private:
    xml::CTe m_cte;
};

} // namespace

std::vector<TituloCobranca> titulosDaCobrancaCTe(const xml::Node &cobr, const QString &numeroNota,
                                                 const QDate &emissao)
{
    std::vector<TituloCobranca> titulos;
    for (const xml::Node &dup : cobr.children("dup")) {
        TituloCobranca t;
        // A dup without a value still gives a title, whose value stays empty.
        t.duplicata.valor = valorOpcional(dup, "vDup");
        // A malformed date throws here, so an invalid result means only that the due date is
        // absent.
        const QDate vencimento = carga::dataDoXml(dup.text("dVenc"));
        t.duplicata.vencimento = vencimento.isValid() ? vencimento : emissao;
        t.numero = dup.text("nDup");
        // Several dup without numbers all get the same one: two of them on note 123 both become
        // 123.
        if (t.numero.isEmpty())
            t.numero = numeroNota;
        titulos.push_back(std::move(t));
    }
    // Any dup at all settles the result; going on to fat would count the same charge twice.
    if (!titulos.empty())
        return titulos;
    if (const xml::Node fat = cobr.child("fat")) {
        TituloCobranca t;
        t.duplicata.valor = valorOpcional(fat, "vOrig");
        t.duplicata.vencimento = emissao;
        t.numero = numeroNota;
        titulos.push_back(std::move(t));
    }
    return titulos;
}

void carregaCTe(DeParaForm &form)
{
    // The text is parsed only when no document is bound, so a bound document takes precedence over
    // XMLDocument1.
    const xml::Document doc = form.DocXML.root() ? form.DocXML : xml::loadText(form.XMLDocument1);
    LeitorCTe leitor(doc);
    carga::carrega(form, leitor);
}

} // namespace xmlimport
