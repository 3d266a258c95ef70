-- The NFZ installation a contract is settled under: the bill and e-settlement document of its
-- invoices take their branch, provider code and long installation number from it.

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'UMOWY_NFZ'
      AND RDB$FIELD_NAME = 'INSTALACJA_NFZ')) THEN
    EXECUTE STATEMENT 'ALTER TABLE UMOWY_NFZ ADD INSTALACJA_NFZ INTEGER';
END^

SET TERM ; ^
