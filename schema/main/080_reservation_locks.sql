-- One row per name that reservations and logins put in line: a reservation writes the rows of
-- the names it asks for, so only requests that can clash wait for each other. The index on the
-- reserved name lets the clash test read just the names that can clash with a request.

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ZASOBY_ZAMKI')) THEN
    EXECUTE STATEMENT 'CREATE TABLE ZASOBY_ZAMKI (NAZWA VARCHAR(120) NOT NULL, CONSTRAINT PK_ZASOBY_ZAMKI PRIMARY KEY (NAZWA))';
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'ZASOBY_ZASOB')) THEN
    EXECUTE STATEMENT 'CREATE INDEX ZASOBY_ZASOB ON Zasoby (ZASOB)';
END^

SET TERM ; ^
