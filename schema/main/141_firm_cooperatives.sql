-- The kind of ownership of a property: the firm look-up tells housing cooperatives (the firms that
-- are the cooperative of a property owned as 'WSG') from the other firms.

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'NIERUCHOMOSCI' AND RDB$FIELD_NAME = 'RODZAJ_WLASNOSCI')) THEN
    EXECUTE STATEMENT 'ALTER TABLE NIERUCHOMOSCI ADD RODZAJ_WLASNOSCI VARCHAR(5)';
END^
SET TERM ; ^
