// The documents a CT-e carries, recorded by the import save as related documents of the new
// invoice, for both mapping forms.

#include "deparaform.h"
#include "gravacaosql.h"

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <shell/error.h>

#include <QDate>

namespace xmlimport {

namespace {

/// The day of a "dd/mm/yyyy" text; null when empty, refused when it is no date.
QVariant diaDe(const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return {};
    const QDate dia = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        throw shell::Error(QStringLiteral("'%1' não é uma data válida").arg(texto));
    return dia;
}

QString numeroComoTexto(const db::Field &nota)
{
    return nota.isNull() ? QString() : QString::number(nota.asFloat(), 'f', 0);
}

} // namespace

void DeParaForm::gravaDocumentosReferenciados(const QVariant &nota)
{
    if (q_CategoriaEntrada->fieldByName(QStringLiteral("RELACIONAR_DOCUMENTOS")).asInteger() != 1)
        return;
    db::Query &docs = *RxMemoryDocRelacionados;
    const db::ControlsDisabled semControles(docs);
    db::Database &database = q_CategoriaEntrada->database();
    const db::Field &numero = docs.fieldByName(QStringLiteral("Nota"));
    const db::Field &emissao = docs.fieldByName(QStringLiteral("DataEmissao"));
    const db::Field &especie = docs.fieldByName(QStringLiteral("especie"));
    const db::Field &serie = docs.fieldByName(QStringLiteral("serie"));
    const db::Field &chave = docs.fieldByName(QStringLiteral("chaveacesso"));
    const db::Field &modelo = docs.fieldByName(QStringLiteral("Mod"));
    const db::Field &valor = docs.fieldByName(QStringLiteral("valor"));
    for (docs.first(); !docs.eof(); docs.next()) {
        // every row its own values only
        db::Binds linha{{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), nota}};
        for (const char *coluna : {"NOTA_ENTRADA_RELACIONADA", "NOTA_SAIDA_RELACIONADA",
                                   "CHAVE_ACESSO", "ID_NOTA_FISCAL_PRODUTOR", "TIPO", "MODELO",
                                   "NUMERO_DOCUMENTO", "SERIE", "DATA_EMISSAO"})
            linha.insert(QString::fromLatin1(coluna), QVariant());
        const QString mod = modelo.asString().trimmed();
        if (!chave.asString().trimmed().isEmpty()) {
            linha[QStringLiteral("MODELO")] = QStringLiteral("NFE");
            linha[QStringLiteral("CHAVE_ACESSO")] = chave.asString();
            linha[QStringLiteral("TIPO")] = QStringLiteral("I");
            Q_BuscaNfe->close();
            Q_BuscaNfe->setParamValues({{QStringLiteral("chave_acesso"), chave.asString()},
                                        {QStringLiteral("codigo_empresa"), codEmpresa}});
            Q_BuscaNfe->open();
            for (Q_BuscaNfe->first(); !Q_BuscaNfe->eof(); Q_BuscaNfe->next()) {
                const QString tipo =
                    Q_BuscaNfe->fieldByName(QStringLiteral("TIPO_DOCUMENTO")).asString().trimmed();
                const QVariant sequencial =
                    Q_BuscaNfe->fieldByName(QStringLiteral("SEQUENCIAL_NOTA")).value();
                // issued by the company: "1", or "S" as the fiscal documents store it
                const bool saida = tipo == QLatin1String("1") || tipo == QLatin1String("S");
                linha[QStringLiteral("TIPO")] = saida ? QStringLiteral("S") : QStringLiteral("E");
                linha[QStringLiteral("NOTA_SAIDA_RELACIONADA")] = saida ? sequencial : QVariant();
                linha[QStringLiteral("NOTA_ENTRADA_RELACIONADA")] = saida ? QVariant() : sequencial;
            }
        } else if (mod == QLatin1String("1") || mod == QLatin1String("01") ||
                   mod == QLatin1String("4") || mod == QLatin1String("04")) {
            const bool produtor = mod.endsWith(u'4');
            linha[QStringLiteral("MODELO")] =
                produtor ? QStringLiteral("NFP") : QStringLiteral("NF");
            const QString texto = valor.asString().trimmed();
            const bool comValor = !texto.isEmpty() && texto != QLatin1String("0");
            db::Query nfp(database);
            nfp.sql().setText(QString::fromUtf8(gravacaosql::BuscaNFP));
            nfp.setParamValues(
                {{QStringLiteral("DATA_EMISSAO"), diaDe(emissao.asString())},
                 {QStringLiteral("ESPECIE"), especie.asString()},
                 {QStringLiteral("NUMERO_DOC"), numeroComoTexto(numero)},
                 {QStringLiteral("SERIE"), serie.asString()},
                 {QStringLiteral("VALOR_TOTAL"), comValor ? QVariant(texto) : QVariant()}});
            nfp.open();
            QVariant achada;
            for (nfp.first(); !nfp.eof(); nfp.next())
                achada = nfp.field(0).value();
            if (!achada.isNull()) {
                linha[QStringLiteral("ID_NOTA_FISCAL_PRODUTOR")] = achada;
                linha[QStringLiteral("TIPO")] = QStringLiteral("R");
            } else {
                linha[QStringLiteral("TIPO")] = QStringLiteral("I");
                linha[QStringLiteral("SERIE")] = serie.asString();
                linha[QStringLiteral("NUMERO_DOCUMENTO")] = numeroComoTexto(numero);
                linha[QStringLiteral("DATA_EMISSAO")] = emissao.asString();
            }
        }
        database.exec(QString::fromUtf8(gravacaosql::InsereDocReferenciado), linha);
    }
}

} // namespace xmlimport
