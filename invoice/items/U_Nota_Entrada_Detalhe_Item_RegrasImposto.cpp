/*
 * Shows the ICMS, IPI and PIS/COFINS rules side by side, turning each rule's single wide record
 * into caption and value rows. ChamaTela stores the three ids and shows the form; showing it runs
 * FormShow, which has preenche query each rule and fill the memory table behind its grid. The
 * family index 0, 1 or 2 ties together ids, parameter names, row lists and views, so all of them
 * must keep the order ICMS, IPI, PIS/COFINS. One shared instance is held in a global pointer,
 * replaced and freed by the two functions at the end.
 */
#include "U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"

#include <framework/forms/formframe.h>

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/memorytable.h>
#include <platform/db/query.h>
#include <platform/text/formats.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

// A QPointer turns null when the form is destroyed, so the functions below can test it without
// meeting a dangling address.
QPointer<TF_Nota_Entrada_Detalhe_Item_RegrasImposto> F_Nota_Entrada_Detalhe_Item_RegrasImposto;

namespace {

// A null or 0 code gives no description, and neither does a code outside 1 to 4, since the CASE
// has no ELSE. The text ends in a comma because more columns must follow it.
#define NORVA_NATUREZA                                                                             \
    "       CASE nvl(i.natureza_estabelecimento, 0) WHEN 0 THEN NULL\n"                            \
    "            WHEN 1 THEN 'Distribuidor' WHEN 2 THEN 'Fabricante'\n"                            \
    "            WHEN 3 THEN 'Operador Logístico' WHEN 4 THEN 'Importador' END "                  \
    "descricao_natureza,\n"
// The category is an inner join, so a rule without a matching category returns no record and its
// view stays empty. The NCM is a left join, so a rule without one still appears. The argument must
// be a string literal, as it is pasted into the text at compile time.
#define NORVA_CATEGORIA_NCM(tabela)                                                                \
    "  FROM NORVA_FIS." tabela " i\n"                                                              \
    "  JOIN NORVA_MAT.CATEGORIA_NOTA_ENTRADA c\n"                                                  \
    "    ON c.sequencial_categoria_entrada = i.sequencial_categoria_entrada\n"                     \
    "  LEFT JOIN NORVA_FIS.CLASSIFICACAO_FISCAL cf\n"                                              \
    "    ON cf.id_classificacao_fiscal = i.id_classificacao_fiscal\n"
// A left join, so that a rule tied to no supplier still appears, with the supplier's rows blank.
#define NORVA_FORNECEDOR "  LEFT JOIN NORVA_MAT.FORNECEDOR f ON f.id_entidade = i.id_entidade\n"

// i.* brings the rule's own columns and the rest adds readable descriptions. Any
// difal_forma_calculo other than 'D', null included, reads as the single base. The enquadramento
// codes differ from those of PIS/COFINS, where 1 is 'Pessoa Jurídica' and not 'Consumidor', so the
// two CASEs can't be shared.
const char *const kICMS =
    "SELECT 0 selecionado, i.*, c.descricao descricao_categoria_entrada,\n" NORVA_NATUREZA
    "       CASE nvl(i.enquadramento_estabelecimento, 0) WHEN 0 THEN NULL\n"
    "            WHEN 1 THEN 'Consumidor' WHEN 2 THEN 'Simples Nacional' END"
    " descricao_enquadramento,\n"
    "       cf.codigo_ncm,\n"
    "       CASE WHEN i.difal_forma_calculo = 'D' THEN 'Base Dupla (Por Dentro)'\n"
    "            ELSE 'Base Única (Por Fora)' END "
    "descricao_difal_forma_calculo\n" NORVA_CATEGORIA_NCM(
        "PARAMETRO_IMP_ENT_ICMS") " WHERE i.id_parametro_imp_ent_icms = :id_parametro_imp_ent_icms";

// If several supplier rows carry the same id_entidade, the join repeats the rule; the limit keeps
// the result to one record.
const char *const kIPI =
    "SELECT 0 selecionado, i.*, c.descricao descricao_categoria_entrada,\n"
    "       f.razao_social, f.cgc, cf.codigo_ncm\n" NORVA_CATEGORIA_NCM("PARAMETRO_IMP_ENT_IPI")
        NORVA_FORNECEDOR " WHERE i.id_parametro_imp_ent_ipi = :id_parametro_imp_ent_ipi\n"
                         " LIMIT 1";

const char *const kPISCOFINS =
    "SELECT 0 selecionado, i.*, c.descricao descricao_categoria_entrada,\n"
    "       f.razao_social, f.cgc, cf.codigo_ncm,\n"
    "       CASE i.enquadramento_estabelecimento WHEN 1 THEN 'Pessoa Jurídica'\n"
    "            WHEN 2 THEN 'Pessoa Física' WHEN 3 THEN 'Consumidor Final' END"
    " descricao_enquadramento\n" NORVA_CATEGORIA_NCM("PARAMETRO_IMP_ENT_PISCOFINS") NORVA_FORNECEDOR
    " WHERE i.id_parametro_imp_ent_piscofins = :id_parametro_imp_ent_piscofins\n"
    " LIMIT 1";

#undef NORVA_NATUREZA
#undef NORVA_CATEGORIA_NCM
#undef NORVA_FORNECEDOR

// Selects how the function valor turns a field into text.
enum Formato { Texto, Data, Taxa };

// One row of a view. The column must be one that the family's select returns, either through i.*
// or as an alias. Captions hold accents and are read as UTF-8, while column names are read as
// Latin-1 and stay plain ASCII.
struct Linha
{
    const char *legenda;
    const char *coluna;
    Formato formato;
};

// clang-format off
const std::vector<Linha> linhasICMS = {
    {"Código Regra", "ID_PARAMETRO_IMP_ENT_ICMS", Texto},
    {"Código Categoria", "SEQUENCIAL_CATEGORIA_ENTRADA", Texto},
    {"Categoria", "DESCRICAO_CATEGORIA_ENTRADA", Texto},
    {"UF Origem", "UF_ORIGEM", Texto},
    {"UF Destino", "UF_DESTINO", Texto},
    {"Natureza", "DESCRICAO_NATUREZA", Texto},
    {"Enquadramento", "DESCRICAO_ENQUADRAMENTO", Texto},
    {"NCM", "CODIGO_NCM", Texto},
    {"Data Inicial", "DATA_INICIAL", Data},
    {"Data Final", "DATA_FINAL", Data},
    {"CFOP", "CODIGO_NATUREZA_OPERACAO", Texto},
    {"CST", "CODIGO_SITUACAO_TRIBUTARIA", Texto},
    {"Alíquota", "ALIQUOTA", Taxa},
    {"Redução", "ALIQUOTA_REDUCAO", Taxa},
    {"ST Interna", "PERC_ST_INTERNO", Taxa},
    {"ST MVA", "PERC_ST_MVA", Taxa},
    {"ST Redução", "PERC_ST_REDUCAO", Taxa},
    {"Alíquota Diferimento", "ALIQUOTA_DIFERIMENTO", Taxa},
    {"Usuário Criação", "USUARIO_CRIACAO", Texto},
    {"Data Criação", "DATA_CRIACAO", Data},
    {"Usuário Alteração", "USUARIO_ALTERACAO", Texto},
    {"Data Alteração", "DATA_ALTERACAO", Data},
    {"Alíquota Origem", "ALIQUOTA_ORIGEM", Taxa},
    {"Alíq. ICMS Interno", "ALIQUOTA_ICMS_INTERNO", Taxa},
    {"Alíquota Diferencial", "ALIQUOTA_DIFERENCIAL", Taxa},
    {"Forma Cálculo", "DESCRICAO_DIFAL_FORMA_CALCULO", Texto},
};
// List order is screen order. Supplier name, CNPJ and NCM come from the joined tables, the
// category description from its alias, and the rest from the rule itself.
const std::vector<Linha> linhasIPI = {
    {"Código Regra", "ID_PARAMETRO_IMP_ENT_IPI", Texto},
    {"Código Categoria", "SEQUENCIAL_CATEGORIA_ENTRADA", Texto},
    {"Categoria", "DESCRICAO_CATEGORIA_ENTRADA", Texto},
    {"Fornecedor", "ID_ENTIDADE", Texto},
    {"CNPJ", "CGC", Texto},
    {"Razão Social", "RAZAO_SOCIAL", Texto},
    {"NCM", "CODIGO_NCM", Texto},
    {"Data Inicial", "DATA_INICIAL", Data},
    {"Data Final", "DATA_FINAL", Data},
    {"CST", "CODIGO_SITUACAO_TRIBUTARIA", Texto},
    {"Alíquota", "ALIQUOTA", Taxa},
    {"Usuário Criação", "USUARIO_CRIACAO", Texto},
    {"Data Criação", "DATA_CRIACAO", Data},
    {"Usuário Alteração", "USUARIO_ALTERACAO", Texto},
    {"Data Alteração", "DATA_ALTERACAO", Data},
};
// This family has two rates, PIS and COFINS, and the credit columns, which the other lists lack.
const std::vector<Linha> linhasPISCOFINS = {
    {"Código Regra", "ID_PARAMETRO_IMP_ENT_PISCOFINS", Texto},
    {"Código Categoria", "SEQUENCIAL_CATEGORIA_ENTRADA", Texto},
    {"Categoria", "DESCRICAO_CATEGORIA_ENTRADA", Texto},
    {"Fornecedor", "ID_ENTIDADE", Texto},
    {"CNPJ", "CGC", Texto},
    {"Razão Social", "RAZAO_SOCIAL", Texto},
    {"Enquadramento", "DESCRICAO_ENQUADRAMENTO", Texto},
    {"NCM", "CODIGO_NCM", Texto},
    {"Data Inicial", "DATA_INICIAL", Data},
    {"Data Final", "DATA_FINAL", Data},
    {"Base de Crédito", "CODIGO_BASE_CREDITO", Texto},
    {"Tipo de Crédito", "CODIGO_TIPO_CREDITO", Texto},
    {"CST", "CODIGO_SITUACAO_TRIBUTARIA", Texto},
    {"Alíquota PIS", "ALIQUOTA_PIS", Taxa},
    {"Alíquota COFINS", "ALIQUOTA_COFINS", Taxa},
    {"Crédito Presumido", "CREDITO_PRESUMIDO", Taxa},
    {"Usuário Criação", "USUARIO_CRIACAO", Texto},
    {"Data Criação", "DATA_CRIACAO", Data},
    {"Usuário Alteração", "USUARIO_ALTERACAO", Texto},
    {"Data Alteração", "DATA_ALTERACAO", Data},
};
// clang-format on

const std::vector<Linha> &linhasDe(int familia)
{
    // Any index other than 0 or 1 yields the PIS/COFINS list. The lists live for the whole run, so
    // returning a reference is enough.
    return familia == 0 ? linhasICMS : familia == 1 ? linhasIPI : linhasPISCOFINS;
}

// Indexed by family; each name must match the parameter in the WHERE clause of that family's
// select.
const char *const parametros[] = {"id_parametro_imp_ent_icms", "id_parametro_imp_ent_ipi",
                                  "id_parametro_imp_ent_piscofins"};

QString valor(const db::Field &f, Formato formato)
{
    // Tested before formatting so that an absent rate or date shows blank, while a rate that
    // really is 0 still shows as zero with two decimals.
    if (f.isNull())
        return {};
    switch (formato) {
    case Data:
        // The first mm is the month and the one after hh the minutes. A date stored without a time
        // ends in 00:00.
        return text::formatDateTime(QStringLiteral("dd/mm/yyyy hh:mm"), f.asDateTime());
    case Taxa:
        // The part after the semicolon serves negative values and writes the minus itself; both
        // parts group thousands and keep two decimals.
        return text::formatFloat(QStringLiteral(",0.00;-,0.00"), f.asFloat());
    case Texto:
        break;
    }
    return f.asString();
}

} // namespace

