-- NORVA_RH: staff. Only what the module reads so far.
CREATE SCHEMA norva_rh;

CREATE TABLE norva_rh.funcionario (
    codigo_funcionario           numeric(10) PRIMARY KEY,
    nome                         varchar(100),
    username                     varchar(30),
    id_entidade                  numeric(10),
    -- 0: may not bill a CT-e; NULL counts as allowed
    cte_permitir_faturar         numeric(1),
    permite_cliente_dev_romaneio numeric(1),
    -- payables: 0 (or no row) sees only the titles the user created; may delete occurrences; may
    -- change a title's distribution
    visualizar_titulo_pagar      numeric(1),
    permite_excluir_ocorrencia   numeric(1),
    alterar_distribuicao         numeric(1),
    -- 0 (or no row): may not add, change or delete a title's cost distribution
    permite_excluir_distrib_fin  numeric(1)
);
CREATE INDEX funcionario_i1 ON norva_rh.funcionario (username);

-- GPS payment codes of the social-security payments (a payment modality's ID_PARAMETRO_PAGAMENTO_INSS).
CREATE TABLE norva_rh.parametro_pagamento_inss (
    id_parametro_pagamento_inss numeric(10) PRIMARY KEY,
    codigo                      numeric(6),
    descricao                   varchar(400)
);
