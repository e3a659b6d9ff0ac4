-- NORVA_COOP: the cooperative's register of its members' rural properties, whose address,
-- registration and tax id a note printed for a member may carry.
CREATE SCHEMA norva_coop;

-- A member's rural property: INSCRICAO_ESTADUAL its state registration, INSCRICAO_PRODUTOR the
-- producer registration printed when it has none; CNPJ its own tax id, as typed.
CREATE TABLE norva_coop.propriedade_rural (
    id_propriedade_rural numeric(10) PRIMARY KEY,
    endereco             varchar(200),
    bairro               varchar(60),
    cidade               varchar(100),
    cep                  varchar(9),
    uf                   varchar(2),
    inscricao_estadual   varchar(20),
    inscricao_produtor   varchar(30),
    cnpj                 varchar(20)
);
