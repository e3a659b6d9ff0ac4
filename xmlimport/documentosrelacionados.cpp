// The documents a CT-e carries, recorded by the import save as related documents of the new
// invoice, for both mapping forms.

#include "deparaform.h"
#include "gravacaosql.h"

#include <platform/db/batch.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <shell/error.h>

#include <QDate>

namespace xmlimport {

namespace {

/// The day of a "dd/mm/yyyy" text; null when empty, refused when it is no date.
QVariant diaDe(const QString &texto)
{
    // Text of blanks only counts as empty, so a document without an issue date still gets its
    // lookup, with a null day bound.
    if (texto.trimmed().isEmpty())
        return {};
    const QDate dia = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        throw shell::Error(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return dia;
}

// Zero decimals in 'f' format write every digit of the number: 1234567 gives "1234567", where the
// default format of six significant digits would give "1.23457e+06". A null number gives empty
// text.
QString numeroComoTexto(const db::Field &nota)
{
    return nota.isNull() ? QString() : QString::number(nota.asFloat(), 'f', 0);
}

/// A column of a row read by its name in any case.
QVariant valorDe(const QVariantMap &linha, const char *nome)
{
    // QVariantMap finds keys by exact case, so the names are compared one by one. A column the row
    // lacks gives a null value, not an error.
    const QString procurado = QString::fromLatin1(nome);
    for (auto it = linha.constBegin(); it != linha.constEnd(); ++it)
        if (it.key().compare(procurado, Qt::CaseInsensitive) == 0)
            return it.value();
    return {};
}

} // namespace

// Goes over the documents once to prepare each row and its lookup, runs the lookups together, then
// completes the rows from the answers and inserts them. nota is the key of the invoice and goes
// into each row, so it must exist by now. Nothing happens unless the category's
// `RELACIONAR_DOCUMENTOS` is 1.
void DeParaForm::gravaDocumentosReferenciados(const QVariant &nota)
{
    if (q_CategoriaEntrada->fieldByName(QStringLiteral("RELACIONAR_DOCUMENTOS")).asInteger() != 1)
        return;
    db::Query &docs = *RxMemoryDocRelacionados;
    const db::ControlsDisabled semControles(docs);
    db::Database &database = q_CategoriaEntrada->database();
    // The field references follow the table's current row, so they are looked up once here and
    // read again at each step of the loop.
    const db::Field &numero = docs.fieldByName(QStringLiteral("Nota"));
    const db::Field &emissao = docs.fieldByName(QStringLiteral("DataEmissao"));
    const db::Field &especie = docs.fieldByName(QStringLiteral("especie"));
    const db::Field &serie = docs.fieldByName(QStringLiteral("serie"));
    const db::Field &chave = docs.fieldByName(QStringLiteral("chaveacesso"));
    const db::Field &modelo = docs.fieldByName(QStringLiteral("Mod"));
    const db::Field &valor = docs.fieldByName(QStringLiteral("valor"));

    // Each document's own lookup, all of them sent together; then the rows, sent together too.
    struct Documento
    {
        db::Binds linha;
        int nfe = -1;      // its key's lookup in the batch
        int produtor = -1; // its paper note's lookup
    };
    std::vector<Documento> documentos;
    db::Batch buscas(database);
    const QString buscaNfe = Q_BuscaNfe->sql().text();
    static const QString buscaNfp = QString::fromUtf8(gravacaosql::BuscaNFP);
    for (docs.first(); !docs.eof(); docs.next()) {
        // every row its own values only
        Documento &d = documentos.emplace_back();
        // The reference points into the vector and may dangle after the next emplace_back, so it
        // is used within this pass only.
        db::Binds &linha = d.linha;
        linha.insert(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), nota);
        // Every column starts as null, so each row binds the same names whichever branch below
        // fills it, and a document of another model without a key is still inserted.
        for (const char *coluna : {"NOTA_ENTRADA_RELACIONADA", "NOTA_SAIDA_RELACIONADA",
                                   "CHAVE_ACESSO", "ID_NOTA_FISCAL_PRODUTOR", "TIPO", "MODELO",
                                   "NUMERO_DOCUMENTO", "SERIE", "DATA_EMISSAO"})
            linha.insert(QString::fromLatin1(coluna), QVariant());
        const QString mod = modelo.asString().trimmed();
        // The access key comes before the model: a row with both a key and model "1" is looked up
        // and recorded as an NFE.
        if (!chave.asString().trimmed().isEmpty()) {
            linha[QStringLiteral("MODELO")] = QStringLiteral("NFE");
            linha[QStringLiteral("CHAVE_ACESSO")] = chave.asString();
            // "I" stays when the lookup finds no invoice with the key; an answer replaces it with
            // "S" or "E".
            linha[QStringLiteral("TIPO")] = QStringLiteral("I");
            d.nfe = buscas.add(buscaNfe, {{QStringLiteral("chave_acesso"), chave.asString()},
                                          {QStringLiteral("codigo_empresa"), codEmpresa}});
        } else if (mod == QLatin1String("1") || mod == QLatin1String("01") ||
                   mod == QLatin1String("4") || mod == QLatin1String("04")) {
            // Only "1", "01", "4" and "04" reach this line, so the last character decides: "04"
            // gives NFP and "01" gives NF. Both are searched among the producer notes.
            const bool produtor = mod.endsWith(u'4');
            linha[QStringLiteral("MODELO")] =
                produtor ? QStringLiteral("NFP") : QStringLiteral("NF");
            // An empty total or the text "0" is bound as null, which leaves the total out of the
            // search.
            const QString texto = valor.asString().trimmed();
            const bool comValor = !texto.isEmpty() && texto != QLatin1String("0");
            d.produtor = buscas.add(
                buscaNfp,
                {{QStringLiteral("DATA_EMISSAO"), diaDe(emissao.asString())},
                 {QStringLiteral("ESPECIE"), especie.asString()},
                 {QStringLiteral("NUMERO_DOC"), numeroComoTexto(numero)},
                 {QStringLiteral("SERIE"), serie.asString()},
                 {QStringLiteral("VALOR_TOTAL"), comValor ? QVariant(texto) : QVariant()}});
            // what the row keeps when no producer's note answers
            linha[QStringLiteral("SERIE")] = serie.asString();
            linha[QStringLiteral("NUMERO_DOCUMENTO")] = numeroComoTexto(numero);
            linha[QStringLiteral("DATA_EMISSAO")] = emissao.asString();
        }
    }
    // The positions kept in nfe and produtor have answers only after this run.
    buscas.run();

