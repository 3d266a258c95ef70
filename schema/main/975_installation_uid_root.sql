-- The roots of the identifiers this installation gives out (the DICOM study identifiers): made
-- once, by the first workstation that needs one, and kept, so that every workstation and every
-- run of the programs builds its identifiers on the same root.

SET TERM ^ ;

EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KORZENIE_UID')) THEN
    EXECUTE STATEMENT 'CREATE TABLE KORZENIE_UID (RODZAJ VARCHAR(20) NOT NULL, KORZEN VARCHAR(64) NOT NULL, CONSTRAINT PK_KORZENIE_UID PRIMARY KEY (RODZAJ))';
END^

SET TERM ; ^
