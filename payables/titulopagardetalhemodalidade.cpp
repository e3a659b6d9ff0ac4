// The title's payment-modality rows in the title editor: their datasets, what their opening
// does to the title, the defaults of a new row and the checks before a row is posted.
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Modalidade.h"
#include "modalidadesql.h"
#include "titulopagardetalhecusto.h"

#include <platform/db/column.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/formats.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA.h>

#include <cmath>
#include <initializer_list>
#include <memory>

namespace {

namespace msql = payables::modalidadesql;

QString texto(const db::Query &q, const char *nome)
{
    return db::column(q, nome).asString();
}

// The text is not trimmed, so a field holding only blanks counts as filled.
bool vazio(const db::Query &q, const char *nome)
{
    return texto(q, nome).isEmpty();
}

bool editando(const db::Query &q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

// A form-of-entry code (or another code) read as a number; -1 when it is none.
int numero(const QString &codigo)
{
    bool ok = false;
    // "05" and " 5 " both give 5, while "" and "A1" give -1. No list of codes below contains -1,
    // so a code that is not a number falls on the side of the codes not listed.
    const int n = codigo.trimmed().toInt(&ok);
    return ok ? n : -1;
}

bool umDe(int valor, std::initializer_list<int> lista)
{
    for (int v : lista)
        if (v == valor)
            return true;
    return false;
}

// Compares the exact text, unlike the numeric overload: "1" does not match "01".
bool umDe(const QString &valor, std::initializer_list<const char *> lista)
{
    for (const char *v : lista)
        if (valor == QLatin1String(v))
            return true;
    return false;
}

void aviso(const char *mensagem)
{
    ui::refuse(ui::MessageKind::Warning, QString::fromUtf8(mensagem));
}

void erro(const char *mensagem)
{
    ui::refuse(ui::MessageKind::Error, QString::fromUtf8(mensagem));
}

// The PIX account type as the banks' PIX lists write it.
void contaPix(db::Query &q)
{
    db::Field &tipo = db::column(q, "TIPO_CONTA");
    // "1" becomes "01" and "2" becomes "02". A value already padded is left alone, so posting the
    // same row again changes nothing.
    if (tipo.asString() == QLatin1String("1") || tipo.asString() == QLatin1String("2"))
        tipo.setAsString(QLatin1Char('0') + tipo.asString());
}

void obrigatorios(const db::Query &q, std::initializer_list<const char *> campos,
                  const char *mensagem)
{
    // One message serves the whole list, which is why each caller's text names all of its fields.
    for (const char *c : campos)
        if (vazio(q, c))
            aviso(mensagem);
}

// A PIX transfer by key.
void verificaChavePix(db::Query &q, std::initializer_list<const char *> campos,
                      const char *mensagem)
{
    // Checked first because it can say exactly what is missing. A row with no key type passes here
    // and is left to the required fields at the end.
    if (!vazio(q, "TIPO_CHAVE") && vazio(q, "CHAVE_PIX"))
        aviso("O tipo de chave está marcado, necessário informar a chave pix.");
    // Changes the row before the remaining checks, so a row refused further on may already hold
    // the padded account type.
    contaPix(q);
    const QString tipo = texto(q, "TIPO_CHAVE");
    if (tipo == QLatin1String("02") && !texto(q, "CHAVE_PIX").contains(QLatin1Char('@')))
        erro("O padrão do Tipo Chave E-mail está incorreto\r\nFavor verificar.");
    // Blanks around the key do not count towards the length: 11 characters for a CPF, 14 for a
    // CNPJ. Only the size is checked, not the check digits.
    const qsizetype tamanho = texto(q, "CHAVE_PIX").trimmed().size();
    if (tipo == QLatin1String("03") && tamanho != 14 && tamanho != 11)
        erro("Tipo Chave CPF/CNPJ precisa conter 11 ou 14 caracteres!\r\nFavor verificar.");
    obrigatorios(q, campos, mensagem);
}

// A PIX payment by QR code.
void verificaQrCodePix(db::Query &q, std::initializer_list<const char *> campos,
                       const char *mensagem)
{
    contaPix(q);
    obrigatorios(q, campos, mensagem);
}

// The boleto of a bill paid by barcode needs its barcode and both dates.
void verificaBoletoComCodigoBarras(const db::Query &q)
{
    if (vazio(q, "CODIGO_BARRA_BOLETO"))
        erro("Atenção! É obrigatório o preenchimento do código de barras. Por favor verique.");
    // A date stored as zero counts as missing, just like a null one.
    const auto semData = [&q](const char *nome) {
        const db::Field &f = db::column(q, nome);
        return f.isNull() || f.asFloat() == 0;
    };
    if (semData("DATA_VENCIMENTO_BOLETO"))
        erro("Atenção! É obrigatório o preenchimento da data vencimento Por favor verique.");
    if (semData("DATA_PAGAMENTO_BOLETO"))
        erro("Atenção! É obrigatório o preenchimento da data pagamento Por favor verique.");
}

// The two-decimal text of a value, as the boleto check compares them.
QString centavos(double valor)
{
    // Comparing the text hides differences below a cent: 100.001 and 100 both read as 100.00.
    return ui::formatFloat(QStringLiteral("0.00"), valor);
}

void focaSePuder(QWidget *controle)
{
    // A widget that is not a ui::Control has no canFocus() to ask and is focused directly. A null
    // pointer gives a null cast and is stopped by the first test.
    auto *c = dynamic_cast<ui::Control *>(controle);
    if (controle && (!c || c->canFocus()))
        controle->setFocus();
}

} // namespace

// Builds the objects and connects them without opening anything, so the events assigned at the end
// cannot fire before the data source and the total query exist.
void TF_Titulo_Pagar_Detalhe::declaraModalidade()
{
    Q_Titulo_Modalidade = new db::Query(this);
    Q_Titulo_Modalidade->setObjectName(QStringLiteral("Q_Titulo_Modalidade"));
    Q_Titulo_Modalidade->setSql(QString::fromUtf8(msql::Q_Titulo_Modalidade));
    // Changes to the rows are cached, and the update object linked below supplies the insert,
    // modify and delete statements for them.
    Q_Titulo_Modalidade->setCachedUpdates(true);
    Upd_Titulo_Modalidade = new db::UpdateSql(this);
    Upd_Titulo_Modalidade->setObjectName(QStringLiteral("Upd_Titulo_Modalidade"));
    Upd_Titulo_Modalidade->setInsertSql(QString::fromUtf8(msql::Upd_Titulo_Modalidade.insertSql));
    Upd_Titulo_Modalidade->setModifySql(QString::fromUtf8(msql::Upd_Titulo_Modalidade.modifySql));
    Upd_Titulo_Modalidade->setDeleteSql(QString::fromUtf8(msql::Upd_Titulo_Modalidade.deleteSql));
    // the rows show the payee's account where they hold none, and a save stores what they showed
    Upd_Titulo_Modalidade->setUpdateMode(db::UpdateMode::WhereKey);
    Q_Titulo_Modalidade->setUpdateObject(Upd_Titulo_Modalidade);
    DS_Titulo_Modalidade = new db::DataSource(this);
    DS_Titulo_Modalidade->setObjectName(QStringLiteral("DS_Titulo_Modalidade"));
    DS_Titulo_Modalidade->setDataSet(Q_Titulo_Modalidade);
    Q_Total_Modalidade = new db::Query(this);
    Q_Total_Modalidade->setObjectName(QStringLiteral("Q_Total_Modalidade"));
    Q_Total_Modalidade->setSql(QString::fromUtf8(msql::Q_Total_Modalidade));

    Q_Titulo_Modalidade->afterOpen = [this](db::Query &q) { Q_Titulo_ModalidadeAfterOpen(q); };
    Q_Titulo_Modalidade->afterInsert = [this](db::Query &q) { Q_Titulo_ModalidadeAfterInsert(q); };
    Q_Titulo_Modalidade->beforePost = [this](db::Query &q) { Q_Titulo_ModalidadeBeforePost(q); };
}

double TF_Titulo_Pagar_Detalhe::ArredondaValor(quint8 digits, double value)
{
    // The amount is scaled, rounded to a whole number and scaled back. With two digits, 12.344
    // becomes 1234.4, then 1234, then 12.34.
    return ArredondaDecimais(0, value * std::pow(10.0, digits)) / 100;
}

// What the title's modalities still have to pay: entered total less the part already settled, so
// 500 entered with 200 settled gives 300. The query is reopened on each call, so the figure is not
// a remembered one, and no row means zero.
double TF_Titulo_Pagar_Detalhe::TotalModalidadePendente()
{
    reabre(Q_Total_Modalidade);
    if (Q_Total_Modalidade->isEmpty())
        return 0;
    return db::column(*Q_Total_Modalidade, "VALOR_TOTAL").asFloat() -
           db::column(*Q_Total_Modalidade, "VALOR_MODALIDADE_BAIXADA").asFloat();
}

void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterOpen(db::Query &DataSet)
{
    const QString formato = QStringLiteral("##,###,##0.00");
    for (const char *nome : {"VALOR", "VALOR_DOCUMENTO", "VALOR_RECEITA_BRUTA_ACUMULADA",
                             "VALOR_HONORARIO", "VALOR_OUTRAS_ENTIDADES"})
        db::column(DataSet, nome).setDisplayFormat(formato);
    // The rows may be opened without a title table or the title form; only the display formats
    // apply then.
    if (!MainTable || !F_Titulo_Pagar)
        return;
    db::Query &titulo = *F_Titulo_Pagar->Q_TituloPagar;
    if (!titulo.isActive() || titulo.isEmpty())
        return;

    // Taken once, before anything below changes the title's state, and used both for writing the
    // portfolio value and for unlocking the payee.
    const bool alteraTitulo = !somenteVisualizacao() && editando(titulo);
    // What today's amount leaves after the payments outside modalities; the history is then
    // whole again.
    const double descoberto = ValorLiquidoHoje() - TotalPagoForaModalidade();
    abreBaixa();
    // What is already entered in modalities, less what was rejected.
    const double lancado = DataSet.isEmpty()
                               ? 0
                               : db::column(DataSet, "VALOR_TOTAL_LANCADO").asFloat() -
                                     db::column(DataSet, "VALOR_TOTAL_REJEITADO").asFloat();
    // With 1000 uncovered and 1000 entered nothing is left and the button is disabled; with 600
    // entered it is enabled. When v_nota_entrada_fechado is set, the button keeps its state
    // instead of being enabled.
    if (descoberto - lancado <= 0)
        SpeedButton1->setEnabled(false);
    else if (!v_nota_entrada_fechado)
        SpeedButton1->setEnabled(true);

    // The portfolio value of a title not settled. Only an opening that changes the title (it
    // may, the user may update, and the title is being edited or inserted) writes it and saves
    // the title; any other shows the value and leaves the row as it was read.
    DBText17->setDataSource(F_Titulo_Pagar->DS_TituloPagar);
    // Bound again at each opening, because an earlier one that only showed the value may have
    // detached the text.
    DBText17->setDataField(QStringLiteral("VALOR_CARTEIRA"));
    // A settled title is skipped, and so is one with rows whose payments outside modalities
    // already cover the amount.
    if (db::column(titulo, "DATA_BAIXA").isNull() && (DataSet.isEmpty() || descoberto > 0)) {
        // Never negative: 800 uncovered with 950 entered gives 0, not -150.
        const double carteira =
            std::max(0.0, DataSet.isEmpty() ? descoberto : descoberto - lancado);
        if (alteraTitulo) {
            db::column(titulo, "VALOR_CARTEIRA").setValue(carteira);
            Calcula_Valor_Liquido();
            // A title still being inserted gets the value in its row but is not saved from here.
            if (titulo.state() == db::DataSetState::Edit) {
                // The flag is raised only for a title without modality rows and only around
                // Grava(). It is lowered on each way out: after success, after a refusal and
                // before another failure is passed on.
                if (DataSet.isEmpty())
                    F_Titulo_Pagar->v_atualiza_modalidade = true;
                // A title its own checks refuse (they have said why) keeps the value unsaved
                // and the opening goes on; any other failure passes on.
                try {
                    Grava();
                } catch (const db::Abort &) {
                } catch (...) {
                    F_Titulo_Pagar->v_atualiza_modalidade = false;
                    throw;
                }
                F_Titulo_Pagar->v_atualiza_modalidade = false;
                // If saving ended the edit, it is resumed so the user can go on. After a refusal
                // the title may still be in edit, and then nothing is done.
                if (!editando(titulo))
                    titulo.edit();
            }
        } else {
            // Detached from the field first, so the text shows the computed value and not the one
            // stored in the row.
            DBText17->setDataSource(nullptr);
            DBText17->setCaption(
                ui::formatFloat(db::column(titulo, "VALOR_CARTEIRA").displayFormat().isEmpty()
                                    ? QStringLiteral("##,###,##0.00")
                                    : db::column(titulo, "VALOR_CARTEIRA").displayFormat(),
                                carteira));
        }
    }
    // The title's payee is chosen only before its first modality; an opening that does not
    // change the title never unlocks it.
    const bool semModalidade = DataSet.isEmpty();
    // With rows present both controls are disabled in any case. Without rows they are enabled only
    // by an opening that may change the title; otherwise they keep the state they had.
    for (QWidget *c : std::initializer_list<QWidget *>{edtFavorecido, btnFavorecido})
        if (!semModalidade || alteraTitulo)
            c->setEnabled(semModalidade);
}

// Fills a new row from the title and the supplier. The values are only proposals, which the user
// may change and Q_Titulo_ModalidadeBeforePost checks.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeAfterInsert(db::Query &DataSet)
{
    const db::Query &titulo = *F_Titulo_Pagar->Q_TituloPagar;
    db::column(DataSet, "ID_TITULO_PAGAR_MODALIDADE")
        .setValue(ProximoSequencial(QStringLiteral("NORVA_FIN.SQ_TITULO_PAGAR_MODALIDADE")));
    db::column(DataSet, "SEQUENCIAL_TITULO_PAGAR")
        .setValue(db::column(titulo, "SEQUENCIAL_TITULO_PAGAR").value());
    // Code and description are separate columns of the row, so the default has to set both
    // together.
    db::column(DataSet, "MODALIDADE_PAGAMENTO").setAsString(QStringLiteral("01"));
    db::column(DataSet, "DESCRICAO_MODALIDADE")
        .setAsString(QStringLiteral("Crédito Conta Corrente"));
    for (const char *nome :
         {"VALOR_RECEITA_BRUTA_ACUMULADA", "PAGAMENTO_FGTS", "VALOR_OUTRAS_ENTIDADES"})
        db::column(DataSet, nome).setValue(0);
    db::column(DataSet, "CODIGO_INDICE").setValue(1);
    // Proposes what is not yet entered: an updated value of 1000 with 300 pending in modalities
    // gives 700. The limit applied at posting is VALOR_LIQUIDO, not this column.
    db::column(DataSet, "VALOR")
        .setValue(db::column(titulo, "VALOR_ATUALIZADO").asFloat() - TotalModalidadePendente());

    // The supplier as the editor shows it; a code that is not a number names no supplier.
    bool numerico = false;
    // An empty text does not convert either, so the supplier query is skipped and the account type
    // falls to its default.
    const double fornecedor = DBEdit2->text().trimmed().toDouble(&numerico);
    QString tipoConta;
    if (numerico) {
        const std::unique_ptr<db::Query> q =
            shell::novaQuery(QString::fromUtf8(msql::tipoContaFornecedor));
        q->paramByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(fornecedor);
        q->open();
        if (!q->isEmpty())
            tipoConta = q->field(0).asString();
    }
    // Anything other than "2" becomes "1", including a missing supplier or an empty result. The
    // PIX checks later pad these codes with a zero.
    db::column(DataSet, "TIPO_CONTA")
        .setAsString(tipoConta == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1"));
}

void TF_Titulo_Pagar_Detalhe::ValidaFavorecidoModalidade(db::Query &DataSet)
{
    // The whole check depends on this setting; with any value other than 1, no payee is validated.
    if (LeConfiguracao(QStringLiteral("validar_cnpj_cpf")).toInt() != 1)
        return;
    const QString nome = texto(DataSet, "RAZAO_SOCIAL_FAVORECIDO").trimmed();
    const QString documento = texto(DataSet, "CNPJ_CPF_FAVORECIDO").trimmed();
    // A payee left wholly blank is accepted. A name without a document goes on and is refused
    // below.
    if (nome.isEmpty() && documento.isEmpty())
        return;
    // Only "J" selects the CNPJ check; any other person type, an empty one included, is checked as
    // a CPF.
    if (texto(DataSet, "TIPO_PESSOA_FAVORECIDO") == QLatin1String("J")) {
        if (documento.isEmpty() || !ValidaCNPJ(documento))
            erro("CNPJ do Favorecido inválido !");
    } else if (documento.isEmpty() || !ValidaCPF(documento)) {
        erro("CPF do Favorecido inválido !");
    }
}

// Order matters here: the bank's PIX and payee rules run on the row as it was entered, then the
// editor's field map is written into it, and the amount, boleto and account rules work on the
// result. Some steps also change the row, so a refused post can leave derived values behind.
void TF_Titulo_Pagar_Detalhe::Q_Titulo_ModalidadeBeforePost(db::Query &DataSet)
{
    const db::Query &titulo = *F_Titulo_Pagar->Q_TituloPagar;
    TF_Titulo_Pagar_Detalhe_Modalidade *editor = F_Titulo_Pagar_Detalhe_Modalidade;
    const db::Field &bancoCampo = db::column(DataSet, "CODIGO_BANCO_MODALIDADE");
    // A missing paying bank becomes -1, which matches no case below; it is reported further down,
    // after the amounts have been checked.
    const int banco = bancoCampo.isNull() ? -1 : int(bancoCampo.asFloat());
    const QString codigo = texto(DataSet, "MODALIDADE_PAGAMENTO");
    const int codigoNumero = numero(codigo);
    const db::Field &favorecidoCampo = db::column(DataSet, "CODIGO_BANCO_FORNECEDOR");
    // Reads the field at each call instead of keeping a value, so the rules after the field map
    // see the payee's bank as the row then holds it. The paying bank and the modality code are
    // read once, before it.
    const auto bancoFavorecido = [&favorecidoCampo] {
        return favorecidoCampo.isNull() ? -1 : int(favorecidoCampo.asFloat());
    };

    // PIX and the payee, by paying bank (codes as numbers).
    switch (banco) {
    case 237:
        if (codigoNumero == 45)
            verificaChavePix(DataSet, {"TIPO_CHAVE", "CHAVE_PIX", "TIPO_CONTA", "FINALIDADE_DOC"},
                             "Os Campos: Tipo de Chave, Chave Pix, Tipo de Conta e Tipo de serviço "
                             "são obrigatórios para a modalidade 45.\r\nFavor Verificar!");
        else if (codigoNumero == 47)
            verificaQrCodePix(DataSet, {"PIX_QRCODE", "TIPO_CONTA", "FINALIDADE_DOC"},
                              "Os Campos: Pix QR-CODE, Tipo de Conta e Tipo de serviço são "
                              "obrigatórios para a modalidade 47.\r\nFavor Verificar!");
        // Applies to each modality of this bank, PIX included, while most cases below exempt a
        // list of codes.
        ValidaFavorecidoModalidade(DataSet);
        break;
    case 399:
        // Here the exemption depends on FINALIDADE_DOC and not on the modality code.
        if (numero(texto(DataSet, "FINALIDADE_DOC")) != 22)
            ValidaFavorecidoModalidade(DataSet);
        break;
    case 1:
        // The listed modalities go without a payee check. A code that is not a number reads as -1,
        // is not in the list and is therefore checked.
        if (!umDe(codigoNumero, {11, 16, 17, 18, 21, 22, 23, 24}))
            ValidaFavorecidoModalidade(DataSet);
        break;
    case 275:
        if (!umDe(codigoNumero, {16, 17, 18, 22, 23, 24, 25, 26, 27}))
            ValidaFavorecidoModalidade(DataSet);
        break;
    case 409:
        if (!umDe(codigoNumero, {5, 6, 7}))
            ValidaFavorecidoModalidade(DataSet);
        break;
    case 341:
        // Codes 45 and 47 are not exempt, so a PIX row passes the payee check as well as its own.
        // Unlike bank 237, the account type is not required here, though it is still padded.
        if (!umDe(codigoNumero, {16, 17, 18, 19, 22, 25, 27, 28}))
            ValidaFavorecidoModalidade(DataSet);
        if (codigoNumero == 45)
            verificaChavePix(DataSet, {"TIPO_CHAVE", "CHAVE_PIX", "FINALIDADE_DOC"},
                             "Os Campos: Tipo de Chave, Chave Pix e Tipo de serviço são "
                             "obrigatórios para a modalidade 45.\r\nFavor Verificar!");
        else if (codigoNumero == 47)
            verificaQrCodePix(DataSet, {"PIX_QRCODE", "FINALIDADE_DOC"},
                              "Os Campos: Pix QR-CODE e Tipo de serviço são obrigatórios para a "
                              "modalidade 47.\r\nFavor Verificar!");
        break;
    default:
        break;
    }

    // The field map's values into the row.
    if (editor)
        editor->SetaValorCampoBoleto(true);

    // The modalities may not pay more than the title.
    const double pendente = TotalModalidadePendente();
    // An edited row is already part of the pending total, so its old value is taken out before the
    // new one is added: 300 pending, with the row going from 100 to 150, gives 350. A new row adds
    // its whole value.
    const double total = DataSet.state() == db::DataSetState::Insert
                             ? pendente + db::column(DataSet, "VALOR").asFloat()
                             : pendente - db::column(DataSet, "VALOR").oldValue().toDouble() +
                                   db::column(DataSet, "VALOR").asFloat();
    // Both sides are rounded to cents, so floating-point residue cannot refuse a total equal to
    // the net value; equality is allowed.
    if (ArredondaValor(2, db::column(titulo, "VALOR_LIQUIDO").asFloat()) <
        ArredondaValor(2, total)) {
        ui::dialogs().message(
            ui::MessageKind::Warning,
            QStringLiteral("O valor a pagar não pode ser maior que o valor do título!"),
            ui::Buttons::Ok);
        // The editor may not exist while the row is posted, so the focus is optional; the Abort
        // below stops the post either way.
        if (editor)
            focaSePuder(editor->DBEdit1);
        throw db::Abort();
    }
    // Stored as it was compared: the column keeps cents, and the server would round a half
    // away from zero, past what the title allows.
    db::Field &valor = db::column(DataSet, "VALOR");
    // Written only when rounding changes something, and a null value stays null.
    if (!valor.isNull() && ArredondaValor(2, valor.asFloat()) != valor.asFloat())
        valor.setValue(ArredondaValor(2, valor.asFloat()));

    // A boleto's value must be one of the title's.
    const double documento = db::column(DataSet, "VALOR_DOCUMENTO").asFloat();
    // Rows without a document value are skipped, and so are those whose payee bank is 33.
    if (bancoFavorecido() != 33 && documento > 0) {
        const QString lido = centavos(documento);
        // One match is enough. For a title of 1000.00 with 400.00 open and 1020.00 updated, a
        // boleto of 400.00 passes and one of 900.00 is refused.
        if (lido != centavos(db::column(titulo, "VALOR").asFloat()) &&
            lido != centavos(db::column(titulo, "VALOR_ABERTO").asFloat()) &&
            lido != centavos(db::column(titulo, "VALOR_ATUALIZADO").asFloat())) {
            ui::dialogs().message(
                ui::MessageKind::Warning,
                QStringLiteral("Atenção! O valor aberto do título é diferente do valor contido "
                               "na linha digitável do Boleto. Verifique!"),
                ui::Buttons::Ok);
            if (editor)
                focaSePuder(editor->DBComboBox1);
            throw db::Abort();
        }
    }

    // A boleto of another bank paid to a Bradesco account: the account's digits are computed.
    if (bancoFavorecido() == 237 && codigo == QLatin1String("31")) {
        const QString conta = texto(DataSet, "CONTA_CORRENTE_FORNECEDOR");
        // The check digit is computed from the account text as it stands, so separators are
        // refused before it is used.
        if (conta.contains(QLatin1Char('.')) || conta.contains(QLatin1Char('-')))
            ui::refuse(ui::MessageKind::Warning,
                       QStringLiteral("Atenção! A Conta Corrente informada(") + conta +
                           QStringLiteral(") possui caracteres especiais. Verifique o cadastro de "
                                          "Entidades!"));
        // Both digits are overwritten with the computed ones, whatever the row held before.
        db::column(DataSet, "DIGITO_AGENCIA_FORNECEDOR")
            .setAsString(DigitoAgenciaConta(texto(DataSet, "CODIGO_AGENCIA_FORNECEDOR")));
        db::column(DataSet, "DIGITO_CONTA_FORNECEDOR").setAsString(DigitoAgenciaConta(conta));
    }

    if (banco < 0)
        erro("É necessário informar o Banco! ");

    // Forms of entry between accounts of the same bank or of different ones.
    if (banco == 399 && umDe(codigo, {"01", "02", "05", "07", "34", "30"}) &&
        bancoFavorecido() != banco)
        aviso("Atenção! Esta modalidade de pagamento só é permitida entre contas do mesmo banco");
    // The reverse of the rule above. A missing payee bank reads as -1 and counts as a different
    // bank: it passes here but fails the same-bank rule.
    if (banco == 399 && umDe(codigo, {"03", "31"}) && bancoFavorecido() == banco)
        aviso("Atenção! Esta modalidade de pagamento só é permitida entre contas de bancos "
              "diferentes");
    if (banco == 409 && umDe(codigo, {"02", "03", "04"}) && bancoFavorecido() != 409)
        aviso("Atenção! Esta modalidade de pagamento só é permitida entre contas do banco "
              "409-Unibanco!.");

    // Santander keeps the bar code only for its own forms of entry.
    if (banco == 33 && !umDe(codigo, {"11", "30", "31"}))
        db::column(DataSet, "CODIGO_BARRA_BOLETO").clear();

    // The document's bank is the paying bank unless given.
    const auto bancoDoDocumento = [&] {
        // Only a null bank is filled in, so one given by the user or the field map is kept.
        if (db::column(DataSet, "CODIGO_BANCO").isNull())
            db::column(DataSet, "CODIGO_BANCO").setValue(banco);
    };
    // The layout is known only through the editor, so without it neither the default bank nor the
    // barcode check applies to bank 237.
    if (banco == 237 && editor && editor->leiaute_pagfor == QLatin1String("CNAB 240")) {
        bancoDoDocumento();
        if (codigo == QLatin1String("11"))
            verificaBoletoComCodigoBarras(DataSet);
    }
    if (banco == 756) {
        // This bank has no case in the switch, so its payee is checked here, after the field map
        // has written its values into the row.
        ValidaFavorecidoModalidade(DataSet);
        bancoDoDocumento();
        if (codigo == QLatin1String("11"))
            verificaBoletoComCodigoBarras(DataSet);
        // Only form 16 keeps the tax reference and INSS columns. They are emptied for the others
        // so that a row whose form was changed does not carry them along.
        if (codigo != QLatin1String("16"))
            for (const char *nome : {"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS",
                                     "DESCRICAO_PARAMETRO_PAG_INSS", "ID_PARAMETRO_PAGAMENTO_INSS"})
                db::column(DataSet, nome).clear();
    }
}

// Arranges the currency panels: the legend and the national panel stay visible, while the
// quotation and foreign currency panels follow the flag.
void TF_Titulo_Pagar_Detalhe::ExibePaineisMoeda(bool show)
{
    pLegenda->setVisible(true);
    pMoedaNacional->setVisible(true);
    pCotacao->setVisible(show);
    pMoedaEstrangeira->setVisible(show);
    if (show) {
        // The last panel raised ends up on top, so the national currency panel lies above the
        // other two where they overlap.
        pCotacao->bringToFront();
        pMoedaEstrangeira->bringToFront();
        pMoedaNacional->bringToFront();
        // The positions and the width belong together: the national panel starts at 185 and is 409
        // wide, so it ends at 594, just before the quotation panel at 602. Changing one of these
        // numbers means checking the others.
        pCotacao->setLeft(602);
        pMoedaEstrangeira->setLeft(680);
        pMoedaNacional->setLeft(185);
        pLegenda->setLeft(0);
        pMoedaNacional->setWidth(409);
    } else {
        // Without the foreign panels the national one takes over their room. Only the width is
        // set, so its left edge stays where it was.
        pMoedaNacional->setWidth(608);
    }
}
