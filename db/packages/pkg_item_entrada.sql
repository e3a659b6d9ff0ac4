-- NORVA_MAT.PKG_ITEM_ENTRADA, stand-in: the items a document takes from its purchase orders.
CREATE SCHEMA IF NOT EXISTS pkg_item_entrada;

-- Adds, for the given orders, one item per order material the document does not carry yet, with
-- the order's open quantity (fully received lines are left out) and unit value. Commits nothing.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.insere_itens_ordens(p_sequencial_nota numeric,
                                                                 p_ano numeric, p_ordem numeric)
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO norva_mat.item_entrada
           (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
            codigo_unidade_medida, quantidade, quantidade_und, valor_unitario, valor_unitario_item,
            valor_mercadoria, valor_total)
    SELECT nextval('norva_mat.sq_item_entrada'), p_sequencial_nota, c.codigo_material,
           c.codigo_almoxarifado, c.codigo_unidade_medida, c.saldo, c.saldo, c.valor_unitario,
           c.valor_unitario, round(c.saldo * coalesce(c.valor_unitario, 0), 2),
           round(c.saldo * coalesce(c.valor_unitario, 0), 2)
      FROM (SELECT DISTINCT ON (ic.codigo_material) ic.*,
                   coalesce(ic.quantidade, 0) - coalesce(ic.quantidade_recebida, 0) saldo
              FROM norva_mat.ordem_compra_entregue o
              JOIN norva_mat.item_compra ic
                ON ic.ano_ordem_compra = o.ano_ordem_compra
               AND ic.numero_ordem_compra = o.numero_ordem_compra
             WHERE o.sequencial_nota_entrada = p_sequencial_nota
               AND (p_ano IS NULL OR (o.ano_ordem_compra = p_ano AND o.numero_ordem_compra = p_ordem))
               AND coalesce(ic.quantidade, 0) - coalesce(ic.quantidade_recebida, 0) > 0
               AND NOT EXISTS (SELECT 1 FROM norva_mat.item_entrada i
                                WHERE i.sequencial_nota_entrada = p_sequencial_nota
                                  AND i.codigo_material = ic.codigo_material)
             ORDER BY ic.codigo_material, ic.ano_ordem_compra, ic.numero_ordem_compra) c
     ORDER BY c.codigo_material;
END
$$;

-- Every order linked to the document.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.gera_item_entrada(p_sequencial_nota numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_item_entrada.gera_item_entrada',
                                   CAST(p_sequencial_nota AS varchar));
    CALL pkg_item_entrada.insere_itens_ordens(p_sequencial_nota, NULL, NULL);
END
$$;

-- One order (year, number) of the document.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.gera_item_entrada(p_sequencial_nota numeric,
                                                               p_ano numeric, p_ordem numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_item_entrada.gera_item_entrada',
                                   concat_ws(', ', p_sequencial_nota, p_ano, p_ordem));
    IF p_ano IS NULL OR p_ordem IS NULL THEN
        RAISE EXCEPTION 'Ordem de compra não informada.';
    END IF;
    CALL pkg_item_entrada.insere_itens_ordens(p_sequencial_nota, p_ano, p_ordem);
END
$$;

-- Moves an item's financial distribution from its old shares of the document's discount and
-- accessory expenses to the new ones. The stand-in only records its call; it commits nothing.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.atualizar_distribuicao_financ(
    p_sequencial_item_entrada numeric, p_old_desconto_nota numeric,
    p_old_despesas_acessorias numeric, p_new_desconto_nota numeric,
    p_new_despesas_acessorias numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_item_entrada.atualizar_distribuicao_financ',
                                   concat_ws(', ', p_sequencial_item_entrada, p_old_desconto_nota,
                                             p_old_despesas_acessorias, p_new_desconto_nota,
                                             p_new_despesas_acessorias));
END
$$;

-- The asset register of an item. Codes are one register over every company: whoever checks a
-- code and then creates assets holds this transaction's lock of the register first, so two saves
-- cannot both take the same free code. None of these commits.

-- The register's lock, held until the caller's transaction ends (a table of its own, so that
-- it never waits on the writes to the register itself).
CREATE OR REPLACE FUNCTION pkg_item_entrada.bloqueia_registro_bem() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    LOCK TABLE norva_fis.bem_registro IN EXCLUSIVE MODE;
END
$$;

