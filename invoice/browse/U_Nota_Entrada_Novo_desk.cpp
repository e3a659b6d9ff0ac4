// What the three parts of the destined-document desk share: the result log, the ticked rows and
// the company's middleware settings.
#include "U_Nota_Entrada_Novo.h"

#include <platform/db/query.h>
#include <platform/ui/eventloop.h>
#include <platform/ui/richedit.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <shell/U_NORVA.h>

// The repaint draws the new line immediately instead of waiting for the event loop. Events already
// queued, clicks included, are handled before this returns, so a caller in the middle of a loop
// must not assume the form is unchanged after the call.
void TF_Nota_Entrada_Novo::EscreveResultado(const QString &texto, int cor, bool negrito)
{
    redtResultado->addLine(texto, cor, negrito);
    redtResultado->repaint();
    // Long runs show each step as it happens.
    ui::processEvents();
}

// Gives an empty list when the grid has no check column or the query is closed. The texts are
// copied into the result, so a caller may edit the dataset while it walks the list.
QList<TF_Nota_Entrada_Novo::LinhaMarcada> TF_Nota_Entrada_Novo::linhasMarcadas() const
{
    QList<LinhaMarcada> linhas;
    const ui::GridColumn *check = view_ImportacaoXml->columnByField(QStringLiteral("check"));
    if (!check || !Q_ImportaXML->isActive())
        return linhas;
    auto valor = [this](int registro, const char *campo) {
        return view_ImportacaoXml->displayedValue(registro, QString::fromLatin1(campo)).toString();
    };
    const int n = view_ImportacaoXml->displayedRecordCount();
    for (int posicao = 0; posicao < n; ++posicao) {
        // The position follows the grid's display order, and the record index it maps to is what
        // the value lookups need.
        const int registro = view_ImportacaoXml->displayedRecordIndex(posicao);
        // A row counts as ticked by the text its check shows.
        if (view_ImportacaoXml->displayedText(registro, check->index()) != QLatin1String("1"))
            continue;
        LinhaMarcada l;
        l.chave = valor(registro, "CHAVE");
        l.especie = valor(registro, "ESPECIE");
        l.situacao = valor(registro, "SITUACAO");
        l.xml = valor(registro, "XML");
        l.evento = valor(registro, "EVENTO");
        l.documento = valor(registro, "NNF");
        l.arquivoXmlInvalido = valor(registro, "ARQUIVO_XML_INVALIDO");
        l.cienciaOperacaoConfirmada = valor(registro, "CIENCIAOPERACAO_CONFIRMADA");
        linhas.append(l);
    }
    return linhas;
}

// Comparing each row with the first is enough to find a mix. An empty list gives false without
// reaching first(), and so does a single row.
bool TF_Nota_Entrada_Novo::misturaEspecies(const QList<LinhaMarcada> &linhas)
{
    for (const LinhaMarcada &l : linhas)
        if (l.especie != linhas.first().especie)
            return true;
    return false;
}

QString TF_Nota_Entrada_Novo::textoMisturaEspecies()
{
    return QStringLiteral("Não é permitido selecionar NF-e e CTe simultaneamente!");
}

QVariant TF_Nota_Entrada_Novo::empresaSelecionada() const
{
    return dataSet().companyOrCurrent();
}

void TF_Nota_Entrada_Novo::reabreParametrosEDoc(const QVariant &empresa)
{
    // The query is closed first so that open() runs it again with the new company.
    Q_ParametrosEDoc->close();
    Q_ParametrosEDoc->paramByName(QStringLiteral("codigo_empresa")).setValue(empresa);
    Q_ParametrosEDoc->open();
}
