-- NORVA_MAN: plant maintenance. Only what the module reads so far: the service orders a cost line
-- may name and the plant objects (assets kept by maintenance).
CREATE SCHEMA norva_man;

CREATE TABLE norva_man.ordem_servico (
    sequencial_ordem_servico numeric(10) PRIMARY KEY,
    descricao_ordem_servico  varchar(400),
    data_abertura            timestamp(0),
    -- set when the order is closed
    data_encerramento        timestamp(0)
);
CREATE INDEX ordem_servico_i_abertura ON norva_man.ordem_servico (data_abertura);

CREATE TABLE norva_man.objeto_industria (
    id_objeto_industria numeric(10) PRIMARY KEY,
    id_bem              numeric(10) NOT NULL
);
CREATE INDEX objeto_industria_i_bem ON norva_man.objeto_industria (id_bem);
