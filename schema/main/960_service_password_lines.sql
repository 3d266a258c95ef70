-- The password of a user's login to an outside service (e-WUŚ, AP-KOLCE, DiLO) lives under the
-- key PSW of the service's section of his rights text Osoby.PRAWA. That column decides rights, so
-- a plain user may not write it; this procedure changes only the PSW line of one section of the
-- caller's own row (an administrator's of any row), leaving every other line as it stands. The
-- value is already sealed by the program: the database never sees the password. The value and the
-- section name are written into the text as lines, so a line end in either, or a square bracket in
-- the section name, is refused: the program never sends them (its values are sealed, its section
-- names fixed), and they would let a caller write lines of rights of his own choosing.

CREATE OR ALTER EXCEPTION E_PRAWA_ZLY_ZNAK
  'Hasło usługi nie może zawierać końca wiersza, a nazwa sekcji także nawiasów kwadratowych';

SET TERM ^ ;
CREATE OR ALTER PROCEDURE ZAPIS_HASLA_USLUGI (
  KLUCZ INTEGER,
  SEKCJA VARCHAR(60),
  HASLO VARCHAR(1000))
AS
  DECLARE VARIABLE PRAWA BLOB SUB_TYPE TEXT;
  DECLARE VARIABLE WYNIK BLOB SUB_TYPE TEXT;
  DECLARE VARIABLE LINIA VARCHAR(8000);
  DECLARE VARIABLE T VARCHAR(8000);
  DECLARE VARIABLE P INTEGER;
  DECLARE VARIABLE W_SEKCJI SMALLINT = 0;
  DECLARE VARIABLE ZAPISANO SMALLINT = 0;
  DECLARE VARIABLE NL CHAR(2);
BEGIN
  -- The value and the section name land as lines of a rights text: a line end would add lines of
  -- the caller's choosing (a right, a whole section), a bracket another section's heading.
  IF (HASLO CONTAINING ASCII_CHAR(13) OR HASLO CONTAINING ASCII_CHAR(10)) THEN
    EXCEPTION E_PRAWA_ZLY_ZNAK;
  IF (TRIM(COALESCE(SEKCJA, '')) = '' OR SEKCJA CONTAINING ASCII_CHAR(13) OR SEKCJA CONTAINING ASCII_CHAR(10) OR
      SEKCJA CONTAINING '[' OR SEKCJA CONTAINING ']') THEN
    EXCEPTION E_PRAWA_ZLY_ZNAK;
  IF (NOT (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE IN ('KVN_ADMINISTRATOR', 'RDB$ADMIN') OR
           EXISTS(SELECT 1 FROM Osoby WHERE KLUCZ = :KLUCZ AND UPPER(NAZWA) = CURRENT_USER))) THEN
    EXCEPTION E_OSOBY_CUDZE_HASLO;
  NL = ASCII_CHAR(13) || ASCII_CHAR(10);
  SELECT COALESCE(PRAWA, '') FROM Osoby WHERE KLUCZ = :KLUCZ INTO :PRAWA;
  WYNIK = '';
  WHILE (CHAR_LENGTH(PRAWA) > 0) DO
  BEGIN
    P = POSITION(ASCII_CHAR(10) IN PRAWA);
    IF (P = 0) THEN
    BEGIN
      LINIA = PRAWA;
      PRAWA = '';
    END
    ELSE
    BEGIN
      LINIA = SUBSTRING(PRAWA FROM 1 FOR P - 1);
      PRAWA = SUBSTRING(PRAWA FROM P + 1);
    END
    LINIA = TRIM(TRAILING ASCII_CHAR(13) FROM LINIA);
    T = UPPER(TRIM(LINIA));
    IF (T STARTING WITH '[') THEN
    BEGIN
      IF (W_SEKCJI = 1 AND ZAPISANO = 0) THEN
      BEGIN
        WYNIK = WYNIK || 'PSW=' || HASLO || NL;
        ZAPISANO = 1;
      END
      W_SEKCJI = IIF(T = UPPER('[' || TRIM(SEKCJA) || ']'), 1, 0);
      WYNIK = WYNIK || LINIA || NL;
    END
    ELSE IF (W_SEKCJI = 1 AND (T STARTING WITH 'PSW=' OR T STARTING WITH 'PSW =')) THEN
    BEGIN
      -- A second PSW line of the section would be read instead of the new one: it goes.
      IF (ZAPISANO = 0) THEN
        WYNIK = WYNIK || 'PSW=' || HASLO || NL;
      ZAPISANO = 1;
    END
    ELSE
      WYNIK = WYNIK || LINIA || NL;
  END
  IF (ZAPISANO = 0 AND W_SEKCJI = 1) THEN
    WYNIK = WYNIK || 'PSW=' || HASLO || NL;
  ELSE IF (ZAPISANO = 0) THEN
    WYNIK = WYNIK || '[' || TRIM(SEKCJA) || ']' || NL || 'PSW=' || HASLO || NL;
  UPDATE Osoby SET PRAWA = :WYNIK WHERE KLUCZ = :KLUCZ;
END^
SET TERM ; ^

GRANT SELECT, UPDATE ON Osoby TO PROCEDURE ZAPIS_HASLA_USLUGI;
