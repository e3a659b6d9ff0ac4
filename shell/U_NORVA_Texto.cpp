/*
 * Checks invoice access keys, works out the ICMS of an invoice item, scrambles text with a key,
 * and splits, joins and formats texts and tax ids. The ICMS calculation edits one set of item
 * values in place: first the item's share of discount and expenses, then the base, then the tax.
 * The database is reached only through the readers in the context the caller passes. Scrambling
 * joins the caller's key to a fixed one from the deployment settings, so both directions need the
 * same pair. Malformed numeric text raises ConversionError rather than counting as zero.
 */
#include "U_NORVA_Texto.h"
#include "Rotinas.h"
#include "deploymentsettings.h"
#include "error.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The country whose ICMS rate is a tax included in the price (Paraguay).
constexpr int kPaisImpostoIncluso = 5860;

// first counts from 1, as key positions do. The comparison with SomenteNumeros refuses text that
// toInt would accept, such as "+12" or " 12". Callers ask for at most 9 digits, which fit an int.
int keyField(const QString &chave, qsizetype first, qsizetype count)
{
    const QString field = chave.mid(first - 1, count);
    bool ok = false;
    const int value = field.toInt(&ok);
    if (!ok || SomenteNumeros(field) != field)
        throw shell::ConversionError::notAnInteger(field);
    return value;
}

// Rounded to `decimals` places as the system rounds amounts: divided by 10^-decimals, halves to
// even, multiplied back.
double roundTo(double value, int decimals)
{
    const double factor = std::pow(10.0, -decimals);
    return ArredondaDecimais(0, value / factor) * factor;
}

double R2(double value)
{
    return roundTo(value, 2);
}

// The range check also serves Embaralha: a byte from 0 to 254 XORed with a character up to 0x7e
// still fits two hex digits. The error names the setting and its file, not the value.
QString fixedScramblerKey()
{
    const QString key =
        shell::DeploymentSettings::required(shell::DeploymentSettings::chaveEmbaralha);
    bool wellFormed = key.size() == 47;
    for (QChar c : key)
        wellFormed = wellFormed && c.unicode() >= 0x20 && c.unicode() <= 0x7e;
    if (!wellFormed) {
        throw shell::Error(
            QStringLiteral("A chave fixa de embaralhamento (\"%1\" no arquivo %2) deve ter 47 "
                           "caracteres imprimíveis; escreva o valor entre aspas duplas.")
                .arg(shell::DeploymentSettings::chaveEmbaralha,
                     shell::DeploymentSettings::filePath()));
    }
    return key;
}

// Pads to two digits, so 10 becomes "0A". A value above 255 would give three and shift every pair
// after it.
QString hexPair(uint value)
{
    return QString::number(value, 16).toUpper().rightJustified(2, u'0');
}

uint parseHexPair(const QString &pair)
{
    uint value = 0;
    for (QChar c : pair) {
        const int digit = QStringLiteral("0123456789abcdef").indexOf(c.toLower());
        if (digit < 0)
            throw shell::ConversionError::notAnInteger(u'$' + pair);
        value = value * 16 + uint(digit);
    }
    return value;
}

