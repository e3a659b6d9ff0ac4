#include "U_Nota_Entrada_Detalhe_Item_Novo.h"

#include "formcontrols.h"
#include "itemnovosql.h"

#include <invoice/header/itemchecksql.h>
#include <invoice/header/itemeventssql.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>

#include <QFormLayout>

#include <initializer_list>

TF_Nota_Entrada_Detalhe_Item_Novo *F_Nota_Entrada_Detalhe_Item_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Item_Novo::TF_Nota_Entrada_Detalhe_Item_Novo(header::HeaderContext &context,
                                                                     QWidget *owner)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Item_Novo")), m_header(context)
{
    setCaption(QStringLiteral("Detalhes Item Entrada"));
    DS_Item_Entrada = context.dataSource(QStringLiteral("DS_Item_Entrada"));
    Q_Categoria = new db::Query(this);
    Q_Categoria->setObjectName(QStringLiteral("Q_Categoria"));
    Q_Categoria->setSql(QString::fromUtf8(header::itemchecksql::Q_Categoria));
    Q_Bem = new db::Query(this);
    Q_Bem->setObjectName(QStringLiteral("Q_Bem"));
    Q_Bem->setSql(QString::fromUtf8(header::itemchecksql::Q_Bem));
    Q_TotalLote = new db::Query(this);
    Q_TotalLote->setObjectName(QStringLiteral("Q_TotalLote"));
    Q_TotalLote->setSql(QString::fromUtf8(header::itemchecksql::Q_TotalLote));
    Q_SeriePlaca = new db::Query(this);
    Q_SeriePlaca->setObjectName(QStringLiteral("Q_SeriePlaca"));
    Q_Objeto_Custo_Empenho = new db::Query(this);
    Q_Objeto_Custo_Empenho->setObjectName(QStringLiteral("Q_Objeto_Custo_Empenho"));
    buildControls();
    resize(800, 600);
}

TF_Nota_Entrada_Detalhe_Item_Novo::~TF_Nota_Entrada_Detalhe_Item_Novo()
{
    if (F_Nota_Entrada_Detalhe_Item_Novo == this)
        F_Nota_Entrada_Detalhe_Item_Novo = nullptr;
}