TF_Nota_Entrada_Detalhe_Item_RegrasImposto::TF_Nota_Entrada_Detalhe_Item_RegrasImposto(
    QWidget *owner)
    : ui::Form(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Item_RegrasImposto"))
{
    setCaption(QStringLiteral("Regras de Impostos de Entrada"));
    // This replaces the whole set of flags, and no minimize button is among those listed.
    setWindowFlags(Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    resize(1000, 620);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    const framework::ToolBarFrame frame = framework::buildToolBarFrame(this, raiz);
    B_Sair =
        framework::addToolBarButton(frame.ToolBar1, QStringLiteral("B_Sair"),
                                    QStringLiteral("&Sair"), QStringLiteral("Fechar a janela"));
    // Setting a modal result ends showModal, which returns control to ChamaTela.
    B_Sair->onClick = [this] { setModalResult(ui::ModalResult::Cancel); };

    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(4, 4, 4, 4);
    raiz->addLayout(corpo, 1);
    // These arrays run in parallel, and the loop index is also the family number. Reordering one
    // alone would pair a query with another tax's grid or caption.
    const char *nomesQuery[] = {"Q_ICMS", "Q_IPI", "Q_PISCOFINS"};
    const char *sqls[] = {kICMS, kIPI, kPISCOFINS};
    const char *legendas[] = {" ICMS ", " IPI ", " PIS/COFINS "};
    const char *grupos[] = {"gbICMS", "gbIPI", "gbPISCOFINS"};
    const char *grades[] = {"grdICMS", "grdIPI", "grdPISCOFINS"};
    ui::GroupBox **gbs[] = {&gbICMS, &gbIPI, &gbPISCOFINS};
    ui::DBGrid **grds[] = {&grdICMS, &grdIPI, &grdPISCOFINS};
    db::Query **qs[] = {&Q_ICMS, &Q_IPI, &Q_PISCOFINS};
    for (int i = 0; i < 3; ++i) {
        auto *q = new db::Query(this);
        q->setObjectName(QString::fromLatin1(nomesQuery[i]));
        q->setDatabaseName(QStringLiteral("Data_Base"));
        q->setSql(QString::fromUtf8(sqls[i]));
        *qs[i] = q;
        // The grid is bound to this table and not to the query, because the query holds one record
        // with many columns and the view needs one row per column.
        auto *linhas = new db::MemoryTable(this);
        linhas->setObjectName(QString::fromLatin1(nomesQuery[i]) + QStringLiteral("_Linhas"));
        linhas->addField(QStringLiteral("CAMPO"), db::FieldKind::String, 0);
        linhas->addField(QStringLiteral("VALOR"), db::FieldKind::String, 0);
        auto *fonte = new db::DataSource(this);
        fonte->setDataSet(linhas);
        auto *g =
            new ui::GroupBox(this, QString::fromLatin1(grupos[i]), QString::fromUtf8(legendas[i]));
        auto *lg = new QVBoxLayout(g);
        lg->setContentsMargins(4, 16, 4, 4);
        auto *grade = new ui::DBGrid(g, QString::fromLatin1(grades[i]));
        grade->setDataSource(fonte);
        grade->addColumn(QStringLiteral("CAMPO"), QStringLiteral("Campo"), 130);
        grade->addColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 135);
        grade->setReadOnly(true);
        lg->addWidget(grade);
        // Only the last group stretches; the other two keep the fixed widths set in FormResize.
        corpo->addWidget(g, i == 2 ? 1 : 0);
        *gbs[i] = g;
        *grds[i] = grade;
        // Keeps the query, its row table and the family index together for preenche.
        m_vistas[i] = {q, linhas, i};
    }
    onShow = [this] { FormShow(); };
    // The groups exist only from here on, so the first widths are set now.
    FormResize();
}

TF_Nota_Entrada_Detalhe_Item_RegrasImposto::~TF_Nota_Entrada_Detalhe_Item_RegrasImposto() = default;

void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::resizeEvent(QResizeEvent *event)
{
    ui::Form::resizeEvent(event);
    FormResize();
}

void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::FormResize()
{
    // A resize can arrive before the constructor has built the groups, when there is nothing to
    // size yet.
    if (!gbICMS)
        return;
    // At a width of 1000 each group gets 300; at 500, 133.33 is cut to 133. Below 100 the result
    // can turn negative, so it is held at 0 before being given to the widgets.
    const int largura = int(std::trunc((width() - 100) / 3.0));
    gbICMS->setFixedWidth(std::max(largura, 0));
    gbIPI->setFixedWidth(std::max(largura, 0));
    // the PIS/COFINS group takes what is left
    gbPISCOFINS->setMinimumWidth(std::max(largura, 0));
}

void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::preenche(const Vista &v)
{
    // The query is closed first so that the new id takes effect when it opens again.
    v.regra->close();
    v.regra->paramByName(QString::fromLatin1(parametros[v.familia])).setAsFloat(m_ids[v.familia]);
    v.regra->open();
    // Emptied before the test below, so that an id without a rule doesn't leave the previous
    // rule's rows on screen.
    v.linhas->emptyTable();
    if (v.regra->isEmpty())
        return;
    // Each listed column becomes one row: an IPI record gives fifteen, among them the caption
    // "Alíquota" with the rate as text. A null column still gets its row, with a blank value.
    for (const Linha &l : linhasDe(v.familia)) {
        v.linhas->append();
        v.linhas->fieldByName(QStringLiteral("CAMPO")).setValue(QString::fromUtf8(l.legenda));
        v.linhas->fieldByName(QStringLiteral("VALOR"))
            .setValue(valor(v.regra->fieldByName(QString::fromLatin1(l.coluna)), l.formato));
        v.linhas->post();
    }
    // Appending leaves the cursor on the last row; this brings the grid back to the top.
    v.linhas->first();
}

void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::FormShow()
{
    // Runs at each showing, so the rules are read afresh even when the ids have not changed.
    for (const Vista &v : m_vistas)
        preenche(v);
}

void TF_Nota_Entrada_Detalhe_Item_RegrasImposto::ChamaTela(double ID_ParametroICMS,
                                                           double ID_ParametroIPI,
                                                           double ID_ParametroPISCOFINS)
{
    // The ids must be stored before showModal, because FormShow reads them while the form is being
    // shown. An id left at 0 is queried like any other.
    m_ids[0] = ID_ParametroICMS;
    m_ids[1] = ID_ParametroIPI;
    m_ids[2] = ID_ParametroPISCOFINS;
    showModal();
    close();
}

namespace items {

// The form is created without an owner, so no parent widget will destroy it; it lasts until the
// next call here or until liberaRegrasImposto. The test covers both the first call and a view
// already destroyed elsewhere.
TF_Nota_Entrada_Detalhe_Item_RegrasImposto *criaRegrasImposto()
{
    // Nobody else keeps the replaced view: without this it would stay for the whole run.
    if (F_Nota_Entrada_Detalhe_Item_RegrasImposto)
        F_Nota_Entrada_Detalhe_Item_RegrasImposto->release();
    F_Nota_Entrada_Detalhe_Item_RegrasImposto =
        ui::createForm<TF_Nota_Entrada_Detalhe_Item_RegrasImposto>(nullptr);
    return F_Nota_Entrada_Detalhe_Item_RegrasImposto;
}

void liberaRegrasImposto()
{
    // Deleting a null pointer does nothing, and the QPointer clears itself afterwards, so a call
    // without a view, or a second call, has no effect.
    delete F_Nota_Entrada_Detalhe_Item_RegrasImposto.data();
}

} // namespace items
