-- NORVA_ACAD: the academic module's enrolments, as far as an academic payable ("C") reads them:
-- an enrolment's series belongs to a course of one company.
CREATE SCHEMA norva_acad;

CREATE TABLE norva_acad.pessoa (
    id_pessoa numeric(10) PRIMARY KEY,
    nome      varchar(100)
);

CREATE TABLE norva_acad.curso (
    id_curso       numeric(10) PRIMARY KEY,
    codigo_empresa numeric(10) NOT NULL,
    descricao      varchar(100)
);

CREATE TABLE norva_acad.serie (
    id_serie  numeric(10) PRIMARY KEY,
    id_curso  numeric(10) NOT NULL,
    descricao varchar(100)
);

CREATE TABLE norva_acad.matricula (
    id_matricula          numeric(10) PRIMARY KEY,
    id_serie              numeric(10) NOT NULL,
    id_pessoa_matriculada numeric(10),
    data_matricula        timestamp(0)
);
