-- A database from the template, with the settings CREATE DATABASE ... TEMPLATE does not copy.
-- Applied by db/build (clone, database) and by the test support (tests::createDatabaseFromTemplate).
-- psql variables: :"dbname" the new database, :"template" the template.
CREATE DATABASE :"dbname" TEMPLATE :"template";
\ir settings.sql
