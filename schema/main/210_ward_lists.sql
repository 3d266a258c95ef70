-- What the ward lists join beyond the hospital movement: the visit of a portal error (0 for the
-- stay as a whole), which the NFZ reporting set of the ward list asks for; added only when
-- missing, the owner of the portal errors gives the table its full shape.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'BLEDY_PORTALU' AND RDB$FIELD_NAME = 'WIZYTA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE BLEDY_PORTALU ADD WIZYTA INTEGER';
END^
SET TERM ; ^
