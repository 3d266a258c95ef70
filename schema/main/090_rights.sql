-- Rights held by the server. The roles and their grants on every object are made by the schema
-- applier by its rule; this script holds what a rule cannot say: the one way a plain user writes
-- the password columns of his own row of Osoby, and the guard that keeps a plain user from
-- making or removing the row of a user of the programs (its login name decides who a session
-- is, and its key which rights it has).

CREATE OR ALTER EXCEPTION E_OSOBY_CUDZE_HASLO 'Można zmienić tylko własne hasło';
CREATE OR ALTER EXCEPTION E_OSOBY_UZYTKOWNIK
  'Użytkownika programów, jego nazwę, hasło i prawa zakłada i zmienia tylko administrator';

-- The password record (a salted hash) and the time of the last change of the caller's own row;
-- a null leaves the column as it is. An administrator may write any row.
SET TERM ^ ;
CREATE OR ALTER PROCEDURE ZAPIS_HASLA_OSOBY (
  KLUCZ INTEGER,
  HASLO VARCHAR(200),
  ZMIANA TIMESTAMP)
AS
BEGIN
  IF (NOT (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE IN ('KVN_ADMINISTRATOR', 'RDB$ADMIN') OR
           EXISTS(SELECT 1 FROM Osoby WHERE KLUCZ = :KLUCZ AND UPPER(NAZWA) = CURRENT_USER))) THEN
    EXCEPTION E_OSOBY_CUDZE_HASLO;
  UPDATE Osoby SET
    HASLO = COALESCE(:HASLO, HASLO),
    OSTATNIAZMHASLA = COALESCE(:ZMIANA, OSTATNIAZMHASLA)
  WHERE KLUCZ = :KLUCZ;
END^
SET TERM ; ^

GRANT SELECT, UPDATE ON Osoby TO PROCEDURE ZAPIS_HASLA_OSOBY;

-- The persons register adds and removes persons; the rows that carry a login name, a password
-- or rights are an administrator's.
SET TERM ^ ;
CREATE OR ALTER TRIGGER OSOBY_UZYTKOWNICY FOR Osoby
ACTIVE BEFORE INSERT OR DELETE POSITION 10
AS
BEGIN
  IF (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE IN ('KVN_ADMINISTRATOR', 'RDB$ADMIN') OR
      CURRENT_USER = (SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'OSOBY')) THEN
    EXIT;
  IF (INSERTING AND (COALESCE(NEW.NAZWA, '') <> '' OR NEW.HASLO IS NOT NULL OR NEW.PRAWA IS NOT NULL OR
                     NEW.OSTATNIAZMHASLA IS NOT NULL OR NEW.CZYUZYTKOWNIK = 'T')) THEN
    EXCEPTION E_OSOBY_UZYTKOWNIK;
  IF (DELETING AND COALESCE(OLD.NAZWA, '') <> '') THEN
    EXCEPTION E_OSOBY_UZYTKOWNIK;
END^
SET TERM ; ^
