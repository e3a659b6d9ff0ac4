-- NORVA.PKG_ERRO: the user text for a technical error message.
CREATE SCHEMA pkg_erro;

CREATE FUNCTION pkg_erro.mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce(
        (SELECT e.mensagem FROM norva.erro_mensagem e
          WHERE strpos(p_mensagem, e.trecho) > 0
          ORDER BY length(e.trecho) DESC LIMIT 1),
        p_mensagem)
$$;
