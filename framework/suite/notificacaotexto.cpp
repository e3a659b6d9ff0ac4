/*
 * Independent helpers that check the form of an e-mail address, measure and format file sizes, and
 * expand tags in a text.
 */
#include <framework/suite/notificacaotexto.h>

#include <framework/suite/TTag.h>

#include <platform/ui/formats.h>

#include <QFileInfo>

bool ValidaEmail(const QString &email)
{
    static const QString proibidos =
        QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:/\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³");
    if (email.size() <= 7 || email.count(QLatin1Char('@')) != 1 ||
        !email.contains(QLatin1Char('.')))
        return false;
    auto isEnd = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('@'); };
    if (isEnd(email.front()) || isEnd(email.back()))
        return false;
    const qsizetype at = email.indexOf(QLatin1Char('@'));
    // Both neighbours exist, since an @ at either end was rejected above.
    if (email.at(at + 1) == QLatin1Char('.') || email.at(at - 1) == QLatin1Char('.'))
        return false;
    for (QChar c : email)
        if (c.isNull() || proibidos.contains(c))
            return false;
    return true;
}

QString FormataTamanhoArquivo(qint64 bytes)
{
    const double b = double(bytes);
    // The limits are exclusive: exactly 1048576 bytes is shown as 1024 in Kb.
    if (bytes > 1073741824)
        return ui::formatFloat(QStringLiteral("#.##"), b / 1073741824.0) + QStringLiteral(" Gb");
    if (bytes > 1048576)
        return ui::formatFloat(QStringLiteral("#.##"), b / 1048576.0) + QStringLiteral(" Mb");
    if (bytes <= 1024)
        return ui::formatFloat(QStringLiteral("#.##"), b) + QStringLiteral(" bytes");
    return ui::formatFloat(QStringLiteral("#.##"), b / 1024.0) + QStringLiteral(" Kb");
}

qint64 TamanhoArquivoBytes(const QString &arquivo)
{
    const QFileInfo info(arquivo);
    // -1 keeps a missing file or a folder apart from an empty file, which gives 0.
    return info.exists() && info.isFile() ? info.size() : -1;
}

QString SubstituiVariavelMensagem(const std::vector<std::shared_ptr<TTag>> &ListaTags,
                                  const QString &mensagemOriginal)
{
    QString texto = mensagemOriginal;
    // Tags apply in list order to the text already changed, so a value containing a later tag's
    // name is expanded too. An empty name is skipped because replacing it would insert the value
    // around every character.
    for (const auto &tag : ListaTags)
        if (tag && !tag->variavel.isEmpty())
            texto.replace(tag->variavel, tag->valor.toString(), Qt::CaseInsensitive);
    return texto;
}
