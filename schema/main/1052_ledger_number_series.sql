-- The number series of an accounting document (entity, year, month, correction series, type and
-- kind), written with the header, and the unique index that refuses one number twice in a series
-- also between two workstations. The series is NULL for a document of type "T" or without a
-- number, so the index's one expression is NULL for it and never collides.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'DOKUMENTYKSIEGOWE'
      AND RDB$FIELD_NAME = 'SERIA_NUMERU')) THEN
    EXECUTE STATEMENT 'ALTER TABLE DOKUMENTYKSIEGOWE ADD SERIA_NUMERU VARCHAR(60)';
END^

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'DOKUMENTYKSIEGOWE_NUMER')) THEN
    EXECUTE STATEMENT 'CREATE UNIQUE INDEX DOKUMENTYKSIEGOWE_NUMER ON DOKUMENTYKSIEGOWE COMPUTED BY
      (IIF(SERIA_NUMERU IS NULL OR TRIM(COALESCE(NR_DOKUM, '''')) = '''', NULL,
       SERIA_NUMERU || ''|'' || TRIM(NR_DOKUM)))';
END^
SET TERM ; ^