// Blanks as the system trims them: every character up to the space.
QString trimmedBlanks(const QString &text)
{
    // Unlike QString::trimmed, this removes all control characters at the ends but keeps a
    // no-break space. Text of blanks only becomes empty.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= u' ')
        ++start;
    while (end > start && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace

// An empty mensagens on return means the key passed. Length and check digit each end the check at
// once; after them, field differences are collected and reported together. With an empty cnpj only
// those first two tests run. A non-digit in a numeric field raises ConversionError.
void ValidaChaveAcesso(const QString &chave, int uf, const QString &cnpj, QString &mensagens,
                       const QString &cnpj2, int numero, int serie, int modelo, const QDate &data)
{
    mensagens.clear();
    if (chave.size() != 44) {
        mensagens = QStringLiteral("Chave de Acesso deve possuir 44 dígitos") + kLineEnd;
        return;
    }
    if (chave.mid(43, 1) != DigitoModulo11(chave.left(43), 9, false)) {
        mensagens = QStringLiteral("Chave de Acesso Inválida!") + kLineEnd;
        return;
    }
    if (cnpj.isEmpty())
        return;

    QString lines;
    auto check = [&lines](bool differs, const char16_t *line) {
        if (differs)
            lines += QString::fromUtf16(line) + kLineEnd;
    };
    // Counted from 1, the key holds state 1-2, year 3-4, month 5-6, issuer 7-20, model 21-22,
    // series 23-25, number 26-34 and the check digit at 44.
    const int serieChave = keyField(chave, 23, 3);
    const bool serieProdutor = serieChave >= 890 && serieChave <= 899;
    const QString cnpjChave = chave.mid(6, 14);

    check(keyField(chave, 1, 2) != uf, u"   Estado inválido");
    check(chave.mid(4, 2) != data.toString(QStringLiteral("MM")), u"   Mês Inválido");
    check(chave.mid(2, 2) != data.toString(QStringLiteral("yy")), u"   Ano Inválido");
    // Accepted issuers: the typed one, the firm itself (cnpj2) and anyone on a producer's series.
    check(cnpjChave != AlinhaDireitaZeros(cnpj, 14) && !cnpj2.isEmpty() && cnpjChave != cnpj2 &&
              !serieProdutor,
          u"   CNPJ/CPF inválido");
    check(keyField(chave, 21, 2) != modelo, u"   Modelo inválido");
    check(serieChave != serie, u"   Série inválida");
    check(keyField(chave, 26, 9) != numero, u"   Número inválido");

    if (!lines.isEmpty()) {
        mensagens =
            QStringLiteral("Divergencia entre Chave de Acesso e Informação Digitada na Nota: ") +
            kLineEnd + lines + QStringLiteral("Por Favor Corrija a Informação e Tente Novamente!");
    }
}

// Shares rounded per item may not add up to the note's amount: 10.00 over three equal items gives
// 3.33 each, 9.99 in all. The difference goes to the note's largest item alone; with a difference
// of 0.01 its share becomes 3.34.
void AjustaDiferencaRateio(double &DescontoItem, double &DespesasItem, double ValorItem,
                           double DescontoNota, double DespesasNota, double SequencialItem,
                           double SequencialNota, const shell::IcmsItemContext &contexto)
{
    if (!(DescontoNota > 0 || DespesasNota > 0))
        return;
    // Checked only once there is something to apportion, so a context without readers is accepted
    // for notes without discount and expenses.
    if (!contexto.diferencaRateio || !contexto.maiorItemDaNota)
        throw std::logic_error("AjustaDiferencaRateio: context without its database readers");

    const std::optional<shell::ApportionmentDifference> difference =
        contexto.diferencaRateio({SequencialNota, SequencialItem, ValorItem, DescontoItem,
                                  DespesasItem, DescontoNota, DespesasNota});
    // Leaves before the second reader is called when there is no difference to place.
    if (!difference ||
        (difference->diferencaDesconto == 0 && difference->diferencaDespesasAcessorias == 0))
        return;
    const std::optional<double> largest = contexto.maiorItemDaNota(SequencialNota);
    if (largest && *largest == SequencialItem) {
        DescontoItem += difference->diferencaDesconto;
        DespesasItem += difference->diferencaDespesasAcessorias;
    }
}

// Type 1 gets the full calculation. Other types either drop the rate (transferencia 0) or take
// base and rate as received (transferencia 1). Flags act only when exactly 1, apart from
// naoConsideraDesconto, where 0 means the discount is deducted.
void CalculaICMSItem(shell::IcmsItemValues &v, const shell::IcmsItemContext &contexto)
{
    v.descontoItem = 0;
    v.despesasItem = 0;
    // A note without a total has nothing to apportion over: the shares stay 0.
    if (v.totalNota != 0) {
        // An item of 200 in a note of 1000 is 20 percent, so a note discount of 50 gives it 10.00.
        if (v.descontoNota > 0)
            v.descontoItem = R2(v.valorItem * 100 / v.totalNota * v.descontoNota / 100);
        if (v.despesasNota > 0)
            v.despesasItem = R2(v.valorItem * 100 / v.totalNota * v.despesasNota / 100);
        if (v.ajustaRateio == 1) {
            AjustaDiferencaRateio(v.descontoItem, v.despesasItem, v.valorItem, v.descontoNota,
                                  v.despesasNota, v.sequencialItem, v.sequencialNota, contexto);
        }
    }

    double valor = v.valorItem + v.ipi + v.despesasItem + v.frete;
    if (v.naoConsideraDesconto == 0)
        valor -= v.descontoItem;
    // Captures v by reference, so it sees changes made to reducao before the call, while valor is
    // fixed here. With valor 205 and a reduction of 10 percent, 20.50 comes off and the base is
    // 184.50.
    auto recomputeBase = [&v, valor] {
        const double reduction = R2(valor * v.reducao / 100);
        v.base = R2(valor - reduction);
    };

    if (v.tipoTributacao != 1 && v.transferencia == 0) {
        // Rate and reduction are cleared before the base is recomputed, so the base becomes the
        // full valor.
        v.aliquota = 0;
        v.reducao = 0;
        if (v.base == 0 || v.atualizaBase == 1)
            recomputeBase();
        if (v.calculaValor == 1)
            v.valorIcms = 0;
        return;
    }
    if (v.tipoTributacao != 1 && v.transferencia == 1) {
        v.valorIcms = R2(v.base * v.aliquota / 100) * (1 - v.percentualDiferido / 100);
        return;
    }

    // A base already filled in is kept unless atualizaBase asks for a new one.
    if ((v.base == 0 || v.atualizaBase == 1) && v.valorItem > 0)
        recomputeBase();
    if (v.calculaValor != 1)
        return;

    if (contexto.codigoPaisEmpresa != kPaisImpostoIncluso) {
        v.valorIcms = R2(v.base * v.aliquota / 100);
    } else {
        // The rate is a tax included in the price; the national currency has no cents.
        const int decimals = contexto.notaEmMoedaNacional ? 0 : 2;
        // The base must arrive with the tax inside. At 10 percent, 110000 is divided by 11: the
        // tax is 10000 and the base left is 100000. A rate of 0 is handled apart because it would
        // divide by zero.
        v.base = roundTo(v.base, decimals);
        v.valorIcms =
            v.aliquota == 0 ? 0 : roundTo(v.base / ((100 + v.aliquota) / v.aliquota), decimals);
        v.base = v.base - v.valorIcms;
    }
    // The deferred part comes off after rounding and the result is not rounded again: 33.21 with
    // 50 percent deferred gives 16.605.
    v.valorIcms = v.valorIcms * (1 - v.percentualDiferido / 100);
}

void CalculaICMSItem(double &Aliquota, double &Reducao, double &Base, double DescontoNota,
                     double ValorItem, double TotalNota, double DespesasNota, double Frete,
                     double IPI, double TipoTributacao, double AjustaRateio, double &DescontoItem,
                     double &DespesasItem, double &ValorICMS, double AtualizaBase,
                     double CalculaValor, double SequencialNota, double SequencialItem,
                     double NaoConsideraDesconto, double Transferencia, double PercentualDiferido,
                     const shell::IcmsItemContext &contexto)
{
    // Filled by position, so this order must match the members of IcmsItemValues; with so many
    // doubles the compiler would not notice a swap. Results are copied back only after the
    // calculation, so an exception leaves the caller's variables unchanged.
    shell::IcmsItemValues v{Aliquota,
                            Reducao,
                            Base,
                            DescontoNota,
                            ValorItem,
                            TotalNota,
                            DespesasNota,
                            Frete,
                            IPI,
                            TipoTributacao,
                            AjustaRateio,
                            DescontoItem,
                            DespesasItem,
                            ValorICMS,
                            AtualizaBase,
                            CalculaValor,
                            SequencialNota,
                            SequencialItem,
                            NaoConsideraDesconto,
                            Transferencia,
                            PercentualDiferido};
    CalculaICMSItem(v, contexto);
    Aliquota = v.aliquota;
    Reducao = v.reducao;
    Base = v.base;
    DescontoItem = v.descontoItem;
    DespesasItem = v.despesasItem;
    ValorICMS = v.valorIcms;
}

// "E" writes a random start byte and then one hex pair per character, so the same text differs at
// each call; "D" reverses it with the same chave. Other modes give an empty string. Text
// characters from 1 to 254 survive the round trip, and chave must stay within 0xFF to fit the
// pairs.
QString Embaralha(const QString &modo, const QString &texto, const QString &chave)
{
    if (modo != QStringLiteral("E") && modo != QStringLiteral("D"))
        return {};
    const QString key = chave + fixedScramblerKey();
    QString result;

    if (modo == QStringLiteral("E")) {
        uint v = QRandomGenerator::global()->bounded(256u);
        result = hexPair(v);
        for (qsizetype i = 0; i < texto.size(); ++i) {
            const uint k = key.at(i % key.size()).unicode();
            // Each byte depends on the one before. With v 10, 'A' (65) and key character 32, the
            // sum 75 XOR 32 gives 107, written "6B".
            v = ((v + texto.at(i).unicode()) % 255) ^ k;
            result += hexPair(v);
        }
        return result;
    }

    if (texto.size() < 2)
        return {};
    int v = int(parseHexPair(texto.left(2)));
    // Reads whole pairs only; a single digit left at the end is ignored.
    for (qsizetype i = 2, n = 0; i + 1 < texto.size(); i += 2, ++n) {
        const int w = int(parseHexPair(texto.mid(i, 2)));
        const int d = w ^ int(key.at(n % key.size()).unicode());
        // Undoes the sum modulo 255: 107 XOR 32 is 75, and 75 less the previous 10 is 65. When v
        // is not below d the sum had wrapped, so 255 is added back.
        result += QChar(char16_t(v < d ? d - v : d - v + 255));
        v = w;
    }
    return result;
}

// Every character of delimitadores separates on its own. Line breaks are removed first and never
// split. Empty pieces are kept: "a;b,,c" with ";," gives a, b, an empty piece and c, and a closing
// delimiter adds an empty last piece.
QStringList DivideTexto(const QString &texto, const QString &delimitadores)
{
    QString text = texto;
    text.remove(u'\r');
    text.remove(u'\n');
    QStringList pieces;
    if (text.isEmpty())
        return pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (delimitadores.contains(text.at(i))) {
            pieces << text.mid(start, i - start);
            start = i + 1;
        }
    }
    pieces << text.mid(start);
    return pieces;
}

// Months count from 1; 0 or 13 gives an empty string.
QString NomeMes(int mes)
{
    static const QStringList kNames = {
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return mes >= 1 && mes <= 12 ? kNames.at(mes - 1) : QString();
}

QString JuntaLinhas(const QString &texto)
{
    // "\r\n" stands first so that a Windows line break counts once, not as two breaks with an
    // empty line between.
    static const QRegularExpression kLineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = texto.split(kLineBreak);
    for (QString &line : lines)
        line = trimmedBlanks(line);
    return trimmedBlanks(lines.join(u' '));
}

// Both values are evaluated before the call, unlike with the ?: operator, so neither may depend on
// the condition being met.
QVariant IIf(bool condicao, const QVariant &seVerdadeiro, const QVariant &seFalso)
{
    return condicao ? seVerdadeiro : seFalso;
}

// Rewrites the argument as well as returning it; on an error the argument is unchanged. Missing
// leading zeros are restored: "1234567000100" becomes "01.234.567/0001-00".
QString FormataCNPJ(QString &cnpj)
{
    const QString digits = SomenteNumeros(cnpj);
    const QString asNumber = NumeroQuinzeDigitos(digits);
    if (digits.isEmpty() || asNumber.size() > 15 || asNumber.at(0) != u'0')
        throw shell::ConversionError::notAnInteger(digits);
    // The first of the 15 digits was checked to be zero, so dropping it leaves exactly the 14 of a
    // CNPJ.
    const QString d = asNumber.mid(1);
    cnpj = d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' +
           d.mid(12, 2);
    return cnpj;
}

QString MascaraCPFCNPJ(const QString &texto)
{
    for (QChar c : texto)
        if (!c.isDigit() && !QStringLiteral(".-/ ").contains(c))
            return texto; // a foreign id keeps its letters
    // Separators already present are dropped and set anew, so masked input comes out the same.
    // Lengths other than 14 and 11 return the text unchanged.
    const QString d = SomenteNumeros(texto);
    if (d.size() == 14)
        return d.mid(0, 2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' +
               d.mid(12, 2);
    if (d.size() == 11)
        return d.mid(0, 3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9, 2);
    return texto;
}

// Replaces one for one, so the length stays: "NF 1/2:A" becomes "NF 1-2-A". Folder separators are
// replaced too, so pass a bare name, not a path.
QString LimpaNomeArquivo(const QString &nome)
{
    QString result = nome;
    for (QChar &c : result) {
        if (QStringLiteral("\"*/:<>?\\|").contains(c))
            c = u'-';
    }
    return result;
}
