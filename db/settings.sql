-- Database-level settings, applied to every database that db/ or the tests create
-- (CREATE DATABASE ... TEMPLATE does not copy them). :"dbname" is the database being set up.
ALTER DATABASE :"dbname" SET search_path = oracle, pg_catalog, public;
ALTER DATABASE :"dbname" SET standard_conforming_strings = on;
ALTER DATABASE :"dbname" SET datestyle = 'ISO, DMY';
-- Time-out of every open of a typed condition, for the statement and for each lock it waits on.
ALTER DATABASE :"dbname" SET norva.consulta_tempo_limite = '30s';
-- The largest XML an import reads (a size as PostgreSQL writes one); a larger one is refused unread.
ALTER DATABASE :"dbname" SET norva.xml_tamanho_maximo = '20MB';
-- The largest file an attachment takes (a size as PostgreSQL writes one); a larger one is refused.
ALTER DATABASE :"dbname" SET norva.anexo_tamanho_maximo = '20MB';
