#include "itemeditor.h"

#include "itemnovosql.h"

#include <invoice/header/itemeventssql.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>

namespace items {

ItemEditor::ItemEditor(header::HeaderContext &context, const ItemGeneration &generation,
                       QWidget *owner)
    : TF_DetailGrid2(owner, generation.formName), m_header(context), m_generation(generation)
{
    setCaption(QStringLiteral("Detalhes Item Entrada"));
    DS_Item_Entrada = context.dataSource(QStringLiteral("DS_Item_Entrada"));
    declareDataSets();
    buildControls();
    wireLifecycle();
    wireMaterial();
    wireValores();
    resize(800, 600);
    onShow = [this] { FormShow(); };
}

ItemEditor::~ItemEditor()
{
    // FormDestroy reads the editor's own members.
    runDestroy();
}

bool ItemEditor::configurarCampoDesconto(double sequencial_item_entrada, double desconto_item,
                                         const QString &gravar_valor)
{
    ui::DBEdit *DBEdit8 = m_header.noteDiscountEdit();
    db::Query *nota = m_header.documento();
    if (!DBEdit8 || !nota)
        throw db::UsageError(
            QStringLiteral("O cabeçalho não tem o documento ou o desconto da nota"));
    const double soma =
        nota->database()
            .value(items::sql::somaDescontoOutrosItens,
                   {{QStringLiteral("sequencial_nota_entrada"),
                     nota->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value()},
                    {QStringLiteral("sequencial_item_entrada"), sequencial_item_entrada}})
            .toDouble();
    const bool semDescontoNosItens = soma == 0;
    DBEdit8->setEnabled(semDescontoNosItens);
    DBEdit8->setColor(semDescontoNosItens ? ui::clWhite : ui::clMenu);
    if (gravar_valor == QLatin1String("S"))
        nota->fieldByName(QStringLiteral("DESCONTOS")).setAsFloat(soma + desconto_item);
    return true;
}

void ItemEditor::DBEdit18Exit(QObject *) {}

void ItemEditor::excluirCiapItem(double sequencialItemEntrada)
{
    // No commit of its own: the item's delete that calls it carries it.
    db::Query *nota = m_header.documento();
    if (!nota)
        throw db::UsageError(QStringLiteral("O cabeçalho não tem o documento"));
    nota->database().exec(QString::fromUtf8(header::itemeventssql::ExcluiCiapItem),
                          {{QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"), sequencialItemEntrada}});
}

namespace {

QString nome(const QObject *o)
{
    return o ? o->objectName() : QStringLiteral("-");
}

QString numero(double n)
{
    return QString::number(n, 'g', 15);
}

} // namespace

bool ItemEditor::responde(const QString &rotina, const QStringList &argumentos)
{
    chamadas << rotina + QLatin1Char('(') + argumentos.join(QStringLiteral(", ")) +
                    QLatin1Char(')');
    return !recusas.contains(rotina);
}

bool ItemEditor::validaSomaParcelaCIAPBem()
{
    return responde(QStringLiteral("validaSomaParcelaCIAPBem"), {});
}

bool ItemEditor::GerarBem()
{
    return responde(QStringLiteral("GerarBem"), {});
}

void ItemEditor::atualizaDadosBemPatrimonio()
{
    responde(QStringLiteral("atualizaDadosBemPatrimonio"), {});
}

void ItemEditor::verifica_situacao(const QString &situacao_icms, const QString &situacao_ipi,
                                   const QString &situacao_pis_cofins, bool pergunta,
                                   const header::AtualizaSituacao &atualiza)
{
    QString flags;
    for (bool a :
         {atualiza.atualiza_base, atualiza.atualiza_valor_imposto, atualiza.atualiza_base_ipi,
          atualiza.atualiza_valor_ipi, atualiza.atualiza_base_pis_cofins,
          atualiza.atualiza_base_iss, atualiza.atualiza_valor_pis, atualiza.atualiza_valor_cofins,
          atualiza.atualiza_valor_iss, atualiza.atualiza_valor_desoneracao})
        flags += a ? QLatin1Char('1') : QLatin1Char('0');
    responde(QStringLiteral("verifica_situacao"),
             {situacao_icms, situacao_ipi, situacao_pis_cofins,
              pergunta ? QStringLiteral("1") : QStringLiteral("0"), flags});
}

bool ItemEditor::ValidaCFOPEntrada(double CFOP)
{
    return responde(QStringLiteral("ValidaCFOPEntrada"), {numero(CFOP)});
}

bool ItemEditor::ValidaBaseCreditoCFOP(ui::DBText *descricao, const QVariant &baseCredito,
                                       double CFOP)
{
    return responde(QStringLiteral("ValidaBaseCreditoCFOP"),
                    {nome(descricao), baseCredito.toString(), numero(CFOP)});
}

bool ItemEditor::ValidaTipoCreditoCFOP(ui::DBText *descricao, const QVariant &tipoCredito,
                                       double CFOP)
{
    return responde(QStringLiteral("ValidaTipoCreditoCFOP"),
                    {nome(descricao), tipoCredito.toString(), numero(CFOP)});
}

bool ItemEditor::ValidaSituacaoICMS(const QString &situacao, int flag, ui::DBEdit *aliquota,
                                    double transferenciaICMS, ui::DBEdit *valor,
                                    ui::DBCheckBox *liberado, const QString &categoria,
                                    double numeroCampo)
{
    return responde(QStringLiteral("ValidaSituacaoICMS"),
                    {situacao, QString::number(flag), nome(aliquota), numero(transferenciaICMS),
                     nome(valor), nome(liberado), categoria, numero(numeroCampo)});
}

bool ItemEditor::ValidaSituacaoIPI(const QString &situacao, int flag, ui::DBEdit *aliquota,
                                   ui::DBEdit *valor, ui::DBCheckBox *liberado)
{
    return responde(QStringLiteral("ValidaSituacaoIPI"),
                    {situacao, QString::number(flag), nome(aliquota), nome(valor), nome(liberado)});
}

bool ItemEditor::ValidaSituacaoPisCofins(const QString &situacao, int flag, ui::DBEdit *aliquotaPis,
                                         ui::DBEdit *valorPis, ui::DBEdit *aliquotaCofins,
                                         ui::DBEdit *valorCofins, ui::DBCheckBox *liberadoPis,
                                         ui::DBCheckBox *liberadoCofins)
{
    return responde(QStringLiteral("ValidaSituacaoPisCofins"),
                    {situacao, QString::number(flag), nome(aliquotaPis), nome(valorPis),
                     nome(aliquotaCofins), nome(valorCofins), nome(liberadoPis),
                     nome(liberadoCofins)});
}

bool ItemEditor::ValidaPisCofinsPessoaFisica(const QString &situacao, double fornecedor)
{
    return responde(QStringLiteral("ValidaPisCofinsPessoaFisica"), {situacao, numero(fornecedor)});
}

} // namespace items
