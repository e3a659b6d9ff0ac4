/*
 * Builds the grid of advances and raises the refusals around it. exigeSelecao ends in recusa,
 * which does not return, so code after that check can count on at least one selected row.
 */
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
    // One entry per column, in display order: field name, title, width.
    const struct
    {
        const char *campo, *titulo;
        int largura;
    } colunas[] = {{"CODIGO_EMPRESA", "Empresa", 52},
                   {"DATA_EMISSAO", "Data Emissão", 78},
                   {"NUMERO_TITULO", "Número Título", 85},
                   {"DESCRICAO_ORIGEM", "Origem", 78},
                   {"DATA_VENCIMENTO", "Vencimento", 70},
                   {"VALOR", "Valor Título", 80},
                   {"VALOR_ABERTO", "Valor Aberto", 80},
                   {"RESSARCIMENTO_ABERTO", "Ressarcimento em Aberto", 140},
                   {"DATA_BAIXA", "Data Liquidação", 90},
                   {"CODIGO_FORNECEDOR", "Fornecedor", 66},
                   {"RAZAO_SOCIAL_FORNECEDOR", "Razão Social", 176}};
    // Titles such as "Data Emissão" hold accented letters and need fromUtf8; read as Latin-1, each
    // of those would turn into two wrong characters. The field names are plain ASCII.
    for (const auto &c : colunas)
        grade->addColumn(QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
    grade->setDataSource(fonte);
    return grade;
}

void recusa(ui::DBGrid &grade, ui::MessageKind kind, const QString &texto)
{
    // The callback keeps a reference to the grid, which must therefore still exist when the
    // message is closed.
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
    // The number goes in as given: "123" reads "deste título (123) para poder".
    return QStringLiteral("O adiantamento não está liquidado! Efetue a liquidação deste título (") +
           numeroTitulo + QStringLiteral(") para poder inclui-lo nos Vencimentos desta Nota!");
}

} // namespace subforms::adiantamento
