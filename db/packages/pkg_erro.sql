-- NORVA.PKG_ERRO: the user text for a technical error message.
CREATE SCHEMA pkg_erro;

-- The longest fragment found wins. A text may name what the server's message names: {restricao}
-- the constraint ('constraint "x"'), {coluna} the column ('column "x"'). Such a text is the general
-- one of its kind of error, so any text without a name (a constraint's own text) comes first.
CREATE FUNCTION pkg_erro.mensagem_erro(p_mensagem text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT coalesce(
        (SELECT replace(replace(e.mensagem,
                    '{restricao}', coalesce(substring(p_mensagem from 'constraint "([^"]*)"'), '')),
                    '{coluna}', coalesce(substring(p_mensagem from 'column "([^"]*)"'), ''))
           FROM norva.erro_mensagem e
          WHERE strpos(p_mensagem, e.trecho) > 0
          ORDER BY e.mensagem ~ '[{](restricao|coluna)[}]', length(e.trecho) DESC LIMIT 1),
        p_mensagem)
$$;

-- NORVA.PKG_ERRO.MENSAGEM_PKG: the message a package raised for the user, taken out of the full
-- server text ("ORA-20001: texto" or the first line after "ERRO:"); NULL when it holds none.
CREATE FUNCTION pkg_erro.mensagem_pkg(p_mensagem text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT nullif(trim(coalesce(
        substring(p_mensagem from 'ORA-20[0-9]{3}: *([^\r\n]*)'),
        substring(p_mensagem from '(?:^|\n)(?:ERRO|ERROR): +([^\r\n]*)'))), '')
$$;
