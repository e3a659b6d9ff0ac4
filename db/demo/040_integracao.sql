-- Integration console: the webhook receiver is registered without an address, so nothing is
-- posted until someone configures it.
INSERT INTO norva_mat.integracao_api (id_integracao_api, nome, url)
VALUES (1, 'QuintaraWebhooks', NULL);
INSERT INTO norva_mat.integracao_recurso (id_integracao_recurso, id_integracao_api, nome_recurso, stored_procedure)
VALUES (1, 1, 'Reclassificacao', 'reclassificacao');
