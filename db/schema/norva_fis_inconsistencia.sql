-- NORVA_FIS.INCONSISTENCIA_CONTABILIZACAO: the inconsistencies the online accounting posting found,
-- kept per session like NORVA.CLAUSULA_IN, so that each user lists and clears only their own.
CREATE TABLE norva_fis.inconsistencia_contabilizacao_sessao (
    sessao         numeric DEFAULT norva.sessao_atual() NOT NULL,
    codigo_empresa numeric(10),
    data           timestamp(0),
    chave          varchar(100),
    especie        varchar(30),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX inconsistencia_contabilizacao_sessao_i1
    ON norva_fis.inconsistencia_contabilizacao_sessao (sessao);

CREATE VIEW norva_fis.inconsistencia_contabilizacao AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM norva_fis.inconsistencia_contabilizacao_sessao
     WHERE sessao = norva.sessao_atual();
