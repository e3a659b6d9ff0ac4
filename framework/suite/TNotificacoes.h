#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class TAnexo;
class TEntidade;

/// One e-mail to queue: what it is about (tabela, chave), sender, recipients (separated by
/// ";"), subject, text, attachments and the recipient entity with its message variables.
/// Attachments and the entity may be shared with the dialog or the caller that built them.
class TNotificacoes
{
public:
    TNotificacoes();
    ~TNotificacoes();

    QVariant chave;
    QString tabela;
    QString remetente;
    QString destinatario;
    QString assunto;
    QString mensagem;
    QString nome;
    QVariant codigoEmpresa;
    QVariant idProcesso;
    std::vector<std::shared_ptr<TAnexo>> ListaAnexos;
    std::shared_ptr<TEntidade> Entidade;
};
