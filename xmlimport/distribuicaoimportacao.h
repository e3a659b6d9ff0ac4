#pragma once

// The cost shares of a mapping form: the mapping row a share is made from, the share's own
// values, the distribution table they are written to, and a share's value from a ratio.

#include <platform/db/field.h>
#include <platform/db/query.h>

#include <QString>
#include <QVariant>

namespace xmlimport::distribuicao {

/// The distribution's filter to the shares of a material: its code read as an integer (0 when it
/// is no number).
QString filtroDoMaterial(const QString &material);

/// The fields of the mapping row a share is made from, looked up once per routine.
struct LinhaMapeamento
{
    explicit LinhaMapeamento(const db::Query &d);
    db::Field &idItem, &produtoPara, &almoxarifado, &aplicacaoDireta, &produtoValor,
        &produtoValorLiquido, &desconto, &despesas, &frete, &ipi, &stRetido;
};

/// What one share says besides the mapping row's item.
struct Parcela
{
    QVariant conta, descricaoConta, objeto, descricaoObjeto;
    double valor = 0;
};

/// The distribution table's fields, looked up once per routine.
class Distribuicao
{
public:
    explicit Distribuicao(db::Query &t);

    /// One share of the item of the mapping row m (its current row), posted: the account's and
    /// the cost object's change events and the check before the post run. @throw what they raise
    void adiciona(const LinhaMapeamento &m, const Parcela &p);

private:
    db::Query &m_t;
    db::Field &m_conta, &m_descricaoConta, &m_objeto, &m_descricaoObjeto, &m_valor, &m_produto,
        &m_almoxarifado, &m_idItem;
};

/// A share's value: each of the item's values times the ratio, rounded on its own (halves to
/// even), so the shares of an item need not add up exactly to its value.
double valorDoRateio(double rateio, const LinhaMapeamento &m);

/// The ratio query q (its text and orders bound) for the material of the mapping row m, one
/// share per commitment and cost object it gives; the query closed afterwards.
void rateiaMaterial(db::Query &q, double material, const LinhaMapeamento &m,
                    Distribuicao &distribuicao);

} // namespace xmlimport::distribuicao
