-- The service password procedure writes the key of a service's password only, and the two keys
-- of the medicine-verification login (its user name and password): any other key of the rights
-- text may be a right (the institution's general login of a service, "Ogolny").

CREATE OR ALTER EXCEPTION E_PRAWA_ZLY_WPIS
  'Procedura zapisuje tylko hasło usługi oraz nazwę i hasło weryfikacji autentyczności leków';

SET TERM ^ ;
CREATE OR ALTER PROCEDURE ZAPIS_HASLA_USLUGI (
  KLUCZ INTEGER,
  SEKCJA VARCHAR(60),
  HASLO VARCHAR(1000),
  WPIS VARCHAR(30) = 'PSW')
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
  IF (TRIM(COALESCE(WPIS, '')) = '' OR WPIS CONTAINING ASCII_CHAR(13) OR WPIS CONTAINING ASCII_CHAR(10) OR
      WPIS CONTAINING '[' OR WPIS CONTAINING ']' OR WPIS CONTAINING '=') THEN
    EXCEPTION E_PRAWA_ZLY_ZNAK;
  -- The key is the service password's, or one of the medicine-verification login's: any other
  -- key of the rights text may be a right (the institution's general login of a service).
  IF (NOT (UPPER(TRIM(WPIS)) = 'PSW' OR
           (UPPER(TRIM(SEKCJA)) = 'NMVS' AND UPPER(TRIM(WPIS)) IN ('USR', 'PAS')))) THEN
    EXCEPTION E_PRAWA_ZLY_WPIS;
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
        WYNIK = WYNIK || TRIM(WPIS) || '=' || HASLO || NL;
        ZAPISANO = 1;
      END
      W_SEKCJI = IIF(T = UPPER('[' || TRIM(SEKCJA) || ']'), 1, 0);
      WYNIK = WYNIK || LINIA || NL;
    END
    ELSE IF (W_SEKCJI = 1 AND (T STARTING WITH (UPPER(TRIM(WPIS)) || '=') OR T STARTING WITH (UPPER(TRIM(WPIS)) || ' ='))) THEN
    BEGIN
      -- A second line of the key of the section would be read instead of the new one: it goes.
      IF (ZAPISANO = 0) THEN
        WYNIK = WYNIK || TRIM(WPIS) || '=' || HASLO || NL;
      ZAPISANO = 1;
    END
    ELSE
      WYNIK = WYNIK || LINIA || NL;
  END
  IF (ZAPISANO = 0 AND W_SEKCJI = 1) THEN
    WYNIK = WYNIK || TRIM(WPIS) || '=' || HASLO || NL;
  ELSE IF (ZAPISANO = 0) THEN
    WYNIK = WYNIK || '[' || TRIM(SEKCJA) || ']' || NL || TRIM(WPIS) || '=' || HASLO || NL;
  UPDATE Osoby SET PRAWA = :WYNIK WHERE KLUCZ = :KLUCZ;
END^
SET TERM ; ^

GRANT SELECT, UPDATE ON Osoby TO PROCEDURE ZAPIS_HASLA_USLUGI;
