-- The monthly waiting-list statistics per unit and category of case: how many were served in the
-- month and the sum of their waiting days. The waiting-list reports read a month's rows when they
-- average the actual waiting time over the months before it.

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KOLEJKINFZMIESIECZNIE')) THEN
    EXECUTE STATEMENT 'CREATE TABLE KOLEJKINFZMIESIECZNIE (ROK INTEGER NOT NULL, MIESIAC INTEGER NOT NULL, ZAKLAD INTEGER NOT NULL, KATEGORIA CHAR(1) NOT NULL, OBSLUZENI INTEGER, DNI_OCZEKIWANIA INTEGER, CONSTRAINT PK_KOLEJKINFZMIESIECZNIE PRIMARY KEY (ROK, MIESIAC, ZAKLAD, KATEGORIA))';
END^
SET TERM ; ^
