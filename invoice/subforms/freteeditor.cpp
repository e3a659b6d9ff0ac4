/*
 * Turns a supplier code and a document number into the key that the freight row stores. Leaving
 * the supplier field, or choosing a supplier in its lookup, fills in the name and switches the
 * number's lookup on or off. The number's lookup writes the number alone, so both save buttons
 * first run ObtemSequencialNota, which counts the matching documents and then stores the key, asks
 * the user or refuses. An exception from that step ends the click before the framework's save
 * runs.
 */
#include "freteeditor.h"

#include <invoice/header/context/controls/headerexit.h>
#include <invoice/items/formcontrols.h>

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <QHBoxLayout>

namespace {

const char *const PesquisaFornecedor =
    R"sql(SELECT razao_social "Razão Social", codigo_fornecedor "Código", cgc "CGC",
       nome_fantasia "Fantasia"
  FROM NORVA_MAT.Fornecedor)sql";

// The lookup returns a column by its position, so nota_entrada has to stay first for b_NotaClick
// to store the number.
const char *const PesquisaNota =
    R"sql(SELECT nota_entrada "Nota Entrada", serie "Série", especie "Espécie",
       data_entrada "Data Entrada"
  FROM NORVA_MAT.NOTA_ENTRADA
 WHERE codigo_fornecedor = :codigo_fornecedor
   AND codigo_empresa = :codigo_empresa
 ORDER BY data_emissao DESC)sql";

// An aggregate without GROUP BY gives one row even when nothing matches: a count of 0 and a NULL
// key. The min is the wanted key only when the count is 1; for two matches with keys 40 and 57 it
// gives 40, which ObtemSequencialNota ignores.
const char *const NotasDoNumero =
    R"sql(SELECT count(*) AS quantas, min(sequencial_nota_entrada) AS sequencial_nota_entrada
  FROM NORVA_MAT.Nota_Entrada
 WHERE nota_entrada = :nota_entrada
   AND codigo_fornecedor = :codigo_fornecedor
   AND codigo_empresa = :codigo_empresa)sql";

// Filters by the same three binds as NotasDoNumero, so the user sees the documents that were
// counted. Series, species and dates tell them apart, and the key has to stay in sixth place.
const char *const EscolheNota =
    R"sql(SELECT nota_entrada "Nota Entrada", serie "Série", especie "Espécie",
       data_entrada "Data Entrada", data_emissao "Data Emissão",
       sequencial_nota_entrada "Sequencial"
  FROM NORVA_MAT.NOTA_ENTRADA
 WHERE codigo_fornecedor = :codigo_fornecedor
   AND codigo_empresa = :codigo_empresa
   AND nota_entrada = :nota_entrada
 ORDER BY data_emissao DESC)sql";

} // namespace

subforms::FreteEditor::FreteEditor(header::HeaderContext &context, QWidget *owner,
                                   const QString &name)
    : TF_DetailGrid2(owner, name), m_context(context)
{
    setCaption(QStringLiteral("Rateio de Frete"));
    DS_Frete_Nota = context.dataSource(QStringLiteral("DS_Frete_Nota"));
    QWidget *body = items::addClientPanel(this);
    DBEdit1 = new ui::DBEdit(body, QStringLiteral("DBEdit1"));
    DBEdit1->setDataSource(DS_Frete_Nota);
    DBEdit1->setDataField(QStringLiteral("CODIGO_FORNECEDOR"));
    b_fornecedor = new ui::SpeedButton(body, QStringLiteral("b_fornecedor"), QStringLiteral("..."));
    DBText1 = new ui::DBText(body, QStringLiteral("DBText1"));
    DBText1->setDataSource(DS_Frete_Nota);
    DBText1->setDataField(QStringLiteral("RAZAO_SOCIAL"));
    DBText1->setMinimumWidth(260);
    items::addRow(body, QStringLiteral("Fornecedor"),
                  items::inRow(body, {DBEdit1, b_fornecedor, DBText1}));
    DBEdit2 = new ui::DBEdit(body, QStringLiteral("DBEdit2"));
    DBEdit2->setDataSource(DS_Frete_Nota);
    DBEdit2->setDataField(QStringLiteral("NOTA_ENTRADA"));
    b_Nota = new ui::SpeedButton(body, QStringLiteral("b_Nota"), QStringLiteral("..."));
    items::addRow(body, QStringLiteral("Nota Entrada"), items::inRow(body, {DBEdit2, b_Nota}));
    resize(480, 150);

    b_fornecedor->onClick = [this] { b_fornecedorClick(); };
    header::teclaF3(DBEdit1, b_fornecedor, [this] { b_fornecedorClick(); });
    header::aoSair(DBEdit1, [this] { DBEdit1Exit(); });
    b_Nota->onClick = [this] { b_NotaClick(); };
    // The key must be in the row before the base class saves it, so the order of these two calls
    // matters here and in B_Novo.
    B_Grava->onClick = [this] {
        ObtemSequencialNota();
        B_GravaClick();
    };
    B_Novo->onClick = [this] {
        ObtemSequencialNota();
        B_NovoClick();
    };
    onShow = [this] { FormShow(); };
}

