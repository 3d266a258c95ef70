-- The group of a user's person decides rights of his: group 'L' is a doctor's, with the doctor's
-- orders, history and documents. The persons register keeps the group of every other person, so
-- the group stays writable for a person without a login, and only an administrator changes it on
-- the row of a user of the programs (one that carries a login name, which a plain user can neither
-- write nor insert).

CREATE OR ALTER EXCEPTION E_OSOBY_GRUPA_UZYTKOWNIKA
  'Grupę użytkownika programów zmienia tylko administrator';

SET TERM ^ ;
CREATE OR ALTER TRIGGER OSOBY_GRUPA_UZYTKOWNIKA FOR Osoby
ACTIVE BEFORE UPDATE POSITION 11
AS
BEGIN
  IF (NEW.GRUPA IS NOT DISTINCT FROM OLD.GRUPA) THEN
    EXIT;
  IF (CURRENT_USER = 'SYSDBA' OR CURRENT_ROLE IN ('KVN_ADMINISTRATOR', 'RDB$ADMIN') OR
      CURRENT_USER = (SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'OSOBY')) THEN
    EXIT;
  IF (COALESCE(OLD.NAZWA, '') <> '' OR COALESCE(NEW.NAZWA, '') <> '' OR OLD.CZYUZYTKOWNIK = 'T') THEN
    EXCEPTION E_OSOBY_GRUPA_UZYTKOWNIKA;
END^
SET TERM ; ^