    db::Batch insercoes(database);
    static const QString insere = QString::fromUtf8(gravacaosql::InsereDocReferenciado);
    for (Documento &d : documentos) {
        db::Binds &linha = d.linha;
        if (d.nfe >= 0) {
            // the last document of the key is the one related
            for (const QVariantMap &achada : buscas.rows(d.nfe)) {
                const QString tipo = valorDe(achada, "TIPO_DOCUMENTO").toString().trimmed();
                const QVariant sequencial = valorDe(achada, "SEQUENCIAL_NOTA");
                // issued by the company: "1", or "S" as the fiscal documents store it
                const bool saida = tipo == QLatin1String("1") || tipo == QLatin1String("S");
                // Exactly one side receives the key found: type "1" or "S" fills
                // `NOTA_SAIDA_RELACIONADA` and nulls the entry column; another type does the
                // reverse.
                linha[QStringLiteral("TIPO")] = saida ? QStringLiteral("S") : QStringLiteral("E");
                linha[QStringLiteral("NOTA_SAIDA_RELACIONADA")] = saida ? sequencial : QVariant();
                linha[QStringLiteral("NOTA_ENTRADA_RELACIONADA")] = saida ? QVariant() : sequencial;
            }
        } else if (d.produtor >= 0) {
            // Takes the first column, in key order, of the last row found; no row leaves it null.
            QVariant achada;
            for (const QVariantMap &r : buscas.rows(d.produtor))
                achada = r.isEmpty() ? QVariant() : r.constBegin().value();
            if (!achada.isNull()) {
                // A producer's note found is identified by its id alone, so the series, number and
                // date kept for the other case are cleared.
                linha[QStringLiteral("ID_NOTA_FISCAL_PRODUTOR")] = achada;
                linha[QStringLiteral("TIPO")] = QStringLiteral("R");
                linha[QStringLiteral("SERIE")] = QVariant();
                linha[QStringLiteral("NUMERO_DOCUMENTO")] = QVariant();
                linha[QStringLiteral("DATA_EMISSAO")] = QVariant();
            } else
                linha[QStringLiteral("TIPO")] = QStringLiteral("I");
        }
        insercoes.add(insere, linha);
    }
    insercoes.run();
}

} // namespace xmlimport