-- The item's serial-and-plate rows padded or trimmed to the quantity (the last ones go first).
CREATE OR REPLACE PROCEDURE pkg_item_entrada.gera_item_entrada_bem(p_sequencial_item_entrada numeric,
                                                                   p_quantidade_new numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_quantidade integer := greatest(coalesce(trunc(p_quantidade_new), 0), 0);
    v_existentes integer;
BEGIN
    PERFORM norva.registra_chamada('pkg_item_entrada.gera_item_entrada_bem',
                                   concat_ws(', ', p_sequencial_item_entrada, p_quantidade_new));
    SELECT count(*) INTO v_existentes FROM norva_mat.item_entrada_bem
     WHERE sequencial_item_entrada = p_sequencial_item_entrada;
    IF v_existentes > v_quantidade THEN
        DELETE FROM norva_mat.item_entrada_bem
         WHERE id_item_entrada_bem IN (SELECT id_item_entrada_bem FROM norva_mat.item_entrada_bem
                                        WHERE sequencial_item_entrada = p_sequencial_item_entrada
                                        ORDER BY id_item_entrada_bem DESC
                                        LIMIT v_existentes - v_quantidade);
    ELSIF v_existentes < v_quantidade THEN
        INSERT INTO norva_mat.item_entrada_bem (id_item_entrada_bem, sequencial_item_entrada)
        SELECT nextval('norva_mat.sq_item_entrada_bem'), p_sequencial_item_entrada
          FROM generate_series(1, v_quantidade - v_existentes);
    END IF;
END
$$;

-- The item's assets that are not written off removed, their serial rows unlinked.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.excluir_bem(p_sequencial_item_entrada numeric)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('pkg_item_entrada.excluir_bem',
                                   CAST(p_sequencial_item_entrada AS varchar));
    UPDATE norva_mat.item_entrada_bem s SET id_bem = NULL
     WHERE s.sequencial_item_entrada = p_sequencial_item_entrada
       AND s.id_bem IN (SELECT b.id_bem FROM norva_fis.bem b
                         WHERE b.sequencial_item_entrada = p_sequencial_item_entrada
                           AND b.data_baixa IS NULL);
    DELETE FROM norva_fis.bem
     WHERE sequencial_item_entrada = p_sequencial_item_entrada AND data_baixa IS NULL;
END
$$;

-- The item's assets, one per unit of the quantity: the first coded p_codigo_bem_inicial, the
-- others after the register's highest code; each serial row of the item linked to one of them, in
-- key order, and its serial number given to the asset. A code already in the register fails with
-- the editor's own text. Numbers of empty columns come as 0 (no id), texts as NULL.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.incluir_bem(
    p_sequencial_nota_entrada numeric, p_quantidade numeric, p_sequencial_item_entrada numeric,
    p_descricao_bem varchar, p_complemento_bem varchar, p_id_categoria_bem numeric,
    p_id_marca_bem numeric, p_id_modelo_bem numeric, p_valor_total numeric,
    p_valor_base_depreciacao_bem numeric, p_vida_util_bem numeric, p_taxa_depreciacao_bem numeric,
    p_valor_depreciacao_acumulada numeric, p_codigo_objeto_custo_bem varchar,
    p_id_local_bem varchar, p_responsavel_bem varchar, p_id_bem numeric,
    p_observacao_local_bem varchar, p_codigo_bem_inicial varchar, p_valor_base_ciap numeric,
    p_credita_pis numeric, p_aliquota_pis numeric, p_credita_cofins numeric,
    p_aliquota_cofins numeric, p_id_agregado varchar, p_numero_parcela_ciap_bem numeric,
    p_valor_original_ciap_bem numeric)
LANGUAGE plpgsql AS $$
DECLARE
    v_quantidade integer := greatest(coalesce(trunc(p_quantidade), 0), 0);
    v_primeiro numeric := CAST(nullif(trim(p_codigo_bem_inicial), '') AS numeric);
    v_seguinte numeric;
    v_empresa numeric;
