-- A property's kind of ownership: "WSG" marks the housing community that is its firm, a financial
-- entity a user may be given the right to work with.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NIERUCHOMOSCI' AND RDB$FIELD_NAME = 'RODZAJ_WLASNOSCI')) THEN
    EXECUTE STATEMENT 'ALTER TABLE NIERUCHOMOSCI ADD RODZAJ_WLASNOSCI VARCHAR(3)';
END^
SET TERM ; ^
