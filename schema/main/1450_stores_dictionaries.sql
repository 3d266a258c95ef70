-- The chemotherapy import of the stores adds missing units of measure and the chemotherapy group
-- to the system dictionaries, which live in Systemu_dane.WYKAZYDANYCH. That row decides where the
-- system connects and what it offers, so only administrators write it; a pharmacist's import
-- goes through this procedure, which only appends one key=value line to one of the two drug
-- dictionaries, and only when the section has no line of that key yet. Every other line stays
-- as it stands. A line end, an "=" in the key or a key or value beginning with "[" would let a
-- caller write lines or sections of his own choosing: they are refused.

CREATE OR ALTER EXCEPTION E_WYKAZY_ZLA_LINIA
  'Do słowników leków można dopisać tylko wiersz klucz=wartość sekcji JednostkiMiaryLekow lub GrupyLeku';

SET TERM ^ ;
CREATE OR ALTER PROCEDURE DOPISZ_WYKAZ_DANYCH (
  SEKCJA VARCHAR(60),
  KLUCZ VARCHAR(60),
  WARTOSC VARCHAR(1000))
RETURNS (
  DOPISANO SMALLINT)
AS
  DECLARE VARIABLE TEKST BLOB SUB_TYPE TEXT;
  DECLARE VARIABLE WYNIK BLOB SUB_TYPE TEXT;
  DECLARE VARIABLE LINIA VARCHAR(8000);
  DECLARE VARIABLE T VARCHAR(8000);
  DECLARE VARIABLE P INTEGER;
  DECLARE VARIABLE W_SEKCJI SMALLINT = 0;
  DECLARE VARIABLE BYLA_SEKCJA SMALLINT = 0;
  DECLARE VARIABLE NL CHAR(2);
BEGIN
  DOPISANO = 0;
  IF (UPPER(COALESCE(SEKCJA, '')) NOT IN ('JEDNOSTKIMIARYLEKOW', 'GRUPYLEKU')) THEN
    EXCEPTION E_WYKAZY_ZLA_LINIA;
  IF (TRIM(COALESCE(KLUCZ, '')) = '' OR KLUCZ CONTAINING ASCII_CHAR(13) OR KLUCZ CONTAINING ASCII_CHAR(10) OR
      KLUCZ CONTAINING '=' OR TRIM(KLUCZ) STARTING WITH '[' OR TRIM(KLUCZ) STARTING WITH ';') THEN
    EXCEPTION E_WYKAZY_ZLA_LINIA;
  IF (COALESCE(WARTOSC, '') CONTAINING ASCII_CHAR(13) OR COALESCE(WARTOSC, '') CONTAINING ASCII_CHAR(10)) THEN
    EXCEPTION E_WYKAZY_ZLA_LINIA;
  NL = ASCII_CHAR(13) || ASCII_CHAR(10);
  -- The row is read for update: two imports at once append one after the other.
  SELECT COALESCE(WYKAZYDANYCH, '') FROM Systemu_dane WHERE KLUCZ = 1 WITH LOCK INTO :TEKST;
  WYNIK = '';
  WHILE (CHAR_LENGTH(TEKST) > 0) DO
  BEGIN
    P = POSITION(ASCII_CHAR(10) IN TEKST);
    IF (P = 0) THEN
    BEGIN
      LINIA = TEKST;
      TEKST = '';
    END
    ELSE
    BEGIN
      LINIA = SUBSTRING(TEKST FROM 1 FOR P - 1);
      TEKST = SUBSTRING(TEKST FROM P + 1);
    END
    LINIA = TRIM(TRAILING ASCII_CHAR(13) FROM LINIA);
    T = UPPER(TRIM(LINIA));
    IF (T STARTING WITH '[') THEN
    BEGIN
      IF (W_SEKCJI = 1) THEN
      BEGIN
        WYNIK = WYNIK || TRIM(KLUCZ) || '=' || COALESCE(WARTOSC, '') || NL;
        DOPISANO = 1;
      END
      W_SEKCJI = IIF(T = UPPER('[' || TRIM(SEKCJA) || ']'), 1, 0);
      IF (W_SEKCJI = 1) THEN
        BYLA_SEKCJA = 1;
      -- A section met twice is appended to at its first place only.
      IF (W_SEKCJI = 1 AND DOPISANO = 1) THEN
        W_SEKCJI = 0;
    END
    ELSE IF (W_SEKCJI = 1 AND POSITION('=' IN T) > 0 AND
             TRIM(SUBSTRING(T FROM 1 FOR POSITION('=' IN T) - 1)) = UPPER(TRIM(KLUCZ))) THEN
    BEGIN
      -- The key is there: nothing changes.
      SUSPEND;
      EXIT;
    END
    IF (NOT (CHAR_LENGTH(TEKST) = 0 AND LINIA = '')) THEN
      WYNIK = WYNIK || LINIA || NL;
  END
  IF (W_SEKCJI = 1) THEN
    WYNIK = WYNIK || TRIM(KLUCZ) || '=' || COALESCE(WARTOSC, '') || NL;
  ELSE IF (BYLA_SEKCJA = 0) THEN
    WYNIK = WYNIK || '[' || TRIM(SEKCJA) || ']' || NL || TRIM(KLUCZ) || '=' || COALESCE(WARTOSC, '') || NL;
  DOPISANO = 1;
  UPDATE Systemu_dane SET WYKAZYDANYCH = :WYNIK WHERE KLUCZ = 1;
  SUSPEND;
END^
SET TERM ; ^

GRANT SELECT, UPDATE ON Systemu_dane TO PROCEDURE DOPISZ_WYKAZ_DANYCH;

-- The stores' turnover list tells the lines reported to the medicine-traffic monitoring system by
-- the document's identifier there, and shows a line's quantity and price in packages.
SET TERM ^ ;
EXECUTE BLOCK AS
BEGIN
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'POZYCJAOBROTU' AND RDB$FIELD_NAME = 'ILOSCOPAK')) THEN
    EXECUTE STATEMENT 'ALTER TABLE POZYCJAOBROTU ADD ILOSCOPAK DOUBLE PRECISION';
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'POZYCJAOBROTU' AND RDB$FIELD_NAME = 'CENAOPAK')) THEN
    EXECUTE STATEMENT 'ALTER TABLE POZYCJAOBROTU ADD CENAOPAK DOUBLE PRECISION';
  IF (NOT EXISTS(SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'OBROTYMAGAZYNU' AND RDB$FIELD_NAME = 'ZSMOPL_ID')) THEN
    EXECUTE STATEMENT 'ALTER TABLE OBROTYMAGAZYNU ADD ZSMOPL_ID VARCHAR(30)';
END^
SET TERM ; ^
