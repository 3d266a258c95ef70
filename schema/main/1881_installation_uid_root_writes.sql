-- The installation's identifier roots are read by every user (they are in every identifier the
-- installation gives out, and no secret) and written by none: a replaced root would give new
-- studies identifiers of another installation's, or ones already given. The first workstation
-- that needs a root has it made here, from a random UUID read as one number under "2.25.", the
-- same form the programs make without a database; a root stored stays as it is.

SET TERM ^ ;
CREATE OR ALTER PROCEDURE UTWORZ_KORZEN_UID (RODZAJ VARCHAR(20))
AS
  DECLARE VARIABLE HEX VARCHAR(40);
  DECLARE VARIABLE CYFRY VARCHAR(60);
  DECLARE VARIABLE NOWE VARCHAR(60);
  DECLARE VARIABLE I INTEGER;
  DECLARE VARIABLE J INTEGER;
  DECLARE VARIABLE WARTOSC INTEGER;
  DECLARE VARIABLE PRZENIESIENIE INTEGER;
BEGIN
  IF (RODZAJ IS NULL OR TRIM(RODZAJ) = '') THEN
    EXIT;
  IF (EXISTS(SELECT 1 FROM KORZENIE_UID WHERE RODZAJ = :RODZAJ)) THEN
    EXIT;
  HEX = REPLACE(UUID_TO_CHAR(GEN_UUID()), '-', '');
  -- The 128 bits as a decimal number: each hexadecimal digit multiplies the digits so far by 16.
  CYFRY = '0';
  I = 1;
  WHILE (I <= CHAR_LENGTH(HEX)) DO
  BEGIN
    PRZENIESIENIE = POSITION(SUBSTRING(HEX FROM I FOR 1) IN '0123456789ABCDEF') - 1;
    NOWE = '';
    J = CHAR_LENGTH(CYFRY);
    WHILE (J >= 1) DO
    BEGIN
      WARTOSC = CAST(SUBSTRING(CYFRY FROM J FOR 1) AS INTEGER) * 16 + PRZENIESIENIE;
      NOWE = MOD(WARTOSC, 10) || NOWE;
      PRZENIESIENIE = WARTOSC / 10;
      J = J - 1;
    END
    WHILE (PRZENIESIENIE > 0) DO
    BEGIN
      NOWE = MOD(PRZENIESIENIE, 10) || NOWE;
      PRZENIESIENIE = PRZENIESIENIE / 10;
    END
    WHILE (CHAR_LENGTH(NOWE) > 1 AND SUBSTRING(NOWE FROM 1 FOR 1) = '0') DO
      NOWE = SUBSTRING(NOWE FROM 2);
    CYFRY = NOWE;
    I = I + 1;
  END
  INSERT INTO KORZENIE_UID (RODZAJ, KORZEN) VALUES (:RODZAJ, '2.25.' || :CYFRY);
END^
SET TERM ; ^

GRANT SELECT, INSERT ON KORZENIE_UID TO PROCEDURE UTWORZ_KORZEN_UID;
