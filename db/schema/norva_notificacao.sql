-- NORVA: the e-mail notification queue (rows sent by another service of the suite), its
-- attachments, the notification processes and their stored texts.
CREATE SEQUENCE norva.sq_notificacao;
CREATE SEQUENCE norva.sq_notificacao_anexo;

CREATE TABLE norva.processo_notificacao (
    id_processo_notificacao numeric(10) PRIMARY KEY,
    descricao               varchar(100),
    remetente_default       varchar(200)
);

CREATE TABLE norva.notificacao (
    id_notificacao          numeric(10) PRIMARY KEY,
    id_processo_notificacao numeric(10),
    data_criacao            timestamp(0),
    usuario_criacao         varchar(30),
    tipo                    varchar(1),
    remetente               varchar(200),
    destinatario            varchar(4000),
    assunto                 varchar(400),
    mensagem                text,
    enviado                 numeric(1) DEFAULT 0,
    tabela                  varchar(100),
    chave                   varchar(100),
    codigo_empresa          numeric(10)
);

CREATE TABLE norva.notificacao_anexo (
    id_notificacao_anexo numeric(10) PRIMARY KEY,
    id_notificacao       numeric(10) NOT NULL REFERENCES norva.notificacao,
    anexo                bytea,
    nome_arquivo         varchar(400)
);
CREATE INDEX notificacao_anexo_notificacao ON norva.notificacao_anexo (id_notificacao);

CREATE TABLE norva.auto_texto (
    id_auto_texto           numeric(10) PRIMARY KEY,
    assunto                 varchar(400),
    mensagem                text,
    id_processo_notificacao numeric(10)
);