void TF_Nota_Entrada_Detalhe_Item_Novo::buildControls()
{
    using items::addBound;
    db::DataSource *ds = DS_Item_Entrada;
    QWidget *body = items::addClientPanel(this);
    PageControl1 = new ui::PageControl(body, QStringLiteral("PageControl1"));
    qobject_cast<QFormLayout *>(body->layout())->addRow(PageControl1);

    auto *item = new ui::TabSheet(PageControl1, {}, QStringLiteral("Item"));
    b_fornecedor = new ui::SpeedButton(item, QStringLiteral("b_fornecedor"), QStringLiteral("..."));
    DBEdit1 = addBound<ui::DBEdit>(item, QStringLiteral("DBEdit1"), QStringLiteral("Material"), ds,
                                   QStringLiteral("CODIGO_MATERIAL"));
    items::addRow(item, {}, b_fornecedor);
    Edit1 = new ui::Edit(item, QStringLiteral("Edit1"));
    items::addRow(item, QStringLiteral("Código Fabricante"), Edit1);
    b_almoxarifado =
        new ui::SpeedButton(item, QStringLiteral("b_almoxarifado"), QStringLiteral("..."));
    DBEdit11 =
        addBound<ui::DBEdit>(item, QStringLiteral("DBEdit11"), QStringLiteral("Almoxarifado"), ds,
                             QStringLiteral("CODIGO_ALMOXARIFADO"));
    items::addRow(item, {}, b_almoxarifado);
    DBEdit13 = addBound<ui::DBEdit>(item, QStringLiteral("DBEdit13"), QStringLiteral("Quantidade"),
                                    ds, QStringLiteral("QUANTIDADE_CONVERSAO"));
    DBEdit12 = addBound<ui::DBEdit>(item, QStringLiteral("DBEdit12"), QStringLiteral("% Desconto"),
                                    ds, QStringLiteral("PERCENTUAL_DESCONTO_ITEM"));
    DBEdit17 = addBound<ui::DBEdit>(item, QStringLiteral("DBEdit17"), QStringLiteral("Desconto"),
                                    ds, QStringLiteral("VALOR_DESCONTO_ITEM"));
    DBEdit18 = addBound<ui::DBEdit>(item, QStringLiteral("DBEdit18"), QStringLiteral("CFOP"), ds,
                                    QStringLiteral("CODIGO_NATUREZA_OPERACAO"));
    DBEdit18->onExit = [this] { DBEdit18Exit(DBEdit18); };
    DBText14 =
        addBound<ui::DBText>(item, QStringLiteral("DBText14"), QStringLiteral("Base Crédito"), ds,
                             QStringLiteral("DESCRICAO_BASE_CREDITO"));
    DBText15 =
        addBound<ui::DBText>(item, QStringLiteral("DBText15"), QStringLiteral("Tipo Crédito"), ds,
                             QStringLiteral("DESCRICAO_TIPO_CREDITO"));
    edtNotaRemessa =
        addBound<ui::DBEdit>(item, QStringLiteral("edtNotaRemessa"), QStringLiteral("Nota Remessa"),
                             ds, QStringLiteral("NOTA_REMESSA"));
    SpeedButton8 = new ui::SpeedButton(item, QStringLiteral("SpeedButton8"), QStringLiteral("..."));
    DBEdit29 = addBound<ui::DBEdit>(item, QStringLiteral("DBEdit29"), QStringLiteral("Bem"), ds,
                                    QStringLiteral("CODIGO_BEM"));
    items::addRow(item, {}, SpeedButton8);

    auto *impostos = new ui::TabSheet(PageControl1, {}, QStringLiteral("Impostos"));
    DBEdit16 =
        addBound<ui::DBEdit>(impostos, QStringLiteral("DBEdit16"), QStringLiteral("Redução ICMS"),
                             ds, QStringLiteral("REDUCAO_ICMS"));
    DBEdit4 = addBound<ui::DBEdit>(impostos, QStringLiteral("DBEdit4"), QStringLiteral("ICMS"), ds,
                                   QStringLiteral("ICMS"));
    DBEdit44 =
        addBound<ui::DBEdit>(impostos, QStringLiteral("DBEdit44"), QStringLiteral("Valor ICMS"), ds,
                             QStringLiteral("VALOR_ICMS_NFE"));
    DBEdit37 = addBound<ui::DBEdit>(impostos, QStringLiteral("DBEdit37"),
                                    QStringLiteral("Alíquota Interna"), ds,
                                    QStringLiteral("ALIQUOTA_ICMS_INTERNO"));
    DBEdit5 = addBound<ui::DBEdit>(impostos, QStringLiteral("DBEdit5"), QStringLiteral("Alíquota"),
                                   ds, QStringLiteral("IPI"));
    DBEdit48 =
        addBound<ui::DBEdit>(impostos, QStringLiteral("DBEdit48"), QStringLiteral("Valor Imposto"),
                             ds, QStringLiteral("VALOR_IPI_NFE"));
    DBEdit53 =
        addBound<ui::DBEdit>(impostos, QStringLiteral("DBEdit53"), QStringLiteral("Alíquota PIS"),
                             ds, QStringLiteral("ALIQUOTA_PERCENTUAL_PIS"));
    DBEdit54 = addBound<ui::DBEdit>(impostos, QStringLiteral("DBEdit54"),
                                    QStringLiteral("Alíquota COFINS"), ds,
                                    QStringLiteral("ALIQUOTA_PERCENTUAL_COFINS"));
    DBEdit56 =
        addBound<ui::DBEdit>(impostos, QStringLiteral("DBEdit56"), QStringLiteral("Valor PIS"), ds,
                             QStringLiteral("VALOR_PIS_NFE"));
    DBEdit57 =
        addBound<ui::DBEdit>(impostos, QStringLiteral("DBEdit57"), QStringLiteral("Valor COFINS"),
                             ds, QStringLiteral("VALOR_COFINS_NFE"));
    PageControl4 = new ui::PageControl(impostos, QStringLiteral("PageControl4"));
    items::addRow(impostos, {}, PageControl4);
    TSICMSST =
        new ui::TabSheet(PageControl4, QStringLiteral("TSICMSST"), QStringLiteral("ICMS ST"));
    DbEdtBaseCalculoAproveitamentoICMSST = addBound<ui::DBEdit>(
        TSICMSST, QStringLiteral("DbEdtBaseCalculoAproveitamentoICMSST"),
        QStringLiteral("Base Cálculo"), ds, QStringLiteral("BASE_CALCULO_ICMS_ST"));
    DbEdtAliquotaAproveitamentoICMSST =
        addBound<ui::DBEdit>(TSICMSST, QStringLiteral("DbEdtAliquotaAproveitamentoICMSST"),
                             QStringLiteral("Alíquota"), ds, QStringLiteral("ALIQUOTA_ICMS_ST"));
    DbEdtValorAproveitamentoICMSST =
        addBound<ui::DBEdit>(TSICMSST, QStringLiteral("DbEdtValorAproveitamentoICMSST"),
                             QStringLiteral("Valor"), ds, QStringLiteral("VALOR_ICMS_ST"));
    DBLCBFormatoICMSST = addBound<ui::DBLookupComboBox>(
        TSICMSST, QStringLiteral("DBLCBFormatoICMSST"), QStringLiteral("Formato ICMS ST"), ds,
        QStringLiteral("FORMATO_ICMS_ST_RETIDO"));

    TS_Importacao = new ui::TabSheet(PageControl1, QStringLiteral("TS_Importacao"),
                                     QStringLiteral("Importação"));
    new QFormLayout(TS_Importacao);
    PageControl2 = new ui::PageControl(TS_Importacao, QStringLiteral("PageControl2"));
    qobject_cast<QFormLayout *>(TS_Importacao->layout())->addRow(PageControl2);
    TabSheet3 = new ui::TabSheet(PageControl2, QStringLiteral("TabSheet3"),
                                 QStringLiteral("Declaração de Importação"));
    cxDBRadioGroup2 = addBound<ui::CxDBRadioGroup>(TabSheet3, QStringLiteral("cxDBRadioGroup2"), {},
                                                   ds, QStringLiteral("TIPO_DI"));
    cxDBRadioGroup2->setItems({QStringLiteral("Declaração de Importação"),
                               QStringLiteral("Declaração Simplificada de Importação")});
    cxDBRadioGroup2->setValues({QStringLiteral("0"), QStringLiteral("1")});
    DBEdit62 = addBound<ui::DBEdit>(TabSheet3, QStringLiteral("DBEdit62"),
                                    QStringLiteral("Número DI"), ds, QStringLiteral("NUMERO_DI"));
    cxDBDateEdit1 = addBound<ui::CxDBDateEdit>(TabSheet3, QStringLiteral("cxDBDateEdit1"),
                                               QStringLiteral("Data Registro"), ds,
                                               QStringLiteral("DATA_REGISTRO_DI"));
    DBEdtExportador = addBound<ui::DBEdit>(TabSheet3, QStringLiteral("DBEdtExportador"),
                                           QStringLiteral("Exportador"), ds,
                                           QStringLiteral("CODIGO_FORNECEDOR_EXPORTADOR"));
    DBEdit66 = addBound<ui::DBEdit>(TabSheet3, QStringLiteral("DBEdit66"),
                                    QStringLiteral("UF Desembaraço"), ds,
                                    QStringLiteral("UF_DESEMBARACO"));
    DBEdit67 = addBound<ui::DBEdit>(TabSheet3, QStringLiteral("DBEdit67"),
                                    QStringLiteral("Local Desembaraço"), ds,
                                    QStringLiteral("LOCAL_DESEMBARACO"));
    cxDBDateEdit2 = addBound<ui::CxDBDateEdit>(TabSheet3, QStringLiteral("cxDBDateEdit2"),
                                               QStringLiteral("Data Desembaraço"), ds,
                                               QStringLiteral("DATA_DESEMBARACO"));
    rgTipoIntermediador = new ui::RadioGroup(TabSheet3, QStringLiteral("rgTipoIntermediador"),
                                             QStringLiteral("Intermediação"));
    rgTipoIntermediador->setItems({QStringLiteral("Importação por conta própria"),
                                   QStringLiteral("Importação por conta e ordem"),
                                   QStringLiteral("Importação por encomenda")});
    items::addRow(TabSheet3, {}, rgTipoIntermediador);
    lbIntermediador = new ui::Label(TabSheet3, QStringLiteral("lbIntermediador"),
                                    QStringLiteral("Intermediador"));
    DBIntermediador = new ui::DBEdit(TabSheet3, QStringLiteral("DBIntermediador"));
    DBIntermediador->setDataSource(ds);
    DBIntermediador->setDataField(QStringLiteral("IMPORT_ID_ENTIDADE_INTER"));
    items::addRow(TabSheet3, {}, lbIntermediador);
    items::addRow(TabSheet3, {}, DBIntermediador);
    b_Intermediador =
        new ui::SpeedButton(TabSheet3, QStringLiteral("b_Intermediador"), QStringLiteral("..."));
    items::addRow(TabSheet3, {}, b_Intermediador);
    DBTxtIntermediador = addBound<ui::DBText>(TabSheet3, QStringLiteral("DBTxtIntermediador"), {},
                                              ds, QStringLiteral("NOME_INTERMEDIADOR"));
    // An intermediary is named only for the imports through one.
    rgTipoIntermediador->onClick = [this] {
        const int i = rgTipoIntermediador->itemIndex();
        const bool intermediador = i == 1 || i == 2;
        for (QWidget *w : std::initializer_list<QWidget *>{lbIntermediador, DBIntermediador,
                                                           b_Intermediador, DBTxtIntermediador})
            w->setVisible(intermediador);
    };
    TabSheet11 =
        new ui::TabSheet(PageControl2, QStringLiteral("TabSheet11"), QStringLiteral("Valores"));
    DBEdit26 =
        addBound<ui::DBEdit>(TabSheet11, QStringLiteral("DBEdit26"), QStringLiteral("Base Cálculo"),
                             ds, QStringLiteral("BASE_CALCULO_IMPORTACAO"));
    DBEdit36 = addBound<ui::DBEdit>(TabSheet11, QStringLiteral("DBEdit36"),
                                    QStringLiteral("Despesas Aduaneiras"), ds,
                                    QStringLiteral("DESPESAS_ADUANEIRAS"));
    DBEdit64 = addBound<ui::DBEdit>(TabSheet11, QStringLiteral("DBEdit64"), QStringLiteral("IOF"),
                                    ds, QStringLiteral("IOF"));
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::configurarCampoDesconto(double sequencial_item_entrada,
                                                                double desconto_item,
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

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit18Exit(QObject *) {}

void TF_Nota_Entrada_Detalhe_Item_Novo::excluirCiapItem(double sequencialItemEntrada)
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

bool TF_Nota_Entrada_Detalhe_Item_Novo::responde(const QString &rotina,
                                                 const QStringList &argumentos)
{
    chamadas << rotina + QLatin1Char('(') + argumentos.join(QStringLiteral(", ")) +
                    QLatin1Char(')');
    return !recusas.contains(rotina);
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::validaSomaParcelaCIAPBem()
{
    return responde(QStringLiteral("validaSomaParcelaCIAPBem"), {});
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::GerarBem()
{
    return responde(QStringLiteral("GerarBem"), {});
}

void TF_Nota_Entrada_Detalhe_Item_Novo::atualizaDadosBemPatrimonio()
{
    responde(QStringLiteral("atualizaDadosBemPatrimonio"), {});
}

void TF_Nota_Entrada_Detalhe_Item_Novo::Valor_Unitario(QObject *Sender)
{
    responde(QStringLiteral("Valor_Unitario"), {nome(Sender)});
}

void TF_Nota_Entrada_Detalhe_Item_Novo::verifica_situacao(const QString &situacao_icms,
                                                          const QString &situacao_ipi,
                                                          const QString &situacao_pis_cofins,
                                                          bool pergunta,
                                                          const std::array<bool, 11> &atualiza)
{
    QString flags;
    for (bool a : atualiza)
        flags += a ? QLatin1Char('1') : QLatin1Char('0');
    responde(QStringLiteral("verifica_situacao"),
             {situacao_icms, situacao_ipi, situacao_pis_cofins,
              pergunta ? QStringLiteral("1") : QStringLiteral("0"), flags});
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ValidaCFOPEntrada(double CFOP)
{
    return responde(QStringLiteral("ValidaCFOPEntrada"), {numero(CFOP)});
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ValidaBaseCreditoCFOP(ui::DBText *descricao,
                                                              const QVariant &baseCredito,
                                                              double CFOP)
{
    return responde(QStringLiteral("ValidaBaseCreditoCFOP"),
                    {nome(descricao), baseCredito.toString(), numero(CFOP)});
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ValidaTipoCreditoCFOP(ui::DBText *descricao,
                                                              const QVariant &tipoCredito,
                                                              double CFOP)
{
    return responde(QStringLiteral("ValidaTipoCreditoCFOP"),
                    {nome(descricao), tipoCredito.toString(), numero(CFOP)});
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ValidaSituacaoICMS(
    const QString &situacao, int flag, ui::DBEdit *aliquota, double transferenciaICMS,
    ui::DBEdit *valor, ui::DBCheckBox *liberado, const QString &categoria, double numeroCampo)
{
    return responde(QStringLiteral("ValidaSituacaoICMS"),
                    {situacao, QString::number(flag), nome(aliquota), numero(transferenciaICMS),
                     nome(valor), nome(liberado), categoria, numero(numeroCampo)});
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ValidaSituacaoIPI(const QString &situacao, int flag,
                                                          ui::DBEdit *aliquota, ui::DBEdit *valor,
                                                          ui::DBCheckBox *liberado)
{
    return responde(QStringLiteral("ValidaSituacaoIPI"),
                    {situacao, QString::number(flag), nome(aliquota), nome(valor), nome(liberado)});
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ValidaSituacaoPisCofins(
    const QString &situacao, int flag, ui::DBEdit *aliquotaPis, ui::DBEdit *valorPis,
    ui::DBEdit *aliquotaCofins, ui::DBEdit *valorCofins, ui::DBCheckBox *liberadoPis,
    ui::DBCheckBox *liberadoCofins)
{
    return responde(QStringLiteral("ValidaSituacaoPisCofins"),
                    {situacao, QString::number(flag), nome(aliquotaPis), nome(valorPis),
                     nome(aliquotaCofins), nome(valorCofins), nome(liberadoPis),
                     nome(liberadoCofins)});
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ValidaPisCofinsPessoaFisica(const QString &situacao,
                                                                    double fornecedor)
{
    return responde(QStringLiteral("ValidaPisCofinsPessoaFisica"), {situacao, numero(fornecedor)});
}