BEGIN
    PERFORM norva.registra_chamada('pkg_item_entrada.incluir_bem',
                                   concat_ws(', ', p_sequencial_nota_entrada, p_quantidade,
                                             p_sequencial_item_entrada, p_codigo_bem_inicial));
    IF v_quantidade = 0 OR v_primeiro IS NULL THEN
        RETURN;
    END IF;
    PERFORM pkg_item_entrada.bloqueia_registro_bem();
    IF EXISTS (SELECT 1 FROM norva_fis.bem WHERE codigo_bem = v_primeiro) THEN
        RAISE EXCEPTION 'O Código do Bem informado já existe! Por favor verifique';
    END IF;
    SELECT codigo_empresa INTO v_empresa FROM norva_mat.nota_entrada
     WHERE sequencial_nota_entrada = p_sequencial_nota_entrada;
    SELECT greatest(coalesce(max(codigo_bem), 0), v_primeiro) INTO v_seguinte FROM norva_fis.bem;
    BEGIN
        WITH novos AS (
            SELECT n, nextval('norva_fis.sq_bem') id_bem,
                   CASE WHEN n = 1 THEN v_primeiro ELSE v_seguinte + n - 1 END codigo_bem
              FROM generate_series(1, v_quantidade) n),
        series AS (
            SELECT s.id_item_entrada_bem, s.numero_serie,
                   row_number() OVER (ORDER BY s.id_item_entrada_bem) n
              FROM norva_mat.item_entrada_bem s
             WHERE s.sequencial_item_entrada = p_sequencial_item_entrada AND s.id_bem IS NULL),
        gravados AS (
            INSERT INTO norva_fis.bem
                   (id_bem, codigo_bem, codigo_empresa, sequencial_item_entrada, descricao,
                    complemento, id_categoria, id_marca_bem, id_modelo_bem, numero_serie,
                    valor_aquisicao, valor_base_depreciacao, vida_util, taxa_depreciacao,
                    valor_depreciacao_acumulada, codigo_objeto_custo, id_local, responsavel,
                    observacao_local, valor_base_ciap, credita_pis, aliquota_pis, credita_cofins,
                    aliquota_cofins, numero_parcela_ciap, valor_original_ciap, id_agregado)
            SELECT novos.id_bem, novos.codigo_bem, v_empresa, p_sequencial_item_entrada,
                   p_descricao_bem, p_complemento_bem, nullif(p_id_categoria_bem, 0),
                   nullif(p_id_marca_bem, 0), nullif(p_id_modelo_bem, 0), series.numero_serie,
                   p_valor_total, p_valor_base_depreciacao_bem, p_vida_util_bem,
                   p_taxa_depreciacao_bem, p_valor_depreciacao_acumulada,
                   nullif(CAST(nullif(trim(p_codigo_objeto_custo_bem), '') AS numeric), 0),
                   nullif(CAST(nullif(trim(p_id_local_bem), '') AS numeric), 0),
                   p_responsavel_bem, p_observacao_local_bem, p_valor_base_ciap, p_credita_pis,
                   p_aliquota_pis, p_credita_cofins, p_aliquota_cofins, p_numero_parcela_ciap_bem,
                   p_valor_original_ciap_bem,
                   nullif(CAST(nullif(trim(p_id_agregado), '') AS numeric), 0)
              FROM novos LEFT JOIN series ON series.n = novos.n
            RETURNING id_bem)
        UPDATE norva_mat.item_entrada_bem s SET id_bem = novos.id_bem
          FROM series, novos
         WHERE s.id_item_entrada_bem = series.id_item_entrada_bem AND series.n = novos.n;
    EXCEPTION WHEN unique_violation THEN
        RAISE EXCEPTION 'O Código do Bem informado já existe! Por favor verifique';
    END;
END
$$;

-- A stored item of an acquisition or transfer category with a first code and no assets gets its
-- serial rows and its assets as incluir_bem gives them: the editor creates assets itself only
-- when the code it proposed was taken meanwhile.
CREATE OR REPLACE FUNCTION pkg_item_entrada.gera_bens_do_item() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    IF NEW.codigo_bem_inicial IS NULL
       OR EXISTS (SELECT 1 FROM norva_fis.bem WHERE sequencial_item_entrada = NEW.sequencial_item_entrada)
       OR NOT EXISTS (SELECT 1 FROM norva_mat.nota_entrada n
                        JOIN norva_mat.categoria_nota_entrada c
                          ON c.sequencial_categoria_entrada = n.sequencial_categoria_entrada
                       WHERE n.sequencial_nota_entrada = NEW.sequencial_nota_entrada
                         AND c.controle_patrimonial = 1
                         AND upper(left(c.operacao_controle_patrimonial, 1)) IN ('A', 'T')) THEN
        RETURN NULL;
    END IF;
    CALL pkg_item_entrada.gera_item_entrada_bem(NEW.sequencial_item_entrada, NEW.quantidade_und);
    CALL pkg_item_entrada.incluir_bem(
        NEW.sequencial_nota_entrada, NEW.quantidade_und, NEW.sequencial_item_entrada,
        NEW.descricao_bem, NEW.complemento_bem, coalesce(NEW.id_categoria_bem, 0),
        coalesce(NEW.id_marca_bem, 0), coalesce(NEW.id_modelo_bem, 0),
        coalesce(NEW.valor_unitario_item, 0), coalesce(NEW.valor_base_depreciacao_bem, 0),
        coalesce(NEW.vida_util_bem, 0), coalesce(NEW.taxa_depreciacao_bem, 0),
        coalesce(NEW.valor_depreciacao_acumulada, 0), CAST(NEW.codigo_objeto_custo_bem AS varchar),
        CAST(NEW.id_local_bem AS varchar), NEW.responsavel_bem, coalesce(NEW.id_bem, 0),
        NEW.observacao_local_bem, CAST(NEW.codigo_bem_inicial AS varchar),
        coalesce(NEW.valor_base_ciap_bem, 0), coalesce(NEW.credita_pis, 0),
        coalesce(NEW.aliquota_pis, 0), coalesce(NEW.credita_cofins, 0),
        coalesce(NEW.aliquota_cofins, 0), CAST(NEW.id_agregado AS varchar),
        coalesce(NEW.numero_parcela_ciap_bem, 0), coalesce(NEW.valor_original_ciap_bem, 0));
    RETURN NULL;
