#pragma once

// The routines of U_NORVA that need neither the database nor the screen: the access-key check,
// the ICMS calculation of an incoming item (its database reads come in through a context), the
// keyed scrambler and small text routines. Same naming scheme as Rotinas.h: system names at
// global scope, our own types in the namespace `shell`.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

/// Compares an NF-e access key with the typed document. `mensagens` comes back empty when they
/// agree, else with the system's lines (each ending with CR LF). With `cnpj` empty only the length
/// and the check digit are checked. `cnpj2` (the firm's own tax id) is a second accepted issuer;
/// without it the issuer is not compared. A producer's series (890 to 899) accepts any issuer.
/// @throw shell::ConversionError when a field of a 44-character key is not numeric.
void ValidaChaveAcesso(const QString &chave, int uf, const QString &cnpj, QString &mensagens,
                       const QString &cnpj2 = {}, int numero = 0, int serie = 0, int modelo = 0,
                       const QDate &data = {});

// --- ICMS of an incoming item -----------------------------------------------------------------

namespace shell {

/// The values of CalculaICMSItem, named and ordered as the system passes them. Flags are numbers
/// (0 or 1) as the system stores them; a Null of the caller counts as 0.
struct IcmsItemValues
{
    double aliquota = 0;             // in-out: ICMS rate
    double reducao = 0;              // in-out: reduction of the base, percent
    double base = 0;                 // in-out: ICMS base
    double descontoNota = 0;         // note discount to apportion
    double valorItem = 0;            // item's merchandise value
    double totalNota = 0;            // note's products plus services
    double despesasNota = 0;         // note's accessory expenses
    double frete = 0;                // item's freight
    double ipi = 0;                  // IPI entering the base, else 0
    double tipoTributacao = 0;       // item's codigo_tipo_tributacao
    double ajustaRateio = 0;         // 1: rounding remainder to the note's largest item
    double descontoItem = 0;         // out: item's share of the note discount
    double despesasItem = 0;         // out: item's share of the note expenses
    double valorIcms = 0;            // out (also read): ICMS value
    double atualizaBase = 0;         // 1: recompute a base already present
    double calculaValor = 0;         // 1: compute the ICMS value
    double sequencialNota = 0;       // SEQUENCIAL_NOTA_ENTRADA
    double sequencialItem = 0;       // SEQUENCIAL_ITEM_ENTRADA
    double naoConsideraDesconto = 0; // non-zero: the discount stays out of the base
    double transferencia = 0;        // 1: ICMS transfer
    double percentualDiferido = 0;   // deferred share of the ICMS, percent
};

/// Parameters of the apportionment-difference query, named as its binds.
struct ApportionmentQuery
{
    double sequencialNotaEntrada = 0; // :p_sequencial_nota_entrada
    double sequencialItemEntrada = 0; // :p_sequencial_item_entrada
    double valorProduto = 0;          // :p_valor_produto
    double valorDesconto = 0;         // :p_valor_desconto (this item's new share)
    double valorAcrescimo = 0;        // :p_valor_acrescimo (this item's new share)
    double descontoNota = 0;          // :p_desconto_nota
    double acrescimoNota = 0;         // :p_acrescimo_nota
};

/// The note's discount and expenses minus the shares of all its items (this one's new share
/// included): the rounding remainder of the apportionment.
struct ApportionmentDifference
{
    double diferencaDesconto = 0;
    double diferencaDespesasAcessorias = 0;
};

/// What the ICMS calculation reads from the database, supplied by the caller.
struct IcmsItemContext
{
    /// LeConfiguracao('codigo_pais_empresa'); 0 when Null.
    int codigoPaisEmpresa = 0;
    /// The note's codigo_indice equals LeConfiguracao('moeda_nacional') (false when either is
    /// Null). Only read for the company country 5860.
    bool notaEmMoedaNacional = false;
    /// Runs the difference query over the note's other items; nullopt when it returns no row.
    /// Called only when the remainder is asked for and the note has a discount or expenses.
    std::function<std::optional<ApportionmentDifference>(const ApportionmentQuery &)>
        diferencaRateio;
    /// SEQUENCIAL_ITEM_ENTRADA of the note's item with the largest valor_total; nullopt when the
    /// note has no items. Called only when a difference is not 0.
    std::function<std::optional<double>(double sequencialNota)> maiorItemDaNota;
};

} // namespace shell

