-- What the order windows of the ward read beyond the orders' own scripts: the stylesheet the
-- referral window shows P1 documents with, kept once for the system.

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'SYSTEMU_DANE' AND RDB$FIELD_NAME = 'P1_TRANSFORMATA')) THEN
    EXECUTE STATEMENT 'ALTER TABLE SYSTEMU_DANE ADD P1_TRANSFORMATA BLOB SUB_TYPE TEXT';
END^

SET TERM ; ^
