#pragma once

// Text, number, check-digit and hash routines shared by the whole module.
//
// Naming: the routines keep the system's names and sit at global scope, as the system's units
// export them (callers write `SomenteNumeros(x)`); the types we name ourselves live in the
// namespace `shell`. Positions are counted from 1, as the callers count them.
//
// Errors: the routines that read a text digit by digit throw shell::ConversionError (with the
// system's "não é um valor inteiro válido" message) on a character that is not a digit.

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace shell {

/// The parts of a date-time, in the order the system lists them.
struct DateTimeParts
{
    quint16 year = 0;
    quint16 month = 0;
    quint16 day = 0;
    quint16 hour = 0;
    quint16 minute = 0;
    quint16 second = 0;
    quint16 millisecond = 0;
};

} // namespace shell

// --- Texts ------------------------------------------------------------------------------------

/// The digits of the text, in order.
QString SomenteNumeros(const QString &texto);

/// The text's digits as a number written with at least 15 digits, zero-padded on the left.
QString NumeroQuinzeDigitos(const QString &texto);

/// Only the space character counts as blank in these three.
QString AparaEspacosDireita(const QString &texto);
QString AparaEspacosEsquerda(const QString &texto);
QString AparaEspacos(const QString &texto);

/// The character repeated; empty for a count of 0 or less.
QString RepeteCaractere(QChar caractere, int quantidade);

/// (largura - length of the text as given) fillers, then the text without surrounding spaces.
/// A text longer than the width is kept whole; surrounding spaces make the result shorter.
QString AlinhaDireitaEspacos(const QString &texto, int largura);
QString AlinhaDireitaZeros(const QString &texto, int largura);

QString TrocaCaractere(const QString &texto, QChar antigo, QChar novo);

/// Deletes `quantidade` characters from position `inicio` (1-based). A start outside the text
/// or a count of 0 or less deletes nothing; a count past the end deletes the rest.
QString ApagaTrecho(const QString &texto, int inicio, int quantidade);

/// Accented and special characters replaced by plain ones (the dot-matrix layouts print ASCII).
QString RemoveAcentos(const QString &texto);

// --- Numbers and values -----------------------------------------------------------------------

shell::DateTimeParts DecompoeDataHora(const QDateTime &valor);

/// The text as a number when the workstation (the default QLocale) writes decimals with a comma;
/// thousands dots are dropped first. Never throws: any failure gives `padrao`.
double TextoParaNumero(const QString &texto, double padrao);

/// Round(valor x 10^decimais) / 10^decimais, halves to the even neighbour.
double ArredondaDecimais(quint8 decimais, double valor);

/// `valor` unless it is null (QVariant::isNull()), else `padrao`.
QVariant Nvl(const QVariant &valor, const QVariant &padrao);

// --- Check digits -----------------------------------------------------------------------------

/// FEBRABAN bank-collection barcode of 44 digits: the general digit at position 5 (modulus 11).
/// A text of another length is not a barcode: false.
/// @throw shell::ConversionError on a non-digit.
bool ValidaCodigoBarras(const QString &codigo);

/// FEBRABAN typed line of 47 digits: the modulus-10 digits of its three free fields.
/// A text of another length is not a typed line: false.
/// @throw shell::ConversionError on a non-digit in positions 1 to 32.
bool ValidaLinhaDigitavel(const QString &linha);

/// The FEBRABAN check digit (modulus 10 or 11) of the digits of the text; non-digits are skipped.
/// Any other modulus gives 0.
int DigitoFebraban(const QString &texto, int modulo);

/// The check digit of a bank agency or account number of up to 7 digits.
/// @throw shell::ConversionError on a non-digit, or when the number does not fit 7 positions.
QString DigitoAgenciaConta(const QString &numero);

/// A CPF (11 digits) whose two modulus-11 check digits are right. The mask's ".", "-" and blanks
/// are ignored; any other character, another number of digits, or one digit repeated 11 times
/// (which the digits would pass) is not a CPF.
bool ValidaCPF(const QString &cpf);

/// A CNPJ (14 digits) whose two modulus-11 check digits are right; the mask's ".", "-", "/" and
/// blanks are ignored; any other character, another number of digits or one digit repeated is not.
bool ValidaCNPJ(const QString &cnpj);

/// Modulus 11 with weights 2 up to `maiorPeso` from the right (the NF-e access key uses 9): the
/// check digit, or the remainder itself when `somenteResto`.
/// @throw shell::ConversionError on a non-digit.
QString DigitoModulo11(const QString &texto, int maiorPeso, bool somenteResto);

// --- Hashes -----------------------------------------------------------------------------------

/// SHA-1 (20 bytes) of the text taken one byte per character (codes above 255 become '?').
QByteArray HashSHA1(const QString &texto);

/// Each byte as two lower-case hexadecimal digits.
QString DigestParaHexa(const QByteArray &digest);

/// The system's 6-bit text encoding (alphabet digits first; not Base64, no padding) of the text
/// taken one byte per character.
QString Codifica64(const QString &texto);
