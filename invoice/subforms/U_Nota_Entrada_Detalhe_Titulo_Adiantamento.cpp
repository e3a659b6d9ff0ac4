#include "U_Nota_Entrada_Detalhe_Titulo_Adiantamento.h"

#include <invoice/header/context/headercontext.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento *F_Nota_Entrada_Detalhe_Titulo_Adiantamento = nullptr;

namespace {

// Open ("A" advance, "T" contract) titles of every supplier with that tax id, for the company, not
// yet linked to a document.
const char *const kTitulos = R"sql(SELECT /*PRG #1754*/ CAST('N' AS VARCHAR(1)) SELECIONADO,
       T.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, T.ORIGEM, T.DATA_VENCIMENTO, T.VALOR,
       F.RAZAO_SOCIAL
  FROM NORVA_FIN.TITULO_PAGAR T, NORVA_MAT.FORNECEDOR F
 WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR
   AND F.CGC = :CGC_FORNECEDOR
   AND T.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND T.ORIGEM IN ('A', 'T')
   AND T.DATA_BAIXA IS NULL
   AND T.SEQUENCIAL_NOTA_ENTRADA IS NULL
 ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR)sql";

const char *const kVincula = R"sql(UPDATE /*PRG #1754*/ NORVA_FIN.TITULO_PAGAR
   SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA
 WHERE SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)sql";

} // namespace

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(
    header::HeaderContext &header, QWidget *owner)
    : TF_Single_Form(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Titulo_Adiantamento")),
      m_header(header)
{
    setCaption(QStringLiteral("Títulos de Adiantamento"));
    resize(640, 320);
    db::Query *nota = header.documento();
    Q_Titulo_Adiantamento = new db::Query(nota->database(), this);
    Q_Titulo_Adiantamento->setObjectName(QStringLiteral("Q_Titulo_Adiantamento"));
    Q_Titulo_Adiantamento->setSql(QString::fromUtf8(kTitulos));
    Q_Titulo_Adiantamento->setCachedUpdates(true);
    DS_Titulo_Adiantamento = new db::DataSource(this);
    DS_Titulo_Adiantamento->setObjectName(QStringLiteral("DS_Titulo_Adiantamento"));
    DS_Titulo_Adiantamento->setDataSet(Q_Titulo_Adiantamento);
    B_Confirma =
        new ui::SpeedButton(this, QStringLiteral("B_Confirma"), QStringLiteral("&Confirma"));
    B_Confirma->setBounds(8, 4, 90, 22);
    B_Confirma->onClick = [this] { B_ConfirmaClick(); };
    view_Titulo_Adiantamento =
        new ui::GridTableView(this, QStringLiteral("view_Titulo_Adiantamento"));
    view_Titulo_Adiantamento->setGeometry(8, 32, 624, 280);
    view_Titulo_Adiantamento->setDataSource(DS_Titulo_Adiantamento);
    view_Titulo_Adiantamento
        ->createColumn(QStringLiteral("view_Titulo_AdiantamentoSELECIONADO"),
                       QStringLiteral("SELECIONADO"), QString(), 24)
        ->setCheckBox(true);
    const struct
    {
        const char *campo;
        const char *titulo;
    } colunas[] = {{"NUMERO_TITULO", "Título"},
                   {"RAZAO_SOCIAL", "Fornecedor"},
                   {"DATA_VENCIMENTO", "Vencimento"},
                   {"VALOR", "Valor"}};
    for (const auto &c : colunas)
        view_Titulo_Adiantamento->createColumn(
            QStringLiteral("view_Titulo_Adiantamento") + QString::fromLatin1(c.campo),
            QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), 120);
}

TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::~TF_Nota_Entrada_Detalhe_Titulo_Adiantamento()
{
    if (F_Nota_Entrada_Detalhe_Titulo_Adiantamento == this)
        F_Nota_Entrada_Detalhe_Titulo_Adiantamento = nullptr;
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::abre(const QVariant &cgcFornecedor,
                                                       const QVariant &codigoEmpresa)
{
    Q_Titulo_Adiantamento->close();
    Q_Titulo_Adiantamento->paramByName(QStringLiteral("CGC_FORNECEDOR")).setValue(cgcFornecedor);
    Q_Titulo_Adiantamento->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(codigoEmpresa);
    Q_Titulo_Adiantamento->open();
}

bool TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::temTitulos() const
{
    return Q_Titulo_Adiantamento->isActive() && !Q_Titulo_Adiantamento->isEmpty();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::mostra()
{
    showModal();
}

void TF_Nota_Entrada_Detalhe_Titulo_Adiantamento::B_ConfirmaClick()
{
    db::Query &q = *Q_Titulo_Adiantamento;
    if (q.state() == db::DataSetState::Edit)
        q.post();
    db::Query *nota = m_header.documento();
    db::Database &database = nota->database();
    const QVariant documento = nota->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
    const int selecionado = q.fieldByName(QStringLiteral("SELECIONADO")).index();
    const int chave = q.fieldByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).index();
    {
        db::SaveScope unit(database);
        for (int row = 0; row < q.rowCount(); ++row)
            if (q.valueAt(row, selecionado).toString() == QLatin1String("S"))
                database.exec(QString::fromUtf8(kVincula),
                              {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), documento},
                               {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), q.valueAt(row, chave)}});
        unit.commit();
    }
    if (db::Query *titulos = m_header.query(QStringLiteral("Q_Titulo_Pagar"))) {
        titulos->close();
        titulos->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(documento);
        titulos->open();
    }
    close();
}

namespace subforms {

void registerTituloAdiantamento()
{
    header::registerTituloAdiantamentoFactory(
        [](header::HeaderContext &header) -> header::TituloAdiantamentoServices * {
            F_Nota_Entrada_Detalhe_Titulo_Adiantamento =
                new TF_Nota_Entrada_Detalhe_Titulo_Adiantamento(header);
            return F_Nota_Entrada_Detalhe_Titulo_Adiantamento;
        });
}

} // namespace subforms
