-- The documents approved in the current transaction are looked up by their key: the guard of every
-- posting, invoice and cash line asks whether its approved document is among them, so without an
-- index a transaction that approves many documents and writes their lines reads the whole list
-- again for each line.

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'DOKUMENTY_ZATWIERDZANE_DOKUMENT')) THEN
    EXECUTE STATEMENT 'CREATE INDEX DOKUMENTY_ZATWIERDZANE_DOKUMENT ON DOKUMENTY_ZATWIERDZANE (DOKUMENT)';
END^

SET TERM ; ^