END
$$;
DROP TRIGGER IF EXISTS item_entrada_gera_bens ON norva_mat.item_entrada;
-- Only a row with a first code has anything to make: the others (every imported item) are not
-- handed to the function at all.
CREATE TRIGGER item_entrada_gera_bens AFTER INSERT OR UPDATE OF codigo_bem_inicial
    ON norva_mat.item_entrada FOR EACH ROW WHEN (NEW.codigo_bem_inicial IS NOT NULL)
    EXECUTE FUNCTION pkg_item_entrada.gera_bens_do_item();

-- The DIFAL of an item's rate difference. "U" (single base, "por fora"): the merchandise value is
-- the base and the DIFAL is the difference's share of it. Any other form ("D", double base, "por
-- dentro", or none): the base is the merchandise value without the origin ICMS grossed up by the
-- internal rate, and the DIFAL is the internal ICMS of that base less the origin ICMS (never below
-- 0); an internal rate of 100 or more leaves no such base, so the merchandise value stands. A
-- released base is taken as typed. Both only compute; they commit nothing.
CREATE OR REPLACE FUNCTION pkg_item_entrada.calcula_base_dif_aliquota(
    p_forma_calculo_difal varchar, p_valor_mercadoria numeric, p_diferencial_aliquota numeric,
    p_aliquota_estado_origem numeric, p_aliquota_icms_interno numeric,
    p_libera_base_dif_aliquota numeric, p_base_diferencial_aliquota numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
             WHEN coalesce(p_libera_base_dif_aliquota, 0) = 1 THEN coalesce(p_base_diferencial_aliquota, 0)
             WHEN coalesce(p_forma_calculo_difal, '') <> 'U' AND coalesce(p_aliquota_icms_interno, 0) < 100 THEN
                 round((coalesce(p_valor_mercadoria, 0)
                        - coalesce(p_valor_mercadoria, 0) * coalesce(p_aliquota_estado_origem, 0) / 100)
                       / (1 - coalesce(p_aliquota_icms_interno, 0) / 100), 2)
             ELSE round(coalesce(p_valor_mercadoria, 0), 2)
           END
$$;

CREATE OR REPLACE FUNCTION pkg_item_entrada.calcula_valor_dif_aliquota(
    p_forma_calculo_difal varchar, p_valor_mercadoria numeric, p_base_diferencial_aliquota numeric,
    p_diferencial_aliquota numeric, p_aliquota_icms_interno numeric,
    p_aliquota_estado_origem numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
             WHEN coalesce(p_forma_calculo_difal, '') <> 'U' AND coalesce(p_aliquota_icms_interno, 0) < 100 THEN
                 greatest(round(coalesce(p_base_diferencial_aliquota, 0) * coalesce(p_aliquota_icms_interno, 0) / 100
                                - coalesce(p_valor_mercadoria, 0) * coalesce(p_aliquota_estado_origem, 0) / 100, 2), 0)
             ELSE round(coalesce(p_base_diferencial_aliquota, 0) * coalesce(p_diferencial_aliquota, 0) / 100, 2)
           END
$$;

-- The social-security withholding of an item: the principal amount from its base and rate, the
-- additional one from the three bases and rates of special retirement, each rounded to cents.
-- Nulls count as 0. Commits nothing.
CREATE OR REPLACE PROCEDURE pkg_item_entrada.calcular_impostos_previdencia(
    p_prev_base_calculo numeric, p_prev_aliquota numeric, INOUT p_valor_principal numeric,
    p_prev_base_15_anos numeric, p_prev_aliquota_15_anos numeric,
    p_prev_base_20_anos numeric, p_prev_aliquota_20_anos numeric,
    p_prev_base_25_anos numeric, p_prev_aliquota_25_anos numeric,
    INOUT p_valor_adicional numeric)
LANGUAGE plpgsql AS $$
BEGIN
    p_valor_principal := round(coalesce(p_prev_base_calculo, 0) * coalesce(p_prev_aliquota, 0) / 100, 2);
    p_valor_adicional := round((coalesce(p_prev_base_15_anos, 0) * coalesce(p_prev_aliquota_15_anos, 0)
                              + coalesce(p_prev_base_20_anos, 0) * coalesce(p_prev_aliquota_20_anos, 0)
                              + coalesce(p_prev_base_25_anos, 0) * coalesce(p_prev_aliquota_25_anos, 0)) / 100, 2);
END
$$;
