-- NORVA_FIN.PKG_TITULO_PAGAR, stand-in: the items' notes of a document in the observations of its
-- payables, and the amounts of a title. The titles of a document are those allotted to it
-- (NORVA_MAT.VENCIMENTOS_NOTA) and those that name it. Commits nothing.
CREATE SCHEMA IF NOT EXISTS pkg_titulo_pagar;

-- The start of the line the items' notes take in a title's observations.
CREATE OR REPLACE FUNCTION pkg_titulo_pagar.marca_itens() RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$ SELECT CAST('[Itens da nota] ' AS varchar) $$;

-- The observations without the items' line.
CREATE OR REPLACE FUNCTION pkg_titulo_pagar.sem_itens(p_observacao varchar) RETURNS varchar
LANGUAGE sql IMMUTABLE AS $$
    SELECT CAST(nullif(rtrim(regexp_replace(p_observacao,
                                            '(^|\n)' || regexp_replace(pkg_titulo_pagar.marca_itens(),
                                                                       '([][\\^$.|?*+(){}])', '\\\1', 'g')
                                                     || '[^\n]*',
                                            '', 'g'),
                             E'\n'), '') AS varchar)
$$;

CREATE OR REPLACE PROCEDURE pkg_titulo_pagar.apagar_itens_obs_titulo(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_titulo_pagar.apagar_itens_obs_titulo',
                                   CAST(p_sequencial_nota AS varchar));
    UPDATE norva_fin.titulo_pagar t
       SET observacao = pkg_titulo_pagar.sem_itens(t.observacao)
     WHERE (t.sequencial_titulo_pagar IN (SELECT v.sequencial_titulo_pagar FROM norva_mat.vencimentos_nota v
                                           WHERE v.sequencial_nota_entrada = p_sequencial_nota)
            OR t.sequencial_nota_entrada = p_sequencial_nota)
       AND t.observacao IS DISTINCT FROM pkg_titulo_pagar.sem_itens(t.observacao);
END
$$;