db::Field &subforms::FreteEditor::campo(const char *name)
{
    return MainTable->fieldByName(QLatin1String(name));
}

QVariant subforms::FreteEditor::empresa()
{
    // Read from the header's document at each call, so a lookup or a save uses the company the
    // document has at that moment.
    return m_context.documento()->fieldByName(QStringLiteral("CODIGO_EMPRESA")).value();
}

void subforms::FreteEditor::FormShow()
{
    FirstTabField = DBEdit1;
    b_Nota->setEnabled(false);
    TF_DetailGrid2::FormShow();
}

void subforms::FreteEditor::b_fornecedorClick()
{
    setActiveControl(DBEdit1);
    // The first number, 2, selects the second column, codigo_fornecedor, as the result.
    const QVariant escolhido =
        F_PesquisaGlobal2->Open(QString::fromUtf8(PesquisaFornecedor), 2, 1, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    campo("CODIGO_FORNECEDOR").setValue(escolhido);
    // A chosen code takes the same path as a typed one, which brings the name and enables the
    // number's lookup.
    DBEdit1Exit();
}

void subforms::FreteEditor::DBEdit1Exit()
{
    if (!MainTable || !MainTable->isActive())
        return;
    campo("RAZAO_SOCIAL")
        .setValue(BuscaValor(QStringLiteral("NORVA_MAT.Fornecedor"), QStringLiteral("Razao_Social"),
                             QStringLiteral("codigo_fornecedor"),
                             campo("CODIGO_FORNECEDOR").asString()));
    // A text of blanks alone counts as empty and leaves the number's lookup disabled.
    b_Nota->setEnabled(!DBEdit1->text().trimmed().isEmpty());
}

void subforms::FreteEditor::b_NotaClick()
{
    setActiveControl(DBEdit2);
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(PesquisaNota), 1, 2, 1, pgWordSearch,
        {{QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()},
         {QStringLiteral("codigo_empresa"), empresa()}});
    if (escolhido.isNull())
        return;
    // Only the number is stored here; which document it stands for is settled by
    // ObtemSequencialNota at the save.
    campo("NOTA_ENTRADA").setAsString(escolhido.toString());
}

void subforms::FreteEditor::ObtemSequencialNota()
{
    ExecutaOnExit();
    const QString texto = DBEdit2->text().trimmed();
    bool inteiro = false;
    const qlonglong numero = texto.toLongLong(&inteiro);
    // An empty text fails the conversion just as "12a" or "1.5" does, so a save without a number
    // also ends here.
    if (!inteiro)
        throw shell::Error(QStringLiteral("Número da Nota Entrada inválido!"));
    const db::Binds binds{{QStringLiteral("nota_entrada"), numero},
                          {QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()},
                          {QStringLiteral("codigo_empresa"), empresa()}};
    const std::optional<QVariantMap> notas =
        MainTable->database().optionalRow(QString::fromUtf8(NotasDoNumero), binds);
    // A missing row is taken as a count of 0 and ends in the refusal below.
    const int quantas = notas ? notas->value(QStringLiteral("quantas")).toInt() : 0;
    db::Field &chave = campo("SEQUENCIAL_NOTA_ENTRADA");
    if (quantas == 1) {
        chave.setValue(notas->value(QStringLiteral("sequencial_nota_entrada")));
        return;
    }
    // Without the carried document the row would be stored pointing at none.
    if (quantas == 0)
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Nota de Entrada não localizada para este Fornecedor nesta "
                                  "Empresa!"));
    // The refusal above does not return, so this point is reached only with two or more documents.
    ui::dialogs().message(ui::MessageKind::Warning,
                          QStringLiteral("Existe  mais de uma Nota de Entrada com o Número ") +
                              texto +
                              QStringLiteral(" cadastrada para este Fornecedor\rPor favor clique "
                                             "em OK e selecione a Nota desejada"),
                          ui::Buttons::Ok, QStringLiteral("Atenção"));
    // Column 6 is the key; the number would not help, being the same on every line listed.
    const QVariant escolhida =
        F_PesquisaGlobal2->Open(QString::fromUtf8(EscolheNota), 6, 2, 1, pgWordSearch, binds);
    if (!escolhida.isNull())
        chave.setValue(escolhida);
    // A cancelled choice keeps the key; a new row without one stays in the editor.
    if (chave.isNull())
        throw db::Abort();
}
