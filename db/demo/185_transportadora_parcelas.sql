-- The carriers' freight instalment rules: RODOSERRA (the carrier of the desk's CT-e) bills 30 %,
-- 30 % and 40 % at 30, 60 and 90 days; two more rules for other carriers: 100 % at 30 days, and
-- one whose middle instalment is 0 % (no title for it). Freight titles follow the rule when the
-- category is a freight one (category 2) and the freight closing is on.
INSERT INTO norva_ven.transp_parametros_parcelas (id_transp_parametros_regras, numero, percentual,
       dias_vencimento, criterio_aprovacao_parcelas)
VALUES (7850, 1, 30, 30, 'T'), (7850, 2, 30, 60, 'T'), (7850, 3, 40, 90, 'T'),
       (7851, 1, 100, 30, 'T'),
       (7852, 1, 50, 15, 'T'), (7852, 2, 0, 30, 'T'), (7852, 3, 50, 45, 'T');

UPDATE norva_ven.transportadora SET id_transp_parametros_regras = 7850 WHERE sequencial_transportadora = 1;

INSERT INTO norva_ven.transportadora (sequencial_transportadora, razao_social, cgc, uf, id_transp_parametros_regras)
VALUES (7851, 'EXPRESSO PANTANEIRO LTDA', '45678901000152', 'MS', 7851),
       (7852, 'TRANSLOG CERRADO LTDA', '56789012000110', 'GO', 7852);

UPDATE norva.config_norva SET utiliza_fechamento_fin_frete = 1;
