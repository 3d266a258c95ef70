-- What the ward stores' stock look-ups read beyond the stock records the order scripts make: the
-- products' bar codes a pack is found by and their drug-database identifier. A store's records
-- are found through the order scripts' (unit, product) index; a second index of the same columns,
-- made here by earlier versions, only slowed every stock write and is dropped.
SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'PRODUKTY' AND RDB$FIELD_NAME = 'KOD_KRESKOWY')) THEN
    EXECUTE STATEMENT 'ALTER TABLE PRODUKTY ADD KOD_KRESKOWY VARCHAR(20)';
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'PRODUKTY' AND RDB$FIELD_NAME = 'PHI_KOD')) THEN
    EXECUTE STATEMENT 'ALTER TABLE PRODUKTY ADD PHI_KOD INTEGER';
  IF (EXISTS(SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'WMAGAZYNIE_ZAKLAD')) THEN
    EXECUTE STATEMENT 'DROP INDEX WMAGAZYNIE_ZAKLAD';
END^

SET TERM ; ^
