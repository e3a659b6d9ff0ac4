// The title editor's identification and "Documento" fields: their lookups, the checks and fills of
// their exits, the charge and discount rules between fields and the amount payable today.
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "documentosql.h"

#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/header/context/controls/headerexit.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbcurrencyedit.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <QDate>

#include <optional>

namespace dsql = payables::documentosql;

namespace {

// The fields in this file belong to the main form's title query, so F_Titulo_Pagar must exist
// before any of these helpers is called.
db::Query &titulo()
{
    return *F_Titulo_Pagar->Q_TituloPagar;
}

db::Field &campo(const char *nome)
{
    return titulo().fieldByName(QString::fromLatin1(nome));
}

// Guard for the exits: fields may be written only in these two states, and an exit also fires
// while a title is merely being viewed.
bool emEdicao()
{
    const db::DataSetState s = titulo().state();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

bool vazio(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

// Runs on the title query's own connection. No row comes back as an empty optional, which callers
// must tell apart from a row with Null columns.
std::optional<QVariantMap> linha(const char *sql, const db::Binds &binds)
{
    return titulo().database().optionalRow(QString::fromUtf8(sql), binds);
}

/// The first column of the row sql returns, Null without one.
QVariant valor(const char *sql, const db::Binds &binds)
{
    // A QVariantMap is ordered by key, so begin() is the first column by name. The SQL passed here
    // should therefore select a single column.
    const std::optional<QVariantMap> r = linha(sql, binds);
    return r && !r->isEmpty() ? r->cbegin().value() : QVariant();
}

QString usuario()
{
    return UsuarioAtual().trimmed().toUpper();
}

// Drops the time of day, so comparisons work on whole days. Null becomes an invalid QDate, which
// callers test with isValid.
QDate dia(const db::Field &f)
{
    return f.isNull() ? QDate() : f.asDateTime().date();
}

// Turns Null into 0 but lets a negative amount through unchanged, which is why callers still
// compare with 0 themselves.
double positivo(const db::Field &f)
{
    return f.isNull() ? 0.0 : f.asFloat();
}

// The search form is shared, so the SQL, result column and word search are all set anew before
// each opening; a setting left out would carry over from the previous search.
QVariant generation1(const char *sql, int resultado, bool porPalavra, const db::Binds &binds = {})
{
    F_PesquisaGlobal->Query->setSql(QString::fromUtf8(sql));
    F_PesquisaGlobal->ResultField = resultado;
    F_PesquisaGlobal->WordSearch = porPalavra;
    return F_PesquisaGlobal->Open(binds);
}

// A control that is disabled or hidden is left alone and the focus stays where it is, so callers
// must enable a control before calling this.
void foca(ui::Form *form, QWidget *w)
{
    if (ui::control(w)->canFocus())
        form->setActiveControl(w);
}

} // namespace

// Replaces accented vowels by plain ones and a few symbols by a dot, character for character, so
// the length never changes. Characters outside the table stay: "AÇÃO-1º" becomes "AÇAO-1.".
QString TF_Titulo_Pagar_Detalhe::NumeroTituloLimpo(const QString &digitado)
{
    static const struct
    {
        const char *de;
        char para;
    } tabela[] = {
        {"$@^`~ª´º", '.'}, {"ÀÁÂÃÄ", 'A'}, {"ÈÉÊË", 'E'},  {"ÌÍÎÏ", 'I'},
        {"ÒÓÔÕÖ", 'O'},    {"ÙÚÛÜ", 'U'},  {"àáâãä", 'a'}, {"èéêë", 'e'},
        {"ìíîï", 'i'},     {"òóôõö", 'o'}, {"ùúûü", 'u'},
    };
    QString limpo = digitado;
    for (QChar &c : limpo)
        for (const auto &t : tabela)
            if (QString::fromUtf8(t.de).contains(c)) {
                c = QLatin1Char(t.para);
                // Ends the search at the first match, so a character that was just replaced is not
                // looked up again.
                break;
            }
    return limpo;
}

// Computes the amount payable on the day hoje from the row alone. Starting from the value less the
// abatement, it adds late charges and interest, takes off the discounts and finally adds the
// boleto fee. Taking the day as a parameter keeps the result independent of the clock.
double TF_Titulo_Pagar_Detalhe::ValorLiquidoHoje(const db::Query &t, const QDate &hoje)
{
    // A title with a settlement date has nothing left to pay.
    if (!db::column(t, "DATA_BAIXA").isNull())
        return 0;
    const double valor = positivo(db::column(t, "VALOR"));
    const double abatimento = positivo(db::column(t, "ABATIMENTO"));
    double liquido = abatimento > 0 ? valor - abatimento : valor;

    // An empty due date stands as 30 December 1899, so the title counts as overdue below. The
    // daily discount tests original itself and is then not given.
    const QDate original = dia(db::column(t, "DATA_VENCIMENTO_ORIGINAL"));
    // A weekend due date is paid on the Monday without charges.
    QDate vencimento = original.isValid() ? original : QDate(1899, 12, 30);
    // Applies only when hoje is a Monday. Due on Saturday and paid two days later, the date moves
    // to that Monday and nothing is overdue. Paid on Tuesday it does not move, and three days of
    // charges count.
    if (hoje.dayOfWeek() == Qt::Monday && vencimento.dayOfWeek() == Qt::Saturday)
        vencimento = vencimento.addDays(2);
    else if (hoje.dayOfWeek() == Qt::Monday && vencimento.dayOfWeek() == Qt::Sunday)
        vencimento = vencimento.addDays(1);
    if (hoje > vencimento) {
        if (positivo(db::column(t, "MULTA")) > 0)
            liquido += positivo(db::column(t, "MULTA"));
        // The fine is added once, the daily charge for each day late. With a fine of 20, a daily
        // charge of 1.50 and 4 days late, 20 + 6 = 26 is added.
        if (positivo(db::column(t, "MORA_DIARIA")) > 0)
            liquido += double(vencimento.daysTo(hoje)) * positivo(db::column(t, "MORA_DIARIA"));
    }
    // Interest entered as an amount does not depend on the due date, so it stands outside the
    // overdue branch.
    if (positivo(db::column(t, "VALOR_JUROS")) > 0)
        liquido += positivo(db::column(t, "VALOR_JUROS"));

    // The dated discount still holds on the limit day itself. With type "%" it is taken from the
    // full value, not from the value less the abatement: 5 on a value of 200 gives 10, while any
    // other type takes 5 off.
    const QDate limiteDesconto = dia(db::column(t, "DATA_DESCONTO"));
    const double desconto = positivo(db::column(t, "DESCONTO"));
    double descontoHoje = 0;
    if (limiteDesconto.isValid() && hoje <= limiteDesconto && desconto > 0)
        descontoHoje = db::column(t, "DESC_TIPO_DESCONTO").asString() == QLatin1String("%")
                           ? desconto / 100 * valor
                           : desconto;
    // Earned for each day before the original due date, not the one moved past the weekend. At 2
    // per day, paying 3 days early gives 6; on the due date it gives nothing.
    const double diario = positivo(db::column(t, "DESCONTO_DIARIO"));
    const double descontoDiario = original.isValid() && hoje < original && diario > 0
                                      ? diario * double(hoje.daysTo(original))
                                      : 0;
    // Without an abatement both discounts add up; with one, only one of them applies and the dated
    // one comes first. For a value of 200 with discounts of 10 and 6, the result is 200 - 16 =
    // 184. With an abatement of 20 it is 200 - 20 - 10 = 170.
    if (abatimento <= 0)
        liquido -= descontoHoje + descontoDiario;
    else
        liquido -= descontoHoje > 0 ? descontoHoje : descontoDiario;
    // The fee is added after the discounts, so it is never reduced by them.
    return liquido + positivo(db::column(t, "TAXA_BOLETO"));
}

// Uses the date of the machine the program runs on and the row's present field values, unposted
// edits included.
double TF_Titulo_Pagar_Detalhe::ValorLiquidoHoje()
{
    return ValorLiquidoHoje(titulo(), QDate::currentDate());
}

// Called at the end of the exits that touch an amount or a date. The query is refreshed even for a
// title that is only shown, but the two fields are written only while the row is being edited, so
// viewing does not change it.
void TF_Titulo_Pagar_Detalhe::Calcula_Valor_Liquido()
{
    reabre(Q_ValorAtualizado);
    if (!emEdicao())
        return;
    campo("VALOR_ATUALIZADO")
        .setValue(Q_ValorAtualizado->fieldByName(QStringLiteral("VALOR_ATUALIZADO")).value());
    campo("VALOR_LIQUIDO").setValue(ValorLiquidoHoje());
}

// Throws when the company is not permitted, so the calling exit stops before it fills in any name.
// The focus goes back first, and controle may be null when there is nothing to focus.
void TF_Titulo_Pagar_Detalhe::VerificaEmpresaPermitida(const QVariant &codigo, QWidget *controle)
{
    if (!linha(dsql::EmpresaPermitida, {{QStringLiteral("codigo_empresa"), codigo}})) {
        if (controle)
            foca(this, controle);
        throw shell::Error(QStringLiteral("Empresa não permitida!"));
    }
}

// Without a quotation for today the factor is 1.0, which leaves a multiplied amount as it is. A
// row whose value is Null gives 0 instead.
double TF_Titulo_Pagar_Detalhe::CotacaoIndiceHoje(const QVariant &codigoIndice)
{
    const std::optional<QVariantMap> r =
        linha(dsql::ValorIndiceHoje, {{QStringLiteral("codigo_indice"), codigoIndice}});
    return r ? r->value(QStringLiteral("valor")).toDouble() : 1.0;
}

// Shows the exchange closing panel for a title in another currency or without one, and removes
// closing data from a national title. The second step tests isHidden, the panel's own flag;
// isVisible would also be false while the form itself is not yet on screen.
void TF_Titulo_Pagar_Detalhe::AjustaFechamentoCambio()
{
    try {
        const std::optional<QVariantMap> c = linha(dsql::Moedas, {});
        // When the currency settings return no row the panel keeps its present visibility.
        if (c)
            pnlFechamentoCambio->setVisible(
                campo("CODIGO_INDICE").value().toDouble() !=
                    c->value(QStringLiteral("moeda_nacional")).toDouble() ||
                campo("CODIGO_INDICE").isNull());
    } catch (const std::exception &) {
        // If the lookup or the comparison fails, the panel is hidden and the step below treats the
        // title like a national one.
        pnlFechamentoCambio->setVisible(false);
    }
    // Only a closing left on the row puts it into edit: a national title that is merely shown
    // (a view-only opening included) stays as it was read.
    if (pnlFechamentoCambio->isHidden() && (!campo("DATA_FECHAMENTO_CAMBIO").isNull() ||
                                            positivo(campo("VALOR_FECHAMENTO_CAMBIO")) != 0)) {
        if (!emEdicao())
            titulo().edit();
        campo("DATA_FECHAMENTO_CAMBIO").clear();
        campo("VALOR_FECHAMENTO_CAMBIO").setValue(0);
    }
}

// Applies to titles with ORIGEM "M". When a collection place is found for the company and user, it
// is used and its edit and button are locked; otherwise both are opened for free choice. It may
// write fields, so the row must already be in edit.
void TF_Titulo_Pagar_Detalhe::AplicaLocalCobranca()
{
    if (campo("ORIGEM").asString() != QLatin1String("M"))
        return;
    const std::optional<QVariantMap> local = linha(
        dsql::LocalCobranca, {{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()},
                              {QStringLiteral("usuario"), UsuarioAtual()}});
    if (local) {
        // A place already stored on an existing title is kept; only a new title, or one whose
        // place is 0, receives the one found. The controls are locked in both cases.
        if (titulo().state() == db::DataSetState::Insert ||
            campo("CODIGO_EMPRESA_LOCAL").asFloat() == 0) {
            campo("CODIGO_EMPRESA_LOCAL")
                .setValue(local->value(QStringLiteral("codigo_empresa_local")));
            campo("RAZAO_SOCIAL_LOCAL").setValue(local->value(QStringLiteral("razao_social")));
        }
        DBEdit13->setEnabled(false);
        ui::control(DBEdit13)->setColor(ui::clMenu);
        B_Local->setEnabled(false);
    } else {
        // Undoes the lock that an earlier company may have left on the same form.
        DBEdit13->setEnabled(true);
        ui::control(DBEdit13)->setColor(ui::clWindow);
        B_Local->setEnabled(true);
    }
}

// --- exits of the header panel ------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::DBEdit20Exit(QWidget *Sender)
{
    if (vazio(DBEdit20->text()) || !emEdicao())
        return;
    // The permission check comes first because it throws, which keeps the collection place and the
    // name from being written for a refused company. Sender is the control that regains the focus,
    // the edit on an exit or the button after a lookup.
    VerificaEmpresaPermitida(campo("CODIGO_EMPRESA").value(), Sender);
    AplicaLocalCobranca();
    const QVariant nome =
        valor(dsql::RazaoSocialEmpresa,
              {{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()}});
    campo("RAZAO_SOCIAL_EMPRESA").setValue(nome.isNull() ? QString() : nome.toString());
}

void TF_Titulo_Pagar_Detalhe::DBEdit13Exit(QWidget *Sender)
{
    if (vazio(DBEdit13->text()) || !emEdicao())
        return;
    // Same order as for the title's company: the refusal must come before the name is filled in.
    VerificaEmpresaPermitida(campo("CODIGO_EMPRESA_LOCAL").value(), Sender);
    const QVariant nome =
        valor(dsql::RazaoSocialEmpresa,
              {{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA_LOCAL").value()}});
    campo("RAZAO_SOCIAL_LOCAL").setValue(nome.isNull() ? QString() : nome.toString());
}

void TF_Titulo_Pagar_Detalhe::DBEdit15Exit()
{
    // An empty edit skips the query and yields Null, so a missing species is refused in the same
    // way as one the user may not use.
    const QVariant descricao =
        vazio(DBEdit15->text())
            ? QVariant()
            : valor(dsql::DescricaoEspecie,
                    {{QStringLiteral("codigo_especie"), campo("CODIGO_ESPECIE").asString()},
                     {QStringLiteral("usuario"), usuario()}});
    if (descricao.isNull() || descricao.toString().isEmpty()) {
        // Also while the row is only shown: no species stays that the user may not use.
        ui::dialogs().message(ui::MessageKind::Information,
                              QStringLiteral("Espécie de título não permitida para o usuário! Por "
                                             "favor, verifique!"),
                              ui::Buttons::Ok);
        // The fields can be cleared only in edit, so a row that is merely shown is put into that
        // state first.
        if (!emEdicao())
            titulo().edit();
        DBEdit15->setText(QString());
        campo("CODIGO_ESPECIE").clear();
        campo("DESCRICAO_ESPECIE_TITULO").clear();
        foca(this, DBEdit15);
        // Stops whatever called the exit once the species is cleared and the focus is back; the
        // message has already been shown.
        throw db::Abort();
    }
    // A permitted species on a row that is only shown changes nothing.
    if (emEdicao())
        campo("DESCRICAO_ESPECIE_TITULO").setValue(descricao);
}

void TF_Titulo_Pagar_Detalhe::DBEdit1Exit()
{
    const QString limpo = NumeroTituloLimpo(DBEdit1->text());
    // Compares the cleaned number with the stored one, so leaving the field unchanged does not put
    // the row into edit. A stored number that still holds an accent differs from its cleaned form
    // and is rewritten.
    if (campo("NUMERO_TITULO").asString() == limpo)
        return;
    if (!emEdicao())
        titulo().edit();
    campo("NUMERO_TITULO").setValue(limpo);
}

// Fills the supplier's data first and then tests whether the supplier may be used, so at a refusal
// the name is already on the row and the focus returns to the code.
void TF_Titulo_Pagar_Detalhe::DBEdit2Exit()
{
    if (vazio(DBEdit2->text()) || !emEdicao())
        return;
    const std::optional<QVariantMap> f =
        linha(dsql::Fornecedor,
              {{QStringLiteral("codigo_fornecedor"), campo("CODIGO_FORNECEDOR").value()}});
    if (!f) {
        campo("RAZAO_SOCIAL_FORNECEDOR").clear();
        return;
    }
    campo("RAZAO_SOCIAL_FORNECEDOR").setValue(f->value(QStringLiteral("razao_social")));
    campo("CGC_FORNECEDOR").setValue(f->value(QStringLiteral("cgc")));
    campo("TIPO_PESSOA_FORNECEDOR").setValue(f->value(QStringLiteral("tipo_pessoa")));
    const QVariant entidade = f->value(QStringLiteral("id_entidade"));
    // A supplier without an entity key skips this check, since there is nothing to look up.
    if (!entidade.isNull() && EntidadeAtiva(entidade.toDouble()) == 0) {
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Atenção! Esse Fornecedor encontra-se inativado no "
                                  "Sistema. Verificar o Cadastro de Entidades! "),
                   [&] { foca(this, DBEdit2); });
    }
    // Situation "B" is the blocked supplier; it is tested apart from the inactive entity and has
    // its own message title.
    if (f->value(QStringLiteral("situacao")).toString() == QLatin1String("B")) {
        ui::refuse(
            ui::MessageKind::Warning,
            QStringLiteral("Não é possível realizar esta operação com um "
                           "fornecedor bloqueado"),
            [&] { foca(this, DBEdit2); }, QStringLiteral("Fornecedor bloqueado"));
    }
}

// --- exits of the "Documento" tab ---------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::DBDateEdit2Exit()
{
    // Proposes the first date as due date, only while the due date is empty and its control can
    // take the focus. A due date already entered is never overwritten.
    if (!ui::control(DBDateEdit3)->canFocus() || !campo("DATA_VENCIMENTO").isNull())
        return;
    DBDateEdit3->setText(DBDateEdit2->text());
    // The mask's text with no digits means an empty date, so it must not reach the field.
    if (DBDateEdit3->text() != QLatin1String("  /  /    ") && DBDateEdit2->date().isValid())
        campo("DATA_VENCIMENTO").setValue(DBDateEdit2->date());
}

void TF_Titulo_Pagar_Detalhe::DBEdit4Exit()
{
    if (emEdicao()) {
        if (!vazio(DBEdit4->text())) {
            campo("DESCRICAO_INDICE")
                .setValue(valor(dsql::DescricaoIndice, {{QStringLiteral("codigo_indice"),
                                                         campo("CODIGO_INDICE").value()}}));
        } else {
            ui::dialogs().message(ui::MessageKind::Warning, QStringLiteral("Moeda Inválida"),
                                  ui::Buttons::Ok);
            foca(this, DBEdit4);
        }
        // The charge fields take over the number format VALOR has at this moment, so all amounts
        // of the title are shown alike.
        const QString formato = campo("VALOR").displayFormat();
        for (const char *nome : {"MULTA", "MORA_DIARIA", "DESPESAS", "ABATIMENTO"})
            campo(nome).setDisplayFormat(formato);
    }
    const std::optional<QVariantMap> moedas = linha(dsql::Moedas, {});
    const db::Field &indice = campo("CODIGO_INDICE");
    // True only for a currency that is neither the national nor the first foreign one. With these
    // set to 1 and 2, index 3 shows the day's quotation, while index 2 does not.
    const bool estrangeira =
        !indice.isNull() && moedas &&
        indice.asFloat() != moedas->value(QStringLiteral("moeda_nacional")).toDouble() &&
        indice.asFloat() != moedas->value(QStringLiteral("moeda_estrangeira1")).toDouble();
    if (estrangeira)
        campo("COTACAO_DIA")
            .setValue(valor(dsql::CotacaoDia, {{QStringLiteral("codigo_indice"), indice.value()}}));
    Label45->setVisible(estrangeira);
    DBText28->setVisible(estrangeira);
    AjustaFechamentoCambio();
    // Wider than estrangeira: the first foreign currency counts here too, and so does a missing
    // settings row. With national 1, index 2 opens the currency panels although no quotation label
    // is shown.
    const bool naoNacional =
        !moedas || indice.asFloat() != moedas->value(QStringLiteral("moeda_nacional")).toDouble();
    ExibePaineisMoeda(naoNacional);
    if (naoNacional)
        lbMoedaEstrangeira->setText(CifraIndice(indice.value()));
}

void TF_Titulo_Pagar_Detalhe::DBEdit10Exit()
{
    const QVariant nome =
        valor(dsql::NomeBanco, {{QStringLiteral("codigo_banco"), campo("CODIGO_BANCO").value()}});
    // On a row that is only shown, the edit state is entered only if the bank's name differs from
    // the one held. A bank that is not found has an empty name and matches an empty field.
    if (!emEdicao() && campo("NOME_BANCO").value().toString() == nome.toString())
        return;
    if (!emEdicao())
        titulo().edit();
    campo("NOME_BANCO").setValue(nome.isNull() ? QString() : nome.toString());
}

// --- charges and discounts ----------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::dbMultaPercExit()
{
    // The fine follows from its percentage: 2 on a value of 500 gives 10. A percentage of 0 leaves
    // a fine typed by hand untouched.
    if (emEdicao() && positivo(campo("JUROS_MULTA")) > 0)
        campo("MULTA").setValue(campo("JUROS_MULTA").asFloat() * positivo(campo("VALOR")) / 100);
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::dbMoraPercExit()
{
    if (!emEdicao())
        return;
    // The result is the charge for one day, which ValorLiquidoHoje multiplies by the days late:
    // 0.1 percent of 1000 gives 1 per day.
    if (positivo(campo("JUROS_MORA")) > 0)
        campo("MORA_DIARIA")
            .setValue(campo("JUROS_MORA").asFloat() * positivo(campo("VALOR")) / 100);
    // Daily charge and fixed interest exclude each other, and the field just left wins. Here the
    // interest gives way; DBEdit12Exit does the reverse.
    if (positivo(campo("MORA_DIARIA")) != 0 && positivo(campo("VALOR_JUROS")) != 0)
        campo("VALOR_JUROS").setValue(0);
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit12Exit()
{
    if (!emEdicao())
        return;
    if (positivo(campo("VALOR_JUROS")) != 0 && positivo(campo("MORA_DIARIA")) != 0) {
        campo("MORA_DIARIA").setValue(0);
        // The percentage has to go as well, or the next exit of dbMoraPerc would work out the
        // daily charge again and clear the interest.
        campo("JUROS_MORA").setValue(0);
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::DBEdit16Exit()
{
    if (!emEdicao())
        return;
    // The daily and the dated discount exclude each other on the form. Leaving the daily one with
    // a positive amount removes the other together with its limit date.
    if (positivo(campo("DESCONTO_DIARIO")) > 0 && positivo(campo("DESCONTO")) > 0) {
        campo("DESCONTO").setValue(0);
        campo("DATA_DESCONTO").clear();
    }
    Calcula_Valor_Liquido();
}

void TF_Titulo_Pagar_Detalhe::AdrockDBCalcEdit4Exit()
{
    if (!emEdicao())
        return;
    if (positivo(campo("DESCONTO")) != 0) {
        // The controls are enabled before foca is called, because foca ignores a control that
        // cannot take the focus.
        DBDateEdit4->setEnabled(true);
        DBComboBox1->setEnabled(true);
        ui::control(DBComboBox1)->setColor(ui::clWindow);
        foca(this, DBComboBox1);
        // Counterpart of DBEdit16Exit: the dated discount just entered displaces the daily one.
        if (positivo(campo("DESCONTO_DIARIO")) != 0)
            campo("DESCONTO_DIARIO").setValue(0);
    } else {
        // Without a dated discount a limit date has no meaning, so it is cleared, its controls are
        // closed and the focus moves on to the daily discount.
        campo("DATA_DESCONTO").clear();
        DBDateEdit4->setEnabled(false);
        DBComboBox1->setEnabled(false);
        ui::control(DBComboBox1)->setColor(ui::clMenu);
        foca(this, DBEdit16);
    }
    Calcula_Valor_Liquido();
}

// Shared by the exits of DBEdit8 and DBDateEdit4, since changing either side can break the rule.
// It reads the dates from the controls; a limit equal to the due date passes, and so does a
// missing or incomplete date.
void TF_Titulo_Pagar_Detalhe::verificaDataDesconto()
{
    const QDateTime vencimento = DBDateEdit3->date();
    const QDateTime limite = DBDateEdit4->date();
    if (vencimento.isValid() && limite.isValid() && vencimento.date() < limite.date()) {
        ui::dialogs().message(ui::MessageKind::Information,
                              QStringLiteral("ATENÇÃO: A Data Limite para o Desconto não pode ser "
                                             "maior que a Data de Vencimento do Título!"),
                              ui::Buttons::Ok);
        // The limit is cleared on the row as well as in the control, and the row must be in edit
        // for that.
        if (!emEdicao())
            titulo().edit();
        campo("DATA_DESCONTO").clear();
        DBDateEdit4->setText(QString());
        foca(this, DBDateEdit4);
    }
    // Runs in both cases, so the net value also reflects a limit that was just removed.
    Calcula_Valor_Liquido();
}

// --- lookups ------------------------------------------------------------------------------------

void TF_Titulo_Pagar_Detalhe::pesquisa(ui::DBEdit *edit, const std::function<QVariant()> &abre,
                                       const std::function<void()> &sair)
{
    foca(this, edit);
    const QVariant escolhido = abre();
    // Null means nothing was chosen, so the row is neither put into edit nor changed.
    if (escolhido.isNull())
        return;
    if (!emEdicao())
        titulo().edit();
    titulo().fieldByName(edit->dataField()).setValue(escolhido);
    // Runs the same exit a typed code would run, so a chosen code passes the same checks and
    // fills. The edit state and the value must be set before, because most exits return at once
    // outside edit and all read the code from the field.
    sair();
}

// Connects each code edit with its button, its F3 key and its exit. Meant to run after the
// controls and the search forms' callers exist, since the handlers keep pointers to them.
void TF_Titulo_Pagar_Detalhe::ligaDocumento()
{
    const auto empresa = [] {
        return F_PesquisaGlobal5->Open(QString::fromUtf8(dsql::PesquisaEmpresa), 1, 2, 1,
                                       pgStyle::pgWordSearch);
    };
    // One lookup: the edit that receives the code, the button that starts it, the search that
    // returns the choice and the exit that follows.
    struct Pesquisa
    {
        ui::DBEdit *edit;
        ui::SpeedButton *botao;
        std::function<QVariant()> abre;
        std::function<void()> sair;
    };
    const Pesquisa pesquisas[] = {
        {DBEdit20, b_Empresa,
         [empresa] {
             // Null is returned as it is, because converting it to a number would turn a cancelled
             // search into company 0.
             const QVariant v = empresa();
             return v.isNull() ? v : QVariant(v.toDouble());
         },
         [this] { DBEdit20Exit(b_Empresa); }},
        {DBEdit13, B_Local, empresa, [this] { DBEdit13Exit(B_Local); }},
        {DBEdit15, B_Especie,
         [] {
             return generation1(dsql::PesquisaEspecie, 2, false,
                                {{QStringLiteral("usuario"), usuario()}});
         },
         [this] { DBEdit15Exit(); }},
        {DBEdit2, b_Fornecedor,
         [] {
             return F_PesquisaGlobal5->Open(QString::fromUtf8(dsql::PesquisaFornecedor), 2, 1, 1,
                                            pgStyle::pgWordSearch);
         },
         [this] { DBEdit2Exit(); }},
        {DBEdit10, b_Banco, [] { return generation1(dsql::PesquisaBanco, 2, true); },
         [this] { DBEdit10Exit(); }},
        {DBEdit4, b_indice, [] { return generation1(dsql::PesquisaIndice, 2, false); },
         [this] { DBEdit4Exit(); }},
    };
    for (const Pesquisa &p : pesquisas) {
        // Captures p by value: the array is local to this method, while the click and key handlers
        // go on living after it returns.
        const auto clique = [this, p] { pesquisa(p.edit, p.abre, p.sair); };
        p.botao->onClick = clique;
        header::teclaF3(p.edit, p.botao, clique);
    }

    // On a real exit the edit itself is passed, so a refused company returns the focus there and
    // not to the lookup button.
    header::aoSair(DBEdit20, [this] { DBEdit20Exit(DBEdit20); });
    header::aoSair(DBEdit13, [this] { DBEdit13Exit(DBEdit13); });
    header::aoSair(DBEdit15, [this] { DBEdit15Exit(); });
    header::aoSair(DBEdit1, [this] { DBEdit1Exit(); });
    header::aoSair(DBEdit2, [this] { DBEdit2Exit(); });
    header::aoSair(DBDateEdit2, [this] { DBDateEdit2Exit(); });
    header::aoSair(DBEdit4, [this] { DBEdit4Exit(); });
    header::aoSair(DBEdit10, [this] { DBEdit10Exit(); });
    header::aoSair(dbMultaPerc, [this] { dbMultaPercExit(); });
    header::aoSair(dbMoraPerc, [this] { dbMoraPercExit(); });
    header::aoSair(DBEdit12, [this] { DBEdit12Exit(); });
    header::aoSair(DBEdit9, [this] { Calcula_Valor_Liquido(); });
    header::aoSair(DBEdit16, [this] { DBEdit16Exit(); });
    header::aoSair(AdrockDBCalcEdit4, [this] { AdrockDBCalcEdit4Exit(); });
    header::aoSair(DBEdit8, [this] { verificaDataDesconto(); });
    header::aoSair(DBDateEdit4, [this] { verificaDataDesconto(); });
}
