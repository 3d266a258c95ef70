-- A reservation's row is found by its session through the key (IDPOLACZENIA first), also when the
-- logout removes them by person and session; a second index on the person only cost every
-- reservation and release one more page to write.

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'ZASOBY_OSOBA')) THEN
    EXECUTE STATEMENT 'DROP INDEX ZASOBY_OSOBA';
END^

SET TERM ; ^
