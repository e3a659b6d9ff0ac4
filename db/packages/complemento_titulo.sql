-- NORVA_FIN.COMPLEMENTO_TITULO, stand-in: the number of a document's payable title, the document's
-- number (NUMERO_DOCUMENTO, else the number typed on the header) followed by the company's
-- complement and the document's complement number when given.
-- Every call is logged (norva.registra_chamada).
CREATE OR REPLACE PROCEDURE norva_fin.complemento_titulo(
    p_sequencial_nota_entrada numeric, p_complemento_titulo varchar, p_numero_complemento numeric,
    INOUT p_complemento_titulo_numero varchar DEFAULT NULL)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('norva_fin.complemento_titulo',
                                   concat_ws(', ', p_sequencial_nota_entrada, p_complemento_titulo,
                                             p_numero_complemento));
    SELECT CAST(concat(coalesce(n.numero_documento, n.nota_entrada), p_complemento_titulo,
                       CASE WHEN p_numero_complemento IS NOT NULL THEN '-' || p_numero_complemento END)
                AS varchar)
      INTO p_complemento_titulo_numero
      FROM norva_mat.nota_entrada n
     WHERE n.sequencial_nota_entrada = p_sequencial_nota_entrada;
END
$$;
