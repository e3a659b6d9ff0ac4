#include "tituloadiantamentograde.h"

#include <platform/ui/form.h>
#include <platform/ui/refusal.h>
#include <platform/uidata/dbgrid.h>

namespace subforms::adiantamento {

ui::DBGrid *criaGrade(ui::Form *form, db::DataSource *fonte)
{
    auto *grade = new ui::DBGrid(form, QStringLiteral("DBGrid1"));
    grade->setAlign(ui::Align::Client);
    grade->setReadOnly(true);
    grade->setMultiSelect(true);
    const struct
    {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"CODIGO_EMPRESA", "Empresa", 50},
                   {"DATA_EMISSAO", "Data Emissão", 80},
                   {"NUMERO_TITULO", "Número Título", 90},
                   {"DESCRICAO_ORIGEM", "Origem", 80},
                   {"DATA_VENCIMENTO", "Vencimento", 80},
                   {"VALOR", "Valor Título", 85},
                   {"VALOR_ABERTO", "Valor Aberto", 85},
                   {"RESSARCIMENTO_ABERTO", "Ressarcimento em Aberto", 130},
                   {"DATA_BAIXA", "Data Liquidação", 90},
                   {"CODIGO_FORNECEDOR", "Fornecedor", 65},
                   {"RAZAO_SOCIAL_FORNECEDOR", "Razão Social", 220}};
    for (const auto &c : colunas)
        grade->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    grade->setDataSource(fonte);
    return grade;
}

void recusa(ui::DBGrid &grade, ui::MessageKind kind, const QString &texto)
{
    ui::refuse(kind, texto, [&grade] { grade.setFocus(); });
}

void exigeSelecao(ui::DBGrid &grade)
{
    if (grade.selectedRowCount() == 0)
        recusa(grade, ui::MessageKind::Error,
               QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !"));
}

QString naoLiquidado(const QString &numeroTitulo)
{
    return QStringLiteral("O adiantamento não está liquidado! Efetue a liquidação deste título (") +
           numeroTitulo + QStringLiteral(") para poder inclui-lo nos Vencimentos desta Nota!");
}

} // namespace subforms::adiantamento
