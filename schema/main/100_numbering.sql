-- Counters of the numbered series (patient numbers, a clinic's registration numbers, ...): one
-- row per series. The numbering service locks a series' row by an UPDATE inside the transaction
-- that stores the number, so two workstations never give out the same one.

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NUMERY_SERII')) THEN
    EXECUTE STATEMENT 'CREATE TABLE NUMERY_SERII (SERIA VARCHAR(60) NOT NULL, LICZNIK BIGINT DEFAULT 0 NOT NULL, CONSTRAINT PK_NUMERY_SERII PRIMARY KEY (SERIA))';
END^

SET TERM ; ^
