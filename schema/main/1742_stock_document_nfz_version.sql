-- The version of a receipt's chemotherapy report to NFZ: every report or withdrawal saved
-- raises it by one, and a correction starts from the first version found along its chain.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'OBROTYMAGAZYNU' AND RDB$FIELD_NAME = 'WERSJA_NFZ')) THEN
    EXECUTE STATEMENT 'ALTER TABLE OBROTYMAGAZYNU ADD WERSJA_NFZ INTEGER';
END^
SET TERM ; ^