/// The ICMS calculation of an item over explicit database values: writes the in-out and out
/// members of `valores`. A note total of 0 gives shares of 0 (nothing to apportion over).
/// @throw std::logic_error when the remainder is asked for and the context lacks its readers.
void CalculaICMSItem(shell::IcmsItemValues &valores, const shell::IcmsItemContext &contexto);

/// Gives the rounding remainder of the note's discount and expenses to the item when it is the
/// note's largest (the system's step of CalculaICMSItem with AjustaRateio 1).
void AjustaDiferencaRateio(double &DescontoItem, double &DespesasItem, double ValorItem,
                           double DescontoNota, double DespesasNota, double SequencialItem,
                           double SequencialNota, const shell::IcmsItemContext &contexto);

/// The same with the system's 21 arguments in the system's order, over explicit database values.
void CalculaICMSItem(double &Aliquota, double &Reducao, double &Base, double DescontoNota,
                     double ValorItem, double TotalNota, double DespesasNota, double Frete,
                     double IPI, double TipoTributacao, double AjustaRateio, double &DescontoItem,
                     double &DespesasItem, double &ValorICMS, double AtualizaBase,
                     double CalculaValor, double SequencialNota, double SequencialItem,
                     double NaoConsideraDesconto, double Transferencia, double PercentualDiferido,
                     const shell::IcmsItemContext &contexto);

/// The system's routine: reads its context from the database (Data_Base) and runs the overload
/// above. Defined with the database routines of U_NORVA, not here.
void CalculaICMSItem(double &Aliquota, double &Reducao, double &Base, double DescontoNota,
                     double ValorItem, double TotalNota, double DespesasNota, double Frete,
                     double IPI, double TipoTributacao, double AjustaRateio, double &DescontoItem,
                     double &DespesasItem, double &ValorICMS, double AtualizaBase,
                     double CalculaValor, double SequencialNota, double SequencialItem,
                     double NaoConsideraDesconto, double Transferencia, double PercentualDiferido);

namespace shell::icmssql {
/// The statements the routine above reads its context with; a caller that keeps its statements
/// prepared runs the same texts.
/// The remainder of the apportionment (:p_desconto_nota, :p_valor_desconto, :p_acrescimo_nota,
/// :p_valor_acrescimo, :p_sequencial_nota_entrada, :p_sequencial_item_entrada).
extern const char *const DiferencaRateio;
/// The note's (:sequencial_nota_entrada) items, the largest first.
extern const char *const MaiorItemDaNota;
/// The note's (:p_sequencial_nota_entrada) currency index.
extern const char *const IndiceNota;
} // namespace shell::icmssql

// --- Texts ------------------------------------------------------------------------------------

/// Keyed scrambler. Mode "E" scrambles into upper-case hexadecimal pairs (with a random start),
/// "D" unscrambles; any other mode gives an empty text. The working key is `chave` followed by
/// the installation's fixed key (DeploymentSettings::chaveEmbaralha, 47 printable characters).
/// Texts round-trip when their character codes lie between 1 and 254.
/// @throw shell::Error when the fixed key is missing or malformed;
///        shell::ConversionError when a "D" text holds a pair that is not hexadecimal.
QString Embaralha(const QString &modo, const QString &texto, const QString &chave);

/// CR and LF removed, then the text split at each delimiter character (empty pieces kept).
/// An empty text gives no pieces.
QStringList DivideTexto(const QString &texto, const QString &delimitadores);

/// "Janeiro" to "Dezembro" for 1 to 12; empty for any other number.
QString NomeMes(int mes);

/// Each line trimmed, joined with one space, the whole trimmed.
QString JuntaLinhas(const QString &texto);

QVariant IIf(bool condicao, const QVariant &seVerdadeiro, const QVariant &seFalso);

/// The digits as a 14-digit number written "99.999.999/9999-99"; the result also replaces `cnpj`.
/// @throw shell::ConversionError when the text has no digits or more than 14 significant ones.
QString FormataCNPJ(QString &cnpj);

/// A tax id as the user reads it: 14 digits as "99.999.999/9999-99", 11 as "999.999.999-99"
/// (as the database's norva.formata_cnpj); any other text, or one with other characters than
/// digits, ".", "-", "/" and blanks, as it is.
QString MascaraCPFCNPJ(const QString &texto);

/// The characters a file name cannot hold (" * / : < > ? \ |) become "-".
QString LimpaNomeArquivo(const QString &nome);