-- Adds one line with the notes of the document's items (material and note, in item order) to the
-- observations of its titles, in place of the line an earlier call added; the observations keep
-- what was typed.
CREATE OR REPLACE PROCEDURE pkg_titulo_pagar.concatena_itens_obs_titulo(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_itens varchar;
BEGIN
    PERFORM norva.registra_chamada('pkg_titulo_pagar.concatena_itens_obs_titulo',
                                   CAST(p_sequencial_nota AS varchar));
    SELECT string_agg(concat_ws(' - ', i.codigo_material, trim(i.detalhes)), '; '
                      ORDER BY i.sequencial_item_entrada)
      INTO v_itens
      FROM norva_mat.item_entrada i
     WHERE i.sequencial_nota_entrada = p_sequencial_nota AND nullif(trim(i.detalhes), '') IS NOT NULL;
    UPDATE norva_fin.titulo_pagar t
       SET observacao = CAST(substr(concat_ws(E'\n', pkg_titulo_pagar.sem_itens(t.observacao),
                                               pkg_titulo_pagar.marca_itens() || v_itens), 1, 4000)
                              AS varchar)
     WHERE t.sequencial_titulo_pagar IN (SELECT v.sequencial_titulo_pagar FROM norva_mat.vencimentos_nota v
                                          WHERE v.sequencial_nota_entrada = p_sequencial_nota)
        OR t.sequencial_nota_entrada = p_sequencial_nota;
END
$$;

-- The amounts of a title. A payment counts up to a date when it was made on or before that day and
-- no reversal on or before that day undoes it (payments by compensation, pagamento_fatura, are
-- never reversed); a NULL date counts every payment. Nothing here writes. PL/pgSQL, so that each
-- statement is planned once per session: a list calls these for every title it shows.

-- What the counting payments of a title settled (paid less their increases, plus their discounts:
-- 95 paid with a discount of 5 settles 100) and what was paid, both in the index asked for. A
-- payment in another currency goes through national currency: its own rate is its VALOR_COTACAO
-- (the rate of the foreign index involved) or that index's value on the day.
-- p_indice_titulo is the title's own index (the currency of a payment that names none).
CREATE OR REPLACE FUNCTION pkg_titulo_pagar.pagamentos(p_sequencial_titulo_pagar numeric,
                                                       p_data timestamp, p_codigo_indice numeric,
                                                       p_indice_titulo numeric,
                                                       OUT liquidado numeric, OUT pago numeric)
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_fim timestamp := date_trunc('day', p_data) + interval '1 day';
BEGIN
    SELECT coalesce(sum(a.liquidado * a.fator), 0), coalesce(sum(a.pago * a.fator), 0)
      INTO liquidado, pago
      FROM (SELECT b.liquidado, b.pago,
                   CASE WHEN b.moeda IS NOT DISTINCT FROM p_codigo_indice THEN CAST(1 AS numeric)
                        ELSE CASE WHEN norva_fin.indice_nacional(b.moeda) THEN 1
                                  ELSE coalesce(nullif(b.cotacao, 0), norva_fin.valor_indice(b.moeda, b.data)) END
                           / CASE WHEN norva_fin.indice_nacional(p_codigo_indice) THEN 1
                                  WHEN norva_fin.indice_nacional(b.moeda)
                                       THEN coalesce(nullif(b.cotacao, 0), norva_fin.valor_indice(p_codigo_indice, b.data))
                                  ELSE norva_fin.valor_indice(p_codigo_indice, b.data) END END fator
              FROM (SELECT coalesce(pt.valor_liquido, 0) - coalesce(pt.juros, 0) - coalesce(pt.multa, 0)
                           + coalesce(pt.desconto, 0) + coalesce(pt.abatimento, 0) liquidado,
                           coalesce(pt.valor_liquido, 0) pago, coalesce(pt.moeda_pagamento, p_indice_titulo) moeda,
                           pt.valor_cotacao cotacao, pt.data
                      FROM norva_fin.pagamento_titulo pt
                     WHERE pt.sequencial_titulo_pagar = p_sequencial_titulo_pagar
                       AND (v_fim IS NULL OR pt.data < v_fim)
                       AND NOT EXISTS (SELECT 1 FROM norva_fin.estorno_pagamento_titulo ept
                                         JOIN norva_fin.estorno_pagamento ep
                                           ON ep.id_estorno_pagamento = ept.id_estorno_pagamento
                                        WHERE ept.sequencial_pagamento_titulo = pt.sequencial_pagamento_titulo
                                          AND (v_fim IS NULL OR ep.data < v_fim))
                    UNION ALL
                    SELECT coalesce(pf.valor_liquido, 0) - coalesce(pf.juros, 0) - coalesce(pf.multa, 0)
                           + coalesce(pf.desconto, 0) + coalesce(pf.abatimento, 0),
                           coalesce(pf.valor_liquido, 0), p_indice_titulo, NULL, pf.data
                      FROM norva_fin.pagamento_fatura pf
                     WHERE pf.sequencial_titulo_pagar = p_sequencial_titulo_pagar
                       AND (v_fim IS NULL OR pf.data < v_fim)) b) a;
END
$$;

-- VALOR_LIQUIDADO: the part of the title settled up to the date, in the index asked for
-- (unrounded; the callers round).
CREATE OR REPLACE FUNCTION pkg_titulo_pagar.valor_liquidado(p_sequencial_titulo_pagar numeric,
                                                            p_data timestamp, p_codigo_indice numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_indice numeric;
BEGIN
    SELECT t.codigo_indice INTO v_indice FROM norva_fin.titulo_pagar t
     WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar;
    RETURN (pkg_titulo_pagar.pagamentos(p_sequencial_titulo_pagar, p_data, p_codigo_indice, v_indice)).liquidado;
END
$$;

-- VALOR_PAGO: everything paid on the title (increases in, discounts out), in the title's index,
-- whatever the date; NULL for an unknown title.
CREATE OR REPLACE FUNCTION pkg_titulo_pagar.valor_pago(p_sequencial_titulo_pagar numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_indice numeric;
BEGIN
    SELECT t.codigo_indice INTO v_indice FROM norva_fin.titulo_pagar t
     WHERE t.sequencial_titulo_pagar = p_sequencial_titulo_pagar;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    RETURN (pkg_titulo_pagar.pagamentos(p_sequencial_titulo_pagar, NULL, v_indice, v_indice)).pago;
END
$$;

-- VALOR_ABERTO: VALOR less what the payments settled up to the date, in the title's index, never
-- below 0; NULL for an unknown title.
CREATE OR REPLACE FUNCTION pkg_titulo_pagar.valor_aberto(p_sequencial_titulo_pagar numeric,
                                                         p_data timestamp)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    t record;
BEGIN
    SELECT t1.valor, t1.codigo_indice INTO t FROM norva_fin.titulo_pagar t1
     WHERE t1.sequencial_titulo_pagar = p_sequencial_titulo_pagar;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    RETURN greatest(0, coalesce(t.valor, 0)
                       - (pkg_titulo_pagar.pagamentos(p_sequencial_titulo_pagar, p_data, t.codigo_indice, t.codigo_indice)).liquidado);
END
$$;

-- VALOR_ATUALIZADO: the open amount at the date plus, once the date is past the due date, the
-- fine (MULTA) and one daily charge (MORA_DIARIA) per day late, counted in whole days; a title
-- with nothing open owes no charges.
CREATE OR REPLACE FUNCTION pkg_titulo_pagar.valor_atualizado(p_sequencial_titulo_pagar numeric,
                                                             p_data timestamp)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    t        record;
    v_aberto numeric := pkg_titulo_pagar.valor_aberto(p_sequencial_titulo_pagar, p_data);
    v_dias   integer;
BEGIN
    SELECT t1.multa, t1.mora_diaria, t1.data_vencimento INTO t FROM norva_fin.titulo_pagar t1
     WHERE t1.sequencial_titulo_pagar = p_sequencial_titulo_pagar;
    v_dias := CAST(date_trunc('day', p_data) AS date) - CAST(date_trunc('day', t.data_vencimento) AS date);
    IF v_aberto > 0 AND v_dias > 0 THEN
        RETURN v_aberto + coalesce(t.multa, 0) + coalesce(t.mora_diaria, 0) * v_dias;
    END IF;
    RETURN v_aberto;
END
$$;

-- ATUALIZAIMPOSTOTITULODATAPGTO: the withheld-tax titles of a document after one of its titles is
-- removed; the suite's rule, here only its call is logged.
CREATE OR REPLACE PROCEDURE pkg_titulo_pagar.atualizaimpostotitulodatapgto(
    p_sequencial_nota_entrada numeric, p_seq_tributacao_entrada numeric, p_codigo_empresa numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_titulo_pagar.atualizaimpostotitulodatapgto',
                                   concat_ws(', ', p_sequencial_nota_entrada,
                                             coalesce(CAST(p_seq_tributacao_entrada AS varchar), 'null'),
                                             p_codigo_empresa));
END
$$;

-- VALORCOMPENSACAOADIANTAMENTO: what an advance title has paid of other titles (their payments
-- with the advance); 0 for a title that paid none.
CREATE OR REPLACE FUNCTION pkg_titulo_pagar.valorcompensacaoadiantamento(p_sequencial_titulo_pagar numeric)
RETURNS numeric
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v numeric;
BEGIN
    SELECT coalesce(sum(p.valor_pago), 0) INTO v
      FROM norva_fin.pagamento_tit_com_adiantamento p
     WHERE p.sequencial_titulo_adiantamento = p_sequencial_titulo_pagar;
    RETURN v;
END
$$;
