-- Interest on overdue amounts: the interest tables, one row per rate change of one table (an
-- object type, a second type letter and an object key), and the holidays' type that moves due
-- dates. A holiday row without a type counts as a holiday.

SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ODSETKI')) THEN
    EXECUTE STATEMENT 'CREATE TABLE Odsetki (
      TYPDOTYCZY VARCHAR(1) NOT NULL,
      DTYP VARCHAR(1) NOT NULL,
      DOTYCZY INTEGER NOT NULL,
      DATA DATE NOT NULL,
      PROCENT DOUBLE PRECISION,
      CONSTRAINT PK_ODSETKI PRIMARY KEY (TYPDOTYCZY, DTYP, DOTYCZY, DATA))';
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS
                 WHERE RDB$RELATION_NAME = 'SWIETA' AND RDB$FIELD_NAME = 'TYP')) THEN
    EXECUTE STATEMENT 'ALTER TABLE SWIETA ADD TYP VARCHAR(1)';
END^

-- The individual interest table of an object: its own rows of Odsetki, by date.
CREATE OR ALTER PROCEDURE TabelaOdsetkowa (TYP VARCHAR(1), DTYP VARCHAR(1), DOTYCZY INTEGER)
RETURNS (DATA DATE, PROCENT DOUBLE PRECISION)
AS
BEGIN
  FOR SELECT O.DATA, O.PROCENT FROM Odsetki O
      WHERE O.TYPDOTYCZY = :TYP AND O.DTYP = :DTYP AND O.DOTYCZY = :DOTYCZY
      ORDER BY O.DATA
      INTO :DATA, :PROCENT
  DO
    SUSPEND;
END^
SET TERM ; ^
