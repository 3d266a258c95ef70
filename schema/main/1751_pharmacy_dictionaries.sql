-- The ward pharmacy's dictionaries (units of measure of drugs, packages, kinds of drugs) are
-- sections of Systemu_dane.WYKAZYDANYCH, a row only administrators write. The dictionaries window
-- replaces one of those three sections through this procedure; every other line of the column
-- stays as it stands. The new section is key=value lines; a line that would open a section of its
-- own, or has no key, is refused.

CREATE OR ALTER EXCEPTION E_WYKAZY_ZLA_SEKCJA
  'Słowniki apteczne zapisują tylko wiersze klucz=wartość sekcji JednostkiMiaryLekow, Opakowania lub GrupyLeku';

SET TERM ^ ;
CREATE OR ALTER PROCEDURE ZASTAP_SEKCJE_WYKAZU (
  SEKCJA VARCHAR(60),
  TRESC BLOB SUB_TYPE TEXT)
AS
  DECLARE VARIABLE TEKST BLOB SUB_TYPE TEXT;
  DECLARE VARIABLE NOWA BLOB SUB_TYPE TEXT;
  DECLARE VARIABLE WYNIK BLOB SUB_TYPE TEXT;
  DECLARE VARIABLE LINIA VARCHAR(8000);
  DECLARE VARIABLE T VARCHAR(8000);
  DECLARE VARIABLE P INTEGER;
  DECLARE VARIABLE W_SEKCJI SMALLINT = 0;
  DECLARE VARIABLE BYLA_SEKCJA SMALLINT = 0;
  DECLARE VARIABLE NL CHAR(2);
BEGIN
  IF (UPPER(COALESCE(SEKCJA, '')) NOT IN ('JEDNOSTKIMIARYLEKOW', 'OPAKOWANIA', 'GRUPYLEKU')) THEN
    EXCEPTION E_WYKAZY_ZLA_SEKCJA;
  NL = ASCII_CHAR(13) || ASCII_CHAR(10);
  -- The new lines, checked one by one.
  TEKST = COALESCE(TRESC, '');
  NOWA = '';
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
    LINIA = TRIM(BOTH ASCII_CHAR(13) FROM LINIA);
    IF (TRIM(LINIA) <> '') THEN
    BEGIN
      T = TRIM(LINIA);
      IF (T STARTING WITH '[' OR T STARTING WITH ';' OR POSITION('=' IN T) < 2 OR LINIA CONTAINING ASCII_CHAR(13) OR
          TRIM(SUBSTRING(T FROM 1 FOR POSITION('=' IN T) - 1)) = '') THEN
        EXCEPTION E_WYKAZY_ZLA_SEKCJA;
      NOWA = NOWA || T || NL;
    END
  END
  -- The row is read for update: two saves at once go one after the other.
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
      W_SEKCJI = IIF(T = UPPER('[' || TRIM(SEKCJA) || ']'), 1, 0);
      -- The section's new lines stand where it stood first; a repeated one goes.
      IF (W_SEKCJI = 1 AND BYLA_SEKCJA = 0) THEN
        WYNIK = WYNIK || '[' || TRIM(SEKCJA) || ']' || NL || NOWA;
      IF (W_SEKCJI = 1) THEN
        BYLA_SEKCJA = 1;
      ELSE
        WYNIK = WYNIK || LINIA || NL;
    END
    ELSE IF (W_SEKCJI = 0 AND NOT (CHAR_LENGTH(TEKST) = 0 AND LINIA = '')) THEN
      WYNIK = WYNIK || LINIA || NL;
  END
  IF (BYLA_SEKCJA = 0) THEN
    WYNIK = WYNIK || '[' || TRIM(SEKCJA) || ']' || NL || NOWA;
  UPDATE Systemu_dane SET WYKAZYDANYCH = :WYNIK WHERE KLUCZ = 1;
END^
SET TERM ; ^

GRANT SELECT, UPDATE ON Systemu_dane TO PROCEDURE ZASTAP_SEKCJE_WYKAZU;
