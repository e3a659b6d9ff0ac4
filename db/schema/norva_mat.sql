-- NORVA_MAT: materials, tax natures (CFOP) and incoming documents.
CREATE SCHEMA norva_mat;

CREATE SEQUENCE norva_mat.sq_nota_entrada;

CREATE TABLE norva_mat.natureza_operacao (
    codigo_natureza_operacao numeric PRIMARY KEY,
    descricao                varchar(200),
    tipo_natureza            varchar(10),
    operacao_st_dief         numeric,
    operacao_st_dief_sem     numeric
);
