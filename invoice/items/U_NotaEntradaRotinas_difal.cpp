#include "U_NotaEntradaRotinas.h"
#include "notaentradadifalsql.h"

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <shell/U_NORVA.h>

#include <QDate>
#include <QVariant>

namespace {

std::unique_ptr<db::Query> consulta(const char *sql)
{
    return shell::novaQuery(QString::fromUtf8(sql));
}

void bindNumero(db::Query &q, const char *nome, double valor)
{
    q.paramByName(QString::fromLatin1(nome)).setAsFloat(valor);
}

/// The first column of the statement's row; 0 without a row (or for a null).
double numeroOuZero(db::Query &q)
{
    q.open();
    return q.isEmpty() ? 0 : q.field(0).asFloat();
}

} // namespace

QString BuscaFormaCalculoDifal(const QString &situacaoTributaria, const QString &ufOrigem,
                               const QString &ufDestino, double fornecedor, double material,
                               double categoria, double naturezaEstabelecimento,
                               double enquadramento, double classificacaoFiscal, double cfop,
                               const QDate &dataEntrada)
{
    auto q = consulta(items::difalsql::FormaCalculoDifal);
    q->paramByName(QStringLiteral("situacao")).setAsString(situacaoTributaria);
    q->paramByName(QStringLiteral("uf_origem")).setAsString(ufOrigem);
    q->paramByName(QStringLiteral("uf_destino")).setAsString(ufDestino);
    bindNumero(*q, "codigo_fornecedor", fornecedor);
    bindNumero(*q, "codigo_material", material);
    bindNumero(*q, "categoria", categoria);
    bindNumero(*q, "natureza", naturezaEstabelecimento);
    bindNumero(*q, "enquadramento", enquadramento);
    bindNumero(*q, "id_classificacao_fiscal", classificacaoFiscal);
    bindNumero(*q, "cfop", cfop);
    // an empty entry date is bound as null: no rule is valid on it
    q->paramByName(QStringLiteral("data_entrada"))
        .setValue(dataEntrada.isValid() ? QVariant(dataEntrada.startOfDay()) : QVariant());
    q->open();
    if (q->isEmpty())
        return QStringLiteral("U");
    return q->field(0).asString();
}

double CalculaDiferencaAliquota(const QVariant &aliquota, const QVariant &aliquotaOrigem)
{
    auto q = consulta(items::difalsql::DiferencaAliquota);
    q->paramByName(QStringLiteral("ALIQUOTA_ICMS")).setValue(aliquota);
    q->paramByName(QStringLiteral("ALIQUOTA_ICMS_ORIGEM")).setValue(aliquotaOrigem);
    return numeroOuZero(*q);
}

double CalculaBaseDifAliquota(const QString &formaCalculo, double valorMercadoria,
                              double diferencialAliquota, double aliquotaOrigem,
                              double aliquotaInterna, int liberaBase, double baseDigitada)
{
    auto q = consulta(items::difalsql::BaseDifAliquota);
    q->paramByName(QStringLiteral("p_forma_calculo_difal")).setAsString(formaCalculo);
    bindNumero(*q, "p_valor_mercadoria", valorMercadoria);
    bindNumero(*q, "p_diferencial_aliquota", diferencialAliquota);
    bindNumero(*q, "p_aliquota_estado_origem", aliquotaOrigem);
    bindNumero(*q, "p_aliquota_icms_interno", aliquotaInterna);
    bindNumero(*q, "p_libera_base_dif_aliquota", liberaBase);
    bindNumero(*q, "p_base_diferencial_aliquota", baseDigitada);
    return numeroOuZero(*q);
}

double CalculaValorDifAliquota(const QString &formaCalculo, double valorMercadoria, double base,
                               double diferencialAliquota, double aliquotaInterna,
                               double aliquotaOrigem)
{
    auto q = consulta(items::difalsql::ValorDifAliquota);
    q->paramByName(QStringLiteral("p_forma_calculo_difal")).setAsString(formaCalculo);
    bindNumero(*q, "p_valor_mercadoria", valorMercadoria);
    bindNumero(*q, "p_base_diferencial_aliquota", base);
    bindNumero(*q, "p_diferencial_aliquota", diferencialAliquota);
    bindNumero(*q, "p_aliquota_icms_interno", aliquotaInterna);
    bindNumero(*q, "p_aliquota_estado_origem", aliquotaOrigem);
    return numeroOuZero(*q);
}

void CalculaDifAliquota(const QString &formaCalculo, double valorMercadoria,
                        double diferencialAliquota, double aliquotaOrigem, double aliquotaInterna,
                        int liberaBase, double baseDigitada, double &valorDifal, double &baseDifal)
{
    valorDifal = 0;
    baseDifal = 0;
    baseDifal = CalculaBaseDifAliquota(formaCalculo, valorMercadoria, diferencialAliquota,
                                       aliquotaOrigem, aliquotaInterna, liberaBase, baseDigitada);
    valorDifal = CalculaValorDifAliquota(formaCalculo, valorMercadoria, baseDifal,
                                         diferencialAliquota, aliquotaInterna, aliquotaOrigem);
}
