// What an import learns of the user's mapping: supplier codes, unit factors, category mappings.
// Each learned pair is one upsert on its table's unique key, so the last row of the grid wins.
#include "aprendizadoimportacaosql.h"
#include "deparaform.h"
#include "gravacaoimportacao.h"

#include <shell/Rotinas.h>
#include <shell/error.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

namespace xmlimport {

namespace {

namespace asql = aprendizadoimportacaosql;

/// The step's statements, each text made once.
struct Textos
{
    QString materialFornecedor = QString::fromUtf8(asql::AprendeMaterialFornecedor);
    QString conversao = QString::fromUtf8(asql::AtualizaConversao);
    QString cfop = QString::fromUtf8(asql::AprendeNaturezaOperacao);
    QString icms = QString::fromUtf8(asql::AprendeSituacaoIcms);
    QString ipi = QString::fromUtf8(asql::AprendeSituacaoIpi);
    QString pisCofins = QString::fromUtf8(asql::AprendeSituacaoPisCofins);
};
const Textos &textos()
{
    static const Textos t;
    return t;
}

/// A mapping row's text fields, looked up once per step.
class Grade
{
public:
    explicit Grade(const db::Query &grade) : m_grade(grade) {}
    int campo(const char *nome) const
    {
        return m_grade.fieldByName(QString::fromLatin1(nome)).index();
    }
    QString texto(int linha, int campo) const { return m_grade.valueAt(linha, campo).toString(); }
    QVariant valor(int linha, int campo) const { return m_grade.valueAt(linha, campo); }
    int linhas() const { return m_grade.rowCount(); }

private:
    const db::Query &m_grade;
};

} // namespace

void aprendeCodigosFornecedor(Gravacao &g)
{
    const Grade grade(*g.form.RxMemoryData);
    const int de = grade.campo("ProdutoDe");
    const int para = grade.campo("ProdutoPara");
    const int descricao = grade.campo("DescricaoProdutoPara");
    for (int linha = 0; linha < grade.linhas(); ++linha) {
        const QString codigo = grade.texto(linha, de);
        const QString material = grade.texto(linha, para);
        // a row without a firm material has nothing to learn the code for; NORVA.SO_NUMERO
        // keeps the digits, so a code without any is not learned
        if (SomenteNumeros(codigo).isEmpty() || SomenteNumeros(material).isEmpty())
            continue;
        g.database.exec(textos().materialFornecedor,
                        {{QStringLiteral("CODIGO_FORNECEDOR"), g.codigoFornecedor},
                         {QStringLiteral("CODIGO_MATERIAL"), material},
                         {QStringLiteral("DESCRICAO"), grade.texto(linha, descricao)},
                         {QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"), codigo}});
    }
}

void aprendeConversoesEMapeamentos(Gravacao &g)
{
    const Grade grade(*g.form.RxMemoryData);
    const int material = grade.campo("ProdutoPara");
    const int unidade = grade.campo("UnidadeMedida");
    const int fator = grade.campo("FatorConversao");
    const int agrupar = grade.campo("AgruparMaterial");
    const int cfopDe = grade.campo("CfopDe"), cfopPara = grade.campo("CfopPara");
    const int icmsDe = grade.campo("IcmsDe"), icmsPara = grade.campo("IcmsPara");
    const int ipiDe = grade.campo("IpiDe"), ipiPara = grade.campo("IpiPara");
    const int cofinsDe = grade.campo("CofinsDe"), cofinsPara = grade.campo("CofinsPara");
    const QString kCategoria = QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA");

    for (int linha = 0; linha < grade.linhas(); ++linha) {
        const QString un = grade.texto(linha, unidade).trimmed().toUpper();
        if (!un.isEmpty()) {
            // Only a unit the material already converts from takes the grid's factor.
            const int convertidas =
                g.database.exec(textos().conversao,
                                {{QStringLiteral("fator_conversao"), grade.valor(linha, fator)},
                                 {QStringLiteral("codigo_material"), grade.texto(linha, material)},
                                 {QStringLiteral("unidade_medida_conversao"), un}});
            if (convertidas == 0)
                throw shell::Error(
                    QStringLiteral("Atenção! Para a conversão de unidade automática é necessário "
                                   "cadastrar o tipo de unidade ") +
                    un +
                    QStringLiteral(" ou informar manualmente um tipo de unidade já cadastrado."));
        }
        // A row ticked for "Agrupar Qtde*" gives no CFOP or situation of its own to the item.
        if (agrupaQuantidade(grade.texto(linha, agrupar)))
            continue;

        if (const QString cfop = grade.texto(linha, cfopDe); !cfop.isEmpty())
            g.database.exec(textos().cfop, {{kCategoria, g.categoria},
                                            {QStringLiteral("CODIGO_NATUREZA_OPERACAO_DE"), cfop},
                                            {QStringLiteral("CODIGO_NATUREZA_OPERACAO_PARA"),
                                             grade.texto(linha, cfopPara)}});

        const QString icms = grade.texto(linha, icmsDe);
        g.database.exec(
            textos().icms,
            {{kCategoria, g.categoria},
             {QStringLiteral("CODIGO_ST_DE"), icms.isEmpty() ? QStringLiteral("000") : icms},
             {QStringLiteral("CODIGO_ST_PARA"), grade.texto(linha, icmsPara)}});

        const QString ipi = grade.texto(linha, ipiDe);
        g.database.exec(textos().ipi, {{kCategoria, g.categoria},
                                       {QStringLiteral("CODIGO_SITUACAO_IPI_DE"), chaveIpi(ipi)},
                                       {QStringLiteral("CODIGO_SITUACAO_IPI_PARA"),
                                        codigoIpi(grade.texto(linha, ipiPara))}});

        if (const QString cofins = grade.texto(linha, cofinsDe); !cofins.isEmpty())
            g.database.exec(
                textos().pisCofins,
                {{kCategoria, g.categoria},
                 {QStringLiteral("CODIGO_ST_PIS_COFINS_DE"), cofins},
                 {QStringLiteral("CODIGO_ST_PIS_COFINS_PARA"), grade.texto(linha, cofinsPara)}});
    }
}

} // namespace xmlimport
